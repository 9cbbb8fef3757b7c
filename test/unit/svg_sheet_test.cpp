// The sheet picture: strokes from the plot events, and Test 2's sheet against its golden
// picture.
#include "virtual/svg_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "platform/hershey_font.hpp"
#include "program_runner.hpp"
#include "virtual/interpreter.hpp"

namespace trs::vplot {
namespace {

// The polylines of a picture, each as its "points" text.
std::vector<std::string> polylines(const std::string& svg) {
    std::vector<std::string> out;
    const std::string mark = "<polyline points=\"";
    for (std::size_t p = svg.find(mark); p != std::string::npos; p = svg.find(mark, p)) {
        p += mark.size();
        const std::size_t end = svg.find('"', p);
        out.push_back(svg.substr(p, end - p));
        p = end;
    }
    return out;
}

struct Box {
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
};

Box bounding_box(const std::vector<std::string>& lines) {
    Box b;
    for (const std::string& l : lines) {
        const char* s = l.c_str();
        char* end = nullptr;
        for (;;) {
            const double x = std::strtod(s, &end);
            if (end == s) break;
            const double y = std::strtod(end + 1, &end);
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            s = end;
        }
    }
    return b;
}

TEST(SvgSheet, OnePolylineForEveryStretchThePenStaysDown) {
    SvgSheet sheet;
    sheet.move_to({10, 20});  // lifted: no line
    sheet.pen(true);
    sheet.move_to({0.5, -0.25});
    sheet.move_to({0.5, -0.25});  // standing still adds no point
    sheet.move_to({1140.201, 445.49});
    sheet.pen(false);
    sheet.move_to({-0.0001, 3});
    sheet.pen(true);  // down and up on one spot: a dot
    sheet.pen(false);
    sheet.pen(true);  // still down when the picture is taken
    sheet.move_to({7, 8});
    EXPECT_EQ(polylines(sheet.svg()),
              (std::vector<std::string>{"10,20 0.5,-0.25 1140.201,445.49", "0,3 0,3", "0,3 7,8"}));
    const std::string svg = sheet.svg();
    EXPECT_NE(svg.find("viewBox=\"0 0 1450 2150\""), std::string::npos);
    EXPECT_NE(svg.find("transform=\"matrix(1 0 0 -1 0 2150)\""), std::string::npos);  // y up
    EXPECT_EQ(svg.find("<polyline"), svg.find("<polyline points=\"10,20 "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));

    sheet.initialize();  // IN: a new, empty sheet
    EXPECT_TRUE(sheet.empty());
    EXPECT_TRUE(polylines(sheet.svg()).empty());
}

// Test 2 as the program sends it (machine number 1234, the fake clock's date), drawn with the
// real font.
std::string test2_sheet() {
    fake::World w;
    Context ctx{w.platform, w.screen};
    w.terminal.type_text("1234\r");
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    fake::run_entries(ctx, start_up);
    const auto font = load_hershey_font();
    EXPECT_NE(font, nullptr);
    SvgSheet sheet;
    Interpreter in(sheet, font.get());
    in.feed(w.devices.output);
    in.finish();
    return sheet.svg();
}

// TRSTEST_UPDATE_GOLDEN=1 rewrites the golden picture from the current code; look at it (for
// example through rsvg-convert) before committing it.
TEST(SvgSheet, Test2SheetMatchesItsGoldenPicture) {
    const std::string path = std::string(TRSTEST_SOURCE_DIR) + "/test/golden/test2_sheet.svg";
    const std::string svg = test2_sheet();
    if (std::getenv("TRSTEST_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << svg;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string golden((std::istreambuf_iterator<char>(file)), {});

    const auto lines = polylines(svg);
    const auto golden_lines = polylines(golden);
    EXPECT_EQ(lines.size(), golden_lines.size());
    const Box b = bounding_box(lines);
    const Box g = bounding_box(golden_lines);
    EXPECT_NEAR(b.x0, g.x0, 0.01);
    EXPECT_NEAR(b.y0, g.y0, 0.01);
    EXPECT_NEAR(b.x1, g.x1, 0.01);
    EXPECT_NEAR(b.y1, g.y1, 0.01);
    // the sheet's frame is the whole picture
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 1450);
    EXPECT_EQ(b.y1, 2150);
    for (const auto* set : {&lines, &golden_lines}) {
        const auto has = [set](const std::string& l) {
            return std::find(set->begin(), set->end(), l) != set->end();
        };
        EXPECT_TRUE(has("0,0 1450,0 1450,2150 0,2150 0,0"));               // frame
        EXPECT_TRUE(has("0,2080 1450,2080"));                              // rule above
        EXPECT_TRUE(has("1428,2028 24,2028"));                             // rule below
        EXPECT_TRUE(has("1096,144 1276,144 1276,228 1096,228 1096,144"));  // title block
        EXPECT_TRUE(has("731,628 769,628 769,618 731,618 731,628"));       // upper bar
        const auto whirl = std::find_if(set->begin(), set->end(), [](const std::string& l) {
            return l.starts_with("1140.201,445.49 1140.201,895.49 750.49,1120.49 ");
        });
        ASSERT_NE(whirl, set->end());
        // one pen-down path: 31 hexagons of seven statements each
        EXPECT_EQ(std::count(whirl->begin(), whirl->end(), ' ') + 1, 31 * 7);
    }
}

}  // namespace
}  // namespace trs::vplot

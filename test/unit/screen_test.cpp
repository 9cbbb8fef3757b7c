/*
 * Drives ScreenModel through cursor moves, writes, colours and viewports, and reads the outcome
 * back as row text, attributes and cursor position, with rows and columns counted from 1. The
 * PrintWorld cases go one level up: print lays out items and zones on the screen of a fake world,
 * and the tests read that screen in the same way.
 */
#include "platform/screen.hpp"

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/screen_print.hpp"

namespace trs {
namespace {

TEST(ScreenModel, NewLineOnTheViewportsLastRowScrollsOnlyTheViewport) {
    ScreenModel s;
    s.locate(5, 1);
    s.write("band");
    // Also moves the cursor to row 6. Four lines in rows 6 to 8 then scroll twice, after "three"
    // and after "four", so rows 6 and 7 keep the last two texts and row 8 is blank.
    s.set_viewport(6, 8);
    for (const char* t : {"one", "two", "three", "four"}) {
        s.write(t);
        s.new_line();
    }
    EXPECT_EQ(s.row_text(5), "band");
    EXPECT_EQ(s.row_text(6), "three");
    EXPECT_EQ(s.row_text(7), "four");
    EXPECT_EQ(s.row_text(8), "");
    EXPECT_EQ(s.row_text(9), "");
    EXPECT_EQ(s.cursor_row(), 8);
}

TEST(ScreenModel, ClearTouchesOnlyTheViewport) {
    ScreenModel s;
    for (int r = 1; r <= 25; ++r) {
        s.locate(r, 1);
        s.write("x");
    }
    s.set_viewport(3, 5);
    s.locate(4, 7);
    s.clear();
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.row_text(2), "x");
    EXPECT_EQ(s.row_text(3), "");
    EXPECT_EQ(s.row_text(5), "");
    EXPECT_EQ(s.row_text(6), "x");
}

TEST(ScreenModel, ColoursTakeTheLowThreeBitsOfTheBackground) {
    ScreenModel s;
    // 8 has its low three bits clear, so the background becomes 0; 5 goes into the upper half of
    // the byte and gives 0x57.
    s.set_colors(7, 8);
    EXPECT_EQ(s.attribute(), 0x07);
    s.set_colors(7, 5);
    EXPECT_EQ(s.attribute(), 0x57);
    s.write("ab");
    EXPECT_EQ(s.row_attributes(1).substr(0, 3), "HH.");
}

TEST(ScreenModel, TextPastColumn80WrapsOnlyWhenMoreFollows) {
    ScreenModel s;
    s.set_viewport(1, 2);
    s.write(std::string(80, 'a'));
    EXPECT_EQ(s.cursor_row(), 1);
    s.new_line();  // a full row and its new line make one row, not two
    EXPECT_EQ(s.cursor_row(), 2);
    s.write(std::string(81, 'b'));  // wraps on row 2, the last one: scrolls
    EXPECT_EQ(s.row_text(1), std::string(80, 'b'));
    EXPECT_EQ(s.row_text(2), "b");
}

TEST(ScreenModel, ShowsBytesThroughTheCodePage) {
    ScreenModel s;
    s.write("\x9E\xA1\x87");
    EXPECT_EQ(s.row_text(1), "Říč");
}

struct PrintWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};
};

TEST_F(PrintWorld, ZonesAndItemsOnTheScreen) {
    locate(ctx, 23, 23);
    // The text ends in column 46 and " 125 " in column 51. The zone pads five blanks to column 56,
    // a multiple of 14 counted from the screen's edge, the two blanks fill 57 and 58, and "7D"
    // starts in 59.
    print(ctx, {"puvodni hodnota         ", num(125), zone, "  ", "7D"});
    EXPECT_EQ(w.screen.row_text(23).substr(46), " 125" + std::string(8, ' ') + "7D");
    EXPECT_EQ(w.screen.row_text(23).find("7D"), 58u);  // column 59
    EXPECT_EQ(w.screen.cursor_row(), 24);
}

TEST_F(PrintWorld, ItemThatDoesNotFitGoesToTheNextLine) {
    locate(ctx, 10, 75);
    print(ctx, {"abc", num(-12.5f)});  // "abc" ends at 77; "-12.5 " needs 6 columns
    EXPECT_EQ(w.screen.row_text(10).substr(74), "abc");
    EXPECT_EQ(w.screen.row_text(11), "-12.5");
    // from column 1 a long item is written where it stands
    locate(ctx, 12, 1);
    print(ctx, {std::string(85, 'z'), open});
    EXPECT_EQ(w.screen.row_text(12), std::string(80, 'z'));
}

TEST_F(PrintWorld, ZoneThatWouldPassColumn80MovesToTheNextLine) {
    locate(ctx, 10, 1);
    print(ctx, {std::string(56, 'a'), zone, "b"});  // count 56: 14 blanks + 14 > 80
    EXPECT_EQ(w.screen.row_text(11), "b");
    locate(ctx, 14, 1);
    print(ctx, {std::string(50, 'a'), zone, "b"});  // count 50: 6 blanks, then 56 + 14 fits
    EXPECT_EQ(w.screen.row_text(14).substr(50), "      b");
}

}  // namespace
}  // namespace trs

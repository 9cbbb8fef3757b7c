// Tests 1 to 4 as whole streams with a fake device, a fake clock and a recording speaker.
#include <gtest/gtest.h>

#include <cmath>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "program_runner.hpp"
#include "tests/tests.hpp"

namespace trs {
namespace {

// Splits at CR LF only, so a lone CR stays in its line: "LBx\r\r\nPU" gives "LBx\r" and "PU". A
// tail without a line end is kept as the last line, while a stream that ends in CR LF adds no
// empty one.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2) {
        out.push_back(bytes.substr(start, p - start));
    }
    if (start < bytes.size()) out.push_back(bytes.substr(start));
    return out;
}

// ctx is built from the platform and screen inside w, so w has to be declared first; members are
// constructed in that order.
struct DrawingWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};

    // Start-up with the machine number 1234, then menu line `line` (by Down presses) and the
    // preparation key.
    void run_test(int downs, const std::string& preparation_key = "x") {
        w.terminal.type_text("1234\r");
        for (int i = 0; i < downs; ++i) w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
        w.terminal.type(preparation_key);
        ASSERT_FALSE(fake::run_entries(ctx, start_up));
    }
    // The eight stopwatch readings of Test 1, given as the three measured stretches.
    void test1_times(double drawing, double writing, double lift1, double lift2) {
        // Readings come in start and stop pairs. The starts lie 1000 s apart, so a reading taken
        // out of turn gives a figure far from the expected one.
        w.clock.readings = {1000.0, 1000.0 + drawing, 2000.0, 2000.0 + writing,
                            3000.0, 3000.0 + lift1,   4000.0, 4000.0 + lift2};
    }
};

TEST_F(DrawingWorld, EscAtThePreparationScreenSendsNothing) {
    // Each pass needs a World and Context of its own, since the drawing order, the device output
    // and the speaker events would otherwise carry over from the previous choice.
    for (int downs : {0, 1, 2, 3}) {
        fake::World world;
        Context c{world.platform, world.screen};
        world.terminal.type_text("\r");
        for (int i = 0; i < downs; ++i) world.terminal.type(fake::down());
        world.terminal.type(fake::kEnter);
        world.terminal.type(fake::kEsc);
        ASSERT_FALSE(fake::run_entries(c, start_up));
        EXPECT_EQ(world.devices.output, "") << downs;
        for (const auto& e : world.speaker.events) EXPECT_NE(e.substr(0, 4), "play") << e;
        // Leaving by Esc must not count as a drawing: the order stays 1 and the label is a blank,
        // which is why the header shows "Test" with no number.
        EXPECT_EQ(c.st.drawing_order, 1);
        EXPECT_EQ(c.st.test_label, " ");
        EXPECT_EQ(world.screen.row_text(4).substr(71), "Test");
        EXPECT_EQ(world.screen.at(downs + 6, 17).ch, '>');
    }
}

TEST_F(DrawingWorld, PreparationScreen) {
    w.terminal.type_text("\r");
    w.terminal.type(fake::kEnter);
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(w.screen.row_text(4).substr(71), "Test 1");
    EXPECT_EQ(w.screen.row_text(9),
              std::string(19, ' ') + "Bude se kreslit :  Test TRASOSOLINU K318");
    EXPECT_EQ(w.screen.row_text(13), std::string(22, ' ') + "Doba kresby  :  12 min 50 s");
    EXPECT_EQ(w.screen.row_text(16),
              std::string(16, ' ') + "PRIPRAV TRASOLIN A STISKNI LIBOVOLNOU KLAVESU !");
    EXPECT_EQ(w.screen.row_text(17),
              std::string(16, ' ') + "( Stisknes-li >ESC<, vratis se k uvodnimu menu )");
}

TEST_F(DrawingWorld, Test1FiguresOnScreenAndSheet) {
    test1_times(97.3, 10.0, 5.0, 6.234);
    run_test(0, fake::up());                // an extended key starts the test like any other
    EXPECT_EQ(w.screen.at(6, 17).ch, '>');  // back in the menu, line 1 highlighted
    EXPECT_EQ(ctx.st.drawing_order, 2);
    const std::string& out = w.devices.output;
    // The first CR closes the label, the CR LF after it ends the output line. 9.25 cm/s over 97.3
    // s corresponds to a path of about 900 cm.
    EXPECT_NE(out.find("LBRychlost kresby = 9.25 cm/s\r\r\n"), std::string::npos);
    EXPECT_NE(out.find("LBRychlost psan{i - znaky 2*3 mm = 5.69 znaku/s\r\r\n"), std::string::npos);
    EXPECT_NE(out.find("PA;SI0,-4,4,0;\r\nSA;PU 80  1420 LBDoba zdvihu pis{atka = 12.3 ms\r\r\n"),
              std::string::npos);
}

// The expected texts include the blanks around a number: a positive one has a leading blank where
// a negative one has its minus, as in " 12.3 " and "-5 ".
struct FigureCase {
    double drawing, writing, lift1, lift2;
    const char* speed;
    const char* writing_speed;
    const char* lift;
};
// WithParamInterface adds only the parameter; DrawingWorld already brings ::testing::Test, and
// TestWithParam would add a second copy of it.
class Test1Figures : public DrawingWorld, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(Test1Figures, FromTheMeasuredTimes) {
    const FigureCase c = GetParam();
    test1_times(c.drawing, c.writing, c.lift1, c.lift2);
    w.terminal.type_text("\r");
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    // stop while the results are still on the screen: at the end tune's menu the area is gone
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    const std::string& out = w.devices.output;
    EXPECT_NE(out.find(std::string("LBRychlost kresby =") + c.speed + "cm/s"), std::string::npos)
        << c.speed;
    EXPECT_NE(out.find(std::string("mm =") + c.writing_speed + "znaku/s"), std::string::npos)
        << c.writing_speed;
    EXPECT_NE(out.find(std::string("pis{atka =") + c.lift + "ms"), std::string::npos) << c.lift;
}

// The lift figure is the second lift stretch less the first, with a hundredth of it given in ms:
// 6.234 - 5.0 = 1.234 s gives 12.3, equal times give 0, and 0.5 - 1.0 gives -5.
INSTANTIATE_TEST_SUITE_P(
    Table, Test1Figures,
    ::testing::Values(FigureCase{97.3, 10.0, 5.0, 6.234, " 9.25 ", " 5.69 ", " 12.3 "},
                      FigureCase{100.0, 12.996, 5.0, 5.0, " 9 ", " 4.38 ", " 0 "},
                      // no time at all divides by nothing: the figures show 0
                      FigureCase{0.0, 0.0, 1.0, 0.5, " 0 ", " 0 ", "-5 "}));

TEST_F(DrawingWorld, StretchOverMidnightGetsTheDayBack) {
    // Started at 86390, the stretch stops at 87.3 on the new day. The difference of -86302.7 needs
    // 86400 added to become 97.3 s again, hence the same 9.25 cm/s as without midnight.
    w.clock.readings = {86390.0, 86390.0 + 97.3 - 86400.0, 0, 10, 0, 1, 0, 2};
    run_test(0);
    EXPECT_NE(w.devices.output.find("LBRychlost kresby = 9.25 cm/s"), std::string::npos);
}

TEST_F(DrawingWorld, Test1ScreenResults) {
    test1_times(100.0, 10.0, 5.0, 6.234);
    w.terminal.type_text("\r");
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    // Hold the program at the end: the fake shows the screen at every poll, so the last shown
    // screen before the menu redraw carries the results.
    w.speaker.on_play = [&](std::string_view tune) {
        if (tune.substr(0, 2) == "MB") {
            EXPECT_EQ(w.screen.row_text(16), std::string(24, ' ') + "Rychlost kresby = 9 cm/s");
            EXPECT_EQ(w.screen.row_text(18),
                      std::string(10, ' ') + "Rychlost psani - znaky 2*3 mm = 5.69 znaku/s");
            EXPECT_EQ(w.screen.row_text(20),
                      std::string(20, ' ') + "Doba zdvihu pisatka = 12.3 ms");
        }
    };
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    // Proves that the end tune was played at all; without it the checks in the callback could be
    // skipped unnoticed.
    EXPECT_EQ(w.speaker.events.back().substr(0, 7), "play MB");
}

TEST_F(DrawingWorld, Test1TestLinesAndChords) {
    test1_times(100, 10, 1, 2);
    run_test(0);
    const auto lines = lines_of(w.devices.output);
    // the eight test lines: "LB", the characters, then label_end's CR
    std::vector<std::size_t> counts;
    for (const auto& l : lines) {
        if (l.rfind("LB!", 0) == 0) counts.push_back(l.size() - 3);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{113, 76, 57, 46, 38, 33, 29, 26}));
    const auto first = std::find(
        lines.begin(), lines.end(), "LB" + [] {
            // Codes 33 to 126 are 94 characters; the line then starts again at 33 and runs to 51,
            // 19 more, which makes the 113 counted above.
            std::string s;
            for (int c = 33; c <= 126; ++c) s.push_back(static_cast<char>(c));
            for (int c = 33; c <= 51; ++c) s.push_back(static_cast<char>(c));
            return s;
        }() + "\r");
    EXPECT_NE(first, lines.end());
    // the timed line sits between its stopwatch readings
    const auto si4 = std::find(lines.begin(), lines.end(), "SI 4  0  0  4 ");
    ASSERT_NE(si4, lines.end());
    EXPECT_EQ(*(si4 + 1), "PU 50  1860 ");
    // chord figure
    const auto start = std::find(lines.begin(), lines.end(), "PU 750 1450 ");
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(*(start + 1), "PD 587.4412  1409.483 ");
    // Each of the eight rounds takes 17 lines and comes back to the starting point, with the
    // rounding of the calculation visible as 749.9999. 8 * 17 = 136 lines, so the cross follows at
    // 137.
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(*(start + 17 * k), "PD 749.9999  1450 ") << k;
    EXPECT_EQ(*(start + 137), "PA PU  730  850 PD  770  850 ");
    // pen-lift runs
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "PU0" + std::string(11, ' ') + " 2012 PRPD15,0;"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PU0" + std::string(11, ' ') + " 176 PR;"),
              lines.end());
    // Both runs cover 100 steps of 15 units. One alternates pen down and pen up in 50 pairs, the
    // other keeps the pen down, its first step standing on the PU0 line and the other 99 on lines
    // of their own. The lift figure comes from the difference between the two times.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PD15,0;PU15,0;"), 50);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PD15,0;"), 99);
    // the sheet label continues the title block's open line
    EXPECT_NE(w.devices.output.find("LBC" + std::string(10, ' ') +
                                    "\rPU100,30;SI12,0,3,15;\r\nLBTEST Trasolinu  A4\r\r\n"
                                    "PU 760 2400 \r\n"),
              std::string::npos);
    // the first cross and its second drawing are the same statements
    const std::string cross = "PA PU  30  50 PD  70  50 \r\nPU  50  70 PD  50  30 PU \r\n";
    const auto a = w.devices.output.find(cross);
    // If the first search fails, a + 1 wraps to 0 and this one fails as well, so a single check
    // covers both.
    EXPECT_NE(w.devices.output.find(cross, a + 1), std::string::npos);
}

TEST_F(DrawingWorld, Test2Stream) {
    run_test(1);
    const auto lines = lines_of(w.devices.output);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "IN;");
    EXPECT_EQ(lines[1], "SI3,0,0,3;");
    const auto heading = std::find(lines.begin(), lines.end(), "PU 450 1500  LBPROGRAM");
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(*(heading + 1), "PA  1140.201  445.49 ");
    EXPECT_EQ(*(heading + 3), "PD  750.49  1120.49 ");
    const auto words =
        std::find(lines.begin(), lines.end(), "PU 360 911   SI 7 4 0 7    LBTRASOLIN");
    ASSERT_NE(words, lines.end());
    EXPECT_EQ(words - heading - 1, 217);
    EXPECT_EQ(*(words + 4), "PA  750  670  CI 112");
    // The points lie on the circle of radius 112 around (750, 670). The top is at 670 + 112 = 782;
    // the two lower ones are 112 * 0.70711 = 79.196 to the side and below, so 750 - 79.196 =
    // 670.804 and 670 - 79.196 = 590.804.
    EXPECT_EQ(*(words + 5), "PA  750  782 ");
    EXPECT_EQ(*(words + 6), "PD  670.804  590.804  750  670 ");
    EXPECT_EQ(*(words + 7), "PA  829.196  590.804  750  782 ");
    EXPECT_EQ(*(words + 8), "PU  750  614  CI 29");
    EXPECT_EQ(*(words + 9), "PU  731  628 ");
    EXPECT_EQ(*(words + 14), "PD  731  628 ");  // the fifth point repeats the fourth
    EXPECT_EQ(*(words + 15), "PU  731  600 ");
    EXPECT_EQ(*(words + 21), "SI6,0,0,5;");
    // finish_test's park continues the title block's open line
    EXPECT_TRUE(w.devices.output.ends_with("LBC" + std::string(10, ' ') + "\rPU 760 2400 \r\n"));
    EXPECT_EQ(ctx.st.drawing_order, 2);
}

TEST_F(DrawingWorld, Test3SendsTheSheetAroundTheCopy) {
    w.files.files["columb74.trs"] = "DRAWING;";
    run_test(2);
    const std::string& out = w.devices.output;
    const auto head = out.find("PA1428,2028;PD24,2028;\r\n");
    const auto copy = out.find("DRAWING;");
    const auto block = out.find("SI6,0,0,5;\r\nPU");
    EXPECT_LT(out.find("LBTEST:3\r\r\n"), head);
    // 24 is the length of the head line with its CR LF and 8 that of "DRAWING;", so nothing may
    // stand between sheet, copy and title block.
    EXPECT_EQ(head + 24, copy);
    EXPECT_EQ(copy + 8, block);
    EXPECT_TRUE(out.ends_with("\rPU 760 2400 \r\n"));
}

TEST_F(DrawingWorld, Test4SendsOnlyTheCopyBetweenInitAndPark) {
    w.files.files["shuttle1.trs"] = "DRAWING;";
    run_test(3);
    // The copied file has no line end of its own and none is added: the park command follows its
    // last byte directly.
    EXPECT_EQ(w.devices.output, "IN;\r\nDRAWING;PU 760 2400 \r\n");
}

TEST_F(DrawingWorld, CopyGoesInChunksAndShowsItsProgress) {
    std::string drawing;
    // Numbered lines make a lost, repeated or swapped chunk show up in the comparison of the whole
    // stream. The loop ends at exactly 5000 bytes: 10 lines of 8, 90 of 9 and 411 of 10.
    for (int i = 0; drawing.size() < 5000; ++i) drawing += "PA" + std::to_string(i) + ",0;\r\n";
    w.files.files["shuttle1.trs"] = drawing;
    w.speaker.on_play = [&](std::string_view tune) {
        if (tune.substr(0, 2) != "MB") return;
        // the work area at the end of the copy, before the menu comes back
        const std::string total = std::to_string(drawing.size());
        std::string full_bar;
        for (int i = 0; i < 30; ++i) full_bar += "█";
        EXPECT_EQ(w.screen.row_text(16),
                  "shuttle1.trs  " + total + " / " + total + " B  " + full_bar);
        EXPECT_EQ(w.screen.row_text(17), "        1 file(s) copied");
    };
    run_test(3);
    // One write for the start, one for the park, and the chunks rounded up: (5000 + 1023) / 1024 =
    // 5, four full ones and a last of 904 bytes. The loop below leaves out the first and last
    // write, which are not part of the copy.
    ASSERT_EQ(w.devices.writes.size(), 2 + (drawing.size() + 1023) / 1024);
    for (std::size_t i = 1; i + 1 < w.devices.writes.size(); ++i) {
        EXPECT_LE(w.devices.writes[i].size(), 1024u);
    }
    EXPECT_EQ(w.devices.output, "IN;\r\n" + drawing + "PU 760 2400 \r\n");
}

TEST_F(DrawingWorld, MissingDrawingFileIsTheCopysOwnConcern) {
    w.speaker.on_play = [&](std::string_view tune) {
        if (tune.substr(0, 2) != "MB") return;
        EXPECT_EQ(w.screen.row_text(16), "File not found - columb74.trs");
    };
    run_test(2);
    // the title block still comes, and the order goes up
    EXPECT_NE(w.devices.output.find("PA1428,2028;PD24,2028;\r\nSI6,0,0,5;\r\n"), std::string::npos);
    EXPECT_EQ(ctx.st.drawing_order, 2);
}

TEST_F(DrawingWorld, TunesAndTheSoundCard) {
    w.environment.vars["SOUND"] = "C:\\SBPRO";
    run_test(3);
    EXPECT_EQ(w.shell.commands, (std::vector<std::string>{"vgacs.com /k", "vplay trsstart.voc /Q",
                                                          "vplay trsend.voc /Q"}));
    // every outside program first silences the speaker; the end tune is cut by the player
    EXPECT_EQ(w.speaker.events,
              (std::vector<std::string>{
                  "silence", "silence", "play T170O3AAFGL2AL4BGL2A", "silence",
                  "play MBL4O2EAGABO3CO2BO3CDE.P3L5GGL4E..AGAGE.EDCDCO2A...", "silence"}));
    // the start tune has played before "IN;" went out
    EXPECT_EQ(w.speaker.output_at_event[2], 0u);
}

TEST_F(DrawingWorld, DrawingOrderWrapsAfter32767) {
    w.terminal.type_text("\r");
    for (int i = 0; i < 7; ++i) w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);  // line 10
    w.terminal.type_text("32767\r");
    w.terminal.type(fake::page_up());
    w.terminal.type(fake::page_up());  // line 4
    w.terminal.type(fake::kEnter);
    w.terminal.type("x");
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    // Finishing a test raises the order by one. It behaves as a signed 16-bit number, so 32767
    // passes the upper limit and goes on at the lower one.
    EXPECT_EQ(ctx.st.drawing_order, -32768);
    EXPECT_EQ(w.screen.row_text(4).substr(46, 23), "Poradi vykresu :-32768 ");
}

}  // namespace
}  // namespace trs

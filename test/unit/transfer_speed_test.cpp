// Test 6: the driver file, the change screen, the tuning drawing, the help pages, the restart.
#include <gtest/gtest.h>

#include <cmath>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "frame/run.hpp"
#include "program_runner.hpp"
#include "tests/tuning.hpp"

namespace trs {
namespace {

// Builds a driver file whose constant sits at offsets 265 and 266, low byte first: 0x2C and 0x01
// make 300. The other bytes run through A to Z, so a change elsewhere in the file shows up when it
// is compared. A size of 266 or less leaves the constant out.
std::string driver_with(int low, int high, std::size_t size = 267) {
    std::string record(size, '\0');
    for (std::size_t i = 0; i < size; ++i) record[i] = static_cast<char>('A' + i % 26);
    if (size > 266) {
        record[265] = static_cast<char>(low);
        record[266] = static_cast<char>(high);
    }
    return record;
}

// Keys are queued first and run() then plays the program against them, so the screen a test reads
// is the one the last key left behind.
struct TuningWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};

    // Start-up, menu line 7, the preparation key; the submenu then waits.
    void enter_test6() {
        w.terminal.type("\r");
        for (int i = 0; i < 5; ++i) w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
        w.terminal.type("x");
    }
    // Adds to the same queue as enter_test6, so it has to be called after it to reach the submenu.
    void keys(std::initializer_list<std::string> ks) {
        for (const auto& k : ks) w.terminal.type(k);
    }
    bool run() { return fake::run_entries(ctx, start_up); }
    std::string row(int r) const { return w.screen.row_text(r); }
};

TEST_F(TuningWorld, SubmenuScreenShowsTheStoredConstant) {
    // 300 bytes is longer than the record of 267 and must be read just as well.
    w.files.files["trsdrv.bin"] = driver_with(125, 0, 300);
    enter_test6();
    ASSERT_FALSE(run());
    EXPECT_EQ(row(4).substr(71), "Test 6");
    // The mark takes the three columns before the text, so marked and unmarked entries both start
    // in column 32.
    EXPECT_EQ(row(8), std::string(28, ' ') + ">  ZKUSEBNI KRESBA");
    EXPECT_EQ(row(10), std::string(31, ' ') + "ZMENA RYCHLOSTI");
    EXPECT_EQ(row(12), std::string(31, ' ') + "HELP");
    EXPECT_EQ(row(16), std::string(31, ' ') + "KONEC");
    EXPECT_EQ(row(21), std::string(16, ' ') + std::string(45, '-'));
    EXPECT_EQ(row(22), std::string(16, ' ') + "Konstanta na adr 0109          DEC        HEX");
    EXPECT_EQ(row(23),
              std::string(22, ' ') + "puvodni hodnota          125" + std::string(8, ' ') + "7D");
    EXPECT_EQ(row(23).find("125"), 47u);  // column 48, under DEC
    EXPECT_EQ(row(23).find("7D"), 58u);   // column 59, under HEX
    // There is no "close" yet: the file stays open while the submenu waits.
    EXPECT_EQ(w.files.log, (std::vector<std::string>{"open trsdrv.bin", "read"}));
}

// The expected display for one driver file; no value in file means that it does not exist. The
// decimal text includes the column for the sign.
struct DriverCase {
    const char* name;
    std::optional<std::string> file;
    const char* dec;
    const char* hex;
};

TEST_F(TuningWorld, DriverFileCases) {
    // Here a missing or short file shows as 0, while read_transfer_constant falls back to 125. The
    // two bytes form a signed 16-bit word: FF FF is -1, shown in hex at 32 bits, and 2C 01 is
    // 0x012C, or 300.
    const DriverCase cases[] = {
        {"absent", std::nullopt, " 0", "0"},
        {"short", std::string(100, 'x'), " 0", "0"},
        {"negative word", driver_with(0xFF, 0xFF), "-1", "FFFFFFFF"},
        {"above a byte", driver_with(0x2C, 0x01), " 300", "12C"},
    };
    for (const auto& c : cases) {
        // Each case gets a world of its own, so that no keys, files or screen rows carry over from
        // the case before.
        fake::World world;
        Context context{world.platform, world.screen};
        if (c.file) world.files.files["trsdrv.bin"] = *c.file;
        world.terminal.type("\r");
        for (int i = 0; i < 5; ++i) world.terminal.type(fake::down());
        world.terminal.type(fake::kEnter);
        world.terminal.type("x");
        ASSERT_FALSE(fake::run_entries(context, start_up)) << c.name;
        const std::string r = world.screen.row_text(23);
        EXPECT_EQ(r.substr(46, std::string(c.dec).size()), c.dec) << c.name;
        EXPECT_EQ(r.substr(58), c.hex) << c.name;
    }
}

// No leading zeros, and negative values are widened to 32 bits with their sign: -32768 is 8000 in
// 16 bits and comes out as FFFF8000.
TEST(HexText, Forms) {
    EXPECT_EQ(hex_text(125), "7D");
    EXPECT_EQ(hex_text(90), "5A");
    EXPECT_EQ(hex_text(0), "0");
    EXPECT_EQ(hex_text(255), "FF");
    EXPECT_EQ(hex_text(-1), "FFFFFFFF");
    EXPECT_EQ(hex_text(-32768), "FFFF8000");
}

// The start value and key go in; the new value and the two hints are what must come out.
struct StepCase {
    int start, key, value;
    bool top_hint, bottom_hint;
};

// The arrow keys go round within the band 64 to 125, so up from 125 gives 64, while the page keys
// step across its ends: 125 to 126, 64 to 63. Outside the band the arrows step by one as well. A
// hint belongs to an arrow that reaches an end from inside, as 124 to 125 does; coming from 126,
// or by wrapping round from 64, gives none.
TEST(ChangeScreenRules, StepsBandWrapAndByteWrap) {
    const int up = 72, down = 80, page_up = 73, page_down = 81, f1 = 59;
    // The step is taken before the range is checked: above 255 gives 0, below 0 gives 255. So 256
    // down is 255 and stands, but 300 down is 299 and becomes 0. A key that steps nothing, such as
    // F1, still brings 300 to 0 and -5 to 255. 32767 up ends at 255, as a 16-bit sum that has
    // turned negative would.
    const StepCase cases[] = {
        {125, up, 64, false, false},       {64, down, 125, false, false},
        {124, up, 125, true, false},       {65, down, 64, false, true},
        {125, page_up, 126, false, false}, {64, page_down, 63, false, false},
        {255, page_up, 0, false, false},   {0, page_down, 255, false, false},
        {255, up, 0, false, false},        {0, down, 255, false, false},
        {300, up, 0, false, false},        {300, down, 0, false, false},
        {300, f1, 0, false, false},        {256, down, 255, false, false},
        {90, f1, 90, false, false},        {200, up, 201, false, false},
        {126, down, 125, false, false},    {63, up, 64, false, false},
        {-5, f1, 255, false, false},       {32767, up, 255, false, false},
    };
    for (const auto& c : cases) {
        const ChangeStep s = step_constant(static_cast<std::int16_t>(c.start), c.key);
        EXPECT_EQ(s.value, c.value) << c.start << " key " << c.key;
        EXPECT_EQ(s.top_hint, c.top_hint) << c.start << " key " << c.key;
        EXPECT_EQ(s.bottom_hint, c.bottom_hint) << c.start << " key " << c.key;
    }
}

TEST_F(TuningWorld, ChangeScreenShowsValueMarkAndHint) {
    w.files.files["trsdrv.bin"] = driver_with(124, 0);
    enter_test6();
    keys({fake::down(), fake::kEnter});  // ZMENA RYCHLOSTI
    ASSERT_FALSE(run());
    // no mark and no hint before the first extended key
    EXPECT_EQ(row(24), std::string(25, ' ') + "nova hodnota" + std::string(10, ' ') + "124" +
                           std::string(8, ' ') + "7C");
    EXPECT_EQ(row(10), std::string(19, ' ') + "zmena hodnoty - >KURZOR nahoru nebo dolu<");
    EXPECT_EQ(row(12), std::string(21, ' ') + "zapis hodnoty a prebootovani - >ENTER<");
    EXPECT_EQ(row(14), std::string(22, ' ') + "ukonceni beze zmeny hodnoty - >ESC<");
    EXPECT_EQ(row(18), "");
}

TEST_F(TuningWorld, ReachingTheTopOfTheBandShowsMarkAndHint) {
    // 124 is one step below the top of the band, so a single key up must bring both the mark
    // behind the hex value and the hint on row 18.
    w.files.files["trsdrv.bin"] = driver_with(124, 0);
    enter_test6();
    keys({fake::down(), fake::kEnter, fake::up()});
    ASSERT_FALSE(run());
    EXPECT_EQ(row(24).substr(46), " 125        7D    286/12");
    EXPECT_EQ(row(18), std::string(24, ' ') + "vetsi hodnoty - stiskni >PGUP<");
}

TEST_F(TuningWorld, BandWrapClearsHintAndMark) {
    w.files.files["trsdrv.bin"] = driver_with(124, 0);
    enter_test6();
    // The first key reaches 125 with its mark and hint, the second wraps to 64 and has to wipe
    // both.
    keys({fake::down(), fake::kEnter, fake::up(), fake::up()});
    ASSERT_FALSE(run());
    // The comparison runs to the end of the row, so a leftover of the mark would make it fail.
    EXPECT_EQ(row(24).substr(46), " 64         40");
    EXPECT_EQ(row(18), "");
    EXPECT_EQ(row(10).substr(19, 13), "zmena hodnoty");
}

TEST_F(TuningWorld, NinetyShowsItsMarkAndEscForgetsTheChange) {
    // One step down from 91 gives 90, which has a mark of its own although it lies inside the band
    // and not at an end.
    w.files.files["trsdrv.bin"] = driver_with(91, 0);
    enter_test6();
    keys({fake::down(), fake::kEnter, fake::down()});
    ASSERT_FALSE(run());
    EXPECT_EQ(row(24).substr(46), " 90         5A    486DX/33");
}

TEST_F(TuningWorld, EscOnTheChangeScreenWritesNothing) {
    w.files.files["trsdrv.bin"] = driver_with(91, 0);
    enter_test6();
    // Down changes 91 to 90, Esc drops that and returns to the submenu. The submenu's mark still
    // stands on the change entry, so Enter alone opens it again.
    keys({fake::down(), fake::kEnter, fake::down(), fake::kEsc, fake::kEnter});
    ASSERT_FALSE(run());
    EXPECT_EQ(w.files.log, (std::vector<std::string>{"open trsdrv.bin", "read"}));
    // the next visit starts again from the stored value
    EXPECT_EQ(row(24).substr(46), " 91         5B");
}

TEST_F(TuningWorld, EnterWritesTheRecordAndRestarts) {
    // 400 bytes, so that there is a tail behind the record which the write must leave alone.
    std::string file = driver_with(125, 0, 400);
    w.files.files["trsdrv.bin"] = file;
    enter_test6();
    keys({fake::down(), fake::kEnter});
    for (int i = 0; i < 35; ++i) keys({fake::down()});  // 125 ... 64, 125, ... down to 90
    keys({fake::kEnter});
    // The restart replaces the program: nothing after it runs.
    struct Restarted {};
    // The exception unwinds out of run() at the moment of the restart, which is why the log below
    // ends with the write and has no "close".
    w.shell.actions["coldboot.exe"] = [] { throw Restarted{}; };
    EXPECT_THROW(run(), Restarted);
    // 125 less 35 steps is 90. It goes into the low byte with 0 in the high one, and the rest of
    // the file must be as before.
    std::string expected = file;
    expected[265] = 90;
    expected[266] = 0;
    EXPECT_EQ(w.files.files["trsdrv.bin"], expected);  // the tail beyond 267 untouched
    EXPECT_EQ(w.files.log, (std::vector<std::string>{"open trsdrv.bin", "read", "write 267"}));
    EXPECT_EQ(w.shell.commands.back(), "coldboot.exe");
}

TEST_F(TuningWorld, RestartThatComesBackShowsTheHelpPagesThenTheSubmenu) {
    // No action is set for coldboot.exe here, so the shell call comes back and the program goes on
    // to the first help page.
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    enter_test6();
    keys({fake::down(), fake::kEnter, fake::kEnter});  // Enter without a change writes too
    ASSERT_FALSE(run());
    EXPECT_EQ(w.files.log.back(), "write 267");
    EXPECT_EQ(w.files.files["trsdrv.bin"], driver_with(125, 0));
    EXPECT_EQ(row(8), std::string(10, ' ') +
                          "Plotr TRASOLIN K0318 je řízen přes driver  TRSDRV.BIN. TRASOLIN");
}

TEST_F(TuningWorld, HelpPages) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    enter_test6();
    keys({fake::down(), fake::down(), fake::kEnter});
    ASSERT_FALSE(run());
    // page 1: ten lines of the screen code page, an empty row, the prompt on row 19
    const int lengths1[] = {73, 73, 73, 73, 73, 73, 73, 63, 73, 73};
    for (int i = 0; i < 10; ++i) {
        int len = 0;
        // Finds the last column that is not blank. It counts screen cells because row_text gives
        // UTF-8, where an accented letter takes two bytes and would make the line look longer.
        for (int c = 1; c <= 80; ++c) {
            if (w.screen.at(8 + i, c).ch != ' ') len = c;
        }
        // the trailing blank of line 8 is part of it, but does not show
        EXPECT_EQ(len, lengths1[i] - (i == 7 ? 1 : 0)) << "line " << i + 1;
    }
    EXPECT_EQ(row(9), "      nemá žádné zpětné hlášení, zda už pokyny ke kresbě vykonal nebo ne.");
    EXPECT_EQ(w.screen.at(8, 35).ch, 0xA9);  // ř as its Kamenicky byte
    EXPECT_EQ(row(18), "");
    EXPECT_EQ(row(19), std::string(26, ' ') + "Stiskni libovolnou klávesu !");
    EXPECT_EQ(row(21).substr(16, 5), "-----");  // the constant display stays
}

TEST_F(TuningWorld, HelpPageTwoAndBackToTheSubmenu) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    enter_test6();
    // "x" turns the first page; the second is left waiting at its prompt.
    keys({fake::down(), fake::down(), fake::kEnter, "x"});
    ASSERT_FALSE(run());
    EXPECT_EQ(row(8), "      přenos zpomaluje a naopak. V praxi je nejleší doladění provést tak,");
    EXPECT_EQ(row(14), "      padně pokračujeme stejným způsobem dále.");
    // The second page ends on row 14 and the first reached row 17, so these rows show that the old
    // text was cleared.
    for (int r = 15; r <= 18; ++r) EXPECT_EQ(row(r), "");
    EXPECT_EQ(row(19), std::string(26, ' ') + "Stiskni libovolnou klávesu !");
}

TEST_F(TuningWorld, AnyKeyTurnsTheLastPageBackToTheSubmenu) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    enter_test6();
    // An extended key turns the first page and Esc the second: on the help pages Esc is a key like
    // the others. The mark is then still on HELP.
    keys({fake::down(), fake::down(), fake::kEnter, fake::extended(59), fake::kEsc});
    ASSERT_FALSE(run());
    EXPECT_EQ(row(12), std::string(28, ' ') + ">  HELP");
    EXPECT_EQ(row(8), std::string(31, ' ') + "ZKUSEBNI KRESBA");
}

TEST_F(TuningWorld, TuningDrawing) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    // The readings before and after the drawing, which make it last 10 seconds.
    w.clock.readings = {100.0, 110.0};
    enter_test6();
    keys({fake::kEnter});
    w.speaker.on_play = nullptr;
    ASSERT_FALSE(run());
    const std::string& out = w.devices.output;
    const auto start = out.find("IN PA 0 0;\r\n");
    ASSERT_NE(start, std::string::npos);
    std::vector<std::string> lines;
    // Splits the output at CR LF from the start of the drawing on; text without a line end after
    // it would not be counted.
    for (std::size_t p = start, e; (e = out.find("\r\n", p)) != std::string::npos; p = e + 2) {
        lines.push_back(out.substr(p, e - p));
    }
    ASSERT_EQ(lines.size(), 1u + 23u + 46u + 4u);
    // A ray starts at radius 1510, goes to the point two degrees further on and then to the
    // origin: 1510 cos 2 is 1509.08 and 1510 sin 2 is 52.698. Rays begin four degrees apart, so
    // the 23rd begins at 88.
    EXPECT_EQ(lines[1], "PD  1510  0  1509.08  52.69824 0 0;");
    EXPECT_EQ(lines[23].substr(0, 3), "PD ");  // the last ray, from 88 degrees
    EXPECT_EQ(lines[24].substr(0, 2), "PU");
    EXPECT_EQ(lines[25], "LB 0 ");
    EXPECT_EQ(lines[69], "LB 22 ");
    EXPECT_EQ(lines[70], "SA SI 6 0 1 7;");
    EXPECT_EQ(lines[71], "PU 0 1920 LBObsah adresy 0109 =  125 dec  7D hex");
    EXPECT_EQ(lines[72], "PU 0 1760 LBRychlost kresby =  86.39 cm/s");  // 863.87 / 10 s
    EXPECT_EQ(lines[73], "PU 760 2400; ");
    // the submenu is back and the speed on the screen is gone with it
    EXPECT_EQ(row(18), "");
    EXPECT_EQ(w.speaker.beeps, 2);
}

TEST_F(TuningWorld, ZeroTimeNeverDivides) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    // Equal readings give an elapsed time of 0, for which the speed is written as 0 instead of a
    // quotient.
    w.clock.readings = {100.0, 100.0};
    enter_test6();
    keys({fake::kEnter});
    ASSERT_FALSE(run());
    EXPECT_NE(w.devices.output.find("LBRychlost kresby =  0 cm/s"), std::string::npos);
}

TEST_F(TuningWorld, ExitClosesTheFileAndLeavesTheOrder) {
    w.files.files["trsdrv.bin"] = driver_with(125, 0);
    enter_test6();
    // Up from the first entry goes round to the last one, KONEC.
    keys({fake::up(), fake::kEnter});
    ASSERT_FALSE(run());
    // Leaving through KONEC closes the file and writes nothing to it.
    EXPECT_EQ(w.files.log, (std::vector<std::string>{"open trsdrv.bin", "read", "close"}));
    EXPECT_EQ(ctx.st.test_label, " ");
    EXPECT_EQ(ctx.st.drawing_order, 1);
    EXPECT_EQ(w.devices.output, "");
    EXPECT_EQ(w.screen.at(12, 17).ch, '>');
}

// One key sequence serves all three failures. It leads through the submenu and the change screen
// to the write; when open or read fails, the program has ended before the later keys are needed.
TEST(TuningFailures, FileErrorsGiveTheStandardErrorMessage) {
    for (const char* step : {"open", "read", "write"}) {
        fake::World w;
        w.files.files["trsdrv.bin"] = driver_with(125, 0);
        w.files.fail_on = step;
        w.terminal.type("\r");
        for (int i = 0; i < 5; ++i) w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
        w.terminal.type("x");
        w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
        w.terminal.type(fake::kEnter);
        w.terminal.type("k");  // the key after the message
        // run_program is used in place of run_entries because the exit status and the error text
        // are what is checked here.
        const RunResult r = run_program(w.platform, w.screen);
        EXPECT_EQ(r.exit_status, 1) << step;
        // rfind from position 0 returns 0 just when the text begins with this prefix. The prefix
        // stops at the colon, so the number that follows may change without breaking the test.
        EXPECT_EQ(r.error_text.rfind(
                      "Device I/O error in module TRSTEST  at address transfer_speed.cpp:", 0),
                  0u)
            << step << ": " << r.error_text;
    }
}

}  // namespace
}  // namespace trs

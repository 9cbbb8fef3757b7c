/*
 * Runs the whole program against fake devices, from start-up through the main menu to each way of
 * ending. Keys are queued first; then the entries run until the program ends or waits for a key
 * that is not there, and the test looks at the screen, the state and the recorded commands. Since
 * the context outlives a run, a test can stop in the menu and go on from the menu key loop with
 * more keys. The later tests call the outer runner instead, which turns the way the program ended
 * into an exit status, an error text and a decision about keeping the screen.
 */
#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "frame/run.hpp"
#include "program_runner.hpp"

namespace trs {
namespace {

struct ProgramWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};

    // Expects the program to be still waiting when the keys are used up. A failed ASSERT in a
    // helper leaves only the helper, so the test itself carries on.
    void run_expect_waiting() { ASSERT_FALSE(fake::run_entries(ctx, start_up)); }
    // Walks the highlight down from line 1 by `downs` lines and presses Enter.
    void select(int downs) {
        for (int i = 0; i < downs; ++i) w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
    }
};

TEST_F(ProgramWorld, StartUpRunsTheFontDriverAndAsksAtRow20) {
    run_expect_waiting();
    EXPECT_EQ(w.shell.commands, std::vector<std::string>{"vgacs.com /k"});
    EXPECT_EQ(w.screen.row_text(1),
              std::string(15, ' ') + "Testy pro TRASOLIN K318 v.3.0 - 21.3.93-31.8.95");
    EXPECT_EQ(w.screen.row_text(20), std::string(23, ' ') + "NAPIS CISLO STROJE : ?");
    // The question ends in column 45 and one blank follows it, so typing starts in column 47.
    EXPECT_EQ(w.screen.cursor_col(), 47);
    for (int r : {2, 3, 19, 21}) EXPECT_EQ(w.screen.row_text(r), "") << r;
    EXPECT_EQ(w.devices.opens, 1);
    EXPECT_EQ(ctx.st.pi_value, 3.1415927f);
    EXPECT_EQ(ctx.st.label_end, "\r");
    EXPECT_EQ(ctx.st.title_text, "TRSTEST v.3.0 - 21/3/93-31/8/95");
}

struct SoundCase {
    const char* value;  // nullptr: unset
    int present;
};
class SoundSetting : public ProgramWorld, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSetting, OnlyTheExactPathSelectsTheCard) {
    if (GetParam().value) w.environment.vars["SOUND"] = GetParam().value;
    run_expect_waiting();
    EXPECT_EQ(ctx.st.sound_card_present, GetParam().present);
}

// The comparison is with two spellings, all lower case and all upper case. Mixed case, a closing
// backslash or a forward slash leaves the card off.
INSTANTIATE_TEST_SUITE_P(Table, SoundSetting,
                         ::testing::Values(SoundCase{nullptr, 0}, SoundCase{"", 0},
                                           SoundCase{"c:\\sbpro", 1}, SoundCase{"C:\\SBPRO", 1},
                                           SoundCase{"C:\\sbpro", 0}, SoundCase{"c:\\SBPRO", 0},
                                           SoundCase{"c:\\sbpro\\", 0}, SoundCase{"c:/sbpro", 0}));

TEST_F(ProgramWorld, InstructionsComeBackWithoutTheQuestion) {
    w.terminal.type_text("77\r");
    select(6);  // line 8
    run_expect_waiting();
    EXPECT_EQ(w.shell.commands, (std::vector<std::string>{"vgacs.com /k", "edit.com popis.txt"}));
    EXPECT_EQ(ctx.st.machine_number, 77);
    EXPECT_EQ(ctx.st.menu_selection, 8);
    EXPECT_EQ(w.screen.at(13, 17).ch, '>');
    // Row 20 holds a menu item again where the question stood at start-up, and the machine number
    // given there is kept.
    EXPECT_EQ(w.screen.row_text(20), std::string(19, ' ') + "UKONCENI PROGRAMU");
    EXPECT_EQ(w.screen.row_text(1).substr(15, 5), "Testy");
}

TEST_F(ProgramWorld, DateDialogLeavesTheWorkAreaAlone) {
    w.terminal.type("\r");
    run_expect_waiting();
    select(9);  // line 12
    ASSERT_FALSE(fake::run_entries(ctx, menu_key_loop));
    EXPECT_EQ(w.screen.row_text(4), std::string(9, ' ') + "NAPIS NOVE DATUM : ?");
    // Takes text and attributes of rows 6 to 24, so that a lost highlight is noticed as well as a
    // changed character.
    auto work_area = [&] {
        std::string r;
        for (int row = 6; row <= 24; ++row) {
            r += w.screen.row_text(row) + w.screen.row_attributes(row) + "\n";
        }
        return r;
    };
    const std::string menu_rows = work_area();
    // An answer with a comma, or with text after a closing quote, is not accepted and the question
    // stays open. The last answer is taken without its outer blanks.
    w.terminal.type_text("a,b\r\"x\"y\r  12.05.1995  \r");
    ASSERT_FALSE(fake::run_entries(ctx, menu_key_loop));
    EXPECT_EQ(ctx.st.date_text, "12.05.1995");
    EXPECT_EQ(w.screen.row_text(4).substr(0, 18), "Datum : 12.05.1995");
    EXPECT_EQ(work_area(), menu_rows);  // three refusals later
    EXPECT_EQ(ctx.st.menu_selection, 12);
}

TEST_F(ProgramWorld, OrderAndMachineDialogs) {
    w.terminal.type("\r");
    select(7);  // line 10
    // An empty answer counts as 0, and a negative number is accepted for the machine below.
    w.terminal.type_text("\r");
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);  // line 11
    w.terminal.type_text("-5\r");
    run_expect_waiting();
    EXPECT_EQ(ctx.st.drawing_order, 0);
    EXPECT_EQ(ctx.st.machine_number, -5);
    // The compared pieces include the blanks after the number, so digits left over from a longer
    // value would show up.
    EXPECT_EQ(w.screen.row_text(4).substr(22, 19), "Cislo stroje : -5  ");
    EXPECT_EQ(w.screen.row_text(4).substr(46, 19), "Poradi vykresu : 0 ");
}

TEST_F(ProgramWorld, EndProgramClosesTheChannelAndClearsTheScreen) {
    w.terminal.type("\r");
    w.terminal.type(fake::up());
    w.terminal.type(fake::kEnter);
    ASSERT_TRUE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(ctx.exit_status, 0);
    EXPECT_FALSE(ctx.channel.is_open());
    EXPECT_EQ(w.screen.text(), std::string(24, '\n'));
    EXPECT_EQ(w.screen.cursor_row(), 1);
    EXPECT_EQ(w.screen.cursor_col(), 1);
}

TEST(RunProgram, DeviceFaultGivesTheStandardErrorMessage) {
    fake::World w;
    w.devices.open_error = "Permission denied";
    w.terminal.type("x");
    const RunResult r = run_program(w.platform, w.screen);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(r.keep_screen);
    const std::string line = w.screen.row_text(1);
    // Only the beginning of the line is compared, because a source position follows the file name
    // and changes with every edit there.
    EXPECT_EQ(line.rfind("Permission denied in module TRSTEST  at address startup.cpp:", 0), 0u)
        << line;
    EXPECT_EQ(w.screen.row_text(2), "Hit any key to return to system");
    EXPECT_EQ(r.error_text, line + "\nHit any key to return to system\n");
    EXPECT_TRUE(w.terminal.keys.empty());  // the key was taken
}

TEST(RunProgram, InterpreterThatCannotStart) {
    fake::World w;
    // The first command, the font driver, already fails here, and the failure takes the same path
    // as a device fault: status 1 and a message naming the module.
    w.shell.start_error = "Out of memory";
    w.terminal.type("x");
    const RunResult r = run_program(w.platform, w.screen);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.error_text.rfind("Out of memory in module TRSTEST  at address startup.cpp:", 0),
              0u);
}

TEST(RunProgram, CtrlCAtTheQuestionBreaks) {
    fake::World w;
    // The break comes after two typed digits, so its mark appears right behind them. Status 130 is
    // 128 plus 2, the number of SIGINT.
    w.terminal.type_text("12\x03");
    const RunResult r = run_program(w.platform, w.screen);
    EXPECT_EQ(r.exit_status, 130);
    EXPECT_TRUE(r.keep_screen);
    EXPECT_EQ(w.screen.row_text(20), std::string(23, ' ') + "NAPIS CISLO STROJE : ? 12*Break*");
    EXPECT_GE(w.terminal.flushes, 1);
}

TEST(RunProgram, SignalEndsWith128PlusItsNumber) {
    fake::World w;
    w.terminal.type("\r");
    // The signal arrives once the queued keys are used up, while the program waits in the menu.
    w.terminal.signal_after_keys = 15;
    const RunResult r = run_program(w.platform, w.screen);
    EXPECT_EQ(r.exit_status, 128 + 15);
    EXPECT_FALSE(r.keep_screen);
}

TEST(RunProgram, RegularEnd) {
    fake::World w;
    w.terminal.type("\r");
    w.terminal.type(fake::page_down());
    w.terminal.type(fake::page_down());
    w.terminal.type(fake::page_down());
    w.terminal.type(fake::kEnter);
    const RunResult r = run_program(w.platform, w.screen);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_FALSE(r.keep_screen);
    EXPECT_TRUE(r.error_text.empty());
}

}  // namespace
}  // namespace trs

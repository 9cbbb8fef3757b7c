// The real trstest in a pseudo-terminal: what the operator sees and how the program ends.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pty_session.hpp"

namespace trs::e2e {
namespace {

// Checks the operator's side of the real program: the question at the start, the main menu, its
// dialogs and the ways the program ends. Expected screens are built as rows of text by place,
// band_row and menu_rows and compared with the rows read from the pseudo-terminal, while
// expect_highlight_on checks the colours cell by cell. Tests that begin in the menu go through
// start_in_menu, which answers the question first. Keys are followed by a wait for the screen they
// should bring about, because the program answers in its own time.
constexpr const char* kTitle = "Testy pro TRASOLIN K318 v.3.0 - 21.3.93-31.8.95";
constexpr const char* kQuestion = "NAPIS CISLO STROJE : ? ";
constexpr const char* kHitKey = "Hit any key to return to system";

// Menu lines 1 to 15 (row = line + 5); the blank lines 5, 9, 13 and 14 are empty.
constexpr std::array<const char*, 16> kMenu = {"",
                                               "Test 1 - test TRASOLINU K318",
                                               "Test 2 - zkusebni kresba - znak KOVERY",
                                               "Test 3 - kresba raketoplanu Kolumbie",
                                               "Test 4 - kresba raketoplanu Shuttle",
                                               "",
                                               "Test 5 - pohybove funkce TRASOLINu",
                                               "Test 6 - test pro nastaveni rychlosti prenosu",
                                               "Vypis navodu k obsluze",
                                               "",
                                               "zmena poradi vykresu",
                                               "zmena cisla stroje",
                                               "zmena datumu",
                                               "",
                                               "",
                                               "UKONCENI PROGRAMU"};

// `text` written into `row` from column `col` (from 1), padding with blanks.
void place(std::string& row, int col, const std::string& text) {
    // Columns count from 1 and string positions from 0: "ab" placed at column 5 of an empty row
    // gives four blanks and then the text.
    const auto at = static_cast<std::size_t>(col - 1);
    if (row.size() < at + text.size()) row.resize(at + text.size(), ' ');
    // The row is long enough by now, so this overwrites in place and does not shift what stands
    // further right.
    row.replace(at, text.size(), text);
}

// Gives the date as the band shows it, such as 12.05.1995: ten characters and the terminating zero
// fit the 16 of the buffer.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

// Expects the first drawing's order number, 1. With a four-digit machine number the fields cover
// columns 1 to 18, 23 to 43, 47 to 65 and 72 to 75, so none overwrites another.
std::string band_row(const std::string& date, const std::string& machine) {
    std::string row = "Datum : " + date;
    place(row, 23, "Cislo stroje :  " + machine + " ");
    place(row, 47, "Poradi vykresu : 1 ");
    // Stands without its trailing blanks because row_text leaves them out; a test that needs them
    // reads the cells with text_at.
    place(row, 72, "Test");
    return row;
}

// Rows 6 to 24 of the main menu with `selected` marked.
std::vector<std::string> menu_rows(int selected) {
    std::vector<std::string> rows;
    for (int line = 1; line <= 15; ++line) {
        std::string row;
        if (line == selected) place(row, 17, ">");
        // An empty text must not go through place, which would still pad the row to 19 blanks, and
        // the row would no longer equal the empty one read from the screen.
        if (*kMenu[line] != '\0') place(row, 20, kMenu[line]);
        rows.push_back(row);
    }
    // Rows 21 to 23 are empty and the hints come on row 24: 15 + 3 + 1 makes the 19 rows from 6 to
    // 24.
    rows.insert(rows.end(), 3, "");
    std::string hints;
    place(hints, 5, "Vyber a zmena = >KLAVESY SE SIPKAMI<");
    place(hints, 56, "Potvrzeni = >ENTER<");
    rows.push_back(hints);
    return rows;
}

// Both ends are included, so 6 and 24 give 19 rows to set against menu_rows.
std::vector<std::string> rows(const PtySession& s, int first, int last) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(s.row_text(r));
    return out;
}

int marker_row(const PtySession& s) {
    for (int r = 6; r <= 20; ++r) {
        if (s.text_at(r, 17, 1) == ">") return r;
    }
    return 0;
}

// The screen row holding `text` anywhere, 0 when none does.
int row_with(const PtySession& s, const std::string& text) {
    for (int r = 1; r <= PtySession::kRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return r;
    }
    return 0;
}

// Light grey throughout; only the characters of the selected line's text are on magenta, its
// marker and the rest of the row, and every other menu line, are on black.
void expect_highlight_on(const PtySession& s, int line) {
    const Rgb magenta = s.palette(5), black = s.palette(0), grey = s.palette(7);
    for (int l = 1; l <= 15; ++l) {
        const int row = l + 5;
        const int end = 20 + static_cast<int>(std::string(kMenu[l]).size());
        for (int col = 1; col <= PtySession::kCols; ++col) {
            const bool lit = l == line && col >= 20 && col < end;
            const CellColours c = s.colours(row, col);
            // The first wrong cell ends the check, so a misplaced highlight reports once and not
            // for every cell.
            ASSERT_EQ(c.background, lit ? magenta : black)
                << "row " << row << " column " << col << "\n"
                << s.dump();
            ASSERT_EQ(c.foreground, grey) << "row " << row << " column " << col;
        }
    }
}

std::vector<std::string> stderr_lines(const PtySession& s) {
    std::vector<std::string> lines;
    std::string text = s.stderr_text();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts, while a newline at the very end adds no
        // empty line: "a\nb\n" gives "a" and "b".
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class Trstest : public ::testing::Test {
  protected:
    // A second call would replace the session, and references to the earlier one would then
    // dangle.
    PtySession& start(std::vector<std::string> environment = {}) {
        session_ = std::make_unique<PtySession>(
            SessionOptions{{TRSTEST_BINARY}, std::move(environment), true});
        return *session_;
    }

    // Starts the program and answers the machine-number question with 1234.
    PtySession& start_in_menu(std::vector<std::string> environment = {}) {
        PtySession& s = start(std::move(environment));
        // EXPECT and not ASSERT, because ASSERT can return from void functions alone and this one
        // returns the session.
        EXPECT_TRUE(s.wait_for_text(20, 24, kQuestion)) << s.dump();
        s.type("1234");
        s.enter();
        // Waits for all of rows 6 to 24, so that a test does not send keys to a half-drawn menu.
        EXPECT_TRUE(s.wait_for([&] { return rows(s, 6, 24) == menu_rows(1); })) << s.dump();
        return s;
    }

    // The program ended with `code` and left the terminal as it found it.
    void expect_end(int code) {
        PtySession& s = *session_;
        const auto status = s.wait_exit();
        ASSERT_TRUE(status) << "still running\n" << s.dump();
        // A signal's end is reported as 128 plus its number, so the code alone does not tell it
        // from an exit with that status; the message names which it was.
        EXPECT_EQ(status->code, code) << (status->exited ? "exit status" : "killed by a signal");
        EXPECT_TRUE(s.terminal_restored()) << s.terminal_difference();
    }

    std::unique_ptr<PtySession> session_;
};

TEST_F(Trstest, StartUpQuestionRefusesLettersThenShowsTheBandAndTheMenu) {
    // Taken before the start, so that the band may show either this date or the one after
    // midnight.
    const std::string date = today();
    PtySession& s = start();
    ASSERT_TRUE(s.wait_for_text(20, 24, kQuestion)) << s.dump();
    EXPECT_EQ(s.row_text(1), std::string(15, ' ') + kTitle);
    // The question starts in column 24 and is 23 characters long with its last blank, which puts
    // the cursor in column 47.
    EXPECT_EQ(s.cursor(), (Position{20, 47}));
    for (int r = 2; r <= 25; ++r) {
        if (r != 20) {
            EXPECT_EQ(s.row_text(r), "") << "row " << r;
        }
    }

    // The refusal scrolls rows 3 to 20: the answer, an empty row, the message and the
    // question again from column 1.
    s.type("abc");
    s.enter();
    ASSERT_TRUE(s.wait_for_text(20, 1, kQuestion)) << s.dump();
    // The first question moved up three rows, from 20 to 17, and kept its column and the refused
    // answer.
    EXPECT_EQ(s.row_text(17), std::string(23, ' ') + kQuestion + "abc");
    EXPECT_EQ(s.row_text(18), "");
    EXPECT_EQ(s.row_text(19), "Redo from start");
    // The repeated question starts in column 1, so its 23 characters put the cursor in column 24.
    EXPECT_EQ(s.cursor(), (Position{20, 24}));

    s.type("1234");
    s.enter();
    ASSERT_TRUE(s.wait_for([&] { return rows(s, 6, 24) == menu_rows(1); })) << s.dump();
    EXPECT_EQ(s.row_text(1), std::string(15, ' ') + kTitle);
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(s.row_text(3), "");
    // A run across midnight may show the day after.
    EXPECT_TRUE(s.row_text(4) == band_row(date, "1234") ||
                s.row_text(4) == band_row(today(), "1234"))
        << s.row_text(4);
    // text_at keeps the two blanks after the word, which the comparison of whole rows cannot see.
    EXPECT_EQ(s.text_at(4, 72, 6), "Test  ");
    EXPECT_EQ(s.row_text(5), "");
    EXPECT_EQ(s.row_text(25), "");
    expect_highlight_on(s, 1);
}

TEST_F(Trstest, ArrowAndPageKeysMoveTheMarkerAndTheHighlight) {
    PtySession& s = start_in_menu();
    struct Step {
        VTermKey key;
        int line;
    };
    for (const Step step : {Step{VTERM_KEY_DOWN, 2}, Step{VTERM_KEY_DOWN, 3},
                            Step{VTERM_KEY_PAGEDOWN, 6}, Step{VTERM_KEY_UP, 4}}) {
        s.key(step.key);
        // Each key waits for its own result, so a wrong step is reported where it happens and not
        // at the end.
        ASSERT_TRUE(s.wait_for([&] { return rows(s, 6, 24) == menu_rows(step.line); }))
            << "expected line " << step.line << "\n"
            << s.dump();
        expect_highlight_on(s, step.line);
    }
    // Keys the menu ignores go before one more Down: the marker moves by that Down alone.
    s.key(VTERM_KEY_LEFT);
    s.key(VTERM_KEY_RIGHT);
    s.key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    s.type("x ");
    s.key(VTERM_KEY_DOWN);
    ASSERT_TRUE(s.wait_for([&] { return rows(s, 6, 24) == menu_rows(6); })) << s.dump();
}

TEST_F(Trstest, DateDialogChangesTheBandAndLeavesTheMenuAlone) {
    PtySession& s = start_in_menu();
    // Page Down goes to 6 and 10, then Down to 11 and 12, the line for changing the date, on row
    // 17.
    for (VTermKey k : {VTERM_KEY_PAGEDOWN, VTERM_KEY_PAGEDOWN, VTERM_KEY_DOWN, VTERM_KEY_DOWN}) {
        s.key(k);
    }
    ASSERT_TRUE(s.wait_for([&] { return marker_row(s) == 17; })) << s.dump();
    // Kept to compare after the dialog, which is to change the band and nothing in rows 6 to 24.
    const auto menu = rows(s, 6, 24);
    EXPECT_EQ(menu, menu_rows(12));

    s.enter();
    ASSERT_TRUE(s.wait_for_text(4, 10, "NAPIS NOVE DATUM : ? ")) << s.dump();
    EXPECT_EQ(s.row_text(4), std::string(9, ' ') + "NAPIS NOVE DATUM : ?");
    // Column 10 plus the prompt's 21 characters, the last of them a blank that row_text does not
    // show in the check above.
    EXPECT_EQ(s.cursor(), (Position{4, 31}));
    // The blanks around the date are typed on purpose: the band must show the date without them.
    s.type("  12.05.1995  ");
    s.enter();
    ASSERT_TRUE(s.wait_for([&] { return s.row_text(4) == band_row("12.05.1995", "1234"); }))
        << s.dump();
    EXPECT_EQ(s.row_text(3), "");
    EXPECT_EQ(s.row_text(5), "");
    EXPECT_EQ(rows(s, 6, 24), menu);
    expect_highlight_on(s, 12);

    // The menu still answers: Down from 12 is the end of the program.
    s.key(VTERM_KEY_DOWN);
    ASSERT_TRUE(s.wait_for([&] { return marker_row(s) == 20; })) << s.dump();
}

TEST_F(Trstest, InstructionsRunTheEditorAndComeBackToTheMenuOnTheirLine) {
    // touch stands in for the editor: it leaves popis.txt behind in the working directory.
    PtySession& s = start_in_menu({"EDITOR=/usr/bin/touch"});
    for (VTermKey k : {VTERM_KEY_PAGEDOWN, VTERM_KEY_DOWN, VTERM_KEY_DOWN}) s.key(k);
    ASSERT_TRUE(s.wait_for([&] { return marker_row(s) == 13; })) << s.dump();
    s.enter();

    const std::string instructions = s.directory() + "/popis.txt";
    // This wait has to come before the one for the menu: the menu was on the screen already, and
    // its old picture could satisfy that check before the editor had run.
    ASSERT_TRUE(s.wait_for([&] { return std::filesystem::exists(instructions); })) << s.dump();
    // Title and menu again, the question not asked again, the machine number kept.
    ASSERT_TRUE(s.wait_for([&] {
        return rows(s, 6, 24) == menu_rows(8) && s.row_text(4) == band_row(today(), "1234");
    })) << s.dump();
    EXPECT_EQ(s.row_text(1), std::string(15, ' ') + kTitle);
    expect_highlight_on(s, 8);

    s.key(VTERM_KEY_PAGEDOWN);
    s.key(VTERM_KEY_PAGEDOWN);
    ASSERT_TRUE(s.wait_for([&] { return marker_row(s) == 20; })) << s.dump();
    s.enter();
    expect_end(0);
}

TEST_F(Trstest, EndOfProgramClearsTheScreenAndExitsWithZero) {
    PtySession& s = start_in_menu();
    s.key(VTERM_KEY_UP);  // from line 1 round to line 15
    ASSERT_TRUE(s.wait_for([&] { return marker_row(s) == 20; })) << s.dump();
    s.enter();
    expect_end(0);
    // The session keeps the last screen after the program has ended, so it can still be read here.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row_text(r), "") << "row " << r << "\n" << s.dump();
    EXPECT_EQ(s.stderr_text(), "");
}

TEST_F(Trstest, CtrlCAtTheQuestionBreaksOffWith130) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_for_text(20, 24, kQuestion)) << s.dump();
    s.type("12");
    // The digits must be on the screen before the break is sent, since the last check expects them
    // in front of it.
    ASSERT_TRUE(s.wait_for_text(20, 47, "12")) << s.dump();
    s.unichar('c', VTERM_MOD_CTRL);
    // 130 is 128 + 2, the usual status for an end by SIGINT.
    expect_end(130);
    // The screen is left as it was, with the break after the typed digits.
    const int row = row_with(s, "*Break*");
    ASSERT_NE(row, 0) << s.dump();
    EXPECT_EQ(s.row_text(row), std::string(23, ' ') + kQuestion + "12*Break*") << s.dump();
}

TEST_F(Trstest, SigtermInTheMenuEndsWith143) {
    PtySession& s = start_in_menu();
    s.signal(SIGTERM);
    expect_end(128 + SIGTERM);
}

struct DeviceFault {
    const char* device;
    const char* message;
};

// Adds the parameter to the common fixture, so start and expect_end serve these tests too.
class DeviceFaultAtStartUp : public Trstest, public ::testing::WithParamInterface<DeviceFault> {};

// These devices already fail when the program opens its channel, so the fault takes the place of
// the question and no menu is needed.
TEST_P(DeviceFaultAtStartUp, ShowsTheStandardErrorMessageAndExitsWithOne) {
    const DeviceFault fault = GetParam();
    const std::string line = std::string(fault.message) + " in module TRSTEST  at address ";
    PtySession& s = start({std::string("TRSTEST_DEVICE=") + fault.device});
    // The prompt for a key stands on the row below the fault, so waiting for it means that the
    // fault line can be read next.
    ASSERT_TRUE(s.wait_for([&] { return row_with(s, kHitKey) != 0; })) << s.dump();
    const int row = row_with(s, line);
    ASSERT_NE(row, 0) << s.dump();
    EXPECT_EQ(row_with(s, kHitKey), row + 1) << s.dump();
    EXPECT_EQ(row_with(s, kQuestion), 0) << "the question comes after the channel is open";

    s.type("x");
    expect_end(1);
    const auto lines = stderr_lines(s);
    // Standard error repeats the two lines of the screen, the fault and the prompt, and nothing
    // besides.
    ASSERT_EQ(lines.size(), 2u) << s.stderr_text();
    EXPECT_EQ(lines[0].substr(0, line.size()), line);
    EXPECT_GT(lines[0].size(), line.size()) << "an address follows";
    EXPECT_EQ(lines[1], kHitKey);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceFaultAtStartUp,
                         ::testing::Values(DeviceFault{"/sys/kernel/notes", "Permission denied"},
                                           DeviceFault{"/nonexistent-dir/lp0",
                                                       "Device unavailable"}),
                         [](const ::testing::TestParamInfo<DeviceFault>& param) {
                             // Names the cases by their order in the Values above; the paths
                             // contain characters that a test name may not have.
                             return std::string(param.index == 0 ? "KernelNotes" : "MissingDir");
                         });

}  // namespace
}  // namespace trs::e2e

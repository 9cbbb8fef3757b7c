/*
 * Drives the menu from start_up with queued keys and checks the marker, the highlighting, the
 * selection and the full screen text. Each test fills the fake terminal first, then
 * fake::run_entries works through the keys against a Context, whose state and screen stay
 * available for the checks. A later run can carry on from the same Context at another entry, as
 * the test of ignored keys does with menu_key_loop.
 */
#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "frame/menu.hpp"
#include "program_runner.hpp"

namespace trs {
namespace {

// The lines that can be selected, in order; 5, 9, 13 and 14 are the blank rows of the menu.
constexpr int kLines[] = {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 15};

// The menu line whose row carries the marker, 0 when none or more than one does.
int marker_line(const ScreenModel& s) {
    int found = 0;
    for (int line = 1; line <= 15; ++line) {
        // Menu line n stands on screen row n + 5. A second marker makes the result 0, so an old
        // marker that was not erased fails the test.
        if (s.at(line + 5, 17).ch == '>') {
            if (found != 0) return 0;
            found = line;
        }
    }
    return found;
}

struct MenuWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};

    // Answers the machine-number question and walks down to `line`.
    void start_at(int line) {
        w.terminal.type("\r");
        for (int l : kLines) {
            if (l == line) break;
            w.terminal.type(fake::down());
        }
    }
    void press(const std::string& key) {
        w.terminal.type(key);
        ASSERT_FALSE(fake::run_entries(ctx, start_up));
    }
};

struct MoveCase {
    int from;
    int up, down, page_up, page_down;
};

// MenuWorld is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class MenuMoves : public MenuWorld, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoves, EveryKeyFromEveryLine) {
    const MoveCase c = GetParam();
    const std::pair<std::string, int> keys[] = {
        {fake::up(), c.up},
        {fake::down(), c.down},
        {fake::page_up(), c.page_up},
        {fake::page_down(), c.page_down},
    };
    for (const auto& [key, expected] : keys) {
        // A fresh world for each key, so that every move starts from c.from and not from where the
        // previous key led.
        fake::World world;
        Context context{world.platform, world.screen};
        // The fixture's own terminal serves here only to collect the keys of start_at, which are
        // then copied to the fresh world. Nothing consumes them, so they must be cleared on each
        // pass.
        w.terminal.keys.clear();
        start_at(c.from);
        for (auto& k : w.terminal.keys) world.terminal.type(k);
        world.terminal.type(key);
        ASSERT_FALSE(fake::run_entries(context, start_up));
        EXPECT_EQ(marker_line(world.screen), expected) << "from " << c.from;
        EXPECT_EQ(context.st.menu_selection, expected);
        // Only the selected line's text is highlighted; the marker stays in normal colours.
        const int row = expected + 5;
        const std::string attrs = world.screen.row_attributes(row);
        const auto len = context.st.menu_items[static_cast<std::size_t>(expected)].size();
        EXPECT_EQ(attrs,
                  std::string(19, '.') + std::string(len, 'H') + std::string(80 - 19 - len, '.'));
    }
}

// Up and Down wrap between 1 and 15. The blank rows split the menu into the groups 1-4, 6-8, 10-12
// and 15: Page Down goes to the first line of the next group, Page Up to the last line of the
// previous one. With no such group the selection stays, so Page Up on 3 gives 3.
INSTANTIATE_TEST_SUITE_P(Table, MenuMoves,
                         ::testing::Values(MoveCase{1, 15, 2, 1, 6}, MoveCase{2, 1, 3, 2, 6},
                                           MoveCase{3, 2, 4, 3, 6}, MoveCase{4, 3, 6, 4, 6},
                                           MoveCase{6, 4, 7, 4, 10}, MoveCase{7, 6, 8, 4, 10},
                                           MoveCase{8, 7, 10, 4, 10}, MoveCase{10, 8, 11, 8, 15},
                                           MoveCase{11, 10, 12, 8, 15}, MoveCase{12, 11, 15, 8, 15},
                                           MoveCase{15, 12, 1, 12, 15}));

TEST_F(MenuWorld, MenuScreenAfterStartUp) {
    w.terminal.type_text("1234\r");
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    // Each field at its own column, as the Parts of the screen place them.
    auto row = [](std::initializer_list<std::pair<int, std::string>> fields) {
        std::string r;
        for (const auto& [col, text] : fields) {
            // Pads to the column before the field. Fields must be given from left to right without
            // overlap, because resize would cut off text already past that column.
            r.resize(static_cast<std::size_t>(col - 1), ' ');
            r += text;
        }
        return r + "\n";
    };
    // The title is on row 1 and the status band on row 4, with row 5 empty, so the menu lines
    // begin on row 6.
    std::string expected = row({{16, "Testy pro TRASOLIN K318 v.3.0 - 21.3.93-31.8.95"}}) + "\n\n" +
                           row({{1, "Datum : 05.01.2024"},
                                {23, "Cislo stroje :  1234"},
                                {47, "Poradi vykresu : 1"},
                                {72, "Test"}}) +
                           "\n";
    const char* lines[15] = {"Test 1 - test TRASOLINU K318",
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
    for (int i = 0; i < 15; ++i) {
        expected += lines[i][0] == '\0' ? "\n"
                    : i == 0            ? row({{17, ">"}, {20, lines[i]}})
                                        : row({{20, lines[i]}});
    }
    expected +=
        "\n\n\n" + row({{5, "Vyber a zmena = >KLAVESY SE SIPKAMI<"}, {56, "Potvrzeni = >ENTER<"}});
    EXPECT_EQ(w.screen.text(), expected);
    EXPECT_EQ(w.screen.viewport_top(), 6);
    EXPECT_EQ(w.screen.viewport_bottom(), 24);
}

TEST_F(MenuWorld, IgnoredKeysChangeNothingOnTheScreen) {
    start_at(3);
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    const std::string before = w.screen.text();
    // Right comes last in this list, which is why key_code is expected to be 77.
    for (const std::string& key : {fake::kEsc, std::string("a"), std::string(" "),
                                   fake::extended(59), fake::extended(75), fake::extended(77)}) {
        w.terminal.type(key);
    }
    // Enters at the key loop with the state of the first run, so start_up does not ask its
    // question again.
    ASSERT_FALSE(fake::run_entries(ctx, menu_key_loop));
    EXPECT_EQ(w.screen.text(), before);
    EXPECT_EQ(ctx.st.menu_selection, 3);
    EXPECT_EQ(ctx.st.key_code, 77.0f);  // an ignored extended key still sets key_code
}

TEST_F(MenuWorld, StatusBandTexts) {
    ctx.st.date_text = std::string("12345678901234567890");
    ctx.st.machine_number = -5;
    // The sign has its own place after the colon: 1 shows as ": 1", but -32768 as ":-32768".
    ctx.st.drawing_order = -32768;
    ctx.st.test_label = "6";
    show_status_band(ctx);
    // the long date runs under the next field, which overwrites it from column 23
    EXPECT_EQ(w.screen.row_text(4),
              "Datum : 12345678901234Cislo stroje : -5       Poradi vykresu :-32768   Test 6");
    EXPECT_EQ(w.screen.cursor_row(), 6);
    // With its 8-character caption this date needs 108 columns, more than the 80 of a row.
    ctx.st.date_text = std::string(100, 'd');
    show_status_band(ctx);
    EXPECT_EQ(w.screen.row_text(5), "");  // a date too long for the row never scrolls the band
    // Offset 71 is column 72, where the test label begins.
    EXPECT_EQ(w.screen.row_text(4).substr(71, 6), "Test 6");
}

}  // namespace
}  // namespace trs

// Test 5: the submenu, the movement functions and the random tones.
#include <gtest/gtest.h>

#include "fakes.hpp"
#include "frame/entries.hpp"
#include "program_runner.hpp"
#include "tests/submenu.hpp"

namespace trs {
namespace {

// The world is declared before the context because the context is built from its platform and
// screen, and members are initialised in the order of declaration. GoogleTest makes a new fixture
// for each test, so no keys, output or state carry over.
struct MovementWorld : ::testing::Test {
    fake::World w;
    Context ctx{w.platform, w.screen};

    // Start-up, menu line 6 and the preparation key.
    void enter_test5() {
        w.terminal.type("\r");
        for (int i = 0; i < 4; ++i) w.terminal.type(fake::down());
        w.terminal.type(fake::kEnter);
        w.terminal.type("x");
    }
    int marker_line() const {
        for (int line = 1; line <= 5; ++line) {
            if (w.screen.at(2 * line + 6, 29).ch == '>') return line;
        }
        return 0;
    }
};

TEST_F(MovementWorld, SubmenuMoves) {
    // (keys from line 1, the line highlighted afterwards)
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{fake::up()}, 5},
        {{fake::down(), fake::down()}, 3},
        {{fake::down(), fake::down(), fake::down()}, 5},                // 3 skips the empty line 4
        {{fake::up(), fake::up()}, 3},                                  // and so does 5 going up
        {{fake::up(), fake::down()}, 1},                                // 5 wraps down to 1
        {{fake::kEsc, "a", fake::extended(59), fake::page_down()}, 1},  // ignored keys
    };
    for (const auto& [keys, expected] : cases) {
        fake::World world;
        Context c{world.platform, world.screen};
        world.terminal.type("\r");
        for (int i = 0; i < 4; ++i) world.terminal.type(fake::down());
        world.terminal.type(fake::kEnter);
        world.terminal.type("x");
        for (const auto& k : keys) world.terminal.type(k);
        // The run comes back false when the typed keys are used up and the program still waits for
        // more, so the state can be inspected in the middle of the submenu.
        ASSERT_FALSE(fake::run_entries(c, start_up));
        EXPECT_EQ(c.st.submenu_selection, expected);
        EXPECT_EQ(world.screen.at(2 * expected + 6, 29).ch, '>');
        // The marker is in column 29 and the text starts in column 32, which is index 31 of the
        // attribute string. The whole item has to carry the highlight, not just its first
        // character.
        const std::string& text = c.st.submenu_items[static_cast<std::size_t>(expected)];
        EXPECT_EQ(world.screen.row_attributes(2 * expected + 6).substr(31, text.size()),
                  std::string(text.size(), 'H'));
    }
}

TEST_F(MovementWorld, SubmenuScreen) {
    enter_test5();
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(w.screen.row_text(4).substr(71), "Test 5");
    EXPECT_EQ(w.screen.row_text(8), std::string(28, ' ') + ">  POHYB PISATKA");
    EXPECT_EQ(w.screen.row_text(10), std::string(31, ' ') + "POHYB PAPIRU");
    EXPECT_EQ(w.screen.row_text(12), std::string(31, ' ') + "SKLOPENI PISATKA");
    EXPECT_EQ(w.screen.row_text(14), "");
    EXPECT_EQ(w.screen.row_text(16), std::string(31, ' ') + "KONEC");
    // The preparation key alone causes this one command; moving about in the submenu adds nothing
    // to it.
    EXPECT_EQ(w.devices.output, "IN;\r\n");
}

TEST_F(MovementWorld, EscAtTheStartSendsNothing) {
    w.terminal.type("\r");
    for (int i = 0; i < 4; ++i) w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    w.terminal.type(fake::kEsc);
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(w.screen.row_text(11),
              std::string(16, ' ') + ">  Test 5 - pohybove funkce TRASOLINu");
    EXPECT_EQ(w.screen.at(11, 17).ch, '>');
    EXPECT_EQ(w.devices.output, "");
    EXPECT_EQ(ctx.st.test_label, " ");
}

TEST_F(MovementWorld, FunctionsRunUntilAKeyAndTheExitParksThePen) {
    enter_test5();
    // pen movement for three passes, paper movement for one, pen drop for two, then KONEC
    w.terminal.type(fake::kEnter);
    // An empty string stands for a look at the keyboard that finds no key, so the function makes
    // another pass. Two of them and then "k" give three passes, since the key is noticed only
    // after the third.
    for (const char* k : {"", "", "k"}) w.terminal.type(k);
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    w.terminal.type("k");
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    w.terminal.type("");
    w.terminal.type("k");
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(w.devices.output,
              "IN;\r\n"
              "PA0,1700,1520,1700;\r\nPA0,1700,1520,1700;\r\nPA0,1700,1520,1700;\r\nBP;\r\n"
              "PA0,0,0,2066\r\nBP;\r\n"
              "PA760,1700;\r\nPD;PU;\r\nPD;PU;\r\nBP;\r\n"
              "PU 760 2400 \r\n");
    EXPECT_EQ(ctx.st.drawing_order, 1);
    EXPECT_EQ(ctx.st.test_label, " ");
    EXPECT_EQ(w.screen.at(11, 17).ch, '>');  // the main menu on line 6
    // the font driver's silence, then 14 tones at the start and 14 at the end, no tune
    ASSERT_EQ(w.speaker.events.size(), 1u + 28u);
    for (std::size_t i = 1; i < w.speaker.events.size(); ++i) {
        EXPECT_EQ(w.speaker.events[i].substr(0, 5), "tone ");
    }
}

TEST_F(MovementWorld, RunningFunctionScreen) {
    enter_test5();
    w.terminal.type(fake::down());
    w.terminal.type(fake::kEnter);
    // One empty look keeps the function going, and then the keys run out, which freezes the screen
    // while paper movement is still active. The chosen item stays in its row without the marker,
    // and the other items are gone.
    w.terminal.type("");
    ASSERT_FALSE(fake::run_entries(ctx, start_up));
    EXPECT_EQ(w.screen.row_text(8), "");
    EXPECT_EQ(w.screen.row_text(10), std::string(31, ' ') + "POHYB PAPIRU");
    EXPECT_EQ(w.screen.row_text(18),
              std::string(13, ' ') + "DANOU FUNKCI LZE ZRUSIT STISKEM LIBOVOLNE KLAVESY !");
}

TEST(RandomTones, FourteenTonesDrawnInTheirOrder) {
    fake::World w;
    Context ctx{w.platform, w.screen};
    // f1, d1, f2, d2 for the first pair; the rest at 0
    w.rng.values = {0.5f, 0.5f, 0.25f, 0.75f};
    // Fourteen tones take two draws each, 28 in all: the four above and these 24 zeros. A draw of
    // 0 gives the lowest pitch, 40.
    for (int i = 0; i < 24; ++i) w.rng.values.push_back(0.0f);
    play_random_tones(ctx);
    ASSERT_EQ(w.speaker.events.size(), 14u);
    EXPECT_EQ(w.speaker.events[0], "tone 390 3.500000");   // 0.5 x 700 + 40
    EXPECT_EQ(w.speaker.events[1], "tone 1290 3.000000");  // 0.25 x 5000 + 40; 0.75 x 4
    EXPECT_EQ(w.speaker.events[2], "tone 40 0.000000");
    // halves go to the even neighbour
    w.speaker.events.clear();
    // This draw times 700 plus 40 comes to 40.5, which must become 40 and not 41.
    w.rng.values = {0.5f / 700.0f + 0.0f, 0.0f, 0.0f, 0.0f};
    play_random_tones(ctx);
    EXPECT_EQ(w.speaker.events[0].substr(0, 8), "tone 40 ");
}

}  // namespace
}  // namespace trs

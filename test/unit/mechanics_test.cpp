// The mechanics model against times worked out by hand for a few event sequences.
#include "virtual/mechanics.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace trs::vplot {
namespace {

// Round figures: 8 cm/s down (640 units/s), 16 cm/s up (1280 units/s), 20 ms to lift, 30 ms
// to lower, 100 ms a character stroke.
MechanicsParameters round_parameters() {
    MechanicsParameters p;
    p.pen_down_cm_per_s = 8.0;
    p.pen_up_cm_per_s = 16.0;
    p.pen_lift_ms = 20.0;
    p.pen_drop_ms = 30.0;
    p.stroke_ms = 100.0;
    return p;
}

// Events in a short notation: "I" initialize, "D" pen down, "U" pen up, "M x y" move,
// "L text" label begin (one word), "E" label end, "B" beep.
void play(Mechanics& m, const std::string& script) {
    std::istringstream in(script);
    for (std::string op; in >> op;) {
        if (op == "I") m.initialize();
        if (op == "D") m.pen(true);
        if (op == "U") m.pen(false);
        if (op == "B") m.beep();
        if (op == "E") m.label_end();
        if (op == "M") {
            double x = 0, y = 0;
            in >> x >> y;
            m.move_to({x, y});
        }
        if (op == "L") {
            std::string text;
            in >> text;
            m.label_begin(text);
        }
    }
}

struct Case {
    const char* script;
    double seconds;
    double down_cm, up_cm;
    int lifts;
};

TEST(Mechanics, TimesAndTravelOfEventSequences) {
    const Case cases[] = {
        // 1280 units (16 cm) up: 1 s
        {"M 1280 0", 1.0, 0, 16, 0},
        // a 3-4-5 diagonal of 640 units down after a drop, then a lift: 0.03 + 1 + 0.02
        {"D M 384 512 U", 1.05, 8, 0, 1},
        // repeated pen states cost nothing more
        {"D D M 640 0 U U", 1.05, 8, 0, 1},
        // out 16 cm, the drop, and IN with the pen down: the lift, then 16 cm home
        {"M 1280 0 D I", 1.0 + 0.03 + 0.02 + 1.0, 0, 32, 1},
        // a label of two strokes: 100 ms each whatever their length, and the pen-up move
        // between them at the pen-up speed (128 units, 0.1 s); its pen changes are free
        {"L AB D M 0 640 M 640 640 U M 768 640 D M 768 0 U E", 0.3, 24, 1.6, 2},
        // after the label the pen changes cost again; a beep costs nothing
        {"L x D M 10 0 U E D U B", 0.1 + 0.03 + 0.02, 0.125, 0, 2},
    };
    for (const Case& c : cases) {
        Mechanics m(round_parameters());
        play(m, c.script);
        EXPECT_NEAR(m.seconds(), c.seconds, 1e-9) << c.script;
        EXPECT_NEAR(m.statistics().pen_down_cm, c.down_cm, 1e-9) << c.script;
        EXPECT_NEAR(m.statistics().pen_up_cm, c.up_cm, 1e-9) << c.script;
        EXPECT_EQ(m.statistics().pen_lifts, c.lifts) << c.script;
    }
}

TEST(Mechanics, KeepsTheLabelsSheetsAndBeeps) {
    Mechanics m;
    play(m, "I L POŘADÍ: E I L 1 E B");
    EXPECT_EQ(m.statistics().labels, (std::vector<std::string>{"POŘADÍ:", "1"}));
    EXPECT_EQ(m.statistics().sheets, 2);
    EXPECT_EQ(m.statistics().beeps, 1);
}

TEST(Mechanics, MinutesText) {
    EXPECT_EQ(minutes_text(770.4), "12 min 50 s");
    EXPECT_EQ(minutes_text(45.0), "45 s");
    EXPECT_EQ(minutes_text(59.6), "1 min 0 s");
}

}  // namespace
}  // namespace trs::vplot

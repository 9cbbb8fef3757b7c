#include "platform/music_notation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trs::music {
namespace {

// An event as text: "440.0 0.3088+0.0441" for a note (hertz, sounding + rest seconds),
// "P 0.3529" for a pause, "MB"/"MF" for a mode change; times to 0.1 ms.
std::string show(const Event& event) {
    if (const auto* m = std::get_if<ModeChange>(&event)) return m->background ? "MB" : "MF";
    const Note& n = std::get<Note>(event);
    char text[64];
    if (n.hertz == 0.0) {
        std::snprintf(text, sizeof text, "P %.4f", n.rest_seconds);
    } else {
        std::snprintf(text, sizeof text, "%.1f %.4f+%.4f", n.hertz, n.sound_seconds,
                      n.rest_seconds);
    }
    return text;
}

std::vector<std::string> shown(std::string_view tune, State state = {}) {
    std::vector<std::string> out;
    for (const Event& e : parse(tune, state)) out.push_back(show(e));
    return out;
}

using Lines = std::vector<std::string>;

TEST(MusicNotation, StartTuneOpensWithTwoQuarterAsAtTempo170) {
    // T170: a quarter lasts 60/170 s, of which 7/8 sound.
    Lines events = shown("T170O3AAFGL2AL4BGL2A");
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0], "440.0 0.3088+0.0441");
    EXPECT_EQ(events[1], "440.0 0.3088+0.0441");
    EXPECT_EQ(events[2], "349.2 0.3088+0.0441");  // F
    EXPECT_EQ(events[4], "440.0 0.6176+0.0882");  // L2 A
    EXPECT_EQ(events[5], "493.9 0.3088+0.0441");  // L4 B
}

TEST(MusicNotation, EndTuneSwitchesToBackgroundFirstAndKeepsTheTempo) {
    State state;
    parse("T170O3AAFGL2AL4BGL2A", state);
    Lines events = shown("MBL4O2EAGABO3CO2BO3CDE.P3L5GGL4E..AGAGE.EDCDCO2A...", state);
    ASSERT_EQ(events.size(), 26u);
    EXPECT_EQ(events[0], "MB");
    EXPECT_EQ(events[1], "164.8 0.3088+0.0441");   // O2 E
    EXPECT_EQ(events[6], "261.6 0.3088+0.0441");   // O3 C, middle C
    EXPECT_EQ(events[10], "329.6 0.4632+0.0662");  // E. : 1.5 quarters
    EXPECT_EQ(events[11], "P 0.4706");             // P3 : a third of a whole note
    EXPECT_EQ(events[12], "392.0 0.2471+0.0353");  // L5 G
    EXPECT_EQ(events[14], "329.6 0.5404+0.0772");  // E.. : 1.75 quarters
    EXPECT_EQ(events[25], "220.0 0.5790+0.0827");  // O2 A... : 1.875 quarters
}

struct Case {
    const char* tune;
    Lines events;
};

class MusicNotationTable : public ::testing::TestWithParam<Case> {};

TEST_P(MusicNotationTable, Parses) {
    EXPECT_EQ(shown(GetParam().tune), GetParam().events);
}

// At the default tempo 120 a quarter lasts 0.5 s: 0.4375 sound and 0.0625 rest.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicNotationTable,
    ::testing::Values(
        Case{"o3a", {"440.0 0.4375+0.0625"}},                                  // case-insensitive
        Case{" O3 A\tL8 C ", {"440.0 0.4375+0.0625", "261.6 0.2188+0.0312"}},  // blanks
        Case{"O3C#C+D-", {"277.2 0.4375+0.0625", "277.2 0.4375+0.0625", "277.2 0.4375+0.0625"}},
        Case{"O3C8C.", {"261.6 0.2188+0.0312", "261.6 0.6562+0.0938"}},  // length after a note
        Case{"O0C-O6B+O6B", {"3951.1 0.4375+0.0625"}},  // no note below O0 C or above O6 B
        Case{"N46N1N0N85", {"440.0 0.4375+0.0625", "32.7 0.4375+0.0625", "P 0.5000"}},
        Case{"O3A>A<<A", {"440.0 0.4375+0.0625", "880.0 0.4375+0.0625", "220.0 0.4375+0.0625"}},
        Case{"O6>AO0<A", {"3520.0 0.4375+0.0625", "55.0 0.4375+0.0625"}},  // clamped at 6, 0
        Case{"MLO3AMSAMNA", {"440.0 0.5000+0.0000", "440.0 0.3750+0.1250", "440.0 0.4375+0.0625"}},
        Case{"MFMBMF", {"MF", "MB", "MF"}}, Case{"T255L64O3A", {"440.0 0.0129+0.0018"}},
        Case{"P4.P2", {"P 0.7500", "P 1.0000"}},
        // Malformed parts are skipped: a bad number takes its element with it, stray
        // characters and a lone M go, and the rest still plays.
        Case{"T10L0L99O7P0P65C99N99MZ..?!3O3A", {"440.0 0.4375+0.0625"}},
        Case{"XA$;=I;O3A", {"440.0 0.4375+0.0625"}},
        Case{"T99999999999999999999O3A", {"440.0 0.4375+0.0625"}}, Case{"", {}}, Case{"O3", {}},
        Case{"L", {}}));

TEST(MusicNotation, StateCarriesOverBetweenTunes) {
    State state;
    parse("T200O2L8MS", state);
    EXPECT_EQ(state.tempo, 200);
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.length, 8);
    EXPECT_EQ(state.articulation, Articulation::staccato);
}

}  // namespace
}  // namespace trs::music

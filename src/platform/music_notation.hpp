// The music macro notation of the PC speaker: tune text to a list of notes and mode changes.
//
// Octaves are numbered 0 to 6 and run from C to B; octave 3 starts at middle C, so "O3A" is
// the concert A of 440 Hz and note number N46 is the same note (N1 is O0 C, 32.7 Hz; N84 is
// O6 B, 3951 Hz). Frequencies are equal-tempered from that A.
#pragma once

#include <string_view>
#include <variant>
#include <vector>

namespace trs::music {

enum class Articulation {
    normal,    // MN: 7/8 of the length sounds
    legato,    // ML: the full length sounds
    staccato,  // MS: 3/4 of the length sounds
};

// What a tune leaves behind for the next one: tempo, octave, length and articulation carry
// over from one tune to the next, as they do on the PC.
struct State {
    int tempo = 120;  // quarter notes per minute, 32 to 255
    int octave = 4;   // 0 to 6
    int length = 4;   // default length as a fraction of a whole note, 1 to 64
    Articulation articulation = Articulation::normal;
};

// One note or pause: `hertz` sounds for `sound_seconds`, then nothing for `rest_seconds`.
// A pause has hertz 0 and all of its length in `rest_seconds`.
struct Note {
    double hertz;
    double sound_seconds;
    double rest_seconds;
    bool operator==(const Note&) const = default;
};

// MF or MB: the following notes play in the foreground or the background.
struct ModeChange {
    bool background;
    bool operator==(const ModeChange&) const = default;
};

using Event = std::variant<Note, ModeChange>;

// Parses `tune`, starting from and updating `state`. Letters are case-insensitive and blanks
// are ignored; an element with a missing or out-of-range number, or any character that
// belongs to no element, is skipped without a trace.
std::vector<Event> parse(std::string_view tune, State& state);

// The frequency of note number 1 to 84 (1 = O0 C).
double note_hertz(int number);

}  // namespace trs::music

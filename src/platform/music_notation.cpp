#include "platform/music_notation.hpp"

#include <cctype>
#include <cmath>
#include <optional>

namespace trs::music {
namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() {
        skip_blanks();
        return pos_ >= text_.size();
    }
    // The next non-blank character, upper-cased, without consuming it; 0 at the end.
    char peek() {
        skip_blanks();
        if (pos_ >= text_.size()) return 0;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
    }
    char take() {
        char c = peek();
        if (c != 0) ++pos_;
        return c;
    }
    // A run of digits; absent when the next character is no digit. Long runs saturate so that
    // they fail the range check instead of overflowing.
    std::optional<int> number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = std::min(value * 10 + (take() - '0'), 1'000'000L);
        }
        return static_cast<int>(value);
    }
    int dots() {
        int n = 0;
        while (peek() == '.') {
            take();
            ++n;
        }
        return n;
    }
    // Skips past the next ';' (the PC's variable references "X name;" and "=name;", which a
    // fixed tune never has).
    void skip_reference() {
        while (!done() && take() != ';') {
        }
    }

  private:
    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<int> in_range(std::optional<int> n, int low, int high) {
    if (n && *n >= low && *n <= high) return n;
    return std::nullopt;
}

// Each dot adds half of what the one before it added: 1.5, 1.75, 1.875 ...
double dotted(double seconds, int dots) {
    return seconds * (2.0 - std::ldexp(1.0, -dots));
}

double whole_note_seconds(const State& s) {
    return 4.0 * 60.0 / s.tempo;
}

double sounding_fraction(Articulation a) {
    switch (a) {
        case Articulation::legato:
            return 1.0;
        case Articulation::staccato:
            return 0.75;
        case Articulation::normal:
            break;
    }
    return 0.875;
}

Note make_note(const State& s, int number, int length, int dots) {
    double seconds = dotted(whole_note_seconds(s) / length, dots);
    if (number == 0) return Note{0.0, 0.0, seconds};
    double sound = seconds * sounding_fraction(s.articulation);
    return Note{note_hertz(number), sound, seconds - sound};
}

int semitone_of(char letter) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kSemitones[letter - 'A'];
}

}  // namespace

double note_hertz(int number) {
    return 440.0 * std::exp2((number - 46) / 12.0);
}

std::vector<Event> parse(std::string_view tune, State& state) {
    std::vector<Event> events;
    Reader in(tune);
    while (!in.done()) {
        char c = in.take();
        if (c >= 'A' && c <= 'G') {
            int semitone = semitone_of(c);
            if (char a = in.peek(); a == '#' || a == '+' || a == '-') {
                in.take();
                semitone += a == '-' ? -1 : 1;
            }
            std::optional<int> digits = in.number();
            std::optional<int> length = digits ? in_range(digits, 1, 64) : state.length;
            int dots = in.dots();
            int number = state.octave * 12 + semitone + 1;
            // C- below O0 and B+ above O6 have no note to play.
            if (length && number >= 1 && number <= 84) {
                events.emplace_back(make_note(state, number, *length, dots));
            }
        } else if (c == 'N') {
            std::optional<int> number = in_range(in.number(), 0, 84);
            int dots = in.dots();
            if (number) events.emplace_back(make_note(state, *number, state.length, dots));
        } else if (c == 'P') {
            std::optional<int> length = in_range(in.number(), 1, 64);
            int dots = in.dots();
            if (length) events.emplace_back(make_note(state, 0, *length, dots));
        } else if (c == 'O') {
            if (auto n = in_range(in.number(), 0, 6)) state.octave = *n;
        } else if (c == 'L') {
            if (auto n = in_range(in.number(), 1, 64)) state.length = *n;
        } else if (c == 'T') {
            if (auto n = in_range(in.number(), 32, 255)) state.tempo = *n;
        } else if (c == '>') {
            state.octave = std::min(state.octave + 1, 6);
        } else if (c == '<') {
            state.octave = std::max(state.octave - 1, 0);
        } else if (c == 'M') {
            switch (in.peek()) {
                case 'F':
                    events.emplace_back(ModeChange{false});
                    break;
                case 'B':
                    events.emplace_back(ModeChange{true});
                    break;
                case 'N':
                    state.articulation = Articulation::normal;
                    break;
                case 'L':
                    state.articulation = Articulation::legato;
                    break;
                case 'S':
                    state.articulation = Articulation::staccato;
                    break;
                default:
                    continue;  // a lone M: the next character is read for itself
            }
            in.take();
        } else if (c == 'X' || c == '=') {
            in.skip_reference();
        }
        // Anything else (stray dots, digits, punctuation) is skipped.
    }
    return events;
}

}  // namespace trs::music

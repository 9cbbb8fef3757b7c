/*
 * Reads plotter commands byte by byte and turns them into pen and move calls on a sink. step is a
 * state machine: two letters choose a command, number_byte gathers its numbers, and on_number acts
 * as soon as enough have come, while the bytes of labels and user characters are collected first
 * and drawn afterwards. Position, pen, coordinate mode and character cell carry over from command
 * to command until IN resets them. finish has to follow the last byte, since a number, label or
 * user character still open is completed there.
 */
#include "virtual/interpreter.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/codepage.hpp"

namespace trs::vplot {
namespace {

// Bounds the size of each SI argument, in either sign.
constexpr double kCellLimit = 1000.0;
// Longer labels are drawn in parts of this many bytes, which bounds the buffer. The position after
// one part is the start of the next, so the text runs on.
constexpr std::size_t kLabelPart = 1024;
constexpr std::size_t kUserCharacterLimit = 16;
// Chords of a circle stay within this distance of the true arc, and span at most 5 degrees.
constexpr double kChordTolerance = 0.25;
constexpr int kMinChords = 8;
constexpr int kMaxChords = 72;

bool is_letter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}
char upper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// std::clamp would hand a NaN back unchanged, so it is caught first; an infinity ends at the
// limit.
double clamp_reach(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -Interpreter::kReach, Interpreter::kReach);
}

}  // namespace

// Without a font, labels still move the position along cell by cell but draw no strokes.
Interpreter::Interpreter(PlotSink& sink, const StrokeFont* font) : sink_(sink), font_(font) {}

// All parsing state lives in members, so a command may be split between two calls at any byte.
void Interpreter::feed(std::string_view bytes) {
    for (char ch : bytes) step(ch);
}

void Interpreter::finish() {
    // Completing one open piece may reread bytes that open another (a user character without
    // its end mark); each round consumes at least the mnemonic that opened it.
    while (state_ != State::between) {
        switch (state_) {
            case State::params: {
                if (phase_ != NumberPhase::none) {
                    std::array<char, 2> back{};
                    const std::size_t n = end_number(back);
                    reread({back.data(), n});
                    // A returned E ends this command and opens a mnemonic, so the state may no
                    // longer be params; the outer loop then deals with the new one.
                    if (state_ != State::params) break;
                }
                end_command();
                state_ = State::between;
                break;
            }
            case State::label:
                draw_label();
                state_ = State::between;
                break;
            case State::uc_lead:
            case State::uc:
                user_character_fails();
                break;
            case State::letter:
            case State::between:
                state_ = State::between;
                break;
        }
    }
}

void Interpreter::reread(std::string_view bytes) {
    for (char ch : bytes) step(ch);
}

// Takes one byte in the current state. Bytes may come here a second time through reread, when what
// they were first taken for turns out wrong.
void Interpreter::step(char ch) {
    switch (state_) {
        case State::between:
            if (is_letter(ch)) {
                first_letter_ = ch;
                state_ = State::letter;
            }
            return;
        case State::letter:
            if (is_letter(ch)) {
                start_command(first_letter_, ch);
            } else {
                state_ = State::between;  // a lone letter is no command
            }
            return;
        case State::params:
            if (phase_ != NumberPhase::none) {
                number_byte(ch);
            } else if (is_digit(ch) || ch == '.' || ch == '+' || ch == '-') {
                phase_ = NumberPhase::mantissa;
                number_len_ = 0;
                number_has_digits_ = is_digit(ch);
                number_has_point_ = ch == '.';
                number_overflow_ = false;
                number_[number_len_++] = ch;
            } else if (ch == ';') {
                end_command();
                state_ = State::between;
            } else if (is_letter(ch)) {
                end_command();
                first_letter_ = ch;
                state_ = State::letter;
            }
            return;
        case State::label:
            // Only a carriage return ends a label; a semicolon inside it is text.
            if (ch == '\r') {
                draw_label();
                state_ = State::between;
            } else {
                label_.push_back(ch);
                if (label_.size() >= kLabelPart) draw_label();
            }
            return;
        case State::uc_lead:
            // Blanks before the first byte are skipped; later ones belong to the character.
            if (ch == ' ') return;
            state_ = State::uc;
            uc_.clear();
            [[fallthrough]];
        case State::uc:
            uc_.push_back(ch);
            // The byte with the high bit set is the last of the character and is drawn along with
            // the others.
            if (static_cast<unsigned char>(ch) >= 0x80) {
                draw_user_character();
                state_ = State::between;
            } else if (uc_.size() >= kUserCharacterLimit) {
                user_character_fails();
            }
            return;
    }
}

// Extends the open number by one byte, or closes it and passes the byte on. Once the buffer is
// full, further digits are still consumed but the number is marked, and complete_number then drops
// it whole instead of using a cut-off value.
void Interpreter::number_byte(char ch) {
    const auto append = [this](char c) {
        if (number_len_ < number_.size()) {
            number_[number_len_++] = c;
        } else {
            number_overflow_ = true;
        }
    };
    switch (phase_) {
        case NumberPhase::mantissa:
            if (is_digit(ch)) {
                number_has_digits_ = true;
                append(ch);
                return;
            }
            // A second point closes the number and opens the next: 1.2.3 reads as 1.2 and .3.
            if (ch == '.' && !number_has_point_) {
                number_has_point_ = true;
                append(ch);
                return;
            }
            if ((ch == 'E' || ch == 'e') && number_has_digits_) {
                phase_ = NumberPhase::exp_mark;
                append(ch);
                return;
            }
            break;
        case NumberPhase::exp_mark:
            if (ch == '+' || ch == '-') {
                phase_ = NumberPhase::exp_sign;
                append(ch);
                return;
            }
            [[fallthrough]];
        // A sign is accepted only straight after the mark; later it starts a new number, so 1E2-5
        // reads as 100 and -5.
        case NumberPhase::exp_sign:
        case NumberPhase::exp_digits:
            if (is_digit(ch)) {
                phase_ = NumberPhase::exp_digits;
                append(ch);
                return;
            }
            break;
        case NumberPhase::none:
            break;
    }
    // the number ends before `ch`
    std::array<char, 2> back{};
    const std::size_t n = end_number(back);
    reread({back.data(), n});
    // The bytes given back come before ch in the stream and so are read first. In "PA 10 20ER" the
    // E looks like an exponent until the R arrives; then 20 completes the point, and E and R are
    // read again as the command ER.
    step(ch);
}

std::size_t Interpreter::end_number(std::array<char, 2>& back) {
    // An exponent mark without digits was no exponent: it and its sign are read again, as the
    // start of the next mnemonic.
    std::size_t n = 0;
    // After an overflow the buffer may not hold the mark and its sign, so nothing is taken back
    // from it.
    if ((phase_ == NumberPhase::exp_mark || phase_ == NumberPhase::exp_sign) && !number_overflow_) {
        const std::size_t tail = phase_ == NumberPhase::exp_sign ? 2 : 1;
        for (std::size_t i = 0; i < tail; ++i) back[n++] = number_[number_len_ - tail + i];
        number_len_ -= tail;
    }
    complete_number();
    return n;
}

void Interpreter::complete_number() {
    const NumberPhase phase = phase_;
    // Cleared before on_number runs, so that the parser is already out of the number whichever way
    // this returns.
    phase_ = NumberPhase::none;
    // A lone sign or point has no digits and does not count as an argument.
    if (phase == NumberPhase::none || !number_has_digits_ || number_overflow_) return;
    const char* first = number_.data();
    const char* last = number_.data() + number_len_;
    // from_chars accepts a minus sign but no plus.
    if (*first == '+') ++first;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        // strtod tells an overflow (+-HUGE_VAL) from an underflow (0)
        std::array<char, 72> text{};
        // The array is zero-filled, which supplies the terminator that strtod needs after the
        // copied digits.
        std::copy(first, last, text.begin());
        v = std::strtod(text.data(), nullptr);
    } else if (ec != std::errc{} || ptr != last) {
        return;
    }
    on_number(v);
}

void Interpreter::start_command(char first, char second) {
    const char a = upper(first);
    const char b = upper(second);
    const auto is = [a, b](const char* m) { return a == m[0] && b == m[1]; };
    // An unknown mnemonic also goes to params, with Command::none, so its numbers are read and
    // dropped instead of being taken for something else.
    state_ = State::params;
    command_ = Command::none;
    command_done_ = false;
    arg_count_ = 0;
    if (is("IN")) {
        // The pen is lifted first, so that a sink with the pen down hears of it before initialize.
        // The position returns to the origin without a move call.
        set_pen(false);
        sink_.initialize();
        pos_ = {};
        pen_down_ = false;
        relative_ = false;
        alternate_ = false;
        cell_ = CharacterCell{};
        command_ = Command::IN;
    } else if (is("PA")) {
        relative_ = false;
        command_ = Command::PA;
    } else if (is("PR")) {
        relative_ = true;
        command_ = Command::PR;
    } else if (is("PU")) {
        // The pen changes as soon as the mnemonic is known, so PU and PD work without coordinates,
        // and any that follow are travelled with the new pen state.
        set_pen(false);
        command_ = Command::PU;
    } else if (is("PD")) {
        set_pen(true);
        command_ = Command::PD;
    } else if (is("SI")) {
        command_ = Command::SI;
    } else if (is("SA")) {
        alternate_ = true;
        command_ = Command::SA;
    } else if (is("SS")) {
        alternate_ = false;
        command_ = Command::SS;
    } else if (is("LB")) {
        // This also discards an accent mark that the previous label left waiting for its letter.
        label_.clear();
        state_ = State::label;
    } else if (is("CI")) {
        command_ = Command::CI;
    } else if (is("ER")) {
        command_ = Command::ER;
    } else if (is("UC")) {
        state_ = State::uc_lead;
    } else if (is("BP")) {
        sink_.beep();
        command_ = Command::BP;
    }
}

void Interpreter::end_command() {
    // SI without numbers restores the default cell; with one to three numbers the cell stays as it
    // was.
    if (command_ == Command::SI && arg_count_ == 0 && !command_done_) cell_ = CharacterCell{};
    command_ = Command::none;
    command_done_ = false;
    arg_count_ = 0;
}

void Interpreter::on_number(double v) {
    // SI, CI and ER act once; surplus numbers up to the end of the command are ignored.
    if (command_done_) return;
    switch (command_) {
        case Command::PA:
        case Command::PR:
        case Command::PU:
        case Command::PD:
            args_[static_cast<std::size_t>(arg_count_++)] = v;
            // Coordinates are used pair by pair, so "PD 1 2 3 4" makes two moves; an odd number
            // left over is forgotten at the end of the command.
            if (arg_count_ == 2) {
                arg_count_ = 0;
                point(args_[0], args_[1]);
            }
            return;
        case Command::SI:
            args_[static_cast<std::size_t>(arg_count_++)] = std::clamp(v, -kCellLimit, kCellLimit);
            if (arg_count_ == 4) {
                cell_ = {args_[0], args_[1], args_[2], args_[3]};
                command_done_ = true;
            }
            return;
        case Command::CI:
            command_done_ = true;
            circle(v);
            return;
        case Command::ER:
            args_[static_cast<std::size_t>(arg_count_++)] = v;
            if (arg_count_ == 2) {
                command_done_ = true;
                rectangle(args_[0], args_[1]);
            }
            return;
        default:
            return;
    }
}

void Interpreter::set_pen(bool down) {
    // The sink hears only real changes, so callers can set the pen without checking it first.
    if (down == pen_down_) return;
    pen_down_ = down;
    sink_.pen(down);
}

void Interpreter::move(Point to) {
    // Clamped before both uses, so that pos_ agrees with what the sink was told and later relative
    // moves start from there.
    to = {clamp_reach(to.x), clamp_reach(to.y)};
    sink_.move_to(to);
    pos_ = to;
}

void Interpreter::point(double x, double y) {
    // The mode set by PR also governs the coordinates of PU and PD, until PA or IN ends it.
    if (relative_) {
        move({pos_.x + x, pos_.y + y});
    } else {
        move({x, y});
    }
}

// Draws a polygon around the current position and returns to the centre with the pen as it was. A
// negative radius counts as positive.
void Interpreter::circle(double r) {
    r = std::min(std::abs(r), kReach);
    if (std::isnan(r)) r = 0.0;
    const Point centre = pos_;
    const bool was_down = pen_down_;
    int chords = kMinChords;
    if (r > kChordTolerance) {
        // A chord spanning the angle s strays r * (1 - cos(s / 2)) from the arc; solved for s at
        // the tolerance, r = 29 gives about 0.263 radians and 24 chords. Smaller radii than the
        // tolerance skip this, which also avoids dividing by zero.
        const double step = 2.0 * std::acos(1.0 - kChordTolerance / r);
        chords = std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi / step)), kMinChords,
                            kMaxChords);
    }
    set_pen(false);
    const Point start{centre.x + r, centre.y};
    move(start);
    set_pen(true);
    for (int i = 1; i < chords; ++i) {
        const double t = 2.0 * std::numbers::pi * i / chords;
        move({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    // The last chord goes to the stored start and not to a computed angle, so the outline closes
    // without a rounding gap.
    move(start);
    set_pen(false);
    move(centre);
    set_pen(was_down);
}

// Width and height count from the current position even in absolute mode, and the pen ends on the
// corner where it began.
void Interpreter::rectangle(double w, double h) {
    const Point o = pos_;
    const bool was_down = pen_down_;
    set_pen(true);
    move({o.x + w, o.y});
    move({o.x + w, o.y + h});
    move({o.x, o.y + h});
    move(o);
    set_pen(was_down);
}

// u counts along the text line and v up the letter. With SI 6 0 0 5 the point (2, 3) lies 12 right
// of the origin and 15 above it; nonzero b or c tilts or slants the text.
Point Interpreter::cell_point(Point origin, double u, double v) const {
    return {origin.x + u * cell_.a + v * cell_.c, origin.y + u * cell_.b + v * cell_.d};
}

const Glyph* Interpreter::glyph_for(std::uint32_t code, Accent accent) {
    if (font_ == nullptr) return nullptr;
    if (accent == Accent::none || code >= 128) return font_->glyph(code);
    // Composed glyphs are built on first use and kept, one set for each accent. A base letter that
    // the font lacks is kept as an empty glyph, so it is not looked up again.
    auto& slot = composed_[accent == Accent::acute ? 0 : 1][code];
    if (!slot) {
        if (const Glyph* base = font_->glyph(code)) {
            slot = compose_accent(*base, code, accent, font_->cap_height());
        } else {
            slot = Glyph{};
        }
    }
    return &*slot;
}

// Works in two passes: the bytes become letters with accents and, alongside, the UTF-8 text for
// the sink; then the letters are drawn as strokes from the current position.
void Interpreter::draw_label() {
    struct Item {
        std::uint32_t code;
        Accent accent;
    };
    std::vector<Item> items;
    items.reserve(label_.size());
    std::string text;
    Accent pending = Accent::none;
    for (char ch : label_) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 32) continue;
        // Marks count only while SA is on. With one already pending, a second brace is taken as
        // the character that carries the accent.
        if (alternate_ && pending == Accent::none && (ch == '{' || ch == '}')) {
            pending = ch == '{' ? Accent::acute : Accent::caron;
            continue;
        }
        Item item{byte, pending};
        pending = Accent::none;
        if (byte >= 128) {
            const char32_t cp = codepage::to_unicode(byte);
            // A letter that arrives already accented is split, so that it is drawn from its base
            // glyph like one written with a mark. If a mark was pending as well, the letter stays
            // whole and takes that accent.
            if (const auto split = split_accented(cp); split && item.accent == Accent::none) {
                item = {split->first, split->second};
            } else {
                item.code = cp;
            }
        }
        items.push_back(item);
        if (item.accent == Accent::none) {
            text += codepage::encode_utf8(item.code);
        } else if (const char32_t composed = accented_letter(item.code, item.accent)) {
            text += codepage::encode_utf8(composed);
        } else {
            text += codepage::encode_utf8(item.code);
            text += codepage::encode_utf8(item.accent == Accent::acute ? U'\u0301' : U'\u030C');
        }
    }
    // A label drawn in parts keeps an accent mark that waits for its letter.
    label_.clear();
    if (pending != Accent::none) label_.push_back(pending == Accent::acute ? '{' : '}');

    sink_.label_begin(text);
    // Each cell is computed from this fixed origin, not from the end of the previous letter, so
    // errors do not add up along the line.
    const Point origin = pos_;
    const bool was_down = pen_down_;
    set_pen(false);
    // Falls back to 1 when there is no usable cap height, because the scale divides by it.
    const double cap = font_ != nullptr && font_->cap_height() > 0 ? font_->cap_height() : 1.0;
    const double scale = kCellUnits / cap;
    double advance = 0.0;
    for (const Item& item : items) {
        const Point o = cell_point(origin, advance, 0.0);
        if (const Glyph* g = glyph_for(item.code, item.accent)) {
            const double mid = (g->left + g->right) / 2.0;
            for (const auto& stroke : g->strokes) {
                bool first = true;
                for (Point p : stroke) {
                    // The middle of the glyph is put at half the cell width, so narrow and wide
                    // letters are both centred in cells of equal width.
                    move(cell_point(o, kCellUnits / 2 + (p.x - mid) * scale, p.y * scale));
                    // Lowered only after the first point is reached, so the way to a stroke is not
                    // drawn.
                    if (first) set_pen(true);
                    first = false;
                }
                set_pen(false);
            }
        }
        advance += kCellUnits;
    }
    if (!items.empty()) move(cell_point(origin, advance, 0.0));
    set_pen(was_down);
    sink_.label_end();
}

void Interpreter::draw_user_character() {
    const Point o = pos_;
    const bool was_down = pen_down_;
    set_pen(false);
    for (char ch : uc_) {
        const auto byte = static_cast<unsigned>(static_cast<unsigned char>(ch));
        // The low three bits give a column from 1 to 8, the next three a row from 0 to 7, and 0x40
        // lowers the pen for the move. For example, 0x4A draws to column 3, row 1.
        const double u = static_cast<double>(byte & 7U) + 1.0;
        const double v = static_cast<double>((byte >> 3) & 7U);
        set_pen((byte & 0x40U) != 0);
        move(cell_point(o, u, v));
    }
    set_pen(false);
    move(cell_point(o, kCellUnits, 0.0));
    set_pen(was_down);
    uc_.clear();
}

// Stands in for a user character that could not be read: an outline from column 1 to 5, followed
// by the same advance of one cell.
void Interpreter::draw_box(Point o) {
    const bool was_down = pen_down_;
    set_pen(false);
    move(cell_point(o, 1, 0));
    set_pen(true);
    move(cell_point(o, 5, 0));
    move(cell_point(o, 5, kCellUnits));
    move(cell_point(o, 1, kCellUnits));
    move(cell_point(o, 1, 0));
    set_pen(false);
    move(cell_point(o, kCellUnits, 0.0));
    set_pen(was_down);
}

void Interpreter::user_character_fails() {
    draw_box(pos_);
    // The bytes are moved out first, because reading them again as commands may open another user
    // character that fills uc_.
    const std::string bytes = std::move(uc_);
    uc_.clear();
    state_ = State::between;
    reread(bytes);
}

}  // namespace trs::vplot

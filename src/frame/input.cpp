/*
 * Asks a question on the screen and turns the typed line into a 16-bit number or a text.
 * ask_number and ask_text write the prompt and then loop: read_line collects keys in a LineEditor
 * until Enter, a parser judges the finished line, and a refused line brings a message and the
 * prompt again. The target field is written only once an answer is accepted, so it keeps its old
 * value through refusals and through Ctrl+C, which leaves by exception. Edits go to the screen
 * model, and next_key brings them to the terminal before it looks for a key.
 */
#include "frame/input.hpp"

#include <charconv>
#include <cmath>

#include "frame/program_error.hpp"

namespace trs {
namespace {

constexpr std::size_t kMaxAnswer = 255;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

bool only_blanks(std::string_view s) {
    return skip_blanks(s).empty();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The screen position of character `index` of a line that starts at (row, col).
struct Pos {
    int row;
    int col;
};
// Columns count from 1, so the sum is done from 0 and shifted back: index 5 of a line starting at
// row 4, column 78 gives p = 82, which is row 5, column 3.
Pos position(int start_row, int start_col, std::size_t index) {
    const int p = start_col - 1 + static_cast<int>(index);
    return {start_row + p / kScreenCols, p % kScreenCols + 1};
}

// Shows the screen before each poll, so the last edit is visible while the program waits. The key
// returned is never empty, which read_line needs for key[0].
std::string next_key(Context& ctx) {
    for (;;) {
        ctx.os.terminal.show(ctx.screen);
        std::string key = ctx.os.terminal.poll_key();
        if (!key.empty()) return key;
        ctx.os.terminal.wait_for_input(-1);
    }
}

class LineEditor {
  public:
    explicit LineEditor(ScreenModel& s)
        : s_(s), row_(s.cursor_row()), col_(s.cursor_col() > kScreenCols ? 1 : s.cursor_col()) {
        // A cursor past the last column means the prompt filled its row. The answer then starts in
        // column 1 of the next row, and the row is read again because the new line may have
        // scrolled.
        if (s.cursor_col() > kScreenCols) {
            s_.new_line();
            row_ = s_.cursor_row();
        }
    }

    void insert(char c) {
        if (text_.size() >= kMaxAnswer) return;
        text_.insert(cursor_, 1, c);
        // Redrawn before the cursor advances, because the changed part of the line starts at the
        // new character.
        redraw(cursor_, 0);
        ++cursor_;
        place_cursor();
    }
    void backspace() {
        if (cursor_ == 0) return;
        --cursor_;
        erase_at(cursor_);
    }
    void erase_at(std::size_t i) {
        if (i >= text_.size()) return;
        text_.erase(i, 1);
        // The line is now one character shorter, so one cell after its end still shows the old
        // last character and is blanked.
        redraw(i, 1);
        place_cursor();
    }
    void clear() {
        const std::size_t old = text_.size();
        text_.clear();
        cursor_ = 0;
        redraw(0, old);
        place_cursor();
    }
    void move_to(std::size_t i) {
        // Limiting the index here lets the Right key ask for cursor + 1 at the end of the line
        // without a check of its own.
        cursor_ = std::min(i, text_.size());
        place_cursor();
    }
    std::size_t cursor() const { return cursor_; }
    std::size_t size() const { return text_.size(); }

    // Enter: column 1 of the row after the answer.
    std::string finish() {
        // Taken from the last character rather than the cursor, so that Enter pressed in the
        // middle of a wrapped answer still moves below the whole answer.
        const Pos last = position(row_, col_, text_.empty() ? 0 : text_.size() - 1);
        s_.locate(std::min(last.row, kScreenRows), last.col);
        s_.new_line();
        return text_;
    }

  private:
    // Rewrites the line from character `from`, blanking `erased` cells after its end.
    void redraw(std::size_t from, std::size_t erased) {
        const Pos p = position(row_, col_, from);
        s_.locate(p.row, p.col);
        const auto before = s_.scroll_count();
        s_.write(std::string_view(text_).substr(from));
        if (erased > 0) s_.write(std::string(erased, ' '));
        // Writing past the bottom of the viewport scrolls the answer up. Its first row moves by
        // the same count, otherwise every later position would be too low.
        row_ -= static_cast<int>(s_.scroll_count() - before);
    }
    void place_cursor() {
        Pos p = position(row_, col_, cursor_);
        if (p.row > s_.viewport_bottom()) {
            // The cursor moves onto a new row below the viewport: scroll it into view.
            s_.locate(s_.viewport_bottom(), kScreenCols);
            s_.new_line();
            --row_;
            p = position(row_, col_, cursor_);
        }
        s_.locate(p.row, p.col);
    }

    ScreenModel& s_;
    // Screen row of the answer's first character; it decreases whenever the answer is scrolled up.
    int row_;
    int col_;
    std::string text_;
    // Index into text_, from 0 to text_.size(); the upper end is the place for appending.
    std::size_t cursor_ = 0;
};

void write_prompt(ScreenModel& s, std::string_view prompt) {
    s.write(prompt);
    s.write("? ");
}

void refuse(ScreenModel& s, std::string_view prompt, bool overflow) {
    s.new_line();  // the empty row
    if (overflow) {
        s.write("Overflow");
        s.new_line();
    }
    s.write("Redo from start");
    s.new_line();
    write_prompt(s, prompt);
}

}  // namespace

// Takes an optional sign, digits with an optional point, and an optional exponent marked E or D,
// with blanks allowed around the whole. "1.5D3" is normalised to "1.5e3" and gives 1500; "12,5" is
// refused at the comma; an empty line counts as 0.
NumberAnswer parse_number_answer(std::string_view line) {
    using Status = NumberAnswer::Status;
    std::string_view s = skip_blanks(line);
    if (s.empty()) return {Status::accepted, 0};

    std::string number;  // normalised for from_chars: no '+', 'e' for the exponent
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') number.push_back('-');
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass while "-" and "." are
    // refused.
    int mantissa_digits = 0;
    while (i < s.size() && is_digit(s[i])) number.push_back(s[i++]), ++mantissa_digits;
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && is_digit(s[i])) number.push_back(s[i++]), ++mantissa_digits;
    }
    if (mantissa_digits == 0) return {Status::refused};
    bool negative_exponent = false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        number.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative_exponent = s[i] == '-';
            number.push_back(s[i++]);
        }
        int exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) number.push_back(s[i++]), ++exponent_digits;
        if (exponent_digits == 0) return {Status::refused};
    }
    if (!only_blanks(s.substr(i))) return {Status::refused};

    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // The error code does not tell too large from too small, so the exponent's sign decides:
    // "1e-999" is accepted as 0, "1e999" is an overflow.
    if (res.ec == std::errc::result_out_of_range) {
        if (negative_exponent) return {Status::accepted, 0};
        return {Status::overflow};
    }
    const double rounded = std::nearbyint(value);  // halves to the even neighbour
    // The range is tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5
    // becomes -32768 and is accepted. The cast below relies on this check.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return {Status::overflow};
    return {Status::accepted, static_cast<std::int16_t>(rounded)};
}

// A leading quote takes everything up to the closing quote, commas and blanks included, or the
// rest of the line if none follows. Without quotes a comma refuses the answer and trailing spaces
// are dropped: a, b is refused, but "a, b" in quotes is accepted.
std::optional<std::string> parse_text_answer(std::string_view line) {
    std::string_view s = skip_blanks(line);
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        const auto close = s.find('"');
        if (close == std::string_view::npos) return std::string(s);
        if (!only_blanks(s.substr(close + 1))) return std::nullopt;
        return std::string(s.substr(0, close));
    }
    if (s.find(',') != std::string_view::npos) return std::nullopt;
    const auto end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

std::string read_line(Context& ctx) {
    ScreenModel& s = ctx.screen;
    const bool was_visible = s.cursor_visible();
    s.set_cursor_visible(true);
    LineEditor ed(s);
    for (;;) {
        const std::string key = next_key(ctx);
        // Extended keys come as a zero byte followed by a code. They are handled first and never
        // reach the character tests below.
        if (key.size() == 2 && key[0] == '\0') {
            switch (static_cast<unsigned char>(key[1])) {
                case 75:
                    ed.move_to(ed.cursor() == 0 ? 0 : ed.cursor() - 1);
                    break;  // Left
                case 77:
                    ed.move_to(ed.cursor() + 1);
                    break;  // Right
                case 71:
                    ed.move_to(0);
                    break;  // Home
                case 79:
                    ed.move_to(ed.size());
                    break;  // End
                case 83:
                    ed.erase_at(ed.cursor());
                    break;  // Delete
                default:
                    break;
            }
            continue;
        }
        // Unsigned, so that bytes from 128 up pass the c >= 32 test and can be typed.
        const auto c = static_cast<unsigned char>(key[0]);
        if (c == 13) {
            std::string text = ed.finish();
            s.set_cursor_visible(was_visible);
            return text;
        }
        if (c == 3) throw BreakRequest{};
        if (c == 8) {
            ed.backspace();
        } else if (c == 27) {
            ed.clear();
        } else if (c >= 32 || c == 9) {
            ed.insert(static_cast<char>(c));
        }
    }
}

void ask_number(Context& ctx, std::string_view prompt, std::int16_t& field) {
    write_prompt(ctx.screen, prompt);
    for (;;) {
        const NumberAnswer a = parse_number_answer(read_line(ctx));
        if (a.status == NumberAnswer::Status::accepted) {
            field = a.value;
            return;
        }
        refuse(ctx.screen, prompt, a.status == NumberAnswer::Status::overflow);
    }
}

void ask_text(Context& ctx, std::string_view prompt, std::string& field) {
    write_prompt(ctx.screen, prompt);
    for (;;) {
        if (auto value = parse_text_answer(read_line(ctx))) {
            field = std::move(*value);
            return;
        }
        refuse(ctx.screen, prompt, false);
    }
}

}  // namespace trs

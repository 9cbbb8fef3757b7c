/*
 * Writes print statements, plain texts and cursor moves into the screen model; refresh then
 * carries the result to the terminal. print walks through the items of a statement, keeps each
 * item whole where the line allows it, and lets the last item decide whether the line ends.
 */
#include "frame/screen_print.hpp"

#include <string>

#include "plotter/number_text.hpp"

namespace trs {
namespace {

void print_item(ScreenModel& s, std::string_view bytes) {
    const int count = s.cursor_col() - 1;
    // With the cursor in column 75 the count is 74, so a 7-byte item would reach 81 and moves to
    // the next line. In column 1 a new line would gain no room.
    if (count > 0 && count + static_cast<int>(bytes.size()) > kScreenCols) s.new_line();
    s.write(bytes);
}

}  // namespace

void print(Context& ctx, Statement items) {
    ScreenModel& s = ctx.screen;
    bool line_end = false;
    std::string number;
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Kind::text:
                print_item(s, item.text);
                line_end = true;
                break;
            case Item::Kind::number:
                number.clear();
                append_number_text(number, item.number);
                print_item(s, number);
                line_end = true;
                break;
            case Item::Kind::integer:
                number.clear();
                append_integer_text(number, item.integer);
                print_item(s, number);
                line_end = true;
                break;
            case Item::Kind::zone: {
                const int count = s.cursor_col() - 1;
                // A count of 20 needs 8 blanks to reach the next zone at 28; a count already on a
                // boundary, such as 14, gets a full 14.
                const int blanks = 14 - count % 14;
                // A count of 60 needs 10 blanks, and 60 + 10 + 14 = 84 passes 80, so the zone
                // becomes a new line.
                if (count + blanks + 14 > kScreenCols) {
                    s.new_line();
                } else {
                    s.write(std::string(static_cast<std::size_t>(blanks), ' '));
                }
                line_end = false;
                break;
            }
            case Item::Kind::open:
                line_end = false;
                break;
        }
    }
    if (line_end) s.new_line();
}

void locate(Context& ctx, int row, int col, bool hide_cursor) {
    ctx.screen.locate(row, col);
    if (hide_cursor) ctx.screen.set_cursor_visible(false);
}

void write_text(Context& ctx, std::string_view text, bool new_line) {
    ctx.screen.write(text);
    if (new_line) ctx.screen.new_line();
}

void write_at(Context& ctx, int row, int col, std::string_view text, bool new_line,
              bool hide_cursor) {
    locate(ctx, row, col, hide_cursor);
    write_text(ctx, text, new_line);
}

void refresh(Context& ctx) {
    ctx.os.terminal.show(ctx.screen);
}

}  // namespace trs

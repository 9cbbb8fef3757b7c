// Screen output in the notation of the plotter channel: number items, 14-column zones and
// the 80-column line.
#pragma once

#include <string_view>

#include "frame/context.hpp"
#include "plotter/statement.hpp"

namespace trs {

// Prints the items at the cursor. The count is the cursor column minus 1; an item that does
// not fit into the rest of the line goes to the next line first (unless the cursor stands in
// column 1); a zone whose blanks and one further zone would pass column 80 moves to the next
// line instead. Without a closing `open` or `zone` the statement ends with a new line.
void print(Context& ctx, Statement items);

// Cursor to row, column (optionally hiding the cursor), then the text, with or without a new
// line.
void locate(Context& ctx, int row, int col, bool hide_cursor = false);
void write_text(Context& ctx, std::string_view text, bool new_line);
void write_at(Context& ctx, int row, int col, std::string_view text, bool new_line,
              bool hide_cursor = false);

// Brings the terminal up to date with the screen (the program is about to be busy).
void refresh(Context& ctx);

}  // namespace trs

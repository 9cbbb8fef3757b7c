// The submenu of Tests 5 and 6, and the burst of random tones that marks their start and end.
#pragma once

#include "frame/context.hpp"

namespace trs {

void play_random_tones(Context& ctx);
// The texts of lines 1 to 5 (line 4 stays empty; index 0 is never used).
void set_submenu_items(Context& ctx, const std::array<std::string_view, 6>& texts);
void show_submenu_highlight(Context& ctx);
// Draws lines 1, 2, 3 and 5 at their rows (cursor hidden), each with a line break.
void write_submenu_lines(Context& ctx);
// Returns when Enter is pressed, with the chosen line in submenu_selection.
void submenu_key_loop(Context& ctx);
// The test's own first screen: status band, the test name at `name_col` of row 9, the two
// prompt lines and the key. False when the key was Esc (the test label is blank again).
bool show_test_start(Context& ctx, const char* label, const char* name, int name_col);

}  // namespace trs

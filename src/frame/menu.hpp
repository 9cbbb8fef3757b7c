// The main menu's subroutines and the status band.
#pragma once

#include "frame/context.hpp"

namespace trs {

// Redraws rows 3 to 5 and leaves the viewport at the work area, cursor at row 6, column 1.
void show_status_band(Context& ctx);
void highlight_menu_line(Context& ctx);
void jump_group_down(Context& ctx);
void jump_group_up(Context& ctx);

void set_normal_colors(Context& ctx);
void set_highlight_colors(Context& ctx);

}  // namespace trs

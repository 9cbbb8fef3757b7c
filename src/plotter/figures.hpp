// The figures several sheets share: registration cross, result label, header row and title
// block.
#pragma once

#include "frame/context.hpp"

namespace trs {

void draw_cross(Context& ctx);
void plot_result_label(Context& ctx);
void plot_header_row(Context& ctx);
// Leaves its last line open at column count 0: the caller's next statement continues it.
void draw_title_block(Context& ctx);

}  // namespace trs

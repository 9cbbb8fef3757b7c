// The plotter tests reached from the main menu.
#pragma once

#include "frame/context.hpp"

namespace trs {

Entry test_performance(Context& ctx);     // menu line 1
Entry test_sample_drawing(Context& ctx);  // menu line 2
Entry test_columbia(Context& ctx);        // menu line 3
Entry test_shuttle(Context& ctx);         // menu line 4
Entry test_movements(Context& ctx);       // menu line 6
Entry test_transfer_speed(Context& ctx);  // menu line 7

}  // namespace trs

// The interpreter's copy of a prepared drawing file to the plotter device.
#pragma once

#include <source_location>
#include <string_view>

#include "frame/context.hpp"

namespace trs {

// Runs `command_line` if it is one of the copies to the plotter ("copy columb74.trs trs",
// "copy shuttle1.trs trs") and returns true; false for any other command line.
bool run_copy_command(Context& ctx, std::string_view command_line, std::source_location where);

}  // namespace trs

// Running the program's fixed command lines.
#pragma once

#include <source_location>
#include <string_view>

#include "frame/context.hpp"

namespace trs {

// Runs a command line through the interpreter and waits for it. The outcome is never
// examined; an interpreter that cannot start stops the program at `where`.
void run_command(Context& ctx, std::string_view command_line,
                 std::source_location where = std::source_location::current());

}  // namespace trs

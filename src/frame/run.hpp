// The program from start-up to its end.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "platform/screen.hpp"

namespace trs {

struct RunResult {
    int exit_status = 0;
    // The last screen stays readable in the terminal after "*Break*" and after the standard
    // error message.
    bool keep_screen = false;
    // What goes to standard error once the terminal has been restored.
    std::string error_text;
};

RunResult run_program(Platform& os, ScreenModel& screen);

// "<message> in module TRSTEST  at address <address>"
std::string standard_error_line(const std::string& message, const std::string& address);

}  // namespace trs

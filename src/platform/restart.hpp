// "coldboot.exe": a fresh start of the program itself, as after a restart of the computer.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "platform/terminal.hpp"

namespace trs {

// Hands the terminal back and replaces this process by a new run of the same program, with
// the same arguments, working directory and environment. Every descriptor the program opened
// is close-on-exec, so the driver file and the plotter device close with the old process.
// Returns only when the new program could not be started, with the terminal taken back.
void restart_program(const std::vector<std::string>& argv, Terminal& terminal,
                     const ScreenModel& screen);

}  // namespace trs

// The outside programs behind the program's fixed command lines, each run as a fixed argument
// vector (never through a shell), and the table that maps the command lines to them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.hpp"
#include "platform/screen.hpp"
#include "platform/shell.hpp"
#include "platform/terminal.hpp"

namespace trs {

// What the outside programs reach: the screen that shows the interpreter's messages, the
// terminal they take over, the environment their names are looked up in.
struct OutsideWorld {
    ScreenModel& screen;
    Terminal& terminal;
    Environment& environment;
};

inline constexpr std::string_view kBadCommand = "Bad command or file name";

// The interpreter writes its message at the cursor and ends the line.
void write_interpreter_message(ScreenModel& screen, std::string_view message);

// A shell whose messages go to the screen, with every command line of the program.
TableShell make_outside_shell(const OutsideWorld& world);

// Enters the fixed command lines into `shell`.
void add_outside_programs(TableShell& shell, const OutsideWorld& world);

// Runs the program argv[0] (looked up on PATH when it has no slash) with the terminal handed
// over, waits for it and takes the terminal back with a full repaint. Meanwhile this process
// ignores SIGINT and SIGQUIT, so Ctrl+C reaches only the child, which starts with default
// signal dispositions. Returns false when there is no such program to run. Throws
// PlatformError when no process can be started at all.
bool run_outside_program(const std::vector<std::string>& argv, Terminal& terminal,
                         const ScreenModel& screen);

// What a failed start of argv[0] means: std::nullopt when the program is not there or cannot
// be run as a program (the interpreter's kBadCommand), otherwise the message of the
// PlatformError ("Out of memory", "Illegal function call").
std::optional<std::string_view> start_failure_message(int error_number);

// The editor's argument vector for `file`: $VISUAL, else $EDITOR, split on blanks, else the
// first of editor, nano, vi that `exists` finds; empty when there is none.
std::vector<std::string> editor_command(Environment& environment, std::string_view file,
                                        const std::function<bool(std::string_view)>& exists);

// Whether an executable file `name` lies in one of the directories of $PATH.
bool on_path(Environment& environment, std::string_view name);

}  // namespace trs

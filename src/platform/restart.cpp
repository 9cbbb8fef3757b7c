#include "platform/restart.hpp"

#include <unistd.h>

extern char** environ;

namespace trs {

void restart_program(const std::vector<std::string>& argv, Terminal& terminal,
                     const ScreenModel& screen) {
    if (argv.empty()) return;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    terminal.suspend();
    // The running binary itself, even when argv[0] was a bare name found on PATH.
    ::execve("/proc/self/exe", args.data(), environ);
    ::execvp(args[0], args.data());
    terminal.resume(screen);
}

}  // namespace trs

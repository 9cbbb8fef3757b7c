/*
 * Answers the command line options or, without arguments, builds the platform and runs the program
 * on it. One ScreenModel is shared by the platform, run_program and the closing of the terminal.
 * The exit status is 0 after an answered option, 2 for other arguments, 1 when the terminal cannot
 * be used, and otherwise the one run_program gives.
 */
#include "platform/real_main.hpp"

#include <vector>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "frame/run.hpp"
#include "platform/real_platform.hpp"

namespace trs {

namespace {

constexpr const char* kUsage = "Usage: trstest [--help | --version]\n";

constexpr const char* kHelp =
    "Service and test program for the TRASOLIN K318 pen plotter: a Czech menu of drawing\n"
    "tests, run with the arrow keys and Enter, in an 80 x 25 terminal.\n"
    "\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Environment:\n"
    "  TRSTEST_DEVICE  path of the plotter device (/dev/usb/lp0, /dev/lp0, a serial line,\n"
    "                  a FIFO, a file); it must exist. Unset: plotter output goes to the\n"
    "                  file TRS in the working directory, emptied at start.\n"
    "  SOUND           exactly c:\\sbpro or C:\\SBPRO selects the sound-card tunes.\n"
    "  TRSTEST_AUDIO   off: no sound at all.\n"
    "  VISUAL, EDITOR  editor for the operating instructions popis.txt\n"
    "                  (default: the first of editor, nano, vi on PATH).\n"
    "\n"
    "The drawing and sound files are read from the working directory.\n";

}  // namespace

int real_main(int argc, char** argv) {
    // An option counts only when it stands alone: "--help --version" makes argc 3, fails both
    // tests and ends with the usage text and status 2.
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (argc == 2 && arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argc == 2 && arg == "--version") {
            std::fputs("trstest " TRSTEST_VERSION "\n", stdout);
            return 0;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }

    // A printer or FIFO that goes away must show up as a write error, not kill the program.
    ::signal(SIGPIPE, SIG_IGN);

    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("trstest: standard input and output must be a terminal\n", stderr);
        return 1;
    }

    // Declared before `real` and so destroyed after it, because the platform's shell keeps
    // references to the model.
    ScreenModel screen;
    std::unique_ptr<RealPlatform> real;
    try {
        real = std::make_unique<RealPlatform>(screen, std::vector<std::string>(argv, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trstest: cannot start the terminal: %s\n", e.what());
        return 1;
    }

    const RunResult r = run_program(real->platform(), screen);
    // Closed before the error text is printed, since output to stderr while curses holds the
    // screen would garble it or vanish with it.
    real->terminal().close(r.keep_screen, screen);
    std::fputs(r.error_text.c_str(), stderr);
    return r.exit_status;
}

}  // namespace trs

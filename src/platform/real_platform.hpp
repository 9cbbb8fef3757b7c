// The program's real outside world, assembled once in real_main.
#pragma once

#include "platform/curses_terminal.hpp"
#include "platform/file_device.hpp"
#include "platform/platform.hpp"
#include "platform/screen.hpp"

#include <memory>
#include <string>
#include <vector>
#include "platform/pc_speaker.hpp"
#include "platform/shell.hpp"
#include "platform/system_clock.hpp"
#include "platform/system_environment.hpp"
#include "platform/system_files.hpp"
#include "platform/system_random.hpp"

namespace trs {

class RealPlatform {
  public:
    // Starts the terminal; throws what CursesTerminal throws when it cannot start.
    // `argv` is what a restart of the program starts it with again.
    RealPlatform(ScreenModel& screen, std::vector<std::string> argv);
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    Platform& platform() { return platform_; }
    CursesTerminal& terminal() { return terminal_; }

  private:
    std::vector<std::string> argv_;
    SystemEnvironment environment_;
    // Before the terminal: nothing of the sound output may reach the screen once curses runs.
    std::unique_ptr<PcSpeaker> speaker_;
    CursesTerminal terminal_;
    FileDeviceOpener devices_;
    TableShell shell_;
    SystemClock clock_;
    SystemRandom rng_;
    SystemFiles files_;
    Platform platform_;
};

}  // namespace trs

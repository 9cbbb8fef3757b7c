// The program's real outside world, assembled once in real_main.
#pragma once

#include "platform/curses_terminal.hpp"
#include "platform/file_device.hpp"
#include "platform/platform.hpp"
#include "platform/screen.hpp"
#include "platform/shell.hpp"
#include "platform/silent_speaker.hpp"
#include "platform/system_clock.hpp"
#include "platform/system_environment.hpp"
#include "platform/system_files.hpp"
#include "platform/system_random.hpp"

namespace trs {

class RealPlatform {
  public:
    // Starts the terminal; throws what CursesTerminal throws when it cannot start.
    explicit RealPlatform(ScreenModel& screen);
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    Platform& platform() { return platform_; }
    CursesTerminal& terminal() { return terminal_; }

  private:
    SystemEnvironment environment_;
    CursesTerminal terminal_;
    FileDeviceOpener devices_;
    TableShell shell_;
    SystemClock clock_;
    SystemRandom rng_;
    SilentSpeaker speaker_;
    SystemFiles files_;
    Platform platform_;
};

}  // namespace trs

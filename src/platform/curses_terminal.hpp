// The real terminal: ncursesw shows the screen model in an 80 x 25 pad and delivers keys.
#pragma once

#include <memory>
#include <string>

#include "platform/screen.hpp"
#include "platform/terminal.hpp"

namespace trs {

class CursesTerminal : public Terminal {
public:
    // Saves the terminal settings, installs the signal handlers and the terminate handler,
    // then starts curses (locale, raw mode, keypad, colours).
    CursesTerminal();
    // Restores the terminal if `close` has not run.
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    // Ends curses and restores the saved terminal settings. With `keep_screen`, the last
    // screen is written to the terminal as plain text so that it stays readable after exit.
    void close(bool keep_screen, const ScreenModel& screen);

    void show(const ScreenModel& screen) override;
    std::string poll_key() override;
    void wait_for_input(int timeout_ms) override;
    void flush_input() override;
    void suspend() override;
    void resume(const ScreenModel& screen) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace trs

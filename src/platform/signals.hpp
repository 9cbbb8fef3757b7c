// The signals the terminal has to answer, and the emergency way back to a usable terminal.
#pragma once

#include <string_view>

namespace trs::signals {

// While alive: SIGINT, SIGTERM and SIGHUP only note the signal and wake `wake_fd`, so the
// program can leave through its ordinary path and restore the terminal there; SIGWINCH notes
// a resize the same way. The fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and
// std::terminate first put the terminal back (the saved settings and the reset text) with
// async-signal-safe calls only, then take their previous action. The destructor puts every
// previous handler back. One instance at a time.
class Handlers {
  public:
    // Saves the settings of `tty_fd` (when it is a terminal) for the emergency path, which
    // writes the reset text to `out_fd`.
    Handlers(int tty_fd, int out_fd);
    ~Handlers();
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;

    // Escape sequences that undo the terminal's modes (leave the alternate screen, show the
    // cursor, ...), written by the emergency path; at most 255 bytes are kept.
    void set_reset_text(std::string_view text);

    // The terminating signal that arrived, 0 while none has.
    int exit_signal() const;
    // Whether the window size changed since the last call.
    bool take_resize();
    // Readable after a signal arrived; `drain` empties it again.
    int wake_fd() const;
    void drain();
};

// The terminating signal that arrived while the handlers are installed, 0 while none has:
// for code that waits outside the terminal (a paced device) and must not outlast it.
int pending_exit_signal();

// The emergency restore on its own (settings and reset text); async-signal-safe.
void restore_terminal_now();

}  // namespace trs::signals

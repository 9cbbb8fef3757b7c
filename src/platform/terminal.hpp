// The terminal: shows the screen model and delivers keys.
#pragma once

#include <string>

#include "platform/screen.hpp"

namespace trs {

class Terminal {
public:
    virtual ~Terminal() = default;

    // Show the model; only what changed since the last call needs to reach the terminal.
    virtual void show(const ScreenModel& screen) = 0;

    // The next key as key text, taken out of the buffer: empty when none waits, one byte for
    // an ordinary key (a letter in the screen code page), or NUL and the PC scan code for an
    // extended key. Never blocks. Throws SignalExit when a terminating signal has arrived.
    virtual std::string poll_key() = 0;

    // Rests until a key may be waiting (or a signal arrived), at most `timeout_ms`
    // (negative: no limit). Costs no processor time while it waits.
    virtual void wait_for_input(int timeout_ms) = 0;

    // Drops every key still waiting.
    virtual void flush_input() = 0;

    // Hands the terminal to an outside program and takes it back afterwards; `resume` repaints
    // the whole model.
    virtual void suspend() = 0;
    virtual void resume(const ScreenModel& screen) = 0;
};

}  // namespace trs

// The PC speaker: tunes in the music macro notation, tones and the console bell, all through
// one note queue.
#pragma once

#include <string_view>

namespace trs {

class Speaker {
public:
    virtual ~Speaker() = default;

    // Plays a tune. In foreground mode (the mode at start) the call returns when the tune has
    // ended; "MB" in a tune switches to background mode for the rest of the run, in which
    // notes are only queued and the call returns at once.
    virtual void play(std::string_view tune) = 0;

    // A tone of `hertz` for `ticks` clock ticks (18.2 a second), in the current mode.
    virtual void tone(int hertz, float ticks) = 0;

    // The console bell: waits until everything queued has played, then sounds a short tone
    // (and the terminal's bell); returns when it has sounded.
    virtual void beep() = 0;

    // Silences the speaker at once and discards the queued notes (an outside program starts).
    virtual void silence() = 0;
};

}  // namespace trs

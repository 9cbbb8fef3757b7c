// The speaker's one note queue: tunes, tones and the bell share it, in the foreground or the
// background mode. The queue is a timeline: every note is given its start and end on a
// monotonic clock when it is queued, waiting means sleeping until a time on that clock, and the
// audio thread asks which frequency sounds at the times of its samples.
#pragma once

#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "platform/music_notation.hpp"

namespace trs {

// Monotonic time in seconds and sleeping until a time on it.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual double now() = 0;
    virtual void sleep_until(double seconds) = 0;
};

class SteadyTimer : public Timer {
  public:
    double now() override;
    void sleep_until(double seconds) override;
};

// A stretch of the timeline in which one frequency sounds.
struct Segment {
    double start;
    double end;
    float hertz;
    bool operator==(const Segment&) const = default;
};

class NoteQueue {
  public:
    static constexpr double kTicksPerSecond = 18.2;
    static constexpr float kBellHertz = 800.0f;
    static constexpr double kBellSeconds = 0.25;

    // `terminal_bell` rings the terminal's own bell with each beep; `wake` tells the audio
    // thread that something was queued.
    explicit NoteQueue(Timer& timer, std::function<void()> terminal_bell = {},
                       std::function<void()> wake = {});

    // The Speaker operations (see platform/speaker.hpp), called from the program's thread.
    void play(std::string_view tune);
    void tone(int hertz, float ticks);
    void beep();
    void silence();

    bool background() const { return background_; }

    // Called from the audio thread: the frequency sounding at t0 + i * step for each entry of
    // `hertz` (0 where nothing sounds). Never allocates.
    void sample_frequencies(double t0, double step, std::span<float> hertz) const;
    // Whether anything sounds at or after `t`.
    bool sounds_after(double t) const;
    // The audio thread has rendered the timeline up to `t` (it runs a buffer ahead of now):
    // a note queued later starts no earlier, so that none of it is lost.
    void set_rendered_until(double t);

    // The segments still held, oldest first: those already played are only forgotten when
    // the queue runs out of room.
    std::vector<Segment> scheduled() const;

  private:
    static constexpr std::size_t kCapacity = 4096;

    // Appends a note of `total` seconds of which the first `sound` sound at `hertz`; returns
    // the time at which the note ends.
    double append(double hertz, double sound, double total);
    void wait_for_queue();

    Timer& timer_;
    std::function<void()> terminal_bell_;
    std::function<void()> wake_;
    music::State state_;
    bool background_ = false;

    mutable std::mutex mutex_;
    std::vector<Segment> segments_;  // sorted, not overlapping; capacity reserved up front
    double end_ = 0.0;               // end of the last note or pause queued
    double rendered_until_ = 0.0;
};

}  // namespace trs

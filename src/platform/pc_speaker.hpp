// The real speaker: the note queue, a square-wave voice on an audio thread and an output
// (ALSA, or silent with the same timing). Sound never stops the program: whatever fails in
// the output, the run goes on with the silent output.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_output.hpp"
#include "platform/note_queue.hpp"
#include "platform/speaker.hpp"

namespace trs {

// Plays recorded sound (the sound files of the outside player) through the speaker's output.
class SamplePlayer {
  public:
    virtual ~SamplePlayer() = default;
    // Mono samples in -1 to 1 at `rate`; returns when they have sounded.
    virtual void play_samples(std::span<const float> samples, double rate) = 0;
};

class PcSpeaker : public Speaker, public SamplePlayer {
  public:
    // `audio_off` chooses the silent output on purpose; `terminal_bell` rings the terminal's
    // bell with each beep (the program's thread calls it; it may be empty).
    PcSpeaker(bool audio_off, std::function<void()> terminal_bell);
    // Stops and joins the audio thread.
    ~PcSpeaker() override;
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    void play(std::string_view tune) override { queue_.play(tune); }
    void tone(int hertz, float ticks) override { queue_.tone(hertz, ticks); }
    void beep() override { queue_.beep(); }
    void silence() override;

    void play_samples(std::span<const float> samples, double rate) override;

    // The output in use, e.g. "ALSA default, 48000 Hz, period 480, buffer 1920".
    std::string output_description() const;

  private:
    void run();
    void wake();

    SteadyTimer timer_;
    std::unique_ptr<AudioOutput> output_;  // the audio thread's alone once it runs
    const int rate_;
    const std::size_t period_;
    const double latency_;
    NoteQueue queue_;

    mutable std::mutex mutex_;
    std::condition_variable wake_cv_;
    std::condition_variable clip_cv_;
    bool stopping_ = false;
    bool woken_ = false;
    bool drop_ = false;
    std::vector<float> clip_;  // recorded sound at the output rate
    std::size_t clip_pos_ = 0;
    bool clip_active_ = false;
    std::string description_;

    std::thread thread_;  // last: starts when everything above is ready
};

std::unique_ptr<PcSpeaker> make_pc_speaker(bool audio_off, std::function<void()> terminal_bell);

}  // namespace trs

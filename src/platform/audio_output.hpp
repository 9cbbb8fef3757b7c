// Where the speaker's samples go: an ALSA playback stream, or a silent output that takes them
// at exactly the pace a sound card would, so that every wait lasts as long with sound as
// without.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/note_queue.hpp"

namespace trs {

// Mono signed 16-bit samples at `rate()`. Used by the audio thread alone.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int rate() const = 0;
    virtual std::size_t period_frames() const = 0;
    // The most that can be buffered: a sample written now sounds at most this much later.
    virtual double latency_seconds() const = 0;
    // Returns when the output has taken the samples (at the device's pace); false when the
    // output has failed for good.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // Discards what is buffered at once.
    virtual void drop() = 0;
    // Returns when everything written has sounded.
    virtual void drain() = 0;
    // For the log line and the report: "ALSA default, 48000 Hz, period 480, buffer 1920".
    virtual std::string description() const = 0;
};

inline constexpr int kAudioRate = 48000;

// Takes samples in real time by `timer`, with a buffer of `buffer_frames` like a device's.
std::unique_ptr<AudioOutput> make_silent_output(Timer& timer, int rate = kAudioRate,
                                                std::size_t period_frames = 480,
                                                std::size_t buffer_frames = 1920);

// The default ALSA playback device, mono S16 at 48 kHz with ~10 ms periods; null when it
// cannot be opened, with the reason in `why_not`. ALSA's own messages never reach the
// terminal.
std::unique_ptr<AudioOutput> open_alsa_output(std::string& why_not);

// ALSA unless `audio_off`; the silent output whenever ALSA cannot be had.
std::unique_ptr<AudioOutput> open_audio_output(bool audio_off, Timer& timer);

}  // namespace trs

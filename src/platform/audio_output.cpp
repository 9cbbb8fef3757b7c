/*
 * Provides two outputs for mono samples and chooses between them. One passes samples to a blocking
 * ALSA stream; the other keeps no samples and only counts frames against a timer, sleeping when
 * its pretended buffer is full, so both hold the caller to real time. Opening tries ALSA first
 * unless sound is off, and a failure there leads to the silent output, so the caller need not
 * handle a missing device. That choice is made once: a write that later returns false does not
 * switch outputs.
 */
#include "platform/audio_output.hpp"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <mutex>

namespace trs {
namespace {

// Playback is modelled by two numbers: the moment the stream started and the frames taken since.
// The stream runs empty at start_ + written_ / rate_, and both pacing and draining follow from
// that.
class SilentOutput : public AudioOutput {
  public:
    SilentOutput(Timer& timer, int rate, std::size_t period, std::size_t buffer)
        : timer_(timer), rate_(rate), period_(period), buffer_(buffer) {}

    int rate() const override { return rate_; }
    std::size_t period_frames() const override { return period_; }
    double latency_seconds() const override { return seconds(buffer_); }

    bool write(std::span<const std::int16_t> samples) override {
        double now = timer_.now();
        // A stream that has run empty (or never ran) starts again now, as a device does
        // after an underrun.
        if (!running_ || now > start_ + seconds(written_)) {
            running_ = true;
            start_ = now;
            written_ = 0;
        }
        written_ += samples.size();
        // Sleeps until the frames beyond the buffer's size would have played. At 48000 Hz with a
        // buffer of 1920, four quick writes of 480 return at once; the fifth makes 2400, so it
        // waits until 480 / 48000 = 10 ms after the start.
        if (written_ > buffer_) timer_.sleep_until(start_ + seconds(written_ - buffer_));
        return true;
    }
    // Clearing the flag is enough, since the next write then sets a new start and count.
    void drop() override { running_ = false; }
    void drain() override {
        // After a drop the old start and count are still there; the flag keeps a drain from
        // waiting for discarded sound.
        if (running_) timer_.sleep_until(start_ + seconds(written_));
        running_ = false;
    }
    std::string description() const override {
        return "silent, " + std::to_string(rate_) + " Hz, period " + std::to_string(period_) +
               ", buffer " + std::to_string(buffer_);
    }

  private:
    double seconds(std::size_t frames) const { return static_cast<double>(frames) / rate_; }

    // Held by reference, so the timer must outlive the output.
    Timer& timer_;
    int rate_;
    std::size_t period_;
    std::size_t buffer_;
    bool running_ = false;
    double start_ = 0.0;
    std::size_t written_ = 0;
};

// ALSA reports through this handler instead of writing to stderr under the curses screen.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

// Plugins that ALSA loads while a device opens (sound servers' clients) may write to stderr
// on their own; while the device opens, stderr points at /dev/null.
class StderrMuted {
  public:
    StderrMuted() {
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy there would be no way back, so stderr is then left as it is.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~StderrMuted() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

  private:
    int saved_ = -1;
};

// Owns the PCM handle from construction on and closes it in the destructor, which is why copying
// is disabled.
class AlsaOutput : public AudioOutput {
  public:
    AlsaOutput(snd_pcm_t* pcm, unsigned rate, snd_pcm_uframes_t period, snd_pcm_uframes_t buffer)
        : pcm_(pcm), rate_(rate), period_(period), buffer_(buffer) {}
    ~AlsaOutput() override {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    int rate() const override { return static_cast<int>(rate_); }
    std::size_t period_frames() const override { return period_; }
    double latency_seconds() const override { return static_cast<double>(buffer_) / rate_; }

    bool write(std::span<const std::int16_t> samples) override {
        while (!samples.empty()) {
            // ALSA may take fewer frames than offered, so the loop goes on with the rest. In mono
            // one sample is one frame, so the returned count can advance the span directly.
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data(), samples.size());
            if (n < 0) {
                // An underrun (the program was stopped, the machine was busy) or a suspend:
                // recover and go on; anything else ends sound for this run.
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
                continue;
            }
            samples = samples.subspan(static_cast<std::size_t>(n));
        }
        return true;
    }
    void drop() override {
        snd_pcm_drop(pcm_);
        // A dropped or drained stream is stopped and must be prepared again before it accepts
        // another write.
        snd_pcm_prepare(pcm_);
    }
    void drain() override {
        snd_pcm_drain(pcm_);
        snd_pcm_prepare(pcm_);
    }
    std::string description() const override {
        return "ALSA default, " + std::to_string(rate_) + " Hz, period " + std::to_string(period_) +
               ", buffer " + std::to_string(buffer_);
    }

  private:
    snd_pcm_t* pcm_;
    unsigned rate_;
    snd_pcm_uframes_t period_;
    snd_pcm_uframes_t buffer_;
};

}  // namespace

std::unique_ptr<AudioOutput> make_silent_output(Timer& timer, int rate, std::size_t period_frames,
                                                std::size_t buffer_frames) {
    return std::make_unique<SilentOutput>(timer, rate, period_frames, buffer_frames);
}

std::unique_ptr<AudioOutput> open_alsa_output(std::string& why_not) {
    // ALSA's error handler is global to the process, so one installation serves later opens too.
    static std::once_flag handler_installed;
    std::call_once(handler_installed, [] { snd_lib_error_set_handler(quiet_alsa_errors); });

    // Stays in force until the function returns, so the parameter setup and the close on failure
    // are muted as well.
    StderrMuted muted;
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device held by another program must not hang the start.
    int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
        why_not = snd_strerror(err);
        return nullptr;
    }
    constexpr unsigned kLatencyMicroseconds = 40'000;  // four periods of about 10 ms
    // Back to blocking mode, because write relies on snd_pcm_writei waiting for room.
    err = snd_pcm_nonblock(pcm, 0);
    if (err >= 0) {
        // One channel, with ALSA's resampling allowed for devices that lack the rate. 40 ms at
        // 48000 Hz asks for a buffer of 1920 frames.
        err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                 kAudioRate, 1, kLatencyMicroseconds);
    }
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    // The device may settle on other sizes than those asked for, so the real ones are read back
    // and reported.
    if (err >= 0) err = snd_pcm_get_params(pcm, &buffer, &period);
    if (err >= 0 && (period == 0 || buffer == 0)) err = -EINVAL;
    if (err < 0) {
        why_not = snd_strerror(err);
        // Until AlsaOutput takes it over below, the handle has no owner and must be closed by
        // hand.
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaOutput>(pcm, kAudioRate, period, buffer);
}

std::unique_ptr<AudioOutput> open_audio_output(bool audio_off, Timer& timer) {
    if (!audio_off) {
        std::string why_not;
        if (auto alsa = open_alsa_output(why_not)) return alsa;
    }
    return make_silent_output(timer);
}

}  // namespace trs

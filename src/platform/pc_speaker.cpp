#include "platform/pc_speaker.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/square_synth.hpp"
#include "platform/voc_file.hpp"

namespace trs {

PcSpeaker::PcSpeaker(bool audio_off, std::function<void()> terminal_bell)
    : output_(open_audio_output(audio_off, timer_)),
      rate_(output_->rate()),
      period_(output_->period_frames()),
      latency_(output_->latency_seconds()),
      queue_(timer_, std::move(terminal_bell), [this] { wake(); }),
      description_(output_->description()),
      thread_([this] { run(); }) {}

PcSpeaker::~PcSpeaker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_cv_.notify_all();
    clip_cv_.notify_all();
    thread_.join();
}

std::unique_ptr<PcSpeaker> make_pc_speaker(bool audio_off, std::function<void()> terminal_bell) {
    return std::make_unique<PcSpeaker>(audio_off, std::move(terminal_bell));
}

void PcSpeaker::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_cv_.notify_one();
}

void PcSpeaker::silence() {
    queue_.silence();
    std::lock_guard lock(mutex_);
    drop_ = true;
}

std::string PcSpeaker::output_description() const {
    std::lock_guard lock(mutex_);
    return description_;
}

void PcSpeaker::play_samples(std::span<const float> samples, double rate) {
    if (samples.empty() || !(rate > 0.0)) return;
    std::vector<float> clip = resample_linear(samples, rate, rate_);
    std::unique_lock lock(mutex_);
    clip_.swap(clip);
    clip_pos_ = 0;
    clip_active_ = true;
    wake_cv_.notify_one();
    clip_cv_.wait(lock, [&] { return !clip_active_ || stopping_; });
    lock.unlock();
    // The last samples are written; they sound within the output's buffer.
    timer_.sleep_until(timer_.now() + latency_);
}

void PcSpeaker::run() {
    // Everything the loop needs is allocated here, before the first period.
    std::vector<float> hertz(period_);
    std::vector<float> mix(period_);
    std::vector<std::int16_t> pcm(period_);
    SquareSynth synth(rate_);
    const double step = 1.0 / rate_;
    const double period_seconds = static_cast<double>(period_) * step;
    bool streaming = false;
    double t = 0.0;  // the time on the queue's timeline of the next sample to render

    for (;;) {
        bool drop = false;
        {
            std::unique_lock lock(mutex_);
            if (!streaming) {
                wake_cv_.wait(lock, [&] { return stopping_ || woken_ || clip_active_; });
                streaming = true;
                // Notes queued while the output drained start where it had got to.
                t = std::max(timer_.now(), t);
            }
            if (stopping_) break;
            woken_ = false;
            drop = std::exchange(drop_, false);
        }
        if (drop) {
            output_->drop();
            t = timer_.now();
            queue_.set_rendered_until(t);
        }

        queue_.sample_frequencies(t, step, hertz);
        synth.render(hertz, mix);
        bool clip_sounding = false;
        {
            std::lock_guard lock(mutex_);
            if (clip_active_) {
                std::size_t n = std::min(period_, clip_.size() - clip_pos_);
                for (std::size_t i = 0; i < n; ++i) mix[i] += clip_[clip_pos_ + i];
                clip_pos_ += n;
                clip_sounding = true;
                if (clip_pos_ >= clip_.size()) {
                    clip_active_ = false;
                    clip_cv_.notify_all();
                }
            }
        }
        for (std::size_t i = 0; i < period_; ++i) {
            float s = std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f;
            pcm[i] = static_cast<std::int16_t>(std::lrint(s));
        }
        if (!output_->write(pcm)) {
            // The device has gone: the run goes on in silence, with the same timing.
            auto silent = make_silent_output(timer_, rate_, period_);
            std::lock_guard lock(mutex_);
            output_ = std::move(silent);
            description_ = output_->description() + " (the sound device failed)";
        }
        t += period_seconds;
        double now = timer_.now();
        if (t > now + latency_ + period_seconds) {
            // A device that takes samples faster than it plays them must not let the timeline
            // run ahead of the clock: the waits of the program's thread go by the clock.
            timer_.sleep_until(t - latency_);
        } else if (t < now - 0.1) {
            // After a stall (an underrun, a stopped process) render from now on, not the past.
            t = now;
        }
        queue_.set_rendered_until(t);

        if (!clip_sounding && !queue_.sounds_after(t)) {
            // Nothing left to sound: let the buffer play out, then wait for the next note.
            output_->drain();
            streaming = false;
        }
    }
}

}  // namespace trs

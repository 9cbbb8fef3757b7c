#include "platform/note_queue.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace trs {

double SteadyTimer::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyTimer::sleep_until(double seconds) {
    using namespace std::chrono;
    std::this_thread::sleep_until(
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds))));
}

NoteQueue::NoteQueue(Timer& timer, std::function<void()> terminal_bell, std::function<void()> wake)
    : timer_(timer), terminal_bell_(std::move(terminal_bell)), wake_(std::move(wake)) {
    // Reserved once, so that neither thread allocates while music plays.
    segments_.reserve(kCapacity);
}

double NoteQueue::append(double hertz, double sound, double total) {
    bool sounds = hertz > 0.0 && sound > 0.0;
    double end = 0.0;
    for (;;) {
        double now = timer_.now();
        std::unique_lock lock(mutex_);
        if (sounds && segments_.size() == segments_.capacity()) {
            // Forget what has long been played; the audio thread renders close to now.
            auto played = std::find_if(segments_.begin(), segments_.end(),
                                       [&](const Segment& s) { return s.end > now - 1.0; });
            segments_.erase(segments_.begin(), played);
            if (segments_.size() == segments_.capacity()) {
                // Full of notes still to come: wait, as the PC does when its buffer is full.
                double first_end = segments_.front().end;
                lock.unlock();
                timer_.sleep_until(first_end + 1.0);
                continue;
            }
        }
        // A note that follows the queue without a gap starts where it ends; after a gap it
        // starts now, or where the audio thread has got to if that is later.
        double start = std::max({end_, now, rendered_until_});
        if (sounds) {
            segments_.push_back(Segment{start, start + sound, static_cast<float>(hertz)});
        }
        end_ = start + total;
        end = end_;
        break;
    }
    if (wake_) wake_();
    return end;
}

void NoteQueue::wait_for_queue() {
    double end;
    {
        std::lock_guard lock(mutex_);
        end = end_;
    }
    if (end > timer_.now()) timer_.sleep_until(end);
}

void NoteQueue::play(std::string_view tune) {
    bool waiting = false;  // foreground notes of this tune are queued
    for (const music::Event& event : music::parse(tune, state_)) {
        if (const auto* note = std::get_if<music::Note>(&event)) {
            append(note->hertz, note->sound_seconds, note->sound_seconds + note->rest_seconds);
            waiting = waiting || !background_;
        } else {
            bool background = std::get<music::ModeChange>(event).background;
            // The notes before an MB were foreground notes: they play before the call goes on.
            if (background && waiting) {
                wait_for_queue();
                waiting = false;
            }
            background_ = background;
        }
    }
    if (waiting && !background_) wait_for_queue();
}

void NoteQueue::tone(int hertz, float ticks) {
    double seconds = ticks / kTicksPerSecond;
    if (!(seconds > 0.0)) return;
    append(hertz, seconds, seconds);
    if (!background_) wait_for_queue();
}

void NoteQueue::beep() {
    wait_for_queue();
    if (terminal_bell_) terminal_bell_();
    timer_.sleep_until(append(kBellHertz, kBellSeconds, kBellSeconds));
}

void NoteQueue::silence() {
    std::lock_guard lock(mutex_);
    segments_.clear();
    end_ = 0.0;
}

void NoteQueue::sample_frequencies(double t0, double step, std::span<float> hertz) const {
    std::lock_guard lock(mutex_);
    auto seg = std::upper_bound(segments_.begin(), segments_.end(), t0,
                                [](double t, const Segment& s) { return t < s.end; });
    for (std::size_t i = 0; i < hertz.size(); ++i) {
        double t = t0 + static_cast<double>(i) * step;
        while (seg != segments_.end() && seg->end <= t) ++seg;
        hertz[i] = seg != segments_.end() && seg->start <= t ? seg->hertz : 0.0f;
    }
}

bool NoteQueue::sounds_after(double t) const {
    std::lock_guard lock(mutex_);
    return !segments_.empty() && segments_.back().end > t;
}

void NoteQueue::set_rendered_until(double t) {
    std::lock_guard lock(mutex_);
    rendered_until_ = t;
}

std::vector<Segment> NoteQueue::scheduled() const {
    std::lock_guard lock(mutex_);
    return segments_;
}

}  // namespace trs

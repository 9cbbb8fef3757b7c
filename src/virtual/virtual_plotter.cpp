#include "virtual/virtual_plotter.hpp"

#include <algorithm>
#include <cmath>

namespace trs::vplot {

VirtualPlotter::VirtualPlotter(const PlotterSettings& settings, const StrokeFont* font,
                               PlotSink* picture, std::int64_t start_ns)
    : speed_(settings.speed > 0.0 ? settings.speed : 1.0),
      capacity_(static_cast<std::size_t>(std::max(settings.mechanics.buffer_bytes, 1))),
      latch_(settings.transfer, start_ns),
      mechanics_(settings.mechanics),
      tee_(mechanics_, picture),
      interpreter_(tee_, font),
      busy_until_(start_ns) {}

void VirtualPlotter::read(char byte, std::int64_t at_ns) {
    const double before = mechanics_.seconds();
    interpreter_.feed(std::string_view(&byte, 1));
    ++read_;
    const double seconds = (mechanics_.seconds() - before) / speed_;
    busy_until_ = at_ns + static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

void VirtualPlotter::advance(std::int64_t t_ns) {
    while (!buffer_.empty()) {
        const std::int64_t start =
            std::max(busy_until_, latch_.taken_at(buffer_.front().arrival_ns));
        if (start > t_ns) break;
        const char byte = buffer_.front().byte;
        buffer_.pop_front();
        read(byte, start);
    }
}

std::size_t VirtualPlotter::occupancy(std::int64_t t_ns) const {
    // The byte whose movement is still being carried out holds its place.
    return buffer_.size() + (busy_until_ > t_ns ? 1 : 0);
}

std::int64_t VirtualPlotter::ready_at(std::int64_t t_ns, char byte) {
    // The plotter takes a line end only when it has carried out the line before it.
    const std::size_t room = byte == '\r' || byte == '\n' ? 1 : capacity_;
    for (;;) {
        advance(t_ns);
        if (occupancy(t_ns) < room) return t_ns;
        // Full: the next change is the end of the movement, or else the next look at the
        // latch that lets the plotter read the oldest byte.
        t_ns = busy_until_ > t_ns ? busy_until_ : latch_.taken_at(buffer_.front().arrival_ns);
    }
}

void VirtualPlotter::arrive(char byte, std::int64_t t_ns) {
    advance(t_ns);
    if (!buffer_.empty() && latch_.overwrites(buffer_.back().arrival_ns, t_ns)) {
        buffer_.pop_back();
        ++lost_;
    }
    buffer_.push_back({byte, t_ns});
}

std::int64_t VirtualPlotter::finish() {
    while (!buffer_.empty()) {
        const std::int64_t start =
            std::max(busy_until_, latch_.taken_at(buffer_.front().arrival_ns));
        const char byte = buffer_.front().byte;
        buffer_.pop_front();
        read(byte, start);
    }
    // A command still open when the input ends is completed as far as it came.
    const double before = mechanics_.seconds();
    interpreter_.finish();
    const double seconds = (mechanics_.seconds() - before) / speed_;
    busy_until_ += static_cast<std::int64_t>(std::llround(seconds * 1e9));
    return busy_until_;
}

}  // namespace trs::vplot

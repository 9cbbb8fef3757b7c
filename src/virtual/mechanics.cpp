/*
 * Turns plot events into simulated seconds and travel: pen changes and moves add their cost to the
 * shared statistics, and an open label switches drawing from speed-based to per-stroke timing.
 */
#include "virtual/mechanics.hpp"

#include <cmath>

namespace trs::vplot {

void Mechanics::initialize() {
    ++stats_.sheets;
    in_label_ = false;
    // With the label flag cleared first, this lift is charged; lifting before the move makes the
    // return pen-up travel.
    if (down_) pen(false);
    move_to({0.0, 0.0});
}

void Mechanics::pen(bool down) {
    if (down == down_) return;
    down_ = down;
    if (!down) ++stats_.pen_lifts;
    if (in_label_) {
        // The character generator's pen changes belong to its strokes.
        stroke_open_ = false;
        return;
    }
    stats_.seconds += (down ? p_.pen_drop_ms : p_.pen_lift_ms) / 1000.0;
}

void Mechanics::move_to(Point to) {
    const double cm = std::hypot(to.x - pos_.x, to.y - pos_.y) / kUnitsPerCm;
    pos_ = to;
    if (down_) {
        stats_.pen_down_cm += cm;
        if (in_label_) {
            // Only a stroke's first move pays: three segments cost 150 ms by default, not 450.
            if (!stroke_open_) stats_.seconds += p_.stroke_ms / 1000.0;
            stroke_open_ = true;
        } else {
            stats_.seconds += cm / p_.pen_down_cm_per_s;
        }
    } else {
        stats_.pen_up_cm += cm;
        stats_.seconds += cm / p_.pen_up_cm_per_s;
    }
}

void Mechanics::label_begin(std::string_view text) {
    stats_.labels.emplace_back(text);
    in_label_ = true;
    stroke_open_ = false;
}

void Mechanics::label_end() {
    in_label_ = false;
}

void Mechanics::beep() {
    ++stats_.beeps;
}

std::string minutes_text(double seconds) {
    // Rounding before the split turns 59.6 into "1 min 0 s", not "60 s".
    const auto total = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    const long long minutes = total / 60;
    const long long rest = total % 60;
    if (minutes == 0) return std::to_string(rest) + " s";
    return std::to_string(minutes) + " min " + std::to_string(rest) + " s";
}

}  // namespace trs::vplot

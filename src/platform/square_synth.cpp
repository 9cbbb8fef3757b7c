#include "platform/square_synth.hpp"

#include <algorithm>

namespace trs {
namespace {

// The polynomial correction of a unit step, spread over one sample either side of an edge at
// phase 0 (t is the phase, dt the phase step per sample).
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

void SquareSynth::render(std::span<const float> hertz, std::span<float> out) {
    std::size_t n = std::min(hertz.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        double dt = hertz[i] / rate_;
        if (!(dt > 0.0) || dt >= 0.5) {
            phase_ = 0.0;
            out[i] = 0.0f;
            continue;
        }
        double value = phase_ < 0.5 ? 1.0 : -1.0;
        value += blep(phase_, dt);
        double falling = phase_ + 0.5;
        value -= blep(falling - static_cast<double>(falling >= 1.0), dt);
        out[i] = static_cast<float>(value * amplitude_);
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
}

}  // namespace trs

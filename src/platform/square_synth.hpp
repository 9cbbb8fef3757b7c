// The PC speaker's voice: a square wave, nothing else. The edges are band-limited so that
// high tones do not fold back into audible whistles at the output rate.
#pragma once

#include <span>

namespace trs {

class SquareSynth {
  public:
    explicit SquareSynth(double rate, float amplitude = 0.25f)
        : rate_(rate), amplitude_(amplitude) {}

    // One output sample per entry of `hertz`; 0 (or a frequency the rate cannot carry) is
    // quiet. The phase runs on from call to call, and each tone starts on a rising edge.
    void render(std::span<const float> hertz, std::span<float> out);

  private:
    double rate_;
    float amplitude_;
    double phase_ = 0.0;  // 0 to 1 within the period
};

}  // namespace trs

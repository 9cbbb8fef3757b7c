// Random numbers for the tone bursts of Tests 5 and 6.
#pragma once

#include <random>

#include "platform/rng.hpp"

namespace trs {

// The program never seeds its generator, so every run draws the same sequence.
class SystemRandom : public RandomSource {
  public:
    // Uniform in [0, 1), strictly below 1.
    float next() override;

  private:
    std::mt19937 engine_;  // the fixed default seed
};

}  // namespace trs

#include "platform/system_random.hpp"

namespace trs {

float SystemRandom::next() {
    // 24 bits fill a float's significand exactly, so the largest value is 1 - 2^-24;
    // std::uniform_real_distribution<float> may round up to 1.0.
    const std::uint32_t bits = static_cast<std::uint32_t>(engine_()) >> 8;
    return static_cast<float>(bits) * 0x1p-24f;
}

}  // namespace trs

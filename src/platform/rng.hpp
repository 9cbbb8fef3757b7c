#pragma once

namespace trs {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1).
    virtual float next() = 0;
};

}  // namespace trs

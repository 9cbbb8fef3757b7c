// The clock of the operating system, in local time.
#pragma once

#include "platform/clock.hpp"

namespace trs {

class SystemClock : public Clock {
  public:
    Date today() override;
    double seconds_since_midnight() override;
    double monotonic_seconds() override;
};

}  // namespace trs

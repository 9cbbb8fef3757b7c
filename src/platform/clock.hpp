#pragma once

namespace trs {

struct Date {
    int day;
    int month;
    int year;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual Date today() = 0;
    // Local time of day in seconds since midnight, to the millisecond.
    virtual double seconds_since_midnight() = 0;
    // Seconds from an arbitrary start, never going back: for pacing what the screen shows.
    virtual double monotonic_seconds() = 0;
};

}  // namespace trs

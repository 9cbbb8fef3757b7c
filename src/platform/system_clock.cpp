/*
 * Takes the date and time of day from the realtime clock in local time, and intervals from the
 * monotonic clock, which does not jump when the system time is set.
 */
#include "platform/system_clock.hpp"

#include <time.h>

namespace trs {

namespace {

struct LocalNow {
    struct tm tm;
    long nanoseconds;
};

LocalNow local_now() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    LocalNow now{};
    ::localtime_r(&ts.tv_sec, &now.tm);
    now.nanoseconds = ts.tv_nsec;
    return now;
}

}  // namespace

Date SystemClock::today() {
    const LocalNow now = local_now();
    // tm_mon counts from 0 and tm_year from 1900: March 2024 arrives as 2 and 124.
    return Date{now.tm.tm_mday, now.tm.tm_mon + 1, now.tm.tm_year + 1900};
}

double SystemClock::seconds_since_midnight() {
    const LocalNow now = local_now();
    // Whole milliseconds: the stopwatch shows no finer steps than the system it replaces.
    const long millis = now.nanoseconds / 1'000'000;
    // 01:02:03 and 456 789 000 ns give 3723.456.
    return static_cast<double>(now.tm.tm_hour * 3600 + now.tm.tm_min * 60 + now.tm.tm_sec) +
           static_cast<double>(millis) / 1000.0;
}

double SystemClock::monotonic_seconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace trs

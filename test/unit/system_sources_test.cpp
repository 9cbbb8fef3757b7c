/*
 * Checks the random numbers and the clock that come from the system: the first must repeat from
 * run to run, the second must give a plausible time and date.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/system_clock.hpp"
#include "platform/system_random.hpp"

namespace trs {
namespace {

// The program never seeds the generator: two runs draw the same tones.
TEST(SystemRandomTest, EveryRunDrawsTheSameSequenceBelowOne) {
    SystemRandom first, second;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = first.next();
        ASSERT_EQ(v, second.next());
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Ten thousand draws must come close to both ends, so a constant or narrow sequence fails too.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(SystemClockTest, TimeOfDayIsInWholeMilliseconds) {
    SystemClock clock;
    const double s = clock.seconds_since_midnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
    // The product is rarely exact in floating point, hence the small tolerance.
    EXPECT_NEAR(s * 1000.0, std::round(s * 1000.0), 1e-3);
    const Date d = clock.today();
    EXPECT_GE(d.year, 2020);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
}

}  // namespace
}  // namespace trs

/*
 * Pins the random sequence and the clock that tests can drive by hand.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/random.h"

namespace {

TEST(Random, ClassicSequenceFromSeed) {
    platform::SeedRand(1);
    EXPECT_EQ(platform::Rand(), 41);
    EXPECT_EQ(platform::Rand(), 18467);
    EXPECT_EQ(platform::Rand(), 6334);
    // While locked, the new seed is ignored: 26500 is the fourth number from seed 1.
    platform::LockRandSeed(true);
    platform::SeedRand(99);
    EXPECT_EQ(platform::Rand(), 26500);
    platform::LockRandSeed(false);
}

TEST(Clock, TestClockMovesOnlyWhenAdvanced) {
    platform::UseTestClock(true, 1000);
    EXPECT_EQ(platform::MonotonicMs(), 1000u);
    platform::AdvanceTestClock(33);
    EXPECT_EQ(platform::MonotonicMs(), 1033u);
    // The counter runs in microseconds: 1033 ms give 1033000.
    EXPECT_EQ(platform::HighResCounter(), 1033000u);
    platform::UseTestClock(false);
    uint32_t a = platform::MonotonicMs();
    platform::SleepMs(2);
    // The unsigned difference stays right even if the counter wraps between the readings.
    EXPECT_GE(platform::MonotonicMs() - a, 1u);
}

}  // namespace

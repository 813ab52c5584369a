// The discus's sector, cage, computer angle and settling rules and the
// jumps' factors: each bound and its neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/events/field/Discus.h"
#include "game/events/field/JumpCommon.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ThrowsJumpsRules, TheDiscusSectorHoldsItsBoundsAndTheCageCatchesFoulsFarOff) {
    struct Row {
        float heading;
        bool valid;        // the player's release (bounds in double precision)
        bool validForced;  // the release at the throw's own frame (single precision)
        bool cageAt500;    // a foul 500 units out
    } rows[] = {
        {1.0471667f, true, true, true},  // 60 degrees: valid (the test is strict)
        {std::nextafter(1.0471667f, 0.0f), false, false, true},
        {1.2216944f, true, true, false},  // 70: inside the cage's opening
        {1.5708f, true, true, false},
        {std::nextafter(2.0943334f, 0.0f), true, true, false},  // 120, the last float below it
        {2.0943334f, false, true, false},  // above 120 only in double precision
        {std::nextafter(2.0943334f, 3.0f), false, false, false},
        {2.2688611f, false, false, false},  // 130: a foul at the opening's edge
        {2.30f, false, false, true},
        {kNaN, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heading);
        EXPECT_EQ(Discus_ValidHeading(r.heading, false), r.valid);
        EXPECT_EQ(Discus_ValidHeading(r.heading, true), r.validForced);
        EXPECT_EQ(Discus_HitsCage(true, 500.0f, r.heading), r.cageAt500);
        EXPECT_FALSE(Discus_HitsCage(true, 450.0f, r.heading)) << "only beyond 450";
        EXPECT_FALSE(Discus_HitsCage(false, 900.0f, r.heading)) << "never a valid throw";
    }
}

TEST(ThrowsJumpsRules, TheComputersDiscusAngleStaysBetween0AndTheCap) {
    struct Row {
        float target, angle;
    } rows[] = {{0.6f, 0.6f}, {1.1781125f, 1.1781125f}, {2.5f, 1.1781125f}, {-0.3f, 0.0f}, {kNaN, 0.0f}, {kInf, 1.1781125f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(Discus_CpuAngle(r.target), r.angle) << r.target;
}

TEST(ThrowsJumpsRules, TheDiscusSettlesTowardsTheNearerFlatSide) {
    struct Row {
        float tilt;
        float direction;
        bool toZero;
    } rows[] = {{5.0f, 1.0f, true}, {4.0f, -1.0f, false}, {2.0f, 1.0f, false}, {1.0f, -1.0f, true}, {0.0f, -1.0f, true}};
    for (const Row& r : rows) {
        bool toZero = !r.toZero;
        EXPECT_EQ(Discus_SettleDirection(r.tilt, &toZero), r.direction) << r.tilt;
        EXPECT_EQ(toZero, r.toZero) << r.tilt;
    }
}

TEST(ThrowsJumpsRules, AJumpFactorIsSinTimesPowerTimesShareWithAFloor) {
    struct Row {
        float angle, power, share, factor;
    } rows[] = {
        {1.5707964f, 1.7f, 1.0f, 1.7f},
        {1.5707964f, 1.7f, 0.7f, 1.19f},
        {1.5707964f, 1.7f, 0.85f, 1.445f},
        {0.3491f, 1.0f, 1.0f, 0.35f},       // sin 0.3491 = 0.342: the floor
        {0.3491f, 0.0f, 0.7f, 0.35f},       // no power
        {4.0f, 1.7f, 1.0f, 0.35f},          // sin below 0
        {kNaN, 1.7f, 1.0f, 0.35f},
        {1.0f, kInf, 1.0f, 0.35f},
    };
    for (const Row& r : rows) EXPECT_NEAR(Jump_Factor(r.angle, r.power, r.share), r.factor, 1e-5f) << r.angle;
}

}  // namespace

// Javelin and hammer flights: landing tick, distance, tilt and the cage.
#include <gtest/gtest.h>

#include <cmath>

#include "game/events/field/ThrowFlight.h"

namespace {

constexpr float kTick = 0.033f;  // 30 ticks a second in whole milliseconds
// With 3.1415 in place of pi, 60 degrees comes to 1.0471667 rad, a hair under the true 1.0471976,
// and the 60 degree row of the sector test must be valid at that value.
constexpr float kDeg = 3.1415f / 180.0f;

// tick stays -1 when no pose within kThrowMaxTicks reports landed; pose then holds the last one
// sampled, still in the air.
struct Landing {
    int tick = -1;
    ThrowPose pose{};
};

// The frame's order: the pose at the time so far, then the time grows.
Landing FlyJavelin(const ThrowRelease& r) {
    Landing l;
    for (int k = 0; k < kThrowMaxTicks; ++k) {
        // Each pose is worked out from the release and the elapsed time alone, so no error builds
        // up from tick to tick and tick 0 can already count as a landing.
        l.pose = Javelin_Pose(r, k * kTick);
        if (l.pose.landed) {
            l.tick = k;
            return l;
        }
    }
    return l;
}

// Power 255 gives a speed of 255 x 10 + 500 = 3050; the angle is in radians and the hand is 200
// above the ground.
ThrowRelease Javelin(float power, float angle) { return {power * 10.0f + 500.0f, angle, -6400.0f, 200.0f, 789.0f, 1.57075f, 0.0f}; }

TEST(ThrowFlight, AJavelinLandsAtTheDistanceItsSpeedAndAngleGive) {
    struct Row {
        const char* what;
        ThrowRelease release;
        // The rows with angle 0 and with no speed share the window 20 to 28: neither has any
        // upward speed, so only the fall from height 200 sets the time.
        int firstTick, lastTick;     // landing window
        float minMetres, maxMetres;  // x flown
    } rows[] = {
        {"full power at 44 degrees", Javelin(255, 0.775f), 130, 145, 96.0f, 99.5f},
        {"80 % power", Javelin(204, 0.775f), 110, 125, 67.0f, 71.0f},
        {"a foul: 22.5 degrees, power x 5 + 300", {255 * 5.0f + 300.0f, 0.3926875f, -6400, 200, 789, 1.57075f, 0}, 45, 55, 22.0f, 26.0f},
        {"angle 0 falls from the hand", Javelin(255, 0.0f), 20, 28, 20.0f, 27.0f},
        {"huge power still lands", Javelin(1000, 0.785f), 400, 480, 1000.0f, 1200.0f},
        {"no speed", {0.0f, 0.7f, -6400, 200, 789, 1.57075f, 0}, 20, 28, 0.0f, 0.01f},
    };
    for (const Row& r : rows) {
        const Landing l = FlyJavelin(r.release);
        // Stops the test here, since the bounds below would otherwise measure a pose that is not a
        // landing.
        ASSERT_GE(l.tick, 0) << r.what;
        EXPECT_GE(l.tick, r.firstTick) << r.what;
        EXPECT_LE(l.tick, r.lastTick) << r.what;
        const float metres = (l.pose.x - r.release.x) * 0.01f;
        EXPECT_GE(metres, r.minMetres) << r.what;
        EXPECT_LE(metres, r.maxMetres) << r.what;
        // 1.57075 + 1.57 falls short of pi: a drift of 8 cm per 100 m.
        EXPECT_NEAR(l.pose.z, r.release.z, 0.1f * metres) << r.what << ": flies straight down the field";
        EXPECT_TRUE(std::isfinite(l.pose.pitch)) << r.what;
        EXPECT_LE(std::fabs(l.pose.pitch), kThrowPitchLimit + 1e-6f) << r.what;
    }
}

TEST(ThrowFlight, AFlatThrowTakesThePitchLimitInsteadOfNaN) {
    const ThrowPose p = Javelin_Pose(Javelin(255, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(p.pitch, kThrowPitchLimit);
    // Released flat from height 120, the hammer is down well before 1 s, so this also covers the
    // pitch of a landed pose.
    const ThrowPose h = Hammer_Pose({2860, 0.0f, 0, 120, 0, 1.5708f, 0}, 1.0f, false, 0, 0);
    EXPECT_TRUE(std::isfinite(h.pitch));
    EXPECT_TRUE(h.landed);
}

TEST(ThrowFlight, TheJavelinLevelsAtTheTopAndTiltsAtBothEnds) {
    const ThrowRelease r = Javelin(255, 0.775f);
    EXPECT_FLOAT_EQ(Javelin_Pose(r, 0.0f).pitch, kThrowPitchLimit);
    // 2.2 s is about half of the 4.3 to 4.8 s (ticks 130 to 145) that this release stays up.
    EXPECT_NEAR(Javelin_Pose(r, 2.2f).pitch, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(Javelin_Pose(r, 4.5f).pitch, kThrowPitchLimit);
    EXPECT_FLOAT_EQ(Javelin_Mark(9000.0f), 91.5f);
}

TEST(ThrowFlight, TheHammerSectorAndCage) {
    struct Row {
        float degrees;
        bool valid;
        bool cageOut;  // a foul 401 units out hits the cage
    } rows[] = {{50, false, true},  {59.9f, false, true}, {60, true, false},  {90, true, false},
                {119.99f, true, false}, {125, false, false},  {131, false, true}, {NAN, false, false}};
    for (const Row& r : rows) {
        const float h = r.degrees * kDeg;
        EXPECT_EQ(Hammer_ValidHeading(h), r.valid) << r.degrees;
        // The foul flag comes from the row itself. 125 degrees is a foul that still leaves through
        // the opening, and NaN is not valid yet hits nothing.
        EXPECT_EQ(Hammer_HitsCage(!r.valid, 401.0f, h), r.cageOut) << r.degrees;
        EXPECT_FALSE(Hammer_HitsCage(!r.valid, 400.0f, h)) << r.degrees << ": not yet at 400";
    }
    EXPECT_FALSE(Hammer_HitsCage(false, 900.0f, 50 * kDeg)) << "a valid throw never hits it";
}

TEST(ThrowFlight, AHammerFliesAlongItsHeadingAndAfterTheCageOnlyFalls) {
    const ThrowRelease r{256 * 10.0f + 300.0f, 0.775f, -6520.0f, 120.0f, -271.0f, 1.5708f, 0.0f};
    int tick = 0;
    ThrowPose p{};
    for (; tick < kThrowMaxTicks; ++tick) {
        p = Hammer_Pose(r, tick * kTick, false, 0, 0);
        if (p.landed) break;
    }
    EXPECT_GT(tick, 100);
    // Also fails when the loop runs out without a landing, because tick then equals
    // kThrowMaxTicks, which the huge throw above needs to be over 400.
    EXPECT_LT(tick, 140);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_GT((p.x - r.x) * 0.01f, 83.0f);
    EXPECT_NEAR(p.z, r.z, 10.0f);
    ThrowRelease left = r;
    left.heading = 50 * kDeg;
    const ThrowPose out = Hammer_Pose(left, 0.3f, false, 0, 0);
    EXPECT_LT(out.z, r.z - 100.0f) << "50 degrees goes off to one side";
    // With the cage flag set, the last two arguments are the point of impact: x and z stay there
    // however much time has passed.
    const ThrowPose caged = Hammer_Pose(left, 2.0f, true, out.x, out.z);
    EXPECT_FLOAT_EQ(caged.x, out.x);
    EXPECT_FLOAT_EQ(caged.z, out.z);
    EXPECT_FLOAT_EQ(Hammer_Mark(8000.0f), 80.8f);
}

}  // namespace

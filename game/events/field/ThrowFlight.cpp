/*
 * Works out where a thrown javelin or hammer is from the release and the elapsed time alone,
 * keeping no state, so times may be asked for in any order. The ground position comes from
 * Throw_Step by way of Horizontal, unless a cage hit fixes it. Height and pitch both come from the
 * same rise, lift x t - 4.905 x t x t, whose sign also sets the descending flag that the landing
 * test needs.
 */
#include "game/events/field/ThrowFlight.h"

#include <cmath>

namespace {

constexpr float kHalfG = 4.905f;
constexpr float kTurn = 1.57f;
constexpr float kTip = 98.0f;
constexpr float kHammerFloor = 10.0f;
constexpr double kValidLow = 1.0471666666666668, kValidHigh = 2.0943333333333336;
constexpr double kCageLow = 1.2216944444444444, kCageHigh = 2.268861111111111;

float Clamp(float v, float limit) { return v > limit ? limit : (v < -limit ? -limit : v); }

// (up - drop) / (sin A x V x 0.01) with the quotient's limit when the
// divisor is 0 or the result is not finite: the tilt then holds its limit.
bool Quotient(float rise, float lift, float* out) {
    if (lift == 0.0f || !std::isfinite(lift)) return false;
    *out = rise / lift;
    return std::isfinite(*out);
}

void Horizontal(const ThrowRelease& r, float t, ThrowPose* p) {
    const float b = -100.0f * Throw_Step(r, t) * std::cos(r.tilt);
    p->x = std::cos(r.heading + kTurn) * b + r.x;
    p->z = std::sin(r.heading + kTurn) * b + r.z;
}

}  // namespace

float Throw_Step(const ThrowRelease& r, float t) { return std::cos(r.angle) * t * r.speed * 0.01f; }

ThrowPose Javelin_Pose(const ThrowRelease& r, float t) {
    ThrowPose p{};
    Horizontal(r, t, &p);
    const float lift = std::sin(r.angle) * r.speed * 0.01f;
    const float up = lift * t, drop = kHalfG * t * t;
    p.descending = up < drop;
    float q;
    // At t = 0 the quotient is 0 and the pitch is +limit; a quotient of 1 brings it to 0, and 2 or
    // more holds -limit. With a positive lift, descending makes the quotient negative, so the
    // clamp gives +limit and the floor below is about 0.5 x 98 = 49.
    p.pitch = Quotient(up - drop, lift, &q) ? Clamp((q - 1.0f) * -kThrowPitchLimit, kThrowPitchLimit)
                                            : kThrowPitchLimit;
    const float floor = p.descending ? std::fabs(std::sin(p.pitch) * kTip) : 0.0f;
    const float height = (up - drop) * 50.0f + r.y;
    p.y = p.descending && height <= floor ? floor : height;
    p.landed = p.descending && floor + 1.0f >= p.y;
    return p;
}

ThrowPose Hammer_Pose(const ThrowRelease& r, float t, bool cage, float cageX, float cageZ) {
    ThrowPose p{};
    if (cage) {
        p.x = cageX;
        p.z = cageZ;
    } else {
        Horizontal(r, t, &p);
    }
    const float lift = std::sin(r.angle) * r.speed * 0.01f;
    const float up = lift * t, drop = kHalfG * t * t;
    p.descending = up < drop;
    float q;
    p.pitch = Quotient(up - drop, lift, &q) ? Clamp(q * -kThrowPitchLimit, kThrowPitchLimit) : kThrowPitchLimit;
    const float height = (up - drop) * 50.0f + r.y;
    p.y = height > kHammerFloor ? height : kHammerFloor;
    // A release below 10 is raised to the floor at once, but at t = 0 up equals drop, so
    // descending is false and it has not landed yet.
    p.landed = p.y <= kHammerFloor && p.descending;
    return p;
}

bool Hammer_ValidHeading(float heading) { return heading >= kValidLow && heading <= kValidHigh; }

bool Hammer_HitsCage(bool foul, float distance, float heading) {
    return foul && distance > 400.0f && (heading < kCageLow || heading > kCageHigh);
}

float Javelin_Mark(float distance) { return distance * 0.01f + 1.5f; }
float Hammer_Mark(float distance) { return distance * 0.01f + 0.8f; }

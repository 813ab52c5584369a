// The distance races' own moves: the walk to the line ending in a standing
// start, the barrier clearance and the fall at a barrier.
#include <algorithm>
#include <cmath>

#include "tools/datakit/KitMoves.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

// Moves each arm against the leg of its side, with a as the stride's phase in radians. Only the
// calf of the leg behind bends: at a = pi/2 the right thigh is fully forward and the left calf is
// at -0.8 times swing.
Pose Stride(float a, float swing) {
    Pose p;
    const float s = std::sin(a);
    p.angles[kThighR].x = swing * s;
    p.angles[kThighL].x = -swing * s;
    p.angles[kCalfR].x = -0.8f * swing * std::max(0.0f, -s);
    p.angles[kCalfL].x = -0.8f * swing * std::max(0.0f, s);
    p.angles[kArmR].x = -swing * s;
    p.angles[kArmL].x = swing * s;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    p.angles[kForearmR].x = 0.3f + swing;
    p.angles[kForearmL].x = 0.3f + swing;
    return p;
}

// The standing start: left foot forward, leaning, arms ready.
Pose StandingStart() {
    Pose p;
    p.angles[kTorso].x = -0.45f;
    p.angles[kHead].x = 0.3f;
    p.angles[kThighL].x = 0.45f;
    p.angles[kCalfL].x = -0.6f;
    p.angles[kThighR].x = -0.3f;
    p.angles[kCalfR].x = -0.2f;
    p.angles[kArmR].x = 0.7f;
    p.angles[kArmL].x = -0.5f;
    p.angles[kForearmR].x = 1.2f;
    p.angles[kForearmL].x = 1.2f;
    p.lift = -8.0f;
    return p;
}

Pose Mix(const Pose& a, const Pose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // What is not blended below, such as the step, comes whole from b.
    Pose p = b;
    for (int i = 0; i < kBones; ++i) {
        p.angles[i].x = a.angles[i].x + (b.angles[i].x - a.angles[i].x) * t;
        p.angles[i].y = a.angles[i].y + (b.angles[i].y - a.angles[i].y) * t;
        p.angles[i].z = a.angles[i].z + (b.angles[i].z - a.angles[i].z) * t;
    }
    p.lift = a.lift + (b.lift - a.lift) * t;
    return p;
}

}  // namespace

Bytes DistanceWalkIn() {
    return Animation(280, [](int f) {
        // The walk takes 40 frames a cycle up to frame 157. The blend then reaches the standing
        // start at frame 217, and Mix's clamp holds it from there on.
        Pose p = f <= 157 ? Stride(2 * kPi * f / 40.0f, 0.35f) : Mix(Stride(0, 0.35f), StandingStart(), (f - 157) / 60.0f);
        // Frame 0 carries no step, so 157 equal steps add up to 450 units.
        if (f >= 1 && f <= 157) p.step = {0, 0, -450.0f / 157.0f};
        return p;
    });
}

Bytes DistanceClear(float stride) {
    return Animation(16, [stride](int f) {
        // The arc peaks between frames 6 and 7 and is back at zero by frame 13, where the min
        // keeps the sine from going negative.
        const float up = std::sin(kPi * std::min(1.0f, f / 13.0f));
        // Supplies the arms and forearms; the thighs and left calf are overwritten below.
        Pose p = Stride(kPi / 2, 0.4f);
        p.angles[kTorso].x = -0.3f * up;
        p.angles[kThighR].x = 1.4f * up;
        p.angles[kThighL].x = -0.5f * up;
        p.angles[kCalfL].x = -1.4f * up;
        p.lift = 40.0f * up;
        if (f >= 1) p.step = {0, 0, -0.9f * stride};
        return p;
    });
}

Bytes DistanceFall() {
    return Animation(120, [](int f) {
        // Goes down over 25 frames, stays down until 80 and is upright again at 110; frame 95 is
        // halfway up.
        const float down = f < 25 ? f / 25.0f : f < 80 ? 1.0f : std::max(0.0f, 1.0f - (f - 80) / 30.0f);
        Pose p = Stride(0, 0.2f);
        p.angles[kBase].x = -1.4f * down;
        p.angles[kArmR].x = 2.0f * down;
        p.angles[kArmL].x = 2.0f * down;
        p.lift = -70.0f * down;
        if (f >= 1 && f <= 40) p.step = {0, 0, -5.0f};  // 200 forward
        return p;
    });
}

}  // namespace datakit

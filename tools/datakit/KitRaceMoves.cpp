// The races' moves: the walk into the blocks with the start, waiting behind
// the blocks, the dip at the line, walking, the end poses and the hurdles'
// clearance, stumble and fall.
#include <algorithm>
#include <cmath>

#include "tools/datakit/KitMoves.h"

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

float Mix(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Pose Standing() {
    Pose p;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    p.angles[kForearmR].x = 0.15f;
    p.angles[kForearmL].x = 0.15f;
    return p;
}

// A running stride at phase a (radians), with the legs' swing scaled by k.
Pose Running(float a, float k = 1.0f) {
    Pose p;
    const float s = std::sin(a);
    p.angles[kTorso].x = -0.18f * k;
    p.angles[kHead].x = 0.12f * k;
    p.angles[kThighR].x = 0.65f * s * k;
    p.angles[kThighL].x = -0.65f * s * k;
    p.angles[kCalfR].x = (-0.25f - 0.9f * std::max(0.0f, -std::sin(a - 0.5f))) * k;
    p.angles[kCalfL].x = (-0.25f - 0.9f * std::max(0.0f, std::sin(a - 0.5f))) * k;
    p.angles[kArmR].x = -0.6f * s * k;
    p.angles[kArmL].x = 0.6f * s * k;
    p.angles[kArmR].z = 0.1f;
    p.angles[kArmL].z = -0.1f;
    p.angles[kForearmR].x = 1.3f * k;
    p.angles[kForearmL].x = 1.3f * k;
    p.lift = (3.0f * std::fabs(std::cos(a)) - 2.0f) * k;
    return p;
}

// Blends every angle and the lift of two poses; the step is b's.
Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose p = b;
    for (int i = 0; i < kBones; ++i) {
        p.angles[i].x = Mix(a.angles[i].x, b.angles[i].x, t);
        p.angles[i].y = Mix(a.angles[i].y, b.angles[i].y, t);
        p.angles[i].z = Mix(a.angles[i].z, b.angles[i].z, t);
    }
    p.lift = Mix(a.lift, b.lift, t);
    return p;
}

// "On your marks": crouched, rear knee down, hands at the line.
Pose Marks() {
    Pose p;
    p.angles[kTorso].x = -1.15f;
    p.angles[kHead].x = 0.6f;
    p.angles[kThighR].x = 1.55f;
    p.angles[kCalfR].x = -2.1f;
    p.angles[kThighL].x = 0.7f;
    p.angles[kCalfL].x = -2.35f;
    p.angles[kArmR].x = 1.05f;
    p.angles[kArmL].x = 1.05f;
    p.angles[kArmR].z = 0.15f;
    p.angles[kArmL].z = -0.15f;
    p.lift = -58.0f;
    return p;
}

// "Set": hips up, the rear knee off the ground.
Pose Set() {
    Pose p = Marks();
    p.angles[kTorso].x = -1.3f;
    p.angles[kThighR].x = 1.25f;
    p.angles[kCalfR].x = -1.6f;
    p.angles[kThighL].x = 0.35f;
    p.angles[kCalfL].x = -1.3f;
    p.lift = -34.0f;
    return p;
}

Pose Walking(float a) {
    Pose p = Standing();
    const float s = std::sin(a);
    p.angles[kThighR].x = 0.35f * s;
    p.angles[kThighL].x = -0.35f * s;
    p.angles[kCalfR].x = -0.3f * std::max(0.0f, -s);
    p.angles[kCalfL].x = -0.3f * std::max(0.0f, s);
    p.angles[kArmR].x = -0.3f * s;
    p.angles[kArmL].x = 0.3f * s;
    p.lift = 1.5f * std::fabs(std::cos(a)) - 1.0f;
    return p;
}

}  // namespace

Bytes RaceWalkIn() {
    return Animation(304, [](int f) {
        Pose p;
        if (f <= 120) {
            p = Walking(2 * kPi * f / 40.0f);
        } else if (f <= 246) {
            p = Blend(Walking(0), Marks(), (f - 120) / 100.0f);
        } else if (f <= 268) {
            p = Blend(Marks(), Set(), (f - 246) / 22.0f);
        } else {
            p = Blend(Set(), Running(2 * kPi * (f - 268) / 16.0f), (f - 268) / 34.0f);
        }
        if (f >= 1 && f <= 200) p.step = {0, 0, -0.44f};  // 88 into the blocks
        if (f >= 269 && f <= 302) p.step = {0, 0, -120.0f * (f - 268) / 595.0f};  // 120 out of them
        return p;
    });
}

Bytes RaceWaiting() {
    return Animation(540, [](int f) {
        Pose p = Standing();
        const float s = std::sin(2 * kPi * f / 60.0f);
        p.lift = 2.0f * std::fabs(s) - 1.0f;
        p.angles[kThighR].x = f % 180 < 90 ? 0.25f * std::max(0.0f, s) : 0.0f;
        p.angles[kThighL].x = f % 180 >= 90 ? 0.25f * std::max(0.0f, s) : 0.0f;
        p.angles[kHead].y = 0.3f * std::sin(2 * kPi * f / 270.0f);
        p.angles[kArmR].z = 0.2f + 0.1f * s;
        p.angles[kArmL].z = -0.2f - 0.1f * s;
        return p;
    });
}

Bytes RaceDip() {
    return Animation(120, [](int f) {
        const float slow = std::max(0.1f, 1.0f - f / 100.0f);
        Pose p = Running(2 * kPi * f / 24.0f, std::max(0.3f, slow));
        if (f <= 18) {
            // The lean at the line, deepest at frames 12-14.
            const float k = f <= 12 ? f / 12.0f : f <= 14 ? 1.0f : 1.0f - (f - 14) / 4.0f;
            p.angles[kTorso].x = Mix(p.angles[kTorso].x, -0.95f, k);
            p.angles[kArmR].x = Mix(p.angles[kArmR].x, -1.1f, k);
            p.angles[kArmL].x = Mix(p.angles[kArmL].x, -1.1f, k);
            p.angles[kHead].x = Mix(p.angles[kHead].x, 0.5f, k);
        }
        if (f >= 1) p.step = {0, 0, -20.0f * slow};
        return p;
    });
}

Bytes RaceWalk() {
    return Animation(30, [](int f) {
        Pose p = Walking(2 * kPi * f / 30.0f);
        p.angles[kHead].x = 0.2f;
        p.step = {0, 0, -4.0f};
        return p;
    });
}

Bytes RaceEnd(int kind) {
    return Animation(360, [kind](int f) {
        Pose p = Standing();
        const float k = std::min(1.0f, f / 30.0f);
        const float breath = std::sin(2 * kPi * f / 45.0f);
        if (kind == 3) {
            // The winner: both arms up, a few jumps.
            p.angles[kArmR].z = 0.12f + 2.6f * k + 0.15f * breath;
            p.angles[kArmL].z = -0.12f - 2.6f * k - 0.15f * breath;
            p.lift = f < 90 ? 10.0f * std::max(0.0f, std::sin(2 * kPi * f / 30.0f)) : 0.0f;
        } else if (kind == 4) {
            // The others: hands on the knees, getting their breath back.
            p.angles[kTorso].x = -0.9f * k;
            p.angles[kArmR].x = 0.9f * k;
            p.angles[kArmL].x = 0.9f * k;
            p.angles[kThighR].x = 0.3f * k;
            p.angles[kThighL].x = 0.3f * k;
            p.angles[kCalfR].x = -0.5f * k;
            p.angles[kCalfL].x = -0.5f * k;
            p.lift = -8.0f * k + 0.8f * breath;
        } else {
            p.angles[kHead].x = 0.2f * kind - 0.2f;
            p.angles[kArmR].z = 0.12f + 0.5f * kind * k;
            p.angles[kBase].y = 0.3f * kind * std::sin(f * 0.02f);
            p.lift = 0.6f * breath;
        }
        return p;
    });
}

Bytes HurdleClear() {
    return Animation(14, [](int f) {
        const float t = f / 13.0f;
        const float up = std::sin(kPi * t);
        Pose p = Running(kPi / 2, 0.5f);
        p.angles[kTorso].x = -0.2f - 0.5f * up;
        p.angles[kThighR].x = 1.6f * up;   // the lead leg over the bar
        p.angles[kCalfR].x = -0.1f;
        p.angles[kThighL].x = -0.4f * up;  // the trail leg tucked out
        p.angles[kThighL].z = -0.9f * up;
        p.angles[kCalfL].x = -1.6f * up;
        p.angles[kArmL].x = 1.1f * up;
        p.angles[kArmR].x = -0.6f * up;
        p.lift = 28.0f * up;
        if (f >= 1) p.step = {0, 0, f <= 11 ? -30.0f : -20.0f};
        return p;
    });
}

Bytes HurdleStumble(int k) {
    return Animation(26, [k](int f) {
        const float t = f / 25.0f;
        const float lurch = std::sin(kPi * t);
        Pose p = Running(2 * kPi * f / 12.0f, 0.7f);
        p.angles[kTorso].x = -0.2f - 0.7f * lurch;
        p.angles[kArmR].z = 0.1f + 1.2f * lurch;
        p.angles[kArmL].z = -0.1f - (k ? 0.6f : 1.2f) * lurch;
        p.lift = -10.0f * lurch;
        if (f >= 1 && f <= 24) p.step = {0, 0, -6.25f};  // 150 forward
        return p;
    });
}

Bytes HurdleFall() {
    return Animation(80, [](int f) {
        Pose p = Standing();
        const float down = f < 20 ? f / 20.0f : f < 50 ? 1.0f : std::max(0.0f, 1.0f - (f - 50) / 26.0f);
        p.angles[kBase].x = -1.4f * down;
        p.angles[kArmR].x = 2.0f * down;
        p.angles[kArmL].x = 2.0f * down;
        p.angles[kThighR].x = 0.3f * down;
        p.lift = -72.0f * down;
        if (f >= 1 && f <= 30) p.step = {0, 0, -5.0f};  // 150 forward
        return p;
    });
}

// The giver: the right hand held forward with the baton, slowing from a
// run to a stand by frame 120, then still.
Bytes RelayHandOver() {
    return Animation(230, [](int f) {
        const float slow = std::max(0.0f, 1.0f - f / 120.0f);
        Pose p = Blend(Standing(), Running(2 * kPi * f / 24.0f, std::max(0.3f, slow)), slow);
        const float reach = f < 40 ? f / 40.0f : f < 80 ? 1.0f : std::max(0.0f, 1.0f - (f - 80) / 40.0f);
        p.angles[kArmR].x = Mix(p.angles[kArmR].x, -1.4f, reach);
        p.angles[kForearmR].x = Mix(p.angles[kForearmR].x, 0.1f, reach);
        if (f >= 1) p.step = {0, 0, -20.0f * slow};
        return p;
    });
}

// The receiver: waiting in the zone (ready, looking back, from 120 on),
// the hand back at 156, away from 156 and running by 190.
Bytes RelayTakeOver() {
    return Animation(200, [](int f) {
        Pose ready = Standing();
        ready.angles[kTorso].x = -0.35f;
        ready.angles[kThighL].x = 0.35f;
        ready.angles[kCalfL].x = -0.4f;
        ready.angles[kThighR].x = -0.2f;
        ready.angles[kHead].y = 1.0f;
        ready.angles[kArmR].x = 0.9f;
        ready.lift = -6.0f;
        Pose p;
        if (f <= 120)
            p = Blend(Standing(), ready, f / 120.0f);
        else if (f <= 156)
            p = ready;
        else
            p = Blend(ready, Running(2 * kPi * (f - 156) / 20.0f), (f - 156) / 34.0f);
        if (f > 156) p.step = {0, 0, -20.0f * std::min(1.0f, (f - 156) / 34.0f)};
        return p;
    });
}

}  // namespace datakit

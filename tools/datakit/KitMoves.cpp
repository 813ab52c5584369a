/*
 * Builds the figure's standing, running, podium, celebration, photographer, winning and losing
 * animations. Each function hands Animation a frame count and a lambda that turns a frame number
 * into a whole Pose. The lambdas work from the frame number and their captured arguments alone, so
 * nothing carries over from one frame to the next. All but the run start from Rest and then
 * overwrite single joints. RaiseArms replaces the arm roll that Rest sets, so it has to come after
 * it.
 */
#include "tools/datakit/KitMoves.h"

#include <cmath>

namespace datakit {
namespace {

constexpr float kPi = 3.14159265f;

// Arms hang a little away from the body at rest.
Pose Rest() {
    // Joints not set here stay at zero. Left and right rolls have opposite signs because the arms
    // mirror each other.
    Pose p;
    p.angles[kArmR].z = 0.12f;
    p.angles[kArmL].z = -0.12f;
    p.angles[kForearmR].x = 0.15f;
    p.angles[kForearmL].x = 0.15f;
    return p;
}

// Arms raised over the head (1 = straight up), waving by `wave`.
void RaiseArms(Pose& p, float amount, float wave, bool right, bool left) {
    // The roll is assigned, not added: amount 0 and wave 0 give the rest value 0.12 again, amount
    // 1 gives 2.72 radians. An arm whose flag is false keeps the pose it had.
    if (right) {
        p.angles[kArmR].z = 0.12f + amount * 2.6f + wave;
        p.angles[kForearmR].z = amount * 0.3f;
    }
    if (left) {
        p.angles[kArmL].z = -0.12f - amount * 2.6f - wave;
        p.angles[kForearmL].z = -amount * 0.3f;
    }
}

}  // namespace

Bytes StandingMove() {
    return Animation(30, [](int f) {
        Pose p = Rest();
        // One full sine over 30 frames, so the frame after the last would equal frame 0 and the
        // loop closes without a jerk.
        const float s = std::sin(2 * kPi * f / 30);
        p.angles[kTorso].x = -0.02f * s;
        p.angles[kHead].x = 0.03f * s;
        p.lift = 0.4f * s;
        return p;
    });
}

Bytes RunMove(float stride) {
    return Animation(24, [stride](int f) {
        Pose p;
        const float a = 2 * kPi * f / 24;
        const float s = std::sin(a);
        p.angles[kTorso].x = -0.18f;
        p.angles[kHead].x = 0.12f;
        p.angles[kThighR].x = 0.65f * s;
        p.angles[kThighL].x = -0.65f * s;
        // The knee keeps a bend of 0.25 and folds by up to 0.9 more in one half of the cycle, the
        // left knee in the other half. The 0.5 radians make it trail the thigh by about two
        // frames.
        p.angles[kCalfR].x = -0.25f - 0.9f * std::max(0.0f, -std::sin(a - 0.5f));
        p.angles[kCalfL].x = -0.25f - 0.9f * std::max(0.0f, std::sin(a - 0.5f));
        p.angles[kFootR].x = 0.2f * s;
        p.angles[kFootL].x = -0.2f * s;
        // Each arm swings against the leg on its own side.
        p.angles[kArmR].x = -0.6f * s;
        p.angles[kArmL].x = 0.6f * s;
        p.angles[kArmR].z = 0.1f;
        p.angles[kArmL].z = -0.1f;
        p.angles[kForearmR].x = 1.3f;
        p.angles[kForearmL].x = 1.3f;
        // The absolute cosine peaks twice a cycle, once per stride: the lift is 1 at frame 0, -2
        // at frame 6 and 1 again at frame 12.
        p.lift = 3.0f * std::fabs(std::cos(a)) - 2.0f;
        p.step = {0, 0, -stride};
        return p;
    });
}

Bytes PodiumMove(int place, V3 at, bool rootMotion) {
    return Animation(
        600,
        [place, at, rootMotion](int f) {
            Pose p = Rest();
            // Wave every few seconds; the winner raises both arms.
            const float t = static_cast<float>(f % 150) / 150.0f;
            // Half a sine over the first 75 of every 150 frames, then 75 frames with the arms at
            // rest.
            const float up = t < 0.5f ? std::sin(t * 2 * kPi) : 0.0f;
            const float amount = up > 0 ? up : 0.0f;
            const float wave = 0.25f * std::sin(f * 0.4f) * amount;
            RaiseArms(p, amount * (place == 1 ? 1.0f : 0.7f), wave, true, place == 1);
            p.angles[kHead].y = 0.3f * std::sin(f * 0.02f);
            // Frame 0 stands at the figure's own pelvis height: the first move
            // of the library sets the base height every model scales its root
            // by, so a lifted frame 0 would shrink the whole placement.
            p.lift = f == 0 ? 0.0f : at.y - 90.0f;
            // Root motion comes in equal steps over frames 1-15, so a podium
            // whose first tick already shows frame 1 still brings them all.
            constexpr int kSteps = 15;
            // Without root motion every frame holds the full offset. With it, at.x = 30 gives 2
            // per frame over frames 1-15, and the other frames keep a zero step.
            if (!rootMotion) p.step = {at.x, 0, at.z};
            else if (f >= 1 && f <= kSteps) p.step = {at.x / kSteps, 0, at.z / kSteps};
            return p;
        },
        90.0f);
}

Bytes RecordMove() {
    return Animation(440, [](int f) {
        Pose p = Rest();
        // Three hops in the first 120 frames: each 40-frame period spends 20 frames in the air and
        // 20 on the ground, as the negative half is cut off.
        const float jump = f < 120 ? std::max(0.0f, std::sin(f * 2 * kPi / 40)) : 0.0f;
        RaiseArms(p, f < 120 ? 1.0f : 0.6f + 0.4f * std::sin(f * 0.05f), 0.2f * std::sin(f * 0.3f), true, true);
        p.lift = 25.0f * jump;
        p.angles[kThighR].x = 0.4f * jump;
        p.angles[kCalfR].x = -0.8f * jump;
        // One full turn over frames 120-299. Falling back to 0 at frame 300 doesn't show, since a
        // whole turn ends where it began.
        p.angles[kBase].y = f >= 120 && f < 300 ? (f - 120) * 2 * kPi / 180 : 0.0f;
        p.angles[kHead].x = -0.25f;
        return p;
    });
}

Bytes PhotographerMove(int variant) {
    return Animation(440, [variant](int f) {
        Pose p = Rest();
        // The variant shifts the phase, so photographers with different variants don't crouch in
        // step. crouch stays between 0 and 1 and scales legs, torso and lift together.
        const float crouch = 0.5f + 0.5f * std::sin(f * 0.03f + variant);
        p.angles[kThighR].x = 1.0f * crouch;
        p.angles[kThighL].x = 0.6f * crouch;
        p.angles[kCalfR].x = -1.6f * crouch;
        p.angles[kCalfL].x = -1.1f * crouch;
        p.angles[kTorso].x = -0.2f * crouch;
        p.lift = -22.0f * crouch;
        // Camera held to the face, a click every 40 frames.
        p.angles[kArmR].x = 1.3f;
        p.angles[kArmL].x = 1.3f;
        // The forearm jerks for 3 frames in 40; variant 1 does so at frames 30-32, variant 0 at
        // frames 0-2.
        p.angles[kForearmR].x = 2.6f + ((f + variant * 10) % 40 < 3 ? 0.1f : 0.0f);
        p.angles[kForearmL].x = 2.6f;
        p.angles[kBase].y = 0.4f * std::sin(f * 0.01f + variant);
        return p;
    });
}

Bytes WinMove(int variant) {
    return Animation(160, [variant](int f) {
        Pose p = Rest();
        const float k = std::min(1.0f, f / 20.0f);
        // The arms go up over 20 frames. Variant 2 raises only the right one, 1 adds hops and 3 a
        // single slow turn.
        RaiseArms(p, k, 0.15f * std::sin(f * 0.35f + variant), true, variant != 2);
        if (variant == 1) p.lift = 12.0f * std::max(0.0f, std::sin(f * 2 * kPi / 30));
        if (variant == 3) p.angles[kBase].y = f * 2 * kPi / 160;
        return p;
    });
}

Bytes LoseMove(int kind, int variant) {
    // Any kind other than 1 gets the long crouching version.
    const int frames = kind == 1 ? 142 : 312;
    return Animation(frames, [kind, variant](int f) {
        Pose p = Rest();
        const float k = std::min(1.0f, f / 30.0f);
        p.angles[kHead].x = 0.5f * k;
        p.angles[kTorso].x = 0.25f * k;
        if (kind == 1) {
            // Hands on the head.
            p.angles[kArmR].z = 0.12f + 2.2f * k;
            p.angles[kArmL].z = -0.12f - 2.2f * k;
            p.angles[kForearmR].z = 1.6f * k;
            p.angles[kForearmL].z = -1.6f * k;
        } else {
            // Crouching down, slowly getting up again.
            const float c = f < 150 ? k : std::max(0.0f, 1.0f - (f - 150) / 120.0f);
            p.angles[kThighR].x = 1.4f * c;
            p.angles[kThighL].x = 1.4f * c;
            p.angles[kCalfR].x = -2.2f * c;
            p.angles[kCalfL].x = -2.2f * c;
            p.lift = -38.0f * c;
            // Only this kind uses the variant, as a turn that grows and fades with the crouch.
            p.angles[kBase].y = 0.2f * variant * c;
        }
        return p;
    });
}

}  // namespace datakit

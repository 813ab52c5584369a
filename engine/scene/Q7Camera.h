#pragma once
// The engine's own camera record: a look-at view with a shake effect. Apply
// builds g_mView, g_mViewProj and g_Frustum for this frame and loads the view
// (with the z flip unless the build turns it off) into OpenGL.
#include "engine/math/Q7Vec3.h"

class CQ7Camera {
public:
    enum { kShakeSide = 1, kShakeUp = 2, kShakeRoll = 4 };

    // The view for this frame at game time `now` (Apply uses g_fGameTime).
    void ApplyAt(float now);
    void Apply();
    void StartShake(float duration, int flags);

    float eye[4] = {0, 0, 0, 0};     // x, y, z and one unused float
    float target[4] = {0, 0, -1, 0};
    float up[4] = {0, 1, 0, 0};
    float shakeDuration = 0.0f;
    float shakeStart = 0.0f;
    int shakeFlags = 0;
};

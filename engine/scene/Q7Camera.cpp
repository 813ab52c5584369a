/*
 * Turns the camera record into the frame's view, culling volume and OpenGL matrix. The shake works
 * on local copies of eye, target and up, so its offsets never build up in the record.
 */
#include "engine/scene/Q7Camera.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "engine/app/Q7Build.h"
#include "engine/app/Q7Clock.h"
#include "engine/scene/Q7Frustum.h"

void CQ7Camera::StartShake(float duration, int flags) {
    shakeDuration = duration;
    shakeFlags = flags;
    shakeStart = g_fGameTime;
}

void CQ7Camera::Apply() { ApplyAt(g_fGameTime); }

void CQ7Camera::ApplyAt(float now) {
    Vec3 e(eye[0], eye[1], eye[2]), t(target[0], target[1], target[2]), u(up[0], up[1], up[2]);
    const float elapsed = now - shakeStart;
    if (elapsed < shakeDuration) {
        // The remaining time scales the side and up swings, so they fade to nothing: with 1.5 left
        // they reach at most 7.5 units.
        const float remaining = shakeDuration - elapsed;
        Vec3 s = (t - e).Cross(u);
        s.Normalize();
        const Vec3 upv = u;
        if (shakeFlags & kShakeSide) {
            Vec3 d = s * (5.0f * remaining * std::sin(62.831856f * remaining));
            e = e + d;
            t = t + d;
        }
        if (shakeFlags & kShakeUp) {
            Vec3 d = upv * (5.0f * remaining * std::sin(31.415928f * remaining));
            e = e + d;
            t = t + d;
        }
        if (shakeFlags & kShakeRoll) {
            u = upv * 20.0f + s * (std::min(remaining, 1.0f) * std::sin(31.415928f * remaining));
            u.Normalize();
        }
    }
    const float z = g_Q7Build.cameraFlipZ ? -1.0f : 1.0f;
    Q7Mat_LookAt(Vec3(e.x, e.y, z * e.z), Vec3(t.x, t.y, z * t.z), Vec3(u.x, u.y, z * u.z), &g_mView);
    // Taken before the flip is multiplied in, so with cameraFlipZ the frustum expects points with
    // negated z, the form in which CComplex2::Skin stores its box.
    Multiply(&g_mViewProj, g_mProjection, g_mView);
    g_Frustum.Extract(g_mViewProj);
    CQ7Matrix flip;
    flip.m[10] = z;
    g_mView.PostMultiply(flip);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(g_mView.m);
}

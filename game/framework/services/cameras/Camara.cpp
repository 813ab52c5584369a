/*
 * Holds a position and angles and turns them into the shared view matrices and frustum. Setters
 * and moves only change the fields; nothing reaches the globals until Apply, and the camera
 * applied last owns them.
 */
#include "game/framework/services/cameras/Camara.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/app/Q7Globals.h"
#include "engine/math/Q7Matrix.h"
#include "engine/scene/Q7Frustum.h"

CCamara::CCamara() { g_mView.SetIdentity(); }

void CCamara::SetPosition(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
    dirty = true;
}

void CCamara::SetAngles(float p, float yw, float r) {
    pitch = p;
    yaw = yw;
    roll = r;
    dirty = true;
}

void CCamara::LookAt(float tx, float ty, float tz, float blend) {
    const float dx = tx - x, dy = ty - y, dz = tz - z;
    // Yaw 0 faces +z and a point toward +x gives a negative yaw, which matches the signs in
    // MoveForward.
    const float targetYaw = -std::atan2(dx, dz);
    const float targetPitch = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
    if (blend == 1.0f) {
        pitch = targetPitch;
        yaw = targetYaw;
    } else {
        pitch += (targetPitch - pitch) * blend;
        // From yaw 3.0 toward -3.0 a blend of 0.5 gives 0, the long way round.
        yaw += (targetYaw - yaw) * blend;
    }
    dirty = true;
}

void CCamara::MoveForward(float d) {
    x -= std::sin(yaw) * d;
    z += std::cos(yaw) * d;
    dirty = true;
}

void CCamara::MoveAlongView(float d) {
    const float c = std::cos(pitch) * d;
    x += c * std::cos(yaw + 1.57f);
    y += std::sin(pitch) * d;
    z += c * std::sin(yaw + 1.57f);
    dirty = true;
}

void CCamara::Apply() {
    dirty = false;
    CQ7Matrix rotation, translation, mirror;
    g_mView.SetRotationY(-yaw);
    rotation.SetRotationX(-pitch);
    g_mView.PreMultiply(rotation);
    translation.SetTranslation(-x, -y, z);
    g_mView.PostMultiply(translation);
    // Must stay ahead of the mirror below: g_mViewProj and the frustum use the unmirrored view, so
    // they do not match the final g_mView.
    Multiply(&g_mViewProj, g_mProjection, g_mView);
    g_Frustum.Extract(g_mViewProj);
    mirror.m[10] = -1.0f;
    g_mView.PostMultiply(mirror);
    if (g_bGLReady) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(g_mView.m);
    }
}

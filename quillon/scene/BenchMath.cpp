/*
 * Supplies the curve and transform arithmetic for animation, and takes the camera's world-space
 * vectors from the view matrix. The functions depend only on their arguments, except the camera
 * one, which copies g_mView into a global and so must run again after the view changes.
 */
#include "quillon/scene/BenchMath.h"

#include <cmath>

#include "engine/scene/Q7Frustum.h"

CQ7CameraFrame g_CameraFrame;

float Q7Math_Wave(const CQ7Wave& wave, float t) {
    const float range = wave.maximum - wave.minimum;
    switch (wave.type) {
    case 1:
        return wave.minimum;
    case 2:
        // The sine is shifted to 0..2 and halved: from 2 to 6, a sine of 0 gives 4.
        return wave.minimum + (std::sin((t + wave.phase) * wave.frequency) + 1.0f) * range * 0.5f;
    case 4:
        return wave.minimum + std::fmod((t + wave.phase) * wave.frequency, 1.0f) * range;
    default:
        return 0.0f;
    }
}

void Q7Mat_TransformPoint4(const CQ7Matrix& m, const Vec3& p, float out[4]) {
    for (int r = 0; r < 4; ++r) out[r] = m.m[r] * p.x + m.m[4 + r] * p.y + m.m[8 + r] * p.z + m.m[12 + r];
}

void Q7Mat_RotateVector(const CQ7Matrix& m, Vec3* v) {
    // The copy keeps the input intact while v is being written.
    const Vec3 in = *v;
    m.TransformVector(in, v);
}

float Q7Math_Ease(float s, float a, float b) {
    if (s == 0.0f || s == 1.0f) return s;
    float sum = a + b;
    if (sum == 0.0f) return s;
    if (sum > 1.0f) {
        a /= sum;
        b /= sum;
        sum = 1.0f;
    }
    // This factor makes the three pieces meet and end at 1. With a = b = 0.25 it is 2/3; at s =
    // 0.25 both the parabola and the line give 1/6.
    const float k = 1.0f / (2.0f - sum);
    if (s < a && a > 0.0f) return k * s * s / a;
    if (s < 1.0f - b || b <= 0.0f) return k * (2.0f * s - a);
    const float r = 1.0f - s;
    return 1.0f - k * r * r / b;
}

void Q7Math_HermiteBasis(float s, float out[4]) {
    const float s2 = s * s, s3 = s2 * s;
    out[0] = 2.0f * s3 - 3.0f * s2 + 1.0f;
    out[1] = -2.0f * s3 + 3.0f * s2;
    out[2] = s3 - 2.0f * s2 + s;
    out[3] = s3 - s2;
}

void Q7Camera_StoreFrame() {
    const CQ7Matrix& v = g_mView;
    g_CameraFrame.side = Vec3(v.At(0, 0), v.At(0, 1), v.At(0, 2));
    g_CameraFrame.up = Vec3(v.At(1, 0), v.At(1, 1), v.At(1, 2));
    // The view looks down its negative z axis, hence the signs.
    g_CameraFrame.look = Vec3(-v.At(2, 0), -v.At(2, 1), -v.At(2, 2));
    g_CameraFrame.camera = v;
    g_CameraFrame.camera.InvertRigid();
    const float* t = g_CameraFrame.camera.m + 12;
    g_CameraFrame.eye = Vec3(t[0], t[1], t[2]);
}

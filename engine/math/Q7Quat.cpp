/*
 * Converts a unit quaternion into a column-order matrix and blends two quaternions along the
 * shorter arc.
 */
#include "engine/math/Q7Quat.h"

#include <cmath>

void CQ7Quat::ToMatrix(CQ7Matrix* out) const {
    float* m = out->m;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void CQ7Quat::Slerp(const CQ7Quat& q1, const CQ7Quat& q2, float t) {
    float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    float sign = 1.0f;
    // A quaternion and its negation are the same rotation, so a negative dot product means -q2
    // lies nearer to q1.
    if (c < 0.0f) {
        c = -c;
        sign = -1.0f;
    }
    float k0 = 1.0f - t, k1 = t;
    // Near c = 1 the sine goes to 0 and could not be divided by, so the linear weights stay.
    if (1.0f - c > 0.001f) {
        float omega = std::acos(c);
        float s = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / s;
        k1 = std::sin(t * omega) / s;
    }
    k1 *= sign;
    // Built aside because q1 or q2 may be this object.
    CQ7Quat r(k0 * q1.x + k1 * q2.x, k0 * q1.y + k1 * q2.y, k0 * q1.z + k1 * q2.z,
              k0 * q1.w + k1 * q2.w);
    *this = r;
}

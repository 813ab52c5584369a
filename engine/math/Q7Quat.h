#pragma once
// Unit rotation quaternion (x, y, z, w), the order of the animation keys.
#include "engine/math/Q7Matrix.h"

class CQ7Quat {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    CQ7Quat() = default;
    CQ7Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    // The standard rotation matrix; translation 0, last row (0, 0, 0, 1).
    void ToMatrix(CQ7Matrix* out) const;
    // this := spherical interpolation from q1 (t = 0) to q2 (t = 1), taking
    // the shorter way; nearly equal rotations interpolate linearly. Not
    // renormalised.
    void Slerp(const CQ7Quat& q1, const CQ7Quat& q2, float t);
};

/*
 * Provides the rotation arithmetic for key tracks and model frames. Multiplication underlies
 * vector rotation, and Slerp underlies Squad. Slerp and Squad results may be off unit length, so a
 * caller that needs a unit quaternion normalises them itself.
 */
#include "quillon/scene/BenchQuat.h"

#include <cmath>

CQ7Quat Q7Quat_Multiply(const CQ7Quat& a, const CQ7Quat& b) {
    return CQ7Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                   a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

void Q7Quat_RotateVector(const CQ7Quat& q, Vec3* v) {
    const CQ7Quat conjugate(-q.x, -q.y, -q.z, q.w);
    const CQ7Quat r = Q7Quat_Multiply(Q7Quat_Multiply(q, CQ7Quat(v->x, v->y, v->z, 0.0f)), conjugate);
    *v = Vec3(r.x, r.y, r.z);
    // The length of the input is lost, so this suits directions and not offsets.
    v->Normalize();
}

void Q7Quat_Normalize(CQ7Quat* q) {
    const float squared = q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w;
    if (!(squared > 0.0f) || squared == 1.0f) return;
    const float length = std::sqrt(squared);
    *q = CQ7Quat(q->x / length, q->y / length, q->z / length, q->w / length);
}

void Q7Quat_ToAxisAngle(const CQ7Quat& q, Vec3* axis, float* angle) {
    // Rounding can push w just past 1, where acos would return NaN.
    const float w = q.w < -1.0f ? -1.0f : q.w > 1.0f ? 1.0f : q.w;
    *angle = 2.0f * std::acos(w);
    const float s = std::sin(*angle * 0.5f);
    *axis = std::fabs(s) <= 0.0001f ? Vec3() : Vec3(q.x / s, q.y / s, q.z / s);
}

CQ7Quat Q7Quat_FromFileFrame(const CQ7Quat& q) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) return CQ7Quat();
    Vec3 axis;
    float angle = 0.0f;
    Q7Quat_ToAxisAngle(q, &axis, &angle);
    axis.Normalize();
    // The file's up axis (0, 0, 1) becomes (0, 1, 0), the engine's.
    const Vec3 turned(axis.x, axis.z, -axis.y);
    const float s = std::sin(-angle * 0.5f);
    CQ7Quat r(turned.x * s, turned.y * s, turned.z * s, std::cos(-angle * 0.5f));
    Q7Quat_Normalize(&r);
    Q7Quat_Normalize(&r);
    return r;
}

CQ7Quat Q7Quat_Slerp(const CQ7Quat& q0, const CQ7Quat& q1, float t) {
    const float c = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    float k0 = 1.0f - t, k1 = t;
    // Near 1 or -1 the sine of the angle nears 0 and the division would blow up; the limit also
    // keeps acos in its domain. For c = 0.5 and t = 0.5 both weights are about 0.577, against 0.5
    // when linear.
    if (std::fabs(c) < 0.95f) {
        const float angle = std::acos(c);
        const float s = std::sin(angle);
        k0 = std::sin((1.0f - t) * angle) / s;
        k1 = std::sin(t * angle) / s;
    }
    const CQ7Quat r(k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w);
    // q and -q halfway cancel out; both are q0's rotation.
    if (!(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w > 1e-12f)) return q0;
    return r;
}

CQ7Quat Q7Quat_Squad(const CQ7Quat& q0, const CQ7Quat& q1, const CQ7Quat& a, const CQ7Quat& b, float t) {
    // The outer weight is 0 at both ends and 0.5 at t = 0.5, so the curve passes through q0 and q1
    // and only leans towards a and b between them.
    return Q7Quat_Slerp(Q7Quat_Slerp(q0, q1, t), Q7Quat_Slerp(a, b, t), 2.0f * t * (1.0f - t));
}

CQ7Quat Q7Quat_FromTo(const Vec3& a, const Vec3& b) {
    const Vec3 n = a.Cross(b);
    const float c = a.Dot(b);
    const float length = n.Length();
    // Parallel vectors give no usable axis from the cross product. Same direction means no
    // rotation; opposite means a half turn (w = 0) about an axis perpendicular to a. When a lies
    // along z, the x-y choice would be zero, so the y axis serves.
    if (length < 0.001f) {
        if (c > -0.0001f) return CQ7Quat();
        if (a.x == 0.0f && a.y == 0.0f) return CQ7Quat(0.0f, -a.z, 0.0f, 0.0f);
        return CQ7Quat(-a.y, a.x, 0.0f, 0.0f);
    }
    // Half-angle formulas avoid acos: at 90 degrees c is 0, and both the sine and w come out as
    // about 0.707. The small limit also catches a c just above 1, whose root would be NaN.
    const float half = (1.0f - c) * 0.5f;
    const float s = half < 0.0001f ? 0.0f : std::sqrt(half);
    return CQ7Quat(n.x / length * s, n.y / length * s, n.z / length * s, std::sqrt((1.0f + c) * 0.5f));
}

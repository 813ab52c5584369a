/*
 * Implements vector length, normalising and triangle normals, plus scalar helpers for approximate
 * distance and cyclic values.
 */
#include "engine/math/Q7Vec3.h"

#include <cmath>

float Vec3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void Vec3::Normalize() {
    float len = Length();
    if (len == 0.0f || len == 1.0f) return;
    x /= len;
    y /= len;
    z /= len;
}

void Q7Math_TriangleNormal(Vec3* out, const Vec3& a, const Vec3& b, const Vec3& c) {
    *out = (b - a).Cross(c - a);
    // A triangle without area gives the zero vector, which Normalize leaves alone.
    out->Normalize();
}

float Q7Math_ApproxDist3(float x1, float y1, float z1, float x2, float y2, float z2) {
    float a = std::fabs(x1 - x2), b = std::fabs(y1 - y2), c = std::fabs(z1 - z2);
    float big = a, rest = b + c;
    if (b > big) { big = b; rest = a + c; }
    if (c > big) { big = c; rest = a + b; }
    // Differences 3, 4, 0 give 4 + 3 * 0.25 = 4.75 (exact: 5).
    return big + rest * 0.25f;
}

float Q7Math_Wrap(float value, float count) {
    if (!(count > 0.0f) || !std::isfinite(value)) return 0.0f;
    if (value >= 0.0f && value < count) return value;
    float r = std::fmod(value, count);
    if (r < 0.0f) r += count;
    // A tiny negative remainder plus count can round up to count itself.
    return r >= count ? 0.0f : r;
}

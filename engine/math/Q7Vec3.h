#pragma once
// Three-component single-precision vector and the small helpers on it.

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3() = default;
    Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // Divides by the length; a length of exactly 0 or exactly 1 leaves it.
    void Normalize();
    float Length() const;
    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const {
        return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
    Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
};

// out := normalise((b - a) x (c - a)).
void Q7Math_TriangleNormal(Vec3* out, const Vec3& a, const Vec3& b, const Vec3& c);

// Fast distance estimate: the largest absolute axis difference plus a
// quarter of the other two.
float Q7Math_ApproxDist3(float x1, float y1, float z1, float x2, float y2, float z2);

// value wrapped into [0, count) in both directions; 0 when count is not
// positive or value is not finite.
float Q7Math_Wrap(float value, float count);

/*
 * Holds the shared view matrices, turns a clip-space matrix into six planes and tests points,
 * spheres and boxes against them. Extract must run before the tests: with the initial zero planes
 * PointInside accepts everything and BoxInside nothing.
 */
#include "engine/scene/Q7Frustum.h"

#include <cmath>

CQ7Matrix g_mProjection;
CQ7Matrix g_mView;
CQ7Matrix g_mViewProj;
CQ7Frustum g_Frustum;

void CQ7Frustum::Extract(const CQ7Matrix& m) {
    // Row i of m is elements i, 4 + i, 8 + i, 12 + i.
    static const int kRow[6] = {0, 0, 1, 1, 2, 2};
    static const float kSign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int p = 0; p < 6; ++p) {
        float v[4];
        // Clip space keeps -w <= x <= w, so row 3 minus row 0 (w - x >= 0) is the right plane and
        // row 3 plus row 0 the left.
        for (int c = 0; c < 4; ++c) v[c] = m.m[c * 4 + 3] + kSign[p] * m.m[c * 4 + kRow[p]];
        float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (len == 0.0f) len = 1.0f;
        normals[p][0] = v[0] / len;
        normals[p][1] = v[1] / len;
        normals[p][2] = v[2] / len;
        distances[p] = v[3] / len;
    }
}

bool CQ7Frustum::PointInside(const Vec3& p) const {
    for (int i = 0; i < 6; ++i)
        if (Distance(i, p.x, p.y, p.z) < 0.0f) return false;
    return true;
}

bool CQ7Frustum::SphereInside(const Vec3& p, float r) const {
    for (int i = 0; i < 6; ++i)
        if (Distance(i, p.x, p.y, p.z) <= -r) return false;
    // With r = 2, a centre at distance -2 is rejected and one at -1.9 passes.
    return true;
}

bool CQ7Frustum::BoxInside(const CQ7BBox& box) const {
    for (int i = 0; i < 6; ++i) {
        bool any = false;
        for (int c = 0; c < 8 && !any; ++c)
            any = Distance(i, box.corners[c][0], box.corners[c][1], box.corners[c][2]) > 0.0f;
        if (!any) return false;
    }
    return true;
}

void Q7Mat_LookAt(const Vec3& eye, const Vec3& target, const Vec3& up, CQ7Matrix* out) {
    Vec3 f = eye - target;
    f.Normalize();
    Vec3 r = up.Cross(f);
    Vec3 u = f.Cross(r);
    u.Normalize();
    r.Normalize();
    const Vec3 rows[3] = {r, u, f};
    out->SetIdentity();
    for (int i = 0; i < 3; ++i) {
        out->At(i, 0) = rows[i].x;
        out->At(i, 1) = rows[i].y;
        out->At(i, 2) = rows[i].z;
        // Moves the eye to the origin. Eye (0, 0, 10) looking at the origin gives F = (0, 0, 1)
        // and -10 here, so the target ends up at z = -10.
        out->At(i, 3) = -rows[i].Dot(eye);
    }
}

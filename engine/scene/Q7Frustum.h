#pragma once
// The six clip planes of the current 3D view, taken from projection x view
// before the camera's z flip: a world point (x, y, z) is tested as (x, y, -z).
// A point p is in front of plane i when n(i) . p + d(i) >= 0.
// Plane order: 0 right, 1 left, 2 bottom, 3 top, 4 far, 5 near.
#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Matrix.h"

class CQ7Frustum {
public:
    float normals[6][4] = {};  // unit normal and one unused float
    float distances[6] = {};

    // Planes of the clip-space matrix m, each normalised.
    void Extract(const CQ7Matrix& m);
    bool PointInside(const Vec3& p) const;
    bool SphereInside(const Vec3& p, float r) const;
    // False when some plane has no corner strictly in front of it. Never
    // rejects a visible box (may accept one near a frustum corner).
    bool BoxInside(const CQ7BBox& box) const;

private:
    float Distance(int plane, float x, float y, float z) const {
        return normals[plane][0] * x + normals[plane][1] * y + normals[plane][2] * z +
               distances[plane];
    }
};

// View matrix with rows R, U, F looking from eye to target.
void Q7Mat_LookAt(const Vec3& eye, const Vec3& target, const Vec3& up, CQ7Matrix* out);

extern CQ7Matrix g_mProjection;
extern CQ7Matrix g_mView;
extern CQ7Matrix g_mViewProj;
extern CQ7Frustum g_Frustum;

/*
 * Moves, mirrors and tests oriented boxes through their eight corners. The planes are derived from
 * the corners, so every function that changes corners ends by computing the planes again, and the
 * tests rely on that having been done.
 */
#include "quillon/scene/BenchBox.h"

#include <algorithm>
#include <utility>

namespace {

Vec3 Corner(const CQ7BBox& b, int i) { return Vec3(b.corners[i][0], b.corners[i][1], b.corners[i][2]); }

void SetCorner(CQ7BBox* b, int i, const Vec3& p) {
    b->corners[i][0] = p.x;
    b->corners[i][1] = p.y;
    b->corners[i][2] = p.z;
}

}  // namespace

void Q7BBox_Transform(const CQ7BBox& src, CQ7BBox* dst, const CQ7Matrix& m) {
    for (int i = 0; i < 8; ++i) {
        // Each corner is read in full before it is written, so src and dst may be the same box.
        Vec3 moved;
        m.TransformPoint(Corner(src, i), &moved);
        SetCorner(dst, i, moved);
    }
    dst->ComputePlanes();
}

void Q7BBox_SetTransformed(CQ7BBox* box, const Vec3& lo, const Vec3& hi, const CQ7Matrix& m) {
    CQ7BBox plain;
    plain.Set(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
    Q7BBox_Transform(plain, box, m);
}

bool Q7BBox_IsInsideOut(const CQ7BBox& box) {
    if (box.degenerate) return false;
    const Vec3 c2 = Corner(box, 2), c3 = Corner(box, 3);
    const float d = (c3 - c2).Length();
    const Vec3 n(box.planes[0][0], box.planes[0][1], box.planes[0][2]);
    // With corner 3 at 4 units along -y from corner 2, a normal of (0, -1, 0) leaves distance 0,
    // below 4, so the box is inside out; (0, 1, 0) gives 8.
    return d > (c3 - (c2 + n * d)).Length();
}

void Q7BBox_Mirror(CQ7BBox* box) {
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) std::swap(box->corners[i][k], box->corners[i + 4][k]);
    box->ComputePlanes();
}

bool Q7BBox_TouchesSphere(const CQ7BBox& box, const Vec3& centre, float radius) {
    if (box.degenerate) return false;
    const Vec3 d = centre - Vec3(box.centre[0], box.centre[1], box.centre[2]);
    // Corners 0 and 6 are opposite, so half their distance is the radius of the sphere around the
    // box. This cheap test comes before the one per axis.
    const float reach = (Corner(box, 6) - Corner(box, 0)).Length() * 0.5f + radius;
    if (d.Dot(d) > reach * reach) return false;
    float squared = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const Vec3 axis(box.orient[i], box.orient[3 + i], box.orient[6 + i]);
        const float along = d.Dot(axis);
        const float half = box.edges[i] * 0.5f;
        // Zero between the two faces, else the signed overshoot: along 5 with half 2 gives 3.
        const float outside = along - std::clamp(along, -half, half);
        squared += outside * outside;
    }
    return squared < radius * radius;
}

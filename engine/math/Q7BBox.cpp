/*
 * Fills a box from two extreme corners and derives its centre, face planes, edge lengths and axes;
 * code that writes the corners itself has to call ComputePlanes afterwards.
 */
#include "engine/math/Q7BBox.h"

#include "engine/math/Q7Vec3.h"

namespace {

Vec3 Corner(const CQ7BBox& b, int i) { return Vec3(b.corners[i][0], b.corners[i][1], b.corners[i][2]); }

void SetPlane(CQ7BBox* b, int plane, int c0, int c1, int c2) {
    Vec3 n;
    Vec3 p0 = Corner(*b, c0);
    Q7Math_TriangleNormal(&n, p0, Corner(*b, c1), Corner(*b, c2));
    b->planes[plane][0] = n.x;
    b->planes[plane][1] = n.y;
    b->planes[plane][2] = n.z;
    // A point p on the plane then satisfies n.Dot(p) + distance = 0.
    b->distances[plane] = -n.Dot(p0);
}

}  // namespace

void CQ7BBox::Set(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float xs[8] = {x0, x0, x1, x1, x0, x0, x1, x1};
    const float ys[8] = {y0, y1, y1, y0, y0, y1, y1, y0};
    const float zs[8] = {z0, z0, z0, z0, z1, z1, z1, z1};
    for (int i = 0; i < 8; ++i) {
        corners[i][0] = xs[i];
        corners[i][1] = ys[i];
        corners[i][2] = zs[i];
    }
    ComputePlanes();
}

void CQ7BBox::ComputePlanes() {
    Vec3 c0 = Corner(*this, 0), c6 = Corner(*this, 6);
    Vec3 c = (c0 + c6) * 0.5f;
    centre[0] = c.x;
    centre[1] = c.y;
    centre[2] = c.z;
    Vec3 e[3] = {Corner(*this, 3) - c0, Corner(*this, 1) - c0, Corner(*this, 4) - c0};
    for (const Vec3& v : e) {
        // The limit is a squared length, so edges shorter than about 0.032 count as degenerate. On
        // this way out orient, distances and edges keep their earlier values.
        if (v.Dot(v) < 0.001f) {
            degenerate = 1;
            for (auto& p : planes) { p[0] = 1.0f; p[1] = 0.0f; p[2] = 0.0f; }
            return;
        }
    }
    degenerate = 0;
    // The corner order decides which way a normal points; these six triples turn the same way as
    // seen from outside the box.
    SetPlane(this, 0, 2, 1, 6);
    SetPlane(this, 1, 0, 3, 4);
    SetPlane(this, 2, 3, 2, 7);
    SetPlane(this, 3, 1, 0, 5);
    SetPlane(this, 4, 0, 1, 3);
    SetPlane(this, 5, 6, 5, 7);
    for (int i = 0; i < 3; ++i) {
        edges[i] = e[i].Length();
        Vec3 n = e[i];
        n.Normalize();
        orient[0 * 3 + i] = n.x;
        orient[1 * 3 + i] = n.y;
        orient[2 * 3 + i] = n.z;
    }
}

#pragma once
// Operations on the engine's oriented box (CQ7BBox) that the benchmark's
// model reader, instances and lights use. Corner order as the engine's:
// 0 (min x, min y, min z), 1 (min x, max y, min z), 2 (max x, max y, min z),
// 3 (max x, min y, min z), 4 to 7 the same at max z.
#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Matrix.h"

// dst := the corners of src moved by m, planes computed.
void Q7BBox_Transform(const CQ7BBox& src, CQ7BBox* dst, const CQ7Matrix& m);
// box := the corners of the extremes moved by m, planes computed.
void Q7BBox_SetTransformed(CQ7BBox* box, const Vec3& minimum, const Vec3& maximum, const CQ7Matrix& m);
// Whether the planes face inwards: with d = |corner 3 - corner 2| and n the
// normal of plane 0, d exceeds the distance from corner 3 to corner 2 + d n.
// A degenerate box is never inside out.
bool Q7BBox_IsInsideOut(const CQ7BBox& box);
// Swaps corners 0-3 with 4-7 and computes the planes again.
void Q7BBox_Mirror(CQ7BBox* box);
// Whether a sphere reaches the box: never a degenerate box, nor a sphere
// farther from the centre than half the diagonal plus the radius; else the
// centre in the box's axes, clamped to its half extents, lies closer than
// the radius.
bool Q7BBox_TouchesSphere(const CQ7BBox& box, const Vec3& centre, float radius);

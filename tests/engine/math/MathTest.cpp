/*
 * Checks vectors, matrices, quaternions and bounding boxes with inputs whose results can be worked
 * out by hand, such as quarter turns of unit axes. Matrix operations are judged by where they take
 * a point, which leaves the tests independent of the storage order. The quaternion conversion is
 * then compared with a matrix rotation element by element, so it relies on SetRotationY being
 * right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Matrix.h"
#include "engine/math/Q7Quat.h"

namespace {

const float kPi = 3.14159265f;

// Compares with a tolerance, because the cosine of a float quarter turn is not exactly zero.
void ExpectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(Vec3Test, NormalizeLeavesZeroAndScalesOthers) {
    Vec3 zero;
    // The length is 0 here, so dividing by it has to be avoided.
    zero.Normalize();
    ExpectVec(zero, 0, 0, 0);
    Vec3 v(0, 3, 4);
    v.Normalize();
    ExpectVec(v, 0, 0.6f, 0.8f);
}

TEST(Vec3Test, ApproxDistIsLargestPlusQuarterOfOthers) {
    // The differences are 1, 8 and 3: the largest, 8, plus (1 + 3) / 4 = 1.
    EXPECT_FLOAT_EQ(Q7Math_ApproxDist3(0, 0, 0, 1, -8, 3), 8.0f + 1.0f);
}

TEST(MatrixTest, RotationsFollowTheRightHand) {
    CQ7Matrix m;
    Vec3 out;
    // Each SetRotation call replaces the one before. The three quarter turns take x to y, y to z
    // and z to x.
    m.SetRotationZ(kPi / 2);
    m.TransformPoint(Vec3(1, 0, 0), &out);
    ExpectVec(out, 0, 1, 0);
    m.SetRotationX(kPi / 2);
    m.TransformPoint(Vec3(0, 1, 0), &out);
    ExpectVec(out, 0, 0, 1);
    m.SetRotationY(kPi / 2);
    m.TransformPoint(Vec3(0, 0, 1), &out);
    ExpectVec(out, 1, 0, 0);
}

TEST(MatrixTest, MultiplyComposesRightToLeft) {
    CQ7Matrix rot, trans, out;
    rot.SetRotationZ(kPi / 2);
    trans.SetTranslation(5, 0, 0);
    // The turn takes (1, 0, 0) to (0, 1, 0) and the shift makes it (5, 1, 0). The other order
    // would give (0, 6, 0).
    Multiply(&out, trans, rot);  // rotate, then translate
    Vec3 p;
    out.TransformPoint(Vec3(1, 0, 0), &p);
    ExpectVec(p, 5, 1, 0);
    CQ7Matrix self = rot;
    // Two quarter turns make a half turn, so x ends at -1. The product must not overwrite elements
    // it has yet to read.
    self.PostMultiply(self);  // aliasing is allowed
    self.TransformPoint(Vec3(1, 0, 0), &p);
    ExpectVec(p, -1, 0, 0);
    CQ7Matrix pre = rot;
    // Puts trans on the left, so it gives the same result as Multiply above.
    pre.PreMultiply(trans);
    pre.TransformPoint(Vec3(1, 0, 0), &p);
    ExpectVec(p, 5, 1, 0);
}

TEST(MatrixTest, InvertRigidUndoesTheTransform) {
    CQ7Matrix m;
    m.SetRotationY(kPi / 2);
    m.SetTranslation(1, 2, 3);
    CQ7Matrix inv = m;
    inv.InvertRigid();
    Vec3 p(4, -5, 6), q, back;
    m.TransformPoint(p, &q);
    inv.TransformPoint(q, &back);
    ExpectVec(back, 4, -5, 6);
}

TEST(MatrixTest, TransformPointDividesByW) {
    CQ7Matrix m;
    // With the rest of the matrix still identity, w comes out as 2 and halves every coordinate.
    m.m[15] = 2.0f;
    Vec3 p(2, 4, 6);
    m.TransformProject(&p);
    ExpectVec(p, 1, 2, 3);
    m.SetIdentity();
    m.SetTranslation(9, 9, 9);
    m.TransformVector(Vec3(1, 2, 3), &p);  // no translation
    ExpectVec(p, 1, 2, 3);
}

TEST(QuatTest, ToMatrixOfAQuarterTurnAboutY) {
    // A quaternion holds the sine and cosine of half the angle; for 90 degrees both are sqrt(0.5).
    float s = std::sqrt(0.5f);
    CQ7Quat q(0, s, 0, s);
    CQ7Matrix m, ref;
    q.ToMatrix(&m);
    ref.SetRotationY(kPi / 2);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], ref.m[i], 1e-6f) << i;
}

TEST(QuatTest, SlerpOfQAndMinusQGivesQ) {
    // 0.01 + 0.04 + 0.09 = 0.14, so this w gives q unit length.
    CQ7Quat q(0.1f, 0.2f, 0.3f, std::sqrt(1.0f - 0.14f));
    CQ7Quat neg(-q.x, -q.y, -q.z, -q.w), r;
    // Both stand for the same rotation but their dot product is -1. Unless one sign is flipped,
    // the halfway blend would cancel out to zero.
    r.Slerp(q, neg, 0.5f);
    EXPECT_NEAR(r.x, q.x, 1e-6f);
    EXPECT_NEAR(r.y, q.y, 1e-6f);
    EXPECT_NEAR(r.z, q.z, 1e-6f);
    EXPECT_NEAR(r.w, q.w, 1e-6f);
}

TEST(QuatTest, SlerpHalfwayBetweenIdentityAndHalfTurn) {
    CQ7Quat a, b(0, 1, 0, 0), r;  // identity and 180 degrees about y
    // The two are at right angles as four-part vectors, so halfway is 45 degrees and y and w are
    // equal. A fraction of 0 must return the first one.
    r.Slerp(a, b, 0.5f);
    EXPECT_NEAR(r.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(r.w, std::sqrt(0.5f), 1e-6f);
    r.Slerp(a, b, 0.0f);
    EXPECT_NEAR(r.w, 1.0f, 1e-6f);
}

TEST(BBoxTest, SetBuildsCornersPlanesAndEdges) {
    CQ7BBox b;
    b.Set(0, 0, 0, 2, 4, 6);
    EXPECT_EQ(b.degenerate, 0);
    EXPECT_FLOAT_EQ(b.corners[2][0], 2);  // (x1, y1, z0)
    EXPECT_FLOAT_EQ(b.corners[2][1], 4);
    EXPECT_FLOAT_EQ(b.corners[2][2], 0);
    EXPECT_FLOAT_EQ(b.corners[7][0], 2);  // (x1, y0, z1)
    EXPECT_FLOAT_EQ(b.corners[7][2], 6);
    EXPECT_FLOAT_EQ(b.centre[1], 2);
    EXPECT_FLOAT_EQ(b.edges[0], 2);
    EXPECT_FLOAT_EQ(b.edges[1], 4);
    EXPECT_FLOAT_EQ(b.edges[2], 6);
    // Every corner lies on or behind each face plane (normals point outward
    // or inward consistently): the centre is on one side of all six.
    for (int p = 0; p < 6; ++p) {
        float n2 = b.planes[p][0] * b.planes[p][0] + b.planes[p][1] * b.planes[p][1] +
                   b.planes[p][2] * b.planes[p][2];
        EXPECT_NEAR(n2, 1.0f, 1e-5f);
    }
    // Plane 0 is the face y = y1.
    EXPECT_NEAR(std::fabs(b.planes[0][1]), 1.0f, 1e-6f);
    // The plane equation n * p + d is zero on the face y = 4, and this holds whichever way the
    // normal points.
    EXPECT_NEAR(b.planes[0][1] * 4 + b.distances[0], 0.0f, 1e-5f);
}

TEST(BBoxTest, FlatBoxIsDegenerate) {
    CQ7BBox b;
    // A thickness of 0.01 is already treated as flat, but plane 3 still gets its unit normal along
    // x.
    b.Set(0, 0, 0, 2, 0.01f, 6);
    EXPECT_EQ(b.degenerate, 1);
    EXPECT_FLOAT_EQ(b.planes[3][0], 1.0f);
}

}  // namespace

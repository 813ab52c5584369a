// Waves, curves, quaternions and boxes of the benchmark's maths.
#include <gtest/gtest.h>

#include <cmath>

#include "quillon/scene/BenchBox.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/BenchQuat.h"

namespace {

// Hand-checkable inputs go through the wave, curve, quaternion, box and matrix functions, and the
// answers are compared with worked values. Each test builds its own data, so the tests share no
// state and need no order. ExpectQuat compares component by component within 1e-5, so q and -q
// count as different here although they are one rotation; the quaternion tests therefore pin signs
// as well as rotations.
void ExpectQuat(const CQ7Quat& q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
}

TEST(BenchWaves, TypesAndTheirValues) {
    const CQ7Wave saw{4, 0.0f, 10.0f, 1.0f, 0.0f};
    EXPECT_NEAR(Q7Math_Wave(saw, 2.25f), 2.5f, 1e-5f);
    // The fraction keeps the sign of the time: -0.25 gives -0.25 * 10 = -2.5, where rounding down
    // would give 0.75 * 10 = 7.5.
    EXPECT_NEAR(Q7Math_Wave(saw, -0.25f), -2.5f, 1e-5f);
    EXPECT_EQ(Q7Math_Wave(CQ7Wave{1, 0.3f, 9.0f, 5.0f, 1.0f}, 123.0f), 0.3f);
    EXPECT_NEAR(Q7Math_Wave(CQ7Wave{2, 1.0f, 3.0f, 2.0f, 0.25f}, 0.5f), 1.0f + (std::sin(1.5f) + 1.0f), 1e-5f);
    // Other types give a plain 0; even the second field, which types 1 and 2 start from, is not
    // added.
    for (uint32_t type : {0u, 3u, 5u, 6u, 99u}) EXPECT_EQ(Q7Math_Wave(CQ7Wave{type, 1, 2, 3, 4}, 1.0f), 0.0f);
}

TEST(BenchCurves, EaseAndHermite) {
    EXPECT_FLOAT_EQ(Q7Math_Ease(0.5f, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(Q7Math_Ease(0.25f, 0.5f, 0.5f), 0.125f);
    // The two shares add up to 1.2, more than the whole span, yet halfway must still come out as
    // 0.5.
    EXPECT_FLOAT_EQ(Q7Math_Ease(0.5f, 0.6f, 0.6f), 0.5f);
    EXPECT_FLOAT_EQ(Q7Math_Ease(1.0f, 0.3f, 0.2f), 1.0f);
    // Time past the end with a zero last share is where a division by that share could occur, so
    // only a finite result is asked for.
    EXPECT_TRUE(std::isfinite(Q7Math_Ease(1.5f, 0.3f, 0.0f)));
    float h[4];
    Q7Math_HermiteBasis(0.5f, h);
    EXPECT_FLOAT_EQ(h[0], 0.5f);
    EXPECT_FLOAT_EQ(h[1], 0.5f);
    EXPECT_FLOAT_EQ(h[2], 0.125f);
    EXPECT_FLOAT_EQ(h[3], -0.125f);
}

TEST(BenchQuats, SlerpKeepsTheLongWayButNotThroughZero) {
    // q and -q are one rotation: the blend stays that rotation.
    ExpectQuat(Q7Quat_Slerp(CQ7Quat(0, 0, 0, 1), CQ7Quat(0, 0, 0, -1), 0.5f), 0, 0, 0, 1);
    // 120 degrees apart in 4D (c = -0.5): the long way, as the key tracks were made.
    const float s = std::sqrt(0.75f);
    const CQ7Quat q1(s, 0, 0, -0.5f);
    // The weights are sin 60 / sin 120 = 1 for both ends, so w is 1 - 0.5 = 0.5. Negating q1 to go
    // the short way would give (-0.5, 0, 0, 0.866) instead.
    const CQ7Quat mid = Q7Quat_Slerp(CQ7Quat(0, 0, 0, 1), q1, 0.5f);
    ExpectQuat(mid, s, 0, 0, 0.5f);
    // Close quaternions blend linearly.
    ExpectQuat(Q7Quat_Slerp(CQ7Quat(0, 0, 0, 1), CQ7Quat(0.1f, 0, 0, 0.995f), 0.5f), 0.05f, 0, 0, 0.9975f);
    const CQ7Quat a(0, 0, 0, 1), b(0, 1, 0, 0);
    // a and b are 90 degrees apart in 4D, so halfway each weighs sin 45 / sin 90 = 0.7071.
    const CQ7Quat squad = Q7Quat_Squad(a, b, a, b, 0.5f);
    ExpectQuat(squad, 0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
}

TEST(BenchQuats, AlgebraAndFrames) {
    // Opposite vectors have no single turning axis, as their cross product is zero; these two
    // lines pin which perpendicular axis is taken, sign included.
    ExpectQuat(Q7Quat_FromTo(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 0, 1, 0, 0);
    ExpectQuat(Q7Quat_FromTo(Vec3(0, 0, 1), Vec3(0, 0, -1)), 0, -1, 0, 0);
    ExpectQuat(Q7Quat_FromTo(Vec3(0, 1, 0), Vec3(0, 1, 0)), 0, 0, 0, 1);
    const CQ7Quat turn = Q7Quat_FromTo(Vec3(1, 0, 0), Vec3(0, 1, 0));
    ExpectQuat(turn, 0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    Vec3 v(5, 0, 0);
    Q7Quat_RotateVector(turn, &v);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);  // unit length whatever the input's
    ExpectQuat(Q7Quat_Multiply(turn, turn), 0, 0, 1, 0);
    Vec3 axis;
    float angle = -1;
    // This w lies just above 1, where an unclamped acos gives NaN. The angle starts at -1 so that
    // the 0 proves it was written.
    Q7Quat_ToAxisAngle(CQ7Quat(0, 0, 0, 1.0000001f), &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis.Length(), 0.0f);
    ExpectQuat(Q7Quat_FromFileFrame(CQ7Quat(0, 0, 0, 0)), 0, 0, 0, 1);
    // A quarter turn about the file's up axis (z) is a quarter turn the other
    // way about the engine's up axis (y).
    const float h = std::sqrt(0.5f);
    ExpectQuat(Q7Quat_FromFileFrame(CQ7Quat(0, 0, h, h)), 0, -h, 0, h);
    CQ7Quat n(0, 0, 3, 4);
    Q7Quat_Normalize(&n);
    ExpectQuat(n, 0, 0, 0.6f, 0.8f);
}

TEST(BenchBoxes, TransformMirrorAndSpheres) {
    CQ7Matrix move;
    move.SetTranslation(10, 0, 0);
    CQ7BBox box;
    Q7BBox_SetTransformed(&box, Vec3(-1, -2, -3), Vec3(1, 2, 3), move);
    EXPECT_FLOAT_EQ(box.centre[0], 10.0f);
    EXPECT_FLOAT_EQ(box.corners[6][2], 3.0f);
    EXPECT_FALSE(Q7BBox_IsInsideOut(box));
    CQ7BBox copy;
    // The box already sits at x = 10, so the same move again gives 20; the source box stays put
    // for the checks below.
    Q7BBox_Transform(box, &copy, move);
    EXPECT_FLOAT_EQ(copy.centre[0], 20.0f);

    CQ7BBox flipped = box;
    Q7BBox_Mirror(&flipped);
    EXPECT_TRUE(Q7BBox_IsInsideOut(flipped));
    Q7BBox_Mirror(&flipped);
    EXPECT_FALSE(Q7BBox_IsInsideOut(flipped));

    // A sphere wholly inside touches no face but still counts.
    EXPECT_TRUE(Q7BBox_TouchesSphere(box, Vec3(10, 0, 0), 0.1f));
    // The box ends at x = 11, so the centre is 0.5 outside: radius 0.6 reaches it and 0.4 does
    // not.
    EXPECT_TRUE(Q7BBox_TouchesSphere(box, Vec3(11.5f, 0, 0), 0.6f));
    EXPECT_FALSE(Q7BBox_TouchesSphere(box, Vec3(11.5f, 0, 0), 0.4f));
    // Past a corner, sqrt(3) from it.
    EXPECT_FALSE(Q7BBox_TouchesSphere(box, Vec3(12, 3, 4), 1.7f));
    // The nearest corner is (11, 2, 3). Each face plane is only 1 away, so testing planes alone
    // would wrongly accept 1.7 as well.
    EXPECT_TRUE(Q7BBox_TouchesSphere(box, Vec3(12, 3, 4), 1.8f));
    CQ7BBox flat;
    flat.Set(0, 0, 0, 1, 1, 0);
    EXPECT_FALSE(Q7BBox_TouchesSphere(flat, Vec3(0.5f, 0.5f, 0), 5.0f));
    EXPECT_FALSE(Q7BBox_IsInsideOut(flat));
}

TEST(BenchMatrices, FourComponentsAndRotation) {
    CQ7Matrix m;
    m.SetRotationZ(1.5707964f);
    m.SetTranslation(1, 2, 3);
    m.m[3] = 0.5f;
    float out[4];
    // The turn takes (2, 0, 0) to (0, 2, 0) and the move makes it (1, 4, 3); the fourth value is
    // 0.5 * 2 + 1 = 2.
    Q7Mat_TransformPoint4(m, Vec3(2, 0, 0), out);
    EXPECT_NEAR(out[0], 1, 1e-5f);
    EXPECT_NEAR(out[1], 4, 1e-5f);
    EXPECT_NEAR(out[3], 2, 1e-5f);  // no division
    Vec3 v(2, 0, 0);
    // Translation is left out and the length 2 is kept, unlike Q7Quat_RotateVector, which returns
    // a unit vector.
    Q7Mat_RotateVector(m, &v);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 2, 1e-5f);
}

}  // namespace

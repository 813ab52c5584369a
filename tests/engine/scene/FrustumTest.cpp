/*
 * Checks plane extraction and the point, sphere and box tests of CQ7Frustum against matrices whose
 * visible volume is known by hand, and Q7Mat_LookAt against a plain translation. No GL context is
 * needed, because the matrices are filled in directly.
 */
#include <gtest/gtest.h>

#include "engine/scene/Q7Frustum.h"

namespace {

TEST(FrustumTest, IdentityExtractionIsTheUnitCube) {
    CQ7Frustum f;
    f.Extract(CQ7Matrix());
    EXPECT_TRUE(f.PointInside(Vec3(0, 0, 0)));
    EXPECT_FALSE(f.PointInside(Vec3(2, 0, 0)));
    EXPECT_FALSE(f.PointInside(Vec3(0, 0, 1.5f)));
    EXPECT_FALSE(f.PointInside(Vec3(0, -1.1f, 0)));
    // The centre is 0.5 beyond the right plane at x = 1, so radius 1 reaches inside and 0.4 does
    // not.
    EXPECT_TRUE(f.SphereInside(Vec3(1.5f, 0, 0), 1.0f));
    EXPECT_FALSE(f.SphereInside(Vec3(1.5f, 0, 0), 0.4f));
    EXPECT_FLOAT_EQ(f.normals[0][0], -1.0f);  // right plane faces inward
    EXPECT_FLOAT_EQ(f.normals[5][2], 1.0f);   // near plane
}

TEST(FrustumTest, BoxTestIsStrictAndConservative) {
    CQ7Frustum f;
    f.Extract(CQ7Matrix());
    struct Case { float x0, y0, z0, x1, y1, z1; bool inside; };
    const Case cases[] = {
        {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, true},
        {-5, -5, -5, 5, 5, 5, true},             // encloses the frustum
        {0.9f, 0, 0, 3, 1, 1, true},             // straddles the right plane
        {1, -0.5f, -0.5f, 1, 0.5f, 0.5f, false}, // all corners on the right plane
        {2, 0, 0, 3, 1, 1, false},
        {-0.5f, -0.5f, 2, 0.5f, 0.5f, 3, false}, // beyond the far plane
    };
    for (const Case& c : cases) {
        CQ7BBox b;
        b.Set(c.x0, c.y0, c.z0, c.x1, c.y1, c.z1);
        EXPECT_EQ(f.BoxInside(b), c.inside) << c.x0 << " " << c.z0;
    }
}

TEST(FrustumTest, LookAtDownTheZAxis) {
    CQ7Matrix m;
    // The eye sits on +z and already looks down -z, so no rotation is left, only the move by -10.
    Q7Mat_LookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &m);
    CQ7Matrix ref;
    ref.SetTranslation(0, 0, -10);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], ref.m[i], 1e-6f) << i;
}

TEST(FrustumTest, PerspectiveViewCullsBehindTheCamera) {
    // glFrustum(-1, 1, -1, 1, 1, 100) times a camera at the origin looking down -z.
    CQ7Matrix proj;
    // A new matrix is the identity; all elements are cleared so that element 15 is 0 and w comes
    // from -z alone.
    for (float& v : proj.m) v = 0.0f;
    proj.m[0] = 1; proj.m[5] = 1;
    proj.m[10] = -101.0f / 99.0f; proj.m[11] = -1;
    proj.m[14] = -200.0f / 99.0f;
    CQ7Frustum f;
    f.Extract(proj);
    EXPECT_TRUE(f.PointInside(Vec3(0, 0, -10)));
    EXPECT_FALSE(f.PointInside(Vec3(0, 0, 10)));
    EXPECT_FALSE(f.PointInside(Vec3(0, 0, -200)));
    // At depth 10 this view reaches 10 to each side, so x = 20 is outside.
    EXPECT_FALSE(f.PointInside(Vec3(20, 0, -10)));
}

}  // namespace

#include "GLFixture.h"
#include "engine/scene/Q7Camera.h"
#include "engine/app/Q7Clock.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"

#include <cmath>

namespace {

class CameraGLTest : public GL3DTest {};

TEST_F(CameraGLTest, ApplyBuildsViewFrustumAndLoadsTheFlippedView) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
    glMatrixMode(GL_MODELVIEW);
    CQ7Camera cam;
    cam.eye[2] = 10;
    cam.target[2] = 0;
    cam.ApplyAt(0.0f);
    // The camera looks from z = 10 toward the origin; points are tested as (x, y, -z).
    EXPECT_TRUE(g_Frustum.PointInside(Vec3(0, 0, 0)));
    EXPECT_FALSE(g_Frustum.PointInside(Vec3(0, 0, -20)));  // behind the eye
    CQ7Matrix loaded;
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded.m);
    Vec3 p;
    loaded.TransformPoint(Vec3(0, 0, 0), &p);
    EXPECT_NEAR(p.z, -10.0f, 1e-5f);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(loaded.m[i], g_mView.m[i]);

    cam.shakeStart = 0.0f;
    cam.shakeDuration = 1.0f;
    cam.shakeFlags = CQ7Camera::kShakeSide | CQ7Camera::kShakeUp | CQ7Camera::kShakeRoll;
    cam.ApplyAt(0.025f);  // a quarter period of the side shake
    loaded = g_mView;
    loaded.TransformPoint(Vec3(0, 0, 0), &p);
    EXPECT_GT(std::fabs(p.x) + std::fabs(p.y), 0.5f);
    EXPECT_FLOAT_EQ(cam.eye[0], 0.0f);  // the stored camera is unchanged
    cam.ApplyAt(2.0f);  // over
    g_mView.TransformPoint(Vec3(0, 0, 0), &p);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
}

}  // namespace

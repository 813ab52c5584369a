/*
 * Checks the camera's view, angle and movement maths, the numbered shots that place a camera
 * around a model, the curve behind the fly-by, and two circling cameras. A shot test sets the
 * globals that the shot reads, calls CameraDirector_Update with a mode number, then compares the
 * camera and the globals left for the next call. Those globals outlive a call and a test, so the
 * order of calls matters and starting values are written just before use. Aim is judged against a
 * second camera turned by LookAt from the same spot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7Frustum.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "platform/input_keys.h"
#include "platform/random.h"

namespace {

// glFrustum(l, r, b, t, n, f) as a matrix.
CQ7Matrix Frustum(float l, float r, float b, float t, float n, float f) {
    CQ7Matrix m;
    for (float& v : m.m) v = 0.0f;
    m.At(0, 0) = 2 * n / (r - l);
    m.At(0, 2) = (r + l) / (r - l);
    m.At(1, 1) = 2 * n / (t - b);
    m.At(1, 2) = (t + b) / (t - b);
    m.At(2, 2) = -(f + n) / (f - n);
    m.At(2, 3) = -2 * f * n / (f - n);
    m.At(3, 2) = -1;
    return m;
}

// Takes a world point through g_mView, which holds the view of the last camera applied, so Apply
// must run first.
Vec3 ViewOf(float x, float y, float z) {
    Vec3 out;
    g_mView.TransformPoint(Vec3(x, y, z), &out);
    return out;
}

TEST(Camara, ApplyPutsTheCameraAtTheOriginLookingDownMinusZ) {
    g_mProjection = Frustum(-15, 15, -11.25f, 11.25f, 30, 64000);
    CCamara camera;
    camera.SetPosition(100, 50, 200);
    camera.LookAt(400, 150, -300, 1.0f);
    camera.Apply();
    EXPECT_FALSE(camera.dirty);
    const Vec3 eye = ViewOf(100, 50, 200);
    EXPECT_NEAR(eye.x, 0, 1e-3);
    EXPECT_NEAR(eye.y, 0, 1e-3);
    EXPECT_NEAR(eye.z, 0, 1e-3);
    const Vec3 target = ViewOf(400, 150, -300);
    // The offset to the target is (300, 100, -500), so the distance is the root of 350000, about
    // 591.6, and the target must land near (0, 0, -591.6) in view space.
    const float d = std::sqrt(300.0f * 300 + 100 * 100 + 500 * 500);
    EXPECT_NEAR(target.x, 0, 1e-2);
    EXPECT_NEAR(target.y, 0, 1e-2);
    EXPECT_NEAR(target.z, -d, 1e-2);
    // The frustum is the one before the mirror: points are tested with z negated.
    EXPECT_TRUE(g_Frustum.PointInside(Vec3(400, 150, 300)));
    EXPECT_FALSE(g_Frustum.PointInside(Vec3(400, 150, -300)));
    EXPECT_FALSE(g_Frustum.PointInside(Vec3(-200, -50, -700)));  // behind the camera
}

TEST(Camara, LookAtBlendsAnglesWithoutWrappingAndMoveAlongViewUses157) {
    CCamara camera;
    camera.SetAngles(0.0f, 3.0f, 0.0f);
    camera.LookAt(-1.0f, 0.0f, -1.0f, 0.5f);  // target yaw -atan2(-1, -1) = 3 pi / 4 ... wrapped as -2.356
    // The target yaw is 2.356, so half the way from 3.0 gives about 2.678.
    const float target = -std::atan2(-1.0f, -1.0f);
    EXPECT_FLOAT_EQ(camera.yaw, 3.0f + (target - 3.0f) * 0.5f);
    camera.SetAngles(0.2f, 0.4f, 9.0f);
    camera.SetPosition(0, 0, 0);
    camera.MoveAlongView(100.0f);
    // Turning yaw into a direction on the ground adds 1.57 and not the exact pi / 2, so the
    // expected values must use the same rounded constant to match at float precision.
    EXPECT_FLOAT_EQ(camera.x, std::cos(0.2f) * 100.0f * std::cos(0.4f + 1.57f));
    EXPECT_FLOAT_EQ(camera.y, std::sin(0.2f) * 100.0f);
    EXPECT_FLOAT_EQ(camera.z, std::cos(0.2f) * 100.0f * std::sin(0.4f + 1.57f));
    EXPECT_EQ(camera.roll, 9.0f);
}

// A model to follow; kept out of the render list.
class Director : public ::testing::Test {
protected:
    void SetUp() override {
        g_RenderList3D.Remove(&model);
        model.m_fPos[0] = 100;
        model.m_fPos[1] = 10;
        model.m_fPos[2] = 200;
        model.m_fRot[1] = 0.5f;
        g_pInput = &input;
        std::memset(g_abTeclas, 0, sizeof g_abTeclas);
        g_iPrueba = 5;
    }
    // input belongs to the fixture and dies with it, so the global pointer must not outlive the
    // test.
    void TearDown() override { g_pInput = nullptr; }

    // The camera aims at (x, y, z).
    void ExpectAimsAt(float x, float y, float z) {
        // A probe at the camera's own position looks at the point with a blend of 1, which takes
        // its angles the whole way there. Pitch and yaw must then agree with the camera's; roll is
        // left out.
        CCamara probe;
        probe.SetPosition(camera.x, camera.y, camera.z);
        probe.LookAt(x, y, z, 1.0f);
        EXPECT_NEAR(camera.pitch, probe.pitch, 1e-4);
        EXPECT_NEAR(camera.yaw, probe.yaw, 1e-4);
    }
    void ExpectAt(float x, float y, float z) {
        EXPECT_NEAR(camera.x, x, 1e-2);
        EXPECT_NEAR(camera.y, y, 1e-2);
        EXPECT_NEAR(camera.z, z, 1e-2);
    }

    CComplex2 model;
    CDirectInput input;
    CCamara camera;
};

TEST_F(Director, ChaseSmoothsHarderOnlyWhenTheModelMovedOneUnitInZ) {
    g_fCamX = 0;
    g_fCamZ = 0;
    g_fCamPrevX = 90;  // moved 10 in x only: plain 1/10 easing
    g_fCamPrevZ = 199.5f;
    CameraDirector_Update(&camera, 1, &model);
    // The goal lies 350 from the model along its heading, at about (-67.8, 507.2), and a tenth of
    // the way from 0 is about (-6.8, 50.7).
    const float tx = 100 - 350 * std::sin(0.5f), tz = 200 + 350 * std::cos(0.5f);
    ExpectAt(tx / 10, 310, tz / 10);
    ExpectAimsAt(100, 160, 200);
    EXPECT_EQ(g_fCamPrevX, 100.0f);

    g_fCamX = 0;
    g_fCamZ = 0;
    g_fCamPrevX = 98;
    g_fCamPrevZ = 198;  // 2 in x, 2 in z: weights 2 x 100 / 2.2
    CameraDirector_Update(&camera, 1, &model);
    // The weight is about 90.9, so the divisor grows from 10 to 100.9 and the camera moves only to
    // about (-0.67, 5.03).
    const float w = 2.0f * 0.45454544f * 100.0f;
    EXPECT_NEAR(camera.x, tx / (10 + w), 1e-3);
    EXPECT_NEAR(camera.z, tz / (10 + w), 1e-3);
}

TEST_F(Director, DiagonalShotsEaseATenthOfTheWay) {
    const float q = 0.5f - 3.14159265f / 4.0f;
    g_fCamOrbX = 0;
    g_fCamOrbZ = 0;
    // Mode 20 keeps its eased point in g_fCamOrbX and g_fCamOrbZ but shows the camera 400 further
    // along z, so the stored point and the camera's position differ.
    CameraDirector_Update(&camera, 20, &model);
    const float bx = (100 + 800 * std::sin(q)) / 10, bz = (200 - 800 * std::cos(q)) / 10;
    ExpectAt(bx, 300, bz + 400);
    ExpectAimsAt(0, 160, 200);
    CameraDirector_Update(&camera, 40, &model);  // the same point B eased further
    EXPECT_NEAR(g_fCamOrbX, (9 * bx + 100 + 600 * std::sin(q)) / 10, 1e-3);
    ExpectAt(g_fCamOrbX, 300, g_fCamOrbZ);
    ExpectAimsAt(100, 110, 200);
    g_fCamX = 0;
    g_fCamZ = 0;
    CameraDirector_Update(&camera, 0, &model);
    ExpectAt(bx, 500, bz);
}

TEST_F(Director, TvShotTakesTheLowerOfTwoEqualCamerasAndEndsEightHundredAway) {
    const float tv[4][3] = {{5000, 0, 0}, {1600, 10, 200}, {-1400, 10, 200}, {0, 0, 5000}};
    std::memcpy(g_vTvCam, tv, sizeof tv);
    // The cameras at index 1 and 2 both stand 1500 from the model, and the tie goes to index 1.
    // Moving 700 along the line to the aim point, 150 above the camera, brings it to about (903.5,
    // 79.7).
    CameraDirector_Update(&camera, 2, &model);
    // From camera 2 (not 3, as far), 1500 - 800 toward the aim point (the
    // move's 1.57 for pi/2 drifts it half a unit aside).
    const float ax = 100 - 1600, ay = 150, length = std::hypot(ax, ay);
    EXPECT_NEAR(camera.x, 1600 + ax / length * 700, 0.01);
    EXPECT_NEAR(camera.y, 10 + ay / length * 700, 0.01);
    EXPECT_NEAR(camera.z, 200, 1.0);

    g_vTvCam[1][0] = 500;  // nearer than 800: the camera backs away
    CameraDirector_Update(&camera, 2, &model);
    EXPECT_GT(camera.x, 500.0f);
}

TEST_F(Director, MouseOrbitClampsItsDistanceAfterTheMovement) {
    g_fCamOrbDist = 250;
    g_fCamOrbAngle = 0;
    // 250 - 51 is 199, one short of the lower limit, so the distance is raised to 200.
    input.m_iMouseDY = -51;
    CameraDirector_Update(&camera, 4, &model);
    EXPECT_EQ(g_fCamOrbDist, 200.0f);
    input.m_iMouseDY = 1000;
    input.m_iMouseDX = 10;
    CameraDirector_Update(&camera, 4, &model);
    EXPECT_EQ(g_fCamOrbDist, 1200.0f);
    ExpectAt(100 - std::sin(0.1f) * 1200, 210, 200 + std::cos(0.1f) * 1200);
    // This takes the sum to 1201; clamping before the addition would let that through.
    input.m_iMouseDY = 1;
    CameraDirector_Update(&camera, 4, &model);
    EXPECT_EQ(g_fCamOrbDist, 1200.0f);
    CameraDirector_Update(&camera, 6, &model);  // same orbit, point B, no mouse
    // Mouse x was still 10 for the third call of mode 4, so the angle is 0.2; mode 6 would show
    // 0.3 if it read the mouse too. Here g_fCamOrbX is an offset, without the model's x of 100.
    EXPECT_NEAR(g_fCamOrbX, -std::sin(0.2f) * 1200, 1e-2);
}

TEST_F(Director, DollyFlyByZoomAndArcsAdvanceTheirParametersToTheirLimits) {
    g_fCamDollyX = 0;
    g_fCamDollyZ = 0;
    g_iCamDollyCnt = 188;
    g_fCamAltura = 260;
    // The counter rises by 2 a call, from 188 to 194, and keeps rising after the point has stopped
    // at 4 and -4.
    CameraDirector_Update(&camera, 13, &model);
    CameraDirector_Update(&camera, 13, &model);
    CameraDirector_Update(&camera, 13, &model);
    ExpectAt(4, 260, -4);  // the step stops once the counter reaches 191
    EXPECT_EQ(g_iCamDollyCnt, 194);

    g_iCamSplineSeg = 5;
    g_fCamSplineT = 0.995f;
    CameraDirector_Update(&camera, 17, &model);
    EXPECT_EQ(g_iCamSplineSeg, 6);
    // On segment 6 the curve no longer places the camera, which stays where it was put but still
    // turns to the model. A segment of -1 leaves the pitch alone as well.
    camera.SetPosition(1, 2, 3);
    CameraDirector_Update(&camera, 17, &model);
    ExpectAt(1, 2, 3);
    ExpectAimsAt(100, 10, 200);
    g_iCamSplineSeg = -1;
    camera.SetAngles(0.5f, 0.5f, 0.0f);
    CameraDirector_Update(&camera, 17, &model);
    EXPECT_EQ(camera.pitch, 0.5f);

    g_fCamZoom = 0;
    g_fCamZoomStep = 10;
    g_fCamZoomLimit = 230;
    // Five steps of 10 would reach 50, but the limit holds the zoom at 30.
    for (int i = 0; i < 5; ++i) CameraDirector_Update(&camera, 30, &model);
    EXPECT_EQ(g_fCamZoom, 30.0f);

    g_fCamParamA = 1.56f;
    g_fCamParamB = 245;
    CameraDirector_Update(&camera, 34, &model);
    EXPECT_EQ(g_fCamParamA, 1.57075f);
    EXPECT_EQ(g_fCamParamB, 255.0f);
    CameraDirector_Update(&camera, 42, &model);
    EXPECT_EQ(g_fCamParamA, 1.57075f);
}

// Worked by hand on squares, which the curve gives back exactly: the
// one-sided slopes at both ends (0 and 8), the middle ones (2, 4, 6), and
// no cubic term.
TEST(Spline, HermiteValuesBetweenSamplesWithOneSidedEndSlopes) {
    // On the first segment the slopes are 0 and 2, so t = 0.5 gives 0.5 + (0 - 2) / 8 = 0.25; a
    // plain difference of 1 as the first slope would give 0.375. The last row, t = 1, must return
    // the end sample itself.
    const float squares[5] = {0, 1, 4, 9, 16};
    const struct {
        int i;
        float t, value;
    } rows[] = {{0, 0.5f, 0.25f}, {0, 0.25f, 0.0625f}, {1, 0.5f, 2.25f}, {1, 0.25f, 1.5625f},
                {2, 0.75f, 7.5625f}, {3, 0.5f, 12.25f}, {3, 1.0f, 16.0f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(Spline_Value(squares, r.t, r.i, 5), r.value) << r.i << " " << r.t;
}

// The fly-by halfway through segment 2: x from -2000 to -1000 with slopes
// 1000 and 1500 gives -2000 + 500 - 125 + 62.5; z from -6000 to -6000
// with slopes -250 and 0 gives -6000 - 125 + 125 - 31.25.
TEST_F(Director, TheFlyByFollowsItsCurveAndStepsBySegmentSpeed) {
    g_iCamSplineSeg = 2;
    g_fCamSplineT = 0.5f;
    CameraDirector_Update(&camera, 17, &model);
    ExpectAt(-1562.5f, 200, -6031.25f);
    ExpectAimsAt(100, 10, 200);
    // The camera is placed with t = 0.5, and only then does t advance, by 0.022 on this segment.
    EXPECT_FLOAT_EQ(g_fCamSplineT, 0.522f);
    EXPECT_EQ(g_iCamSplineSeg, 2);
}

// The throw views' aim slides from the focus point (raised by 90) to the
// athlete as the blend grows; the dollies and drifts move their points.
TEST_F(Director, FocusBlendsAndDriftsMoveTowardTheirEnds) {
    g_fCamFocusX = 1000;
    g_fCamFocusY = 20;
    g_fCamFocusZ = -500;
    g_fCamFocusBlend = 0.25f;
    g_fCamOffY = 0;
    CameraDirector_Update(&camera, 26, &model);
    ExpectAt(-6797.2065f, 131.14197f, -265.60507f);
    // The raised focus is (1000, 110, -500), and a blend of 0.25 leaves three quarters of its
    // offset from the model, an aim of (775, 85, -325).
    ExpectAimsAt(100 + 900 * 0.75f, 10 + 100 * 0.75f, 200 - 700 * 0.75f);
    EXPECT_FLOAT_EQ(g_fCamFocusBlend, 0.28f);
    EXPECT_EQ(g_fCamOffY, -15.0f);
    g_fCamParamA = 50;
    g_fCamParamB = 60;
    g_fCamParamC = 70;
    g_fCamFocusBlend = 1.0f;
    CameraDirector_Update(&camera, 32, &model);
    ExpectAt(50, 70, 60);
    ExpectAimsAt(100, 10, 200);
    EXPECT_EQ(g_fCamFocusBlend, 1.0f);
    // In mode 28 a blend just under 1 still takes its full step of 0.05, so the value can end
    // above 1.
    g_fCamFocusBlend = 0.99f;
    CameraDirector_Update(&camera, 28, &model);
    EXPECT_FLOAT_EQ(g_fCamFocusBlend, 1.04f);

    g_fCamDriftX = -3400;
    g_fCamDriftY = 100;
    g_fCamDriftZ = 50;
    g_iCamDollyCnt = 0;
    CameraDirector_Update(&camera, 14, &model);
    ExpectAt(-3400, 100, 50);
    ExpectAimsAt(100, 10, 200);
    EXPECT_EQ(g_fCamDriftX, -3390.0f);
    EXPECT_EQ(g_fCamDriftY, 104.0f);
    EXPECT_EQ(g_fCamDriftZ, 50.0f) << "the first drift keeps z";
    CameraDirector_Update(&camera, 14, &model);
    EXPECT_EQ(g_fCamDriftZ, 48.0f);
    g_fCamDriftX = -3333;
    CameraDirector_Update(&camera, 14, &model);
    EXPECT_EQ(g_fCamDriftX, -3333.0f) << "the drift ends at -3333";
    g_fCamDriftD = 5;
    CameraDirector_Update(&camera, 16, &model);
    // z is still 48 because the drift that ended at -3333 no longer lowered it.
    ExpectAt(100 - 400 + 5, g_fCamDriftY, 48);
    EXPECT_EQ(g_fCamDriftZ, 47.0f);
    EXPECT_EQ(g_fCamDriftD, 8.0f);
}

// The races' slow orbit: a height of 150 less a draw below 50 and a speed
// of 0.002 and a draw of tenths of a thousandth, both cameras 200 from the
// centre at the angle before each step, looking 150 above it.
TEST(OrbitCamera, BothCamerasCircleTheCentreAtTheDrawnHeightAndSpeed) {
    platform::SeedRand(11);
    // The draws must come in this order, height then speed, and the generator must be seeded again
    // so that OrbitCamera_Start receives the same two numbers.
    const int heightDraw = platform::Rand() % 50;
    const int speedDraw = platform::Rand() % 10;
    platform::SeedRand(11);
    OrbitCamera_Start(1000.0f, 20.0f, -500.0f, 0.3f);
    const float height = 150.0f - static_cast<float>(heightDraw);
    const float speed = 0.002f + static_cast<float>(speedDraw) * 0.0001f;
    for (const CCamara* c : {&g_Camara, &g_Camara2}) {
        EXPECT_NEAR(c->x, 1000.0f + 200.0f * std::sin(0.3f), 1e-3);
        EXPECT_NEAR(c->y, 20.0f + height, 1e-4);
        EXPECT_NEAR(c->z, -500.0f + 200.0f * std::cos(0.3f), 1e-3);
        CCamara probe;
        probe.SetPosition(c->x, c->y, c->z);
        probe.LookAt(1000.0f, 170.0f, -500.0f, 1.0f);
        EXPECT_NEAR(c->pitch, probe.pitch, 1e-5);
        EXPECT_NEAR(c->yaw, probe.yaw, 1e-5);
    }
    OrbitCamera_Update();
    OrbitCamera_Update();
    const float angle = 0.3f + 2.0f * speed;  // the third position, taken before the third step
    EXPECT_NEAR(g_Camara2.x, 1000.0f + 200.0f * std::sin(angle), 1e-3);
    EXPECT_NEAR(g_Camara.z, -500.0f + 200.0f * std::cos(angle), 1e-3);
}

TEST_F(Director, FreeFlightFollowsTheMouseAndShiftSpeed) {
    camera.SetPosition(0, 0, 0);
    camera.SetAngles(0, 0, 0);
    input.m_iMouseDX = 10;
    input.m_iMouseButtons = 1;
    g_abTeclas[platform::kKeyLShift] = 0x80;
    CameraDirector_Update(&camera, 64, &model);
    EXPECT_FLOAT_EQ(camera.yaw, -0.1f);
    EXPECT_NEAR(std::hypot(camera.x, camera.z), 250.0f, 1e-3);
    input.m_iMouseButtons = 2;
    // The heading must stay put so that the second step runs back along the first and the distance
    // becomes 250 - 10.
    input.m_iMouseDX = 0;
    g_abTeclas[platform::kKeyLShift] = 0;
    g_abTeclas[platform::kKeyRControl] = 0x80;
    CameraDirector_Update(&camera, 64, &model);
    EXPECT_NEAR(std::hypot(camera.x, camera.z), 240.0f, 1e-2);
}

TEST_F(Director, ModesWithoutAShotAndANullModel) {
    // Numbers without a shot must leave the position and the yaw as they were.
    for (int mode : {3, 2000, 59, -1}) {
        camera.SetPosition(1, 2, 3);
        camera.SetAngles(0.1f, 0.2f, 0.0f);
        CameraDirector_Update(&camera, mode, &model);
        ExpectAt(1, 2, 3);
        EXPECT_EQ(camera.yaw, 0.2f);
    }
    CameraDirector_Update(&camera, 18, nullptr);  // reads the heading: the origin, heading 0
    ExpectAt(0, 180, 300);
    ExpectAimsAt(0, 150, 0);
    CameraDirector_Update(&camera, 8, nullptr);
    ExpectAt(-1827.0f, 64.0f, -5602.15f);
    EXPECT_FLOAT_EQ(camera.yaw, 1.0879f);
    CameraDirector_Update(nullptr, 1, &model);
}

}  // namespace

/*
 * Checks the geometry and frame stepping of CBitmap3D without drawing anything. Size and anchor
 * flags give a flat rectangle, which GetCorners then places in the world, either upright or turned
 * by the angles. Update advances the frame by the speed and wraps it at the frame count, unless
 * the global pause flag is set. The pack named here does not exist in the temporary folder, since
 * these checks need no pixels.
 */
#include <gtest/gtest.h>

#include "engine/scene/Q7Bitmap3D.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(Bitmap3DTest, AnchorsPlaceTheRectangle) {
    struct Case { int flags; float x0, y0, x1, y1; };
    // For width 2 and height 4, no flag centres the rectangle on the origin. 0x4 starts x at 0 and
    // ends y at 0, giving 0 to 2 and -4 to 0.
    const Case cases[] = {
        {0, -1, -2, 1, 2},       {0x4, 0, -4, 2, 0},     {0x8, -1, -4, 1, 0},
        {0x10, -2, -4, 0, 0},    {0x20, 0, -2, 2, 2},    {0x80, -2, -2, 0, 2},
        {0x100, 0, 0, 2, 4},     {0x200, -1, 0, 1, 4},   {0x400, -2, 0, 0, 4},
        {0x4 | 0x100, 0, 0, 2, 4},  // the later bit wins
    };
    for (const Case& c : cases) {
        float r[4];
        Q7Bitmap3D_Anchor(2, 4, c.flags, r);
        EXPECT_FLOAT_EQ(r[0], c.x0) << c.flags;
        EXPECT_FLOAT_EQ(r[1], c.y0) << c.flags;
        EXPECT_FLOAT_EQ(r[2], c.x1) << c.flags;
        EXPECT_FLOAT_EQ(r[3], c.y1) << c.flags;
    }
}

TEST(Bitmap3DTest, UprightCornersStandInThePlaneXEqualsPosition) {
    testsupport::ScopedTempDir dir;
    CQ7Pack pack("none.dat");
    Bitmap3DFrame f = {"sign.bmp", &pack, 0};
    // Flag 0x200 gives x from -1 to 1 and y from 0 to 4. Without kRotate the rectangle's x runs
    // along world z, so z = 5 yields 4 to 6 and x stays 10.
    CBitmap3D b(2, 4, &f, 0x200);
    b.SetPos(10, 0, 5);
    float c[4][3];
    b.GetCorners(c);
    // A (x0, y0), B (x0, y1), C (x1, y1), D (x1, y0): z from 4 to 6, y from 0 to 4.
    EXPECT_FLOAT_EQ(c[0][0], 10);
    EXPECT_FLOAT_EQ(c[0][2], 4);
    EXPECT_FLOAT_EQ(c[1][1], 4);
    EXPECT_FLOAT_EQ(c[2][2], 6);
    EXPECT_FLOAT_EQ(c[3][1], 0);
    EXPECT_EQ(b.GetNumFrames(), 1);
    EXPECT_EQ(b.GetType(), 6);
}

TEST(Bitmap3DTest, RotatedCornersFollowTheMatrix) {
    CBitmap3D b(2, 2, nullptr, CBitmap3D::kRotate | 0x100);
    b.SetPos(1, 2, 3);
    b.SetAngles(0, 1.5707964f, 0);
    b.Update();
    float c[4][3];
    b.GetCorners(c);
    // Corner D (2, 0, 0) turned by -90 degrees about y lands at (0, 0, 2).
    EXPECT_NEAR(c[3][0], 1.0f, 1e-5f);
    EXPECT_NEAR(c[3][1], 2.0f, 1e-5f);
    // The turned corner contributes 2 and the position 3.
    EXPECT_NEAR(c[3][2], 5.0f, 1e-5f);
}

TEST(Bitmap3DTest, FramesWrapBothWays) {
    testsupport::ScopedTempDir dir;
    CQ7Pack pack("none.dat");
    Bitmap3DFrame list[] = {{"a.bmp", &pack, 0x100}, {"b.bmp", &pack, 0x200}, {"c.bmp", &pack, 0x1000},
                            {nullptr, nullptr, 0}};
    // The last argument marks a list that ends at the null entry, which is not counted.
    CBitmap3D b(1, 1, list, 0, true);
    ASSERT_EQ(b.GetNumFrames(), 3);
    // 0x100 turns on alpha testing as well as additive blending.
    EXPECT_TRUE(b.GetPicture(0)->m_bAdditive);
    EXPECT_TRUE(b.GetPicture(0)->m_bAlphaTest);
    EXPECT_TRUE(b.GetPicture(1)->m_bAlphaTest);
    EXPECT_TRUE(b.GetPicture(2)->m_bMultiply);
    b.SetSpeed(0.5f);
    for (int i = 0; i < 5; ++i) b.Update();
    EXPECT_FLOAT_EQ(b.GetFrame(), 2.5f);
    // The sixth step reaches 3.0, equal to the frame count, and wraps to 0.
    b.Update();
    EXPECT_FLOAT_EQ(b.GetFrame(), 0.0f);
    b.SetSpeed(-1.0f);  // negative speeds wrap below 0 too
    b.Update();
    EXPECT_FLOAT_EQ(b.GetFrame(), 2.0f);
    b.SetFrame(3);
    // Valid frames are 0 to 2, so asking for 3 leaves the value at 2.
    EXPECT_FLOAT_EQ(b.GetFrame(), 2.0f);
    // With speed -1 an unpaused update would move the frame to 1.
    g_bPausa = 1;
    b.Update();
    g_bPausa = 0;
    EXPECT_FLOAT_EQ(b.GetFrame(), 2.0f);
    b.SetDuration(2.0f);
    b.Update();
    // From 2, a step of 1.5 gives 3.5, which wraps to 0.5.
    EXPECT_FLOAT_EQ(b.GetFrame(), 0.5f);  // 3 frames / 2 = 1.5 per tick

    Bitmap3DFrame one = {"a.bmp", &pack, 0};
    CBitmap3D single(1, 1, &one, 0);
    single.SetSpeed(5.0f);
    single.Update();
    // With a single frame there is nothing to step through, whatever the speed.
    EXPECT_FLOAT_EQ(single.GetFrame(), 0.0f);
    Bitmap3DFrame empty[] = {{nullptr, nullptr, 0}};
    CBitmap3D none(1, 1, empty, 0, true);
    EXPECT_EQ(none.GetNumFrames(), 0);
    EXPECT_EQ(none.GetPicture(0), nullptr);
}

TEST(Bitmap3DTest, MoveForward) {
    CBitmap3D b(1, 1, nullptr, 0);
    b.SetAngles(0, 1.5707964f, 0);
    b.MoveForward(2);
    // A quarter turn about y points forward along +x. The angles take effect without a call to
    // Update.
    EXPECT_NEAR(b.m_fPos[0], 2.0f, 1e-5f);
    EXPECT_NEAR(b.m_fPos[2], 0.0f, 1e-5f);
}

}  // namespace

#include "GLFixture.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/files/Q7Pack.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

class Bitmap3DGLTest : public GL3DTest {
protected:
    testsupport::ScopedTempDir dir;
};

TEST_F(Bitmap3DGLTest, TexturedAndMissingFramesDraw) {
    ASSERT_TRUE(platform::MakeDirectory("marca"));
    testsupport::WriteFile("marca/red.bmp", SolidBmp(255, 0, 0));
    CQ7Pack pack("marca.dat");
    Bitmap3DFrame frames[] = {{"red.bmp", &pack, 0}, {"absent.bmp", &pack, 0}, {nullptr, nullptr, 0}};
    // Rotation flag with zero angles: the quad lies in the plane z = 0, left half.
    CBitmap3D b(1, 2, frames, CBitmap3D::kRotate | 0x400, true);
    b.SetPos(0, -1, 0);
    b.SetSpeed(0);
    b.Update();
    BeginFrame();
    b.Render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Pixel(10, 24), 0xFF0000u);
    EXPECT_EQ(Pixel(50, 24), 0x000000u);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));  // restored after the quad
    b.SetFrame(1);  // the missing picture (a white frame from the loader, or untextured)
    BeginFrame();
    b.Render();
    EXPECT_NE(Pixel(10, 24), 0x000000u);
}

// Opaque pictures write depth, so what is drawn behind them later stays
// hidden; blended ones do not. The quad is unlit either way.
TEST_F(Bitmap3DGLTest, OpaquePicturesWriteDepthBlendedOnesDoNot) {
    ASSERT_TRUE(platform::MakeDirectory("marca"));
    testsupport::WriteFile("marca/red.bmp", SolidBmp(255, 0, 0));
    CQ7Pack pack("marca.dat");
    const struct {
        int flags;
        bool writesDepth;
    } cases[] = {{0, true}, {0x100, false}, {0x1000, false}};
    for (const auto& c : cases) {
        Bitmap3DFrame frame = {"red.bmp", &pack, c.flags};
        CBitmap3D b(1, 2, &frame, CBitmap3D::kRotate | 0x400);
        b.SetPos(0, -1, 0);
        b.Update();
        BeginFrame();
        b.Render();
        float depth = 1.0f;
        glReadPixels(10, 24, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth < 1.0f, c.writesDepth) << c.flags;
        EXPECT_FALSE(g_GLState.lighting) << c.flags;
        EXPECT_EQ(g_GLState.depthMask, 1) << c.flags;  // restored after the quad
    }
}

}  // namespace

/*
 * Uploads textures through a real GL context and asks the driver what arrived. The fixture opens a
 * small window, reads the extensions and limits, and marks GL as ready before each test body. The
 * tests then create textures from Bitmaps and follow them through sharing, shrinking, mipmapping
 * and release. Level queries go to whichever texture is bound, so they rely on creation leaving
 * the new one bound.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/gl_window.h"

namespace {

class TextureGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(64, 64);
        // A skip leaves SetUp at once and the test body does not run, but GoogleTest still calls
        // TearDown.
        if (!window) GTEST_SKIP() << "no display";
        OGL_ListExtensions();
        g_Config.SetDefaults();
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g_GLState.maxTextureSize);
        g_bGLReady = 1;
        g_GLState.SetDefaults();
    }
    void TearDown() override {
        // The textures go first, while the context still exists: the window is a member and is
        // destroyed only after TearDown.
        Sys_DestroyTxtrList();
        g_bGLReady = 0;
    }
    static GLint LevelWidth(int level) {
        GLint w = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        return w;
    }
    std::unique_ptr<platform::GLWindow> window;
};

TEST_F(TextureGLTest, LastReleaseDeletesTheGLTexture) {
    Bitmap p;
    ASSERT_NE(p.Create(8, 8, 24), nullptr);
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&p, "a", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    GLuint name = static_cast<GLuint>(t->m_iGLName);
    EXPECT_TRUE(glIsTexture(name));
    // The name differs only in case, so this adds a second reference to the same texture, and two
    // releases are needed below.
    Q7Txtr_CreateFromBitmap(&p, "A", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    Q7Txtr_Release(t);
    EXPECT_TRUE(glIsTexture(name));
    Q7Txtr_Release(t);
    EXPECT_FALSE(glIsTexture(name));
    // GL may hand out a deleted name again, so a stale entry could pass a new texture off as
    // already bound.
    EXPECT_EQ(g_GLState.boundTexture[0], -1);  // the cache forgot it
}

TEST_F(TextureGLTest, OversizedPicturesShrinkToTheDriverMaximum) {
    // Lowering the limit makes the result independent of the real driver. Both sides are halved
    // together, 4096 x 1024 to 2048 x 512, which keeps the proportions.
    g_GLState.maxTextureSize = 2048;
    Bitmap p;
    ASSERT_NE(p.Create(4096, 1024, 8), nullptr);
    std::fill(p.m_pPixels, p.m_pPixels + p.m_uDataSize, 77);
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&p, "big", GL_LINEAR, GL_LINEAR, false, GL_CLAMP, GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_iWidth, 2048);
    EXPECT_EQ(t->m_iHeight, 512);
    EXPECT_EQ(LevelWidth(0), 2048);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGLTest, MipChainsBuiltHereOrByTheDriver) {
    for (int driver : {0, 1}) {
        g_Config.UseSGISGenerateMipmap = static_cast<uint8_t>(driver);
        Bitmap p;
        ASSERT_NE(p.Create(16, 4, 32), nullptr);
        std::fill(p.m_pPixels, p.m_pPixels + p.m_uDataSize, 200);
        CQ7Textura* t = Q7Txtr_CreateFromBitmap(&p, driver ? "driver" : "software", GL_LINEAR,
                                                GL_LINEAR_MIPMAP_LINEAR, true, GL_REPEAT, GL_TEXTURE_2D);
        ASSERT_NE(t, nullptr);
        // The levels are 16 x 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1, so level 4 is the last.
        EXPECT_EQ(LevelWidth(4), 1) << driver;  // 16 x 4 down to 1 x 1
        uint8_t texel[4] = {};
        glGetTexImage(GL_TEXTURE_2D, 4, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        EXPECT_NEAR(texel[0], 200, 1) << driver;
        Q7Txtr_Release(t);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGLTest, EdgeClampFallsBackWithoutTheExtension) {
    uint8_t saved = g_bGL_EXT_texture_edge_clamp;
    g_bGL_EXT_texture_edge_clamp = 0;
    Bitmap p;
    ASSERT_NE(p.Create(2, 2, 24), nullptr);
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&p, "edge", GL_LINEAR, GL_LINEAR, false, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_iWrap, GL_CLAMP);
    g_bGL_EXT_texture_edge_clamp = 1;
    // Only the mapping is asked for here and no texture is made, so the forced flag does not need
    // driver support.
    EXPECT_EQ(Q7Txtr_WrapMode(GL_CLAMP_TO_EDGE), GL_CLAMP_TO_EDGE);
    g_bGL_EXT_texture_edge_clamp = saved;
}

}  // namespace

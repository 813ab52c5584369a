/*
 * Runs the engine's OpenGL layer against the display's real driver and compares its flags and
 * state with what OpenGL itself reports. The fixture tests open a small window and load the
 * extensions before calling through fetched pointers, whereas the last test goes through
 * OGL_Initialize and OGL_Finalize. Without a display those tests are skipped; the check of
 * renderer names needs none.
 */
#include <gtest/gtest.h>

#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/gl_window.h"
#include "platform/window.h"

namespace {

class GLLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(64, 48);
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (!window) GTEST_SKIP() << "no display";
    }
    // The window member is destroyed after TearDown, so the flag is cleared while the window still
    // exists.
    void TearDown() override { g_bGLReady = 0; }
    std::unique_ptr<platform::GLWindow> window;
};

TEST_F(GLLiveTest, ExtensionsOfTheRealDriver) {
    OGL_ListExtensions();
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(all, nullptr);
    EXPECT_GE(g_iGLVersion, 104);
    EXPECT_TRUE(g_bGL);
    EXPECT_NE(glDrawRangeElements, nullptr);
    EXPECT_EQ(g_bGL_ARB_multitexture != 0, OGL_HasExtensionName(all, "GL_ARB_multitexture"));
    EXPECT_EQ(g_bGL_EXT_texture_lod != 0, OGL_HasExtensionName(all, "GL_EXT_texture_lod"));
    EXPECT_TRUE(g_bWGL_EXT_swap_control);
    EXPECT_EQ(OGL_IsExtensionSupported("WGL_ARB_multisample", true), true);
    // The assertion below requires this extension to be present, so it is the false argument that
    // makes the answer false.
    EXPECT_FALSE(OGL_IsExtensionSupported("GL_ARB_multitexture", false));
    // Stops the test before glActiveTextureARB is called through a pointer that may not have been
    // fetched.
    ASSERT_TRUE(g_bGL_ARB_multitexture);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1_ARB);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

TEST_F(GLLiveTest, DefaultsAgreeWithOpenGL) {
    OGL_ListExtensions();
    g_Config.SetDefaults();
    // Stays 1 if the driver does not know the query.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    g_GLState.maxTextureUnits = units;
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // OpenGL does not clip the scissor box to the window, so 800 is kept although the window is 64
    // wide.
    EXPECT_EQ(box[2], 800);

    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetTextureMode(3);
    Q7GL_SetTextureMode(0);
    Q7GL_SetActiveTexture(1);
    Q7GL_BindTexture(2, 0);
    // GL_TEXTURE_2D is enabled per texture unit, so unit 0 must be active again for the check
    // below to see the effect of mode 0.
    Q7GL_SetActiveTexture(0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Being local, the list is destroyed before TearDown and before the window goes.
    CQ7DisplayList list;
    list.Create();
    EXPECT_TRUE(glIsList(static_cast<GLuint>(list.Name())));
    Q7GL_DumpState();
}

TEST(SoftwareRenderer, MesaRasterisersByName) {
    const struct {
        // One hardware name also begins with "Mesa", so that word alone must not count as
        // software. Empty and null names count as hardware.
        const char* name;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Software Rasterizer", true},
                 {"Mesa DRI swrast", true},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"AMD Radeon RX 580 Series (radeonsi, polaris10)", false},
                 {"", false},
                 {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(OGL_IsSoftwareRenderer(c.name), c.software) << (c.name ? c.name : "null");
}

// The real start-up path on the display's driver with the engine's defaults
// (anisotropic filtering asked for, at most 4): a software renderer leaves
// a new texture at anisotropy 1, a hardware one gets the smaller limit.
TEST(SoftwareRenderer, NewTexturesFollowTheRenderer) {
    platform::RegisterWindowClass("AnisotropyTest", platform::DefaultWindowProc);
    platform::WindowDesc desc;
    desc.className = "AnisotropyTest";
    desc.width = 64;
    desc.height = 48;
    const platform::WindowHandle window = platform::CreateWindow(desc);
    ASSERT_NE(window, 0u);
    g_Config.SetDefaults();
    ASSERT_EQ(g_Config.AnisotropicFilter, 1);
    if (!OGL_Initialize(window)) {
        platform::DestroyWindow(window);
        platform::UnregisterWindowClasses();
        GTEST_SKIP() << "no display";
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = OGL_IsSoftwareRenderer(renderer);
    // Stays 0 without the extension, in which case the anisotropy checks are passed over.
    GLfloat limit = 0.0f;
    if (g_bGL_EXT_texture_filter_anisotropic) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
    Bitmap picture;
    ASSERT_NE(picture.Create(8, 8, 24), nullptr);
    CQ7Textura* t =
        Q7Txtr_CreateFromBitmap(&picture, "aniso", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, GL_REPEAT, GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    // Anisotropy is never below 1, so -1 remains only if the query wrote nothing.
    GLfloat used = -1.0f;
    if (g_bGL_EXT_texture_filter_anisotropic) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t->m_iGLName));
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &used);
        if (software) {
            // 1 is OpenGL's own default for a new texture.
            EXPECT_EQ(used, 1.0f) << renderer;
            EXPECT_EQ(g_GLState.maxAnisotropy, 0.0f);
        } else if (limit >= 1.0f) {
            // The smaller of limit and 4: a limit of 16 gives 4, a limit of 2 gives 2.
            EXPECT_EQ(used, limit < 4.0f ? limit : 4.0f) << renderer;
        }
    }
    // The texture and the list go while OpenGL is still up, then OpenGL, then the window, and the
    // window class last.
    Q7Txtr_Release(t);
    Sys_DestroyTxtrList();
    OGL_Finalize(window);
    platform::DestroyWindow(window);
    platform::UnregisterWindowClasses();
    g_bGLReady = 0;
}

}  // namespace

/*
 * Gives each 3D drawing test its own small window with the engine's GL globals in a known state.
 * SetUp opens the window, reads the driver's limits and marks GL as ready; a test then calls
 * BeginFrame, draws, and reads pixels back. Without a window the test is skipped.
 */
#include "GLFixture.h"

#include <GL/gl.h>

#include "engine/app/Q7Config.h"
#include "engine/scene/Q7Frustum.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "tools/fixtures/PictureFixtures.h"

void GL3DTest::SetUp() {
    window = platform::OpenTestGLWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no display";
    OGL_ListExtensions();
    g_Config.SetDefaults();
    // Starts at 1 because a failed query leaves the variable untouched.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    g_GLState.maxTextureUnits = units;
    g_GLState.maxAnisotropy = 1.0f;
    if (g_bGL_EXT_texture_filter_anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &g_GLState.maxAnisotropy);
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    // Bindings remembered from an earlier test's context mean nothing in this one.
    Q7VB_ResetBindings();
    glViewport(0, 0, kWidth, kHeight);
}

void GL3DTest::TearDown() {
    Q7VB_ResetBindings();
    g_bGLReady = 0;
}

void GL3DTest::UseBufferObjects(bool on) {
    g_Config.UseARBVBO = on && g_bGL_ARB_vertex_buffer_object ? 1 : 0;
}

void GL3DTest::BeginFrame() {
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The engine's matrices and frustum are reset together with the GL matrices below, so culling
    // and drawing agree.
    g_mProjection.SetIdentity();
    g_mView.SetIdentity();
    g_mViewProj.SetIdentity();
    g_Frustum.Extract(g_mViewProj);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Modelview stays selected, so a test can load a view matrix right after this call.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

uint32_t GL3DTest::Pixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

std::vector<uint8_t> GL3DTest::ReadAll() {
    std::vector<uint8_t> px(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

std::vector<uint8_t> SolidBmp(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rows;
    for (int i = 0; i < 16; ++i) {
        // BMP stores blue first.
        rows.push_back(b);
        rows.push_back(g);
        rows.push_back(r);
    }
    return fixtures::MakeBmp24(4, 4, rows);
}

void SaturateLight() {
    const float strong[4] = {4, 4, 4, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, strong);
    // The engine's cached copy has to hold the same values as GL.
    for (float& v : g_GLState.lightDiffuse[0]) v = 4;
}

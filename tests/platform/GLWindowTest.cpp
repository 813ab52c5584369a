/*
 * Opens real windows and checks that OpenGL drawing reaches the pixels and that a context can be
 * replaced while its window lives on.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "platform/gl_window.h"

namespace {

TEST(GLWindow, ClearsAndReadsBackPixels) {
    auto window = platform::OpenTestGLWindow(64, 48);
    ASSERT_NE(window, nullptr) << "no display or no OpenGL";
    int w = 0, h = 0;
    window->ClientSize(&w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(window->Values().doubleBuffer);
    EXPECT_GE(window->Values().depth, 16);

    glViewport(0, 0, 64, 48);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor box limits glClear too, so the blue covers just the lower left 32 by 24 pixels
    // and the rest stays red.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 32, 24);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> px(64 * 48 * 4);
    // Rows are packed without padding, which the 64 * 48 * 4 byte buffer counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const unsigned char* lowLeft = &px[0];
    // OpenGL returns the bottom row first, so row 47 is the top one; its last pixel starts at byte
    // (47 * 64 + 63) * 4 = 12284.
    const unsigned char* topRight = &px[(47 * 64 + 63) * 4];
    EXPECT_EQ(lowLeft[0], 0);
    EXPECT_EQ(lowLeft[2], 255);
    EXPECT_EQ(topRight[0], 255);
    EXPECT_EQ(topRight[2], 0);
    // Swapped after the read, since a swap leaves the back buffer's content undefined.
    window->SwapBuffers();
}

TEST(GLWindow, ContextCanBeDroppedAndRemade) {
    auto window = platform::OpenTestGLWindow(16, 16);
    ASSERT_NE(window, nullptr);
    window->DeleteContext();
    EXPECT_FALSE(window->HasContext());
    ASSERT_TRUE(window->CreateContext());
    // glGetString gives null without a current context, so this also shows that CreateContext made
    // the new one current.
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    window->SetSwapInterval(0);  // may be refused; never fatal
}

}  // namespace

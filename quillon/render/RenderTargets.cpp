/*
 * Keeps one rectangle texture that receives a copy of the frame buffer, and clears the pbuffer
 * record. Creation fills g_ScreenCopy only after every step has passed, so a zero texture name
 * tells the grab and the free that there is no copy. Deletion goes straight to GL and must then
 * invalidate the state cache.
 */
#include "quillon/render/RenderTargets.h"

#include <algorithm>

#include "quillon/render/RenderState.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"

CQ7ScreenCopy g_ScreenCopy;
CQ7Pbuffer g_Pbuffer;

void OGL_CreateScreenCopy(int width, int height, int value, int internalFormat) {
    OGL_FreeScreenCopy();
    if (!g_bGL_ARB_texture_rectangle) return;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &largest);
    // Each side is clamped separately: 5000 x 1000 with a limit of 4096 gives 4096 x 1000, so the
    // aspect may change. A failed query leaves the limit 0 and ends the set-up below.
    const int w = std::min(width, static_cast<int>(largest)), h = std::min(height, static_cast<int>(largest));
    if (w <= 0 || h <= 0) return;
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return;
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(name));
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, internalFormat, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rectangle textures do not accept the GL_REPEAT wrap that a texture otherwise starts with.
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    g_ScreenCopy = {name, w, h, GL_TEXTURE_RECTANGLE_ARB, internalFormat, value};
}

bool OGL_GrabScreen() {
    if (!g_ScreenCopy.texture) return false;
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    Q7GL_DisableBlend();
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(g_ScreenCopy.texture));
    // Reads from the lower-left corner at the stored, clamped size. The rectangle target stays
    // enabled and bound, and blending stays off, when this returns.
    glCopyTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, 0, 0, g_ScreenCopy.width, g_ScreenCopy.height);
    return true;
}

void OGL_FreeScreenCopy() {
    if (g_ScreenCopy.texture && g_bGLReady) {
        const GLuint name = g_ScreenCopy.texture;
        glDeleteTextures(1, &name);
        // GL may hand the deleted name out again; a cache still holding it would then skip a bind
        // that is needed.
        Q7GL_ForgetBoundTextures();
        Q7GL_ForgetTextureModes();
    }
    g_ScreenCopy = CQ7ScreenCopy();
}

void OGL_ReleasePbuffer(CQ7Pbuffer* p) {
    // Without a ready GL the record is left untouched, texture names included.
    if (!p || !g_bGLReady) return;
    for (uint32_t& t : p->textures) {
        if (t) {
            const GLuint name = t;
            glDeleteTextures(1, &name);
        }
        t = 0;
    }
    // No pbuffer is ever created here, so there is no context to release.
    *p = CQ7Pbuffer();
}

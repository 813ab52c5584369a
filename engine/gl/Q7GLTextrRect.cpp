/*
 * Keeps one GL rectangle texture that can receive a copy of the frame. Create sets it up,
 * CopyScreen fills it from the frame buffer and Delete drops it. A GL name of 0 means there is no
 * texture, and CopyScreen then does nothing.
 */
#include "engine/gl/Q7GLTextrRect.h"

#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"

bool CQ7GLTextrRect::ScreenFits() {
    // The NV or EXT extension; GL_ARB_texture_rectangle alone does not do.
    if (!g_bGL_NV_texture_rectangle && !g_bGL_EXT_texture_rectangle) return false;
    // Starts at 0, so a query that writes nothing counts as too small.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &maxSize);
    return maxSize >= static_cast<GLint>(g_iScrWd);
}

void CQ7GLTextrRect::Create(int width, int height, int value, int internalFormat) {
    // Frees the earlier texture first, because its name is overwritten below.
    Delete();
    m_uGLName = 0;
    if (!ScreenFits()) return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &maxSize);
    width = width < maxSize ? width : maxSize;
    height = height < maxSize ? height : maxSize;
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return;
    m_uGLName = name;
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(name));
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_iWidth = width;
    m_iHeight = height;
    m_iTarget = GL_TEXTURE_RECTANGLE_ARB;
    m_iInternalFormat = internalFormat;
    m_iValue = value;
}

void CQ7GLTextrRect::CopyScreen() {
    if (m_uGLName == 0) return;
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    Q7GL_DisableBlend();
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(m_uGLName));
    glCopyTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, 0, 0, static_cast<GLsizei>(g_iScrWd),
                        static_cast<GLsizei>(g_iScrHg));
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
}

// Without a ready context the name is only forgotten, as no GL call can be made then.
void CQ7GLTextrRect::Delete() {
    if (g_bGLReady && m_uGLName != 0) {
        GLuint name = m_uGLName;
        glDeleteTextures(1, &name);
        // GL may hand a deleted name out again. A stale entry here would make the new texture look
        // bound already.
        for (int32_t& bound : g_GLState.boundTexture) {
            if (bound == static_cast<int32_t>(name)) bound = -1;
        }
    }
    m_uGLName = 0;
}

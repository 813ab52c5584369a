/*
 * Holds one texture and draws it unscaled at the widget's own position, blended by its alpha. Load
 * drops the previous picture before anything can fail, so a failed load does not leave the old one
 * showing. Drawing without a picture does nothing.
 */
#include "engine/gui/Q7Cursor.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "engine/app/Q7Build.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Log.h"
#include "engine/pictures/Q7TextureList.h"

Cursor g_Cursor;

Cursor::Cursor() = default;

void Cursor::Load(const char* name) {
    Unload();
    // The folder prefix takes 8 characters, so 119 more and the terminator fill the 128 bytes
    // exactly.
    if (!name || strlen(name) > 119) return;
    char path[128];
    snprintf(path, sizeof path, "CurFont\\%s", name);
    m_pTexture = Q7Txtr_Load(path, GL_NEAREST, GL_NEAREST, g_Q7Build.cursorMipmaps, GL_CLAMP, GL_TEXTURE_2D);
    if (!m_pTexture) return;
    m_iWidth = m_pTexture->m_iWidth;
    m_iHeight = m_pTexture->m_iHeight;
    Q7_Log("Cursor:Load(%s) wd=%d, hg=%d", name, m_iWidth, m_iHeight);
}

void Cursor::Unload() {
    if (m_pTexture) Q7Txtr_Release(m_pTexture);
    // Cleared so that a second Unload, or a Load after it, does not release the same texture
    // twice.
    m_pTexture = nullptr;
}

void Cursor::Draw() { DrawPicture(); }

CQ7Textura* Cursor::DrawPicture() {
    if (!m_pTexture) return nullptr;
    Q7GL_DisableLighting();
    Q7GL_SetTextureMode(2);
    m_pTexture->Bind();
    Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Q7GL_SetColor(0xFFFFFFFFu);
    float x = static_cast<float>(m_iX), y = static_cast<float>(m_iY);
    float w = static_cast<float>(m_pTexture->m_iWidth), h = static_cast<float>(m_pTexture->m_iHeight);
    // A strip needs this zigzag order: top left, bottom left, top right, bottom right.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(0, 1);
    glVertex2f(x, y + h);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, y + h);
    glEnd();
    return m_pTexture;
}

/*
 * Draws a picture as one textured quad and then its attached texts inside a scissor box. SetPos
 * turns layout units into pixels once, while picture size, cuts and text insets are scaled on each
 * Render from the current screen size. Render gets the top-left corner from Origin, draws the
 * quad, and hands an inset position to RenderTexts, which picks the font, wraps long texts and
 * replaces the scissor box with its own.
 */
#include "engine/draw2d/Q7Bitmap2D.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Text.h"

namespace {

constexpr float kPerLayoutX = 0.0015625f;    // 1 / 640
constexpr float kPerLayoutY = 0.0020833334f; // 1 / 480
constexpr uint32_t kWhite = 0xFFFFFFFFu;

float ScaleX() { return static_cast<float>(g_iScrWd) * kPerLayoutX; }
float ScaleY() { return static_cast<float>(g_iScrHg) * kPerLayoutY; }

void SetScissorBox(float x, float y, float w, float h) {
    Q7GL_EnableScissor(true);
    // The y passed in is the box's lower edge measured from the top, while GL measures from the
    // bottom: on a 480-pixel screen a lower edge at 200 becomes 280. The extra pixel in each size
    // makes up for the truncated fraction.
    Q7GL_SetScissor(static_cast<int>(x), static_cast<int>(static_cast<float>(g_iScrHg) - y),
                    static_cast<int>(w) + 1, static_cast<int>(h) + 1);
}

// u and v are the texture coordinates at the far corner, so a picture that fills only part of its
// texture shows just that part.
void DrawQuad(float x, float y, float w, float h, float u, float v) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, v);
    glVertex2f(x, y + h);
    glTexCoord2f(u, v);
    glVertex2f(x + w, y + h);
    glTexCoord2f(u, 0.0f);
    glVertex2f(x + w, y);
    glEnd();
}

}  // namespace

// Other fonts keep layoutScale. For g_fntTahoma0875, a width of 900 gives g_fntTahoma1100 at scale
// 1, and 1280 gives g_fntTahoma1400 at 1280 / 1024 = 1.25.
CQ7Font* Q7Bitmap2D_TextFont(CQ7Font* font, unsigned screenWidth, float layoutScale, float* scale) {
    *scale = layoutScale;
    if (font == &g_fntTahoma0875 && screenWidth >= 800) {
        if (screenWidth < 1024) {
            *scale = 1.0f;
            return &g_fntTahoma1100;
        }
        *scale = static_cast<float>(screenWidth) / 1024.0f;
        return &g_fntTahoma1400;
    }
    if (font == &g_fntTahoma8 && screenWidth >= 1024) {
        if (screenWidth < 1280) {
            *scale = 1.0f;
            return &g_fntTahoma1100;
        }
        *scale = static_cast<float>(screenWidth) / 1280.0f;
        return &g_fntTahoma1400;
    }
    return font;
}

int CBitmap2D::SetPos(int x, int y, int anchor) {
    // On a 1024-pixel-wide screen x = 320 becomes 512. The result is stored in pixels, so a later
    // change of screen size needs another SetPos.
    m_fX = static_cast<float>(g_iScrWd) * static_cast<float>(x) * kPerLayoutX;
    m_fY = static_cast<float>(g_iScrHg) * static_cast<float>(y) * kPerLayoutY;
    m_iAnchor = anchor;
    return anchor;
}

float CBitmap2D::GetWidth() const { return m_pImage ? m_pImage->m_fWidth : 0.0f; }

float CBitmap2D::GetHeight() const { return m_pImage ? m_pImage->m_fHeight : 0.0f; }

void CBitmap2D::AddText(CQ7Font* font, const char* text) {
    for (const char*& slot : m_apszTexts) {
        if (!slot) {
            slot = text;
            // One font serves all the texts: the last accepted call decides it.
            m_pTextFont = font;
            m_bHasTexts = 1;
            return;
        }
    }
    Q7_Log("Intentando meter demasiados textos");
}

void CBitmap2D::ClearTexts() {
    for (const char*& slot : m_apszTexts) slot = nullptr;
    m_bHasTexts = 0;
}

// The flags are tested one by one and their shifts add up, so HCENTER with BOTTOM equals
// HCENTER_BOTTOM. With no flag the position is the top-left corner. A 100 x 50 picture centred at
// (512, 384) starts at (462, 359).
void CBitmap2D::Origin(float w, float h, float* ox, float* oy) const {
    float x = m_fX, y = m_fY;
    if (m_iAnchor & Q7_ANCHOR_HCENTER) x -= w / 2;
    if (m_iAnchor & Q7_ANCHOR_RIGHT) x -= w;
    if (m_iAnchor & Q7_ANCHOR_VCENTER) y -= h / 2;
    if (m_iAnchor & Q7_ANCHOR_CENTER) {
        x -= w / 2;
        y -= h / 2;
    }
    if (m_iAnchor & Q7_ANCHOR_RIGHT_VCENTER) {
        x -= w;
        y -= h / 2;
    }
    if (m_iAnchor & Q7_ANCHOR_BOTTOM) y -= h;
    if (m_iAnchor & Q7_ANCHOR_HCENTER_BOTTOM) {
        x -= w / 2;
        y -= h;
    }
    if (m_iAnchor & Q7_ANCHOR_RIGHT_BOTTOM) {
        x -= w;
        y -= h;
    }
    *ox = x;
    *oy = y;
}

void CBitmap2D::Render() {
    if (!m_bVisible) return;
    float sx = ScaleX(), sy = ScaleY();
    float w = sx * GetWidth(), h = sy * GetHeight();
    float ox, oy;
    Origin(w, h, &ox, &oy);
    // Leaves before the GL state is touched, so texts are hidden too.
    if (m_iCutTop == -1) return;
    if (m_iCutTop != 0 || m_iCutRight != 0) {
        // The box keeps the picture's left and lower edges and only shrinks, which hides rows at
        // the top and columns at the right. A top cut of 10 at scale 2 hides 20 pixels.
        SetScissorBox(ox, oy + h, w - static_cast<float>(m_iCutRight) * sx, h - static_cast<float>(m_iCutTop) * sy);
    }
    Q7GL_SetColor(kWhite);
    if (m_pImage) {
        Q7GL_SetDepthWrite(false);
        Q7GL_DisableLighting();
        Q7GL_DisableBlend();
        Q7GL_DisableAlphaTest();
        // GL_REPLACE shows the texels untinted. GL_MODULATE is put back before the texts, whose
        // colour has to tint their glyphs.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        if (m_pImage->m_pTexture) {
            Q7GL_SetTextureMode(2);
            m_pImage->Apply();
            DrawQuad(ox, oy, w, h, m_pImage->m_fUScale, m_pImage->m_fVScale);
        } else {
            Q7GL_SetTextureMode(0);
            DrawQuad(ox, oy, w, h, 0.0f, 0.0f);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (m_bHasTexts) RenderTexts(ox + 10 * sx, oy + 22 * sy);
    Q7GL_EnableScissor(false);
}

void CBitmap2D::RenderTexts(float tx, float ty) {
    if (!m_bHasTexts) return;
    float sx = ScaleX(), sy = ScaleY();
    float boxW = GetWidth() * sx, boxH = GetHeight() * sy;
    SetScissorBox(tx, boxH + ty, boxW, boxH);
    float scale = sx;
    CQ7Font* font = Q7Bitmap2D_TextFont(m_pTextFont, g_iScrWd, sx, &scale);
    char wrapped[1024];
    for (const char* text : m_apszTexts) {
        if (!text) continue;
        const char* shown = text;
        if (boxW - 20 * sx < static_cast<float>(Q7Text_GetWidth(text, m_pTextFont)) * scale) {
            // Wrapping writes line breaks into the string, and the attached text belongs to the
            // caller, so a copy is wrapped. strncpy adds no terminator when it fills the buffer,
            // hence the next line; a wrapped text is cut at 1023 characters.
            std::strncpy(wrapped, text, sizeof wrapped - 1);
            wrapped[sizeof wrapped - 1] = '\0';
            Q7Text_WordWrap(wrapped, static_cast<int>(GetWidth() / scale * sx - 20 * sx), font);
            shown = wrapped;
        }
        Q7Text_Draw(static_cast<int>(tx), static_cast<int>(ty), shown, kWhite, font, scale);
    }
    Q7GL_EnableScissor(false);
}

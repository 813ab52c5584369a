/*
 * Builds, draws and closes windows. Open sets the state and attaches fresh decorations and the
 * parent; Draw then asks DrawnRect for the current rectangle, which also ends the opening phase,
 * and paints background, shadow, frame and children in that order. Close only marks the window;
 * the parent's CollectClosed pass deletes it later if the result was 1. The window owns its
 * caption copy and its background textures, and gives both up in the destructor.
 */
#include "engine/gui/Q7Window.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/gui/Q7Button.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gui/Q7GfxRect.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Label.h"
#include "engine/gui/Q7ScrollBar.h"
#include "engine/gui/Q7TitleBar.h"

CQ7MainWnd g_MainWnd;

namespace {

char* CopyText(const char* text) {
    if (!text) return nullptr;
    size_t n = strlen(text);
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    return copy;
}

}  // namespace

CQ7Window::CQ7Window(int x, int y, int w, int h, int style, const char* caption, uint32_t colour)
    : m_pszCaption(CopyText(caption)), m_uBackColor(colour), m_iStyle(style) {
    SetRect(x, y, w, h);
    // Without a caption the title flag goes, so Open does not build a title bar around a null
    // text.
    if (!m_pszCaption) m_iStyle &= ~Q7WND_TITLE;
}

CQ7Window::CQ7Window()
    : CQ7Window(0, 0, static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg), Q7WND_PLAIN, nullptr, 0) {
    m_iState = Q7WND_OPEN;
}

CQ7Window::~CQ7Window() {
    delete[] m_pszCaption;
    FreeTiles();
}

void CQ7Window::Open(CQ7Widget* parent) {
    // For a window already open this returns before the parent is looked at, so Open cannot move
    // it to another parent.
    if (m_iState == Q7WND_OPEN || m_iState == Q7WND_OPENING) return;
    m_bCloseResult = 0;
    if ((m_iStyle & 0xF0000) == Q7WND_ZOOM) {
        m_iState = Q7WND_OPENING;
        m_fOpenTime = g_fGameTime;
    } else {
        m_iState = Q7WND_OPEN;
    }
    // A window opened again gets new decorations, not a second set.
    RemoveChildById(95, true);
    RemoveChildById(96, true);
    if (m_iStyle & Q7WND_TITLE) AddChild(new CQ7TitleBar(0xFFC88000u, m_pszCaption, 4, 4, m_iWidth - 8, 20, this));
    if (m_iStyle & Q7WND_CLOSE) {
        CQ7Button* close = new CQ7Button(96, m_iWidth - 22, 6, 15, 15, this);
        close->SetGfx(Q7DefRes_Gfx(19), Q7DefRes_Gfx(20), nullptr, nullptr, nullptr);
        close->m_uStyle |= Q7BTN_PICTURE_ONLY;
    }
    if (parent && m_pParent != parent) parent->AddChild(this);
}

void CQ7Window::Close(uint8_t result) {
    if (m_iState != Q7WND_OPEN && m_iState != Q7WND_OPENING) return;
    m_iState = Q7WND_CLOSED;
    m_bCloseResult = result;
}

void CQ7Window::SetCaption(const char* text) {
    // The old copy is freed before the new one is made, so text must not point into m_pszCaption.
    delete[] m_pszCaption;
    m_pszCaption = CopyText(text);
    if (CQ7TitleBar* bar = static_cast<CQ7TitleBar*>(FindChild(95))) bar->m_pLabel->SetText(text);
}

void CQ7Window::AddScrollBar() {
    if (m_pScrollBar) return;
    // The total is twice the window height and one height is visible, so a 300 high window scrolls
    // from 0 to 300.
    m_pScrollBar = new CQ7ScrollBar(98, m_iHeight * 2, m_iHeight, m_iWidth - 14, 0, 14, m_iHeight, this);
    m_pScrollBar->m_bFollowScroll = 0;
}

void CQ7Window::OnEvent(int code, CQ7Widget* sender, int a, int b) {
    // Position 40 gives m_iScrollY -40, which lifts the children that follow the scroll by 40
    // pixels.
    if (sender && sender == m_pScrollBar) m_iScrollY = -m_pScrollBar->m_iPosition;
    CQ7Widget::OnEvent(code, sender, a, b);
}

bool CQ7Window::CollectClosed() {
    if (m_bCloseResult == 1) return true;
    CQ7Widget* c = m_pFirstChild;
    while (c) {
        CQ7Widget* next = c->m_pNext;
        if (c->CollectClosed()) {
            // The capture is dropped first because the widget holding it may be c or lie below it.
            Q7Gui_ReleaseCapture();
            if (c == m_pScrollBar) m_pScrollBar = nullptr;
            RemoveChild(c, true);
        }
        c = next;
    }
    return false;
}

Q7Rect CQ7Window::DrawnRect(float time) {
    Q7Rect r = {GetAbsX(), GetAbsY(), m_iWidth, m_iHeight};
    if (m_iState == Q7WND_OPENING && (m_iStyle & 0xF0000) == Q7WND_ZOOM) {
        // The factor 8 makes the zoom last 1/8 second. Halfway, t is 0.5 and a 200 x 100 window at
        // (10, 10) is drawn 100 x 50 at (60, 35).
        float t = (time - m_fOpenTime) * 8.0f;
        if (t < 1.0f) {
            int w = static_cast<int>(m_iWidth * t), h = static_cast<int>(m_iHeight * t);
            return {r.x + (m_iWidth - w) / 2, r.y + (m_iHeight - h) / 2, w, h};
        }
    }
    if (m_iState == Q7WND_OPENING) m_iState = Q7WND_OPEN;
    return r;
}

void CQ7Window::Draw() {
    if (!m_bActive || m_iState == Q7WND_CLOSED) return;
    Q7Rect r = DrawnRect(g_fGameTime);
    if (m_iState == Q7WND_CLOSING) m_iState = Q7WND_CLOSED;
    if (m_bClipToSelf) {
        int x = r.x, y = r.y, w = r.w + 1, h = r.h + 1;
        if (m_iStyle & Q7WND_FRAME) {
            x -= 2;
            y -= 2;
            w += 5;
            h += 5;
        }
        // With frame and shadow and r.w 200 the clip starts at r.x - 2 and is 201 + 5 + 5 = 211
        // wide, enough for the shadow, which ends at r.x + 206.
        if (m_iStyle & Q7WND_SHADOW) {
            w += (m_iStyle & Q7WND_FRAME) ? 5 : 7;
            h += (m_iStyle & Q7WND_FRAME) ? 5 : 7;
        }
        SetClip(x, y, w, h);
    }
    DrawBackground(r);
    if (m_iStyle & Q7WND_SHADOW) {
        // The two strips meet at the corner without overlapping, so the half transparent black is
        // not laid on twice.
        OGL_FillRect(r.x + r.w, r.y + 6, 6, r.h - 6, Q7Gui_GLColor(0x80000000u));
        OGL_FillRect(r.x + 6, r.y + r.h, r.w, 6, Q7Gui_GLColor(0x80000000u));
    }
    if (m_iStyle & Q7WND_FRAME) OGL_DrawRaisedFrame(r.x - 2, r.y - 1, r.w + 3, r.h + 3, 2);
    // This must come before DrawChildren, whose own SetClip would overwrite m_SavedClip and lose
    // the clip that was set outside.
    if (m_bClipToSelf) ApplyClip();
    DrawChildren(r.x, r.y, r.w + 1, r.h + 1);
}

void CQ7Window::DrawBackground(const Q7Rect& r) {
    if (m_iTileCols == 0 || m_iImageWidth <= 0 || m_iImageHeight <= 0) {
        OGL_FillRect(r.x, r.y, r.w, r.h, Q7Gui_GLColor(m_uBackColor));
        return;
    }
    float sx = static_cast<float>(r.w) / m_iImageWidth, sy = static_cast<float>(r.h) / m_iImageHeight;
    Q7GL_DisableBlend();
    Q7GL_SetTextureMode(2);
    Q7GL_SetColor(0xFFFFFFFFu);
    for (int row = 0; row < m_iTileRows; ++row) {
        for (int col = 0; col < m_iTileCols; ++col) {
            Q7GL_BindTexture(2, static_cast<int>(m_auTiles[row * m_iTileCols + col]));
            float x0 = r.x + col * 256 * sx, y0 = r.y + row * 256 * sy;
            // The extra 0.9 pixel makes neighbouring tiles overlap, so scaling leaves no gaps
            // between them.
            float x1 = x0 + 256 * sx + 0.9f, y1 = y0 + 256 * sy + 0.9f;
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex2f(x0, y0);
            glTexCoord2f(0, 1);
            glVertex2f(x0, y1);
            glTexCoord2f(1, 1);
            glVertex2f(x1, y1);
            glTexCoord2f(1, 0);
            glVertex2f(x1, y0);
            glEnd();
        }
    }
}

bool CQ7Window::SetBackground(const char* name) {
    // The old tiles go first, so a failure below leaves the window with its plain colour.
    FreeTiles();
    Bitmap picture;
    if (!picture.Load(name) || picture.m_bCompressed || picture.BytesPerPixel() < 3) return false;
    // Rounds up: 1600 x 1200 needs 7 x 5 = 35 tiles, just the maximum.
    int cols = (static_cast<int>(picture.m_uWidth) + 255) / 256, rows = (static_cast<int>(picture.m_uHeight) + 255) / 256;
    if (cols * rows > Q7WND_MAX_TILES || !g_bGLReady) return false;
    int bpp = picture.BytesPerPixel();
    // Staging block of one tile; pixels outside the picture are blue.
    std::vector<uint8_t> tile(256 * 256 * 3);
    glGenTextures(cols * rows, m_auTiles);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    uint8_t* out = &tile[(y * 256 + x) * 3];
                    uint32_t px = col * 256 + x, py = row * 256 + y;
                    if (px >= picture.m_uWidth || py >= picture.m_uHeight) {
                        out[0] = 255;
                        out[1] = out[2] = 0;
                        continue;
                    }
                    // The first three bytes are taken and a fourth is dropped; rows are read as
                    // packed, with no padding between them.
                    memcpy(out, picture.m_pPixels + (static_cast<size_t>(py) * picture.m_uWidth + px) * bpp, 3);
                }
            }
            Q7GL_BindTexture(2, static_cast<int>(m_auTiles[row * cols + col]));
            GLint filter = g_bGL_EXT_texture_edge_clamp ? GL_LINEAR : GL_NEAREST;
            GLint wrap = g_bGL_EXT_texture_edge_clamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_BGR, GL_UNSIGNED_BYTE, tile.data());
        }
    }
    m_iTileCols = cols;
    m_iTileRows = rows;
    m_iImageWidth = static_cast<int>(picture.m_uWidth);
    m_iImageHeight = static_cast<int>(picture.m_uHeight);
    return true;
}

void CQ7Window::FreeTiles() {
    // The tile counts serve as the mark for live textures, so they are zeroed only after the
    // delete has used them.
    if (m_iTileCols && g_bGLReady) glDeleteTextures(m_iTileCols * m_iTileRows, m_auTiles);
    std::fill(m_auTiles, m_auTiles + Q7WND_MAX_TILES, 0u);
    m_iTileCols = m_iTileRows = 0;
}

// The state is set to open directly, so Open returns at once while it stays so and adds no
// decorations.
CQ7MainWnd::CQ7MainWnd() : CQ7Window(0, 0, 1600, 1200, Q7WND_PLAIN, nullptr, 0xC8804000u) { m_iState = Q7WND_OPEN; }

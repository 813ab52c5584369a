/*
 * Draws rectangles cut out of larger textures and manages the table of default pictures.
 * Q7DefRes_LoadGFX only marks the table as wanted and fills the named pointers; the first
 * Q7DefRes_Gfx call after that loads the textures. Table entries are static, so pointers to them
 * stay usable after an unload, but drawing them then shows nothing.
 */
#include "engine/gui/Q7GfxRect.h"

#include <GL/gl.h>

#include <cstdio>

#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7TextureList.h"

// Each entry is index, file, then x, y, width and height in texture pixels. Q7DefRes_Gfx indexes
// by position, so an entry's place must match its first number.
CQ7GfxRect g_aDefGfx[Q7_DEFGFX_COUNT] = {
    {0, "BOTONES.TGA", 0, 76, 14, 14},    {1, "BOTONES.TGA", 0, 90, 14, 14},
    {2, "BOTONES.TGA", 0, 104, 14, 14},   {3, "BOTONES.TGA", 14, 76, 14, 14},
    {4, "BOTONES.TGA", 14, 90, 14, 14},   {5, "BOTONES.TGA", 14, 104, 14, 14},
    {6, "BOTONES.TGA", 28, 76, 14, 14},   {7, "BOTONES.TGA", 28, 90, 14, 14},
    {8, "BOTONES.TGA", 28, 104, 14, 14},  {9, "BOTONES.TGA", 42, 76, 14, 14},
    {10, "BOTONES.TGA", 42, 90, 14, 14},  {11, "BOTONES.TGA", 42, 104, 14, 14},
    {12, "BOTONES.TGA", 15, 0, 15, 13},   {13, "BOTONES.TGA", 0, 0, 14, 14},
    {14, "BOTONES.TGA", 0, 14, 14, 14},   {15, "BOTONES.TGA", 152, 0, 15, 13},
    {16, "BOTONES.TGA", 0, 189, 11, 11},  {17, "BOTONES.TGA", 13, 189, 11, 11},
    {18, "BOTONES.TGA", 15, 14, 7, 7},    {19, "BOTONES.TGA", 0, 201, 15, 15},
    {20, "BOTONES.TGA", 15, 201, 15, 15}, {21, "BOTONES.TGA", 0, 231, 9, 13},
    {22, "BOTONES.TGA", 11, 231, 13, 13},
};
// Entry 18 is left out, so later ones move down by one: table entry 19 is at 18 here, and 22 at
// 21.
CQ7GfxRect* g_apDefGfx[Q7_DEFGFX_NAMED];

CQ7GfxRect::CQ7GfxRect(int index, const char* file, float x, float y, float w, float h)
    : m_iIndex(index), m_pszFile(file), m_fX(x), m_fY(y), m_fWidth(w), m_fHeight(h) {}

CQ7GfxRect::~CQ7GfxRect() { Release(); }

bool CQ7GfxRect::Load() {
    Release();
    char path[128];
    snprintf(path, sizeof path, "%s\\%s", "Graphics", m_pszFile);
    m_pTexture = Q7Txtr_Load(path, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, GL_CLAMP, GL_TEXTURE_2D);
    return m_pTexture != nullptr;
}

void CQ7GfxRect::Draw(int x, int y) const {
    DrawScaled(x, y, static_cast<int>(m_fWidth), static_cast<int>(m_fHeight));
}

void CQ7GfxRect::DrawScaled(int x, int y, int w, int h) const {
    // Also guards the divisions below against a zero texture size.
    if (!m_pTexture || m_pTexture->m_iWidth <= 0 || m_pTexture->m_iHeight <= 0) return;
    float tw = static_cast<float>(m_pTexture->m_iWidth), th = static_cast<float>(m_pTexture->m_iHeight);
    // Pixels become fractions of the texture: with a width of 256, a part at x 14 that is 14 wide
    // runs from 14/256 to 28/256.
    float s0 = m_fX / tw, t0 = m_fY / th, s1 = (m_fX + m_fWidth) / tw, t1 = (m_fY + m_fHeight) / th;
    Q7GL_SetTextureMode(2);
    m_pTexture->Bind();
    Q7GL_SetColor(0xFFFFFFFFu);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2i(x, y);
    glTexCoord2f(s0, t1);
    glVertex2i(x, y + h);
    glTexCoord2f(s1, t1);
    glVertex2i(x + w, y + h);
    glTexCoord2f(s1, t0);
    glVertex2i(x + w, y);
    glEnd();
}

void CQ7GfxRect::Release() {
    if (m_pTexture) Q7Txtr_Release(m_pTexture);
    m_pTexture = nullptr;
}

namespace {

// The table's texture is read when a widget first asks for a picture: the
// game's screens draw none of them, and the upload with its mipmaps costs a
// start-up a shader compilation on a software renderer.
bool s_bGfxWanted = false;
bool s_bGfxLoaded = false;

}  // namespace

CQ7GfxRect* Q7DefRes_Gfx(int index) {
    if (index < 0 || index >= Q7_DEFGFX_COUNT) return nullptr;
    // Before Q7DefRes_LoadGFX the entry is still returned, but without a texture.
    if (s_bGfxWanted && !s_bGfxLoaded) {
        // Set before the loop and whatever the loads return, so a missing file is not tried again
        // on each call; Q7DefRes_UnloadGFX resets it.
        s_bGfxLoaded = true;
        for (CQ7GfxRect& g : g_aDefGfx) g.Load();
    }
    return &g_aDefGfx[index];
}

void Q7DefRes_LoadGFX() {
    s_bGfxWanted = true;
    for (int i = 0, n = 0; i < Q7_DEFGFX_COUNT; ++i)
        if (i != 18) g_apDefGfx[n++] = &g_aDefGfx[i];
}

void Q7DefRes_UnloadGFX() {
    s_bGfxWanted = s_bGfxLoaded = false;
    for (CQ7GfxRect& g : g_aDefGfx) g.Release();
    for (CQ7GfxRect*& p : g_apDefGfx) p = nullptr;
}

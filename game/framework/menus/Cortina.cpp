/*
 * Animates a copied picture of the screen as a textured quad over whatever is drawn after it.
 * Capture makes the texture on first need, fills it and stamps the start time; Draw derives the
 * animation time from that stamp, takes the quad from Corners and stops itself once the time is
 * up. m_bReady tells that the texture exists and m_bRunning that a picture is being shown, and
 * Draw needs both.
 */
#include "game/framework/menus/Cortina.h"

#include <cmath>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTextrRect.h"
#include "engine/gl/Q7OGL.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"

CCortina g_Cortina;

namespace {

int g_iSndPasapan = 0;
bool g_bSoundPending = false;

}  // namespace

bool CCortina::Initialize() {
    // An id of 0 means not loaded yet, so later calls, which remake the texture, keep the sound
    // they have.
    if (g_iSndPasapan == 0) {
        CQ7Pack sounds("manager\\sonidos.dat");
        g_iSndPasapan = g_Sounds.Load("pasapan.wav", &sounds);
    }
    g_bSoundPending = false;
    delete m_pCortinaBack;
    m_pCortinaBack = new (std::nothrow) CQ7GLTextrRect;
    if (m_pCortinaBack) m_pCortinaBack->Create(static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg), 4, GL_RGBA8);
    if (m_pCortinaBack && m_pCortinaBack->m_uGLName != 0) {
        m_bReady = 1;
        return true;
    }
    delete m_pCortinaBack;
    m_pCortinaBack = nullptr;
    m_bReady = 0;
    return false;
}

void CCortina::Capture() {
    if (g_iCortinas && !m_bReady) Initialize();
    if (!g_iCortinas && m_bReady) {
        Destroy();
        return;
    }
    if (m_pCortinaBack) {
        OGL_Begin2D();
        m_pCortinaBack->CopyScreen();
        // Only marked here: the first Draw of the animation plays it, so that sound and movement
        // begin together.
        g_bSoundPending = true;
    }
    m_fStart = g_fGameTime;
    m_bRunning = 1;
}

void CCortina::Corners(float t, int width, int height, float out[4][2]) {
    const int hw = width / 2, hh = height / 2;
    // The centre moves one full width to the right while the angle goes from 0 to 45 degrees: at
    // 640 x 480 and t = 0.5 the centre is at (640, 240) and the angle is 22.5 degrees.
    const float cx = static_cast<float>(hw) + t * static_cast<float>(width), cy = static_cast<float>(hh);
    const float a = t * 45.0f * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float corners[4][2] = {{-static_cast<float>(hw), -static_cast<float>(hh)},
                                 {-static_cast<float>(hw), static_cast<float>(hh)},
                                 {static_cast<float>(hw), static_cast<float>(hh)},
                                 {static_cast<float>(hw), -static_cast<float>(hh)}};
    // Clockwise on the screen, whose y points down.
    for (int i = 0; i < 4; ++i) {
        out[i][0] = cx + corners[i][0] * c - corners[i][1] * s;
        out[i][1] = cy + corners[i][0] * s + corners[i][1] * c;
    }
}

void CCortina::Draw() {
    if (!m_bReady || !m_bRunning || !m_pCortinaBack) return;
    const float t = (g_fGameTime - m_fStart) * kSpeed;
    if (t > 1.0f) {
        m_bRunning = 0;
        return;
    }
    if (g_bSoundPending) {
        g_Sounds.PlaySound(g_iSndPasapan, 0);
        g_bSoundPending = false;
    }
    const int w = static_cast<int>(g_iScrWd), h = static_cast<int>(g_iScrHg);
    float corners[4][2];
    // A clock that stands before m_fStart gives a negative t; held at 0, the sheet covers the
    // screen unmoved.
    Corners(t < 0.0f ? 0.0f : t, w, h, corners);
    // The copied frame buffer has its first row at the bottom, so the top corners take v = h.
    // Rectangle textures are addressed in texels, not from 0 to 1.
    const float texels[4][2] = {{0.0f, static_cast<float>(h)},
                                {0.0f, 0.0f},
                                {static_cast<float>(w), 0.0f},
                                {static_cast<float>(w), static_cast<float>(h)}};
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Q7GL_DisableBlend();
    Q7GL_DisableLighting();
    Q7GL_SetColor(0xffffffffu);
    Q7GL_EnableScissor(false);
    Q7GL_SetTextureMode(Q7_TEXTARGET_RECT);
    Q7GL_BindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<int>(m_pCortinaBack->m_uGLName));
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(texels[i][0], texels[i][1]);
        glVertex2f(corners[i][0], corners[i][1]);
    }
    glEnd();
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CCortina::Destroy() {
    delete m_pCortinaBack;
    m_pCortinaBack = nullptr;
    m_bReady = 0;
    m_bRunning = 0;
    g_bSoundPending = false;
}

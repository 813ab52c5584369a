/*
 * Turns the mouse state of g_pInput into at most one action per tick for the replay bar and keeps
 * its bitmaps in step with it. Load has to come before the first Show, which creates the bitmaps
 * from the loaded images. Update settles the button, then play or pause, and then the blink and
 * visibility, so a change appears in the same tick.
 */
#include "game/framework/replays/Moviola.h"

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"

namespace {

constexpr unsigned kNoKey = 0xFF000000u;  // top byte 0 would key black away
constexpr unsigned kBlackKey = 0x00000000u;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Buttons that act once per press; 0, 4 and 7 act on every tick held.
bool OncePerPress(int button) { return button == 1 || button == 2 || button == 3 || button == 5 || button == 6; }

void SetVisible(CBitmap2D* bitmap, bool visible) {
    if (bitmap) bitmap->m_bVisible = visible ? 1 : 0;
}

}  // namespace

void CMoviola::Reset() {
    m_pBarImage = m_pPauseImage = m_pCursorImage = m_pRImage = nullptr;
    m_pBar = m_pPause = m_pCursor = m_pR = nullptr;
    m_bCreated = false;
    m_iBoton = m_iPrimerBoton = m_iAccion = kNone;
    m_bPlaying = true;
    m_iBlinkCount = 5;
}

void CMoviola::Load(CQ7Pack* archive) {
    Reset();
    m_pBarImage = g_RenderList2D.LoadImage("moviola.bmp", archive, kNoKey);
    m_pPauseImage = g_RenderList2D.LoadImage("pause.bmp", archive, kBlackKey);
    m_pCursorImage = g_RenderList2D.LoadImage("cursor.bmp", archive, kBlackKey);
    m_pRImage = g_RenderList2D.LoadImage("r.bmp", archive, kBlackKey);
    m_iCursorX = 320;
    m_iCursorY = 440;
    m_bVisible = false;
    m_bBlink = true;
}

void CMoviola::Show(bool visible) {
    m_bVisible = visible;
    if (!m_bCreated) {
        m_pBar = g_RenderList2D.AddBMP(m_pBarImage, 140, 408, 0);
        m_pR = g_RenderList2D.AddBMP(m_pRImage, 0, 0, 0);
        m_pPause = g_RenderList2D.AddBMP(m_pPauseImage, 257, 434, 0);
        m_pCursor = g_RenderList2D.AddBMP(m_pCursorImage, m_iCursorX, m_iCursorY, 0);
        m_bCreated = true;
    }
    ShowPictures();
}

void CMoviola::ShowPictures() {
    SetVisible(m_pBar, m_bVisible);
    SetVisible(m_pR, m_bVisible && (m_bPlaying || m_bBlink));
    SetVisible(m_pPause, m_bVisible && !m_bPlaying);
    SetVisible(m_pCursor, m_bVisible);
}

// While playing, the counter is held at 0, so the tick that pauses already turns the R off. From
// then on it flips every sixth tick: one sets 5, five count down.
void CMoviola::Blink() {
    if (m_bPlaying) {
        m_bBlink = true;
        m_iBlinkCount = 0;
        return;
    }
    if (m_iBlinkCount == 0) {
        m_bBlink = !m_bBlink;
        m_iBlinkCount = 5;
    } else {
        --m_iBlinkCount;
    }
}

void CMoviola::Update() {
    // Must run before m_iBoton is cleared, as it takes over the previous tick's button. Pressing 2
    // acts at first, since 2 differs from 8; on the next tick this holds 2, they match and the
    // held press is dropped.
    if (m_iPrimerBoton == kNone) m_iPrimerBoton = m_iBoton;
    m_iBoton = kNone;
    m_iAccion = kNone;
    const CDirectInput* input = g_pInput;
    if (input) {
        m_iCursorX = Clamp(m_iCursorX + input->m_iMouseDX, 153, 480);
        m_iCursorY = Clamp(m_iCursorY + input->m_iMouseDY, 433, 456);
    }
    if (input && (input->m_iMouseButtons & 1)) {
        // The clamp keeps this within 0-7: at 153, -3 / 46 truncates to 0, and at 480, 324 / 46
        // gives 7.
        m_iBoton = (m_iCursorX - 156) / 46;
        if (m_iBoton == m_iPrimerBoton && OncePerPress(m_iPrimerBoton)) m_iBoton = kNone;
    } else {
        m_iPrimerBoton = kNone;
    }
    m_iAccion = m_iBoton;
    if (m_iBoton == kPause) {
        m_bPlaying = !m_bPlaying;
        if (m_bPlaying) m_iAccion = kResume;
    }
    Blink();
    ShowPictures();
    if (m_pCursor) m_pCursor->SetPos(m_iCursorX, m_iCursorY, 0);
}

/*
 * Adds a frame and a bar picture to the shared 2D list and reveals the bar from the bottom up;
 * SetValue just stores the level, and Update turns it into a cut on the bar.
 */
#include "game/framework/services/hud/BarGauge.h"

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7RenderList.h"

void CBarGauge::Create(int x, int y, CQ7Pack* archive) {
    Destroy();
    m_pFrameImage = g_RenderList2D.LoadImage("angulo1.bmp", archive, 0xFF000000u);
    m_pBarImage = g_RenderList2D.LoadImage("barrita.bmp", archive, 0xFF000000u);
    m_pFrame = g_RenderList2D.AddBMP(m_pFrameImage, x, y, 0);
    m_pBar = g_RenderList2D.AddBMP(m_pBarImage, x + 12, y + 38, 0);
    if (m_pBar) m_pBar->m_bVisible = 0;
    m_bShown = true;
    m_bCreated = true;
}

void CBarGauge::SetValue(float v) {
    // The negated test also catches a value that is not a number, which a plain v < 0 would let
    // through.
    if (!(v >= 0.0f)) v = 0.0f;
    m_fValue = v > 1.0f ? 1.0f : v;
}

void CBarGauge::Update() {
    if (!m_pBar) return;
    // With value 0.25 and a height of 80 the cut is 60, leaving the lowest 20 rows.
    m_pBar->m_iCutTop = static_cast<int>((1.0f - m_fValue) * m_pBar->GetHeight());
    m_pBar->m_bVisible = m_bShown ? 1 : 0;
}

void CBarGauge::Show(bool flag) {
    m_bShown = flag;
    for (CBitmap2D* b : {m_pFrame, m_pBar})
        if (b) b->m_bVisible = flag ? 1 : 0;
}

void CBarGauge::Destroy() {
    m_fValue = 0.0f;
    if (!m_bCreated) return;
    g_RenderList2D.DeleteBMP(&m_pFrame);
    g_RenderList2D.DeleteBMP(&m_pBar);
    g_RenderList2D.FreeImage(&m_pFrameImage);
    g_RenderList2D.FreeImage(&m_pBarImage);
    m_bCreated = false;
}

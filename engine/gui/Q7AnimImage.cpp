/*
 * Steps a frame list by game time inside Draw itself, so an image that is not drawn does not
 * advance, and a late draw moves on one frame rather than catching up.
 */
#include "engine/gui/Q7AnimImage.h"

#include "engine/gui/Q7GfxRect.h"
#include "engine/app/Q7Globals.h"

CQ7AnimImage::CQ7AnimImage(CQ7GfxRect* const* frames, int x, int y, int count)
    : m_ppFrames(frames), m_iFrameCount(frames ? count : 0) {
    m_iX = x;
    m_iY = y;
    if (m_iFrameCount > 0 && frames[0]) {
        m_iWidth = static_cast<int>(frames[0]->m_fWidth);
        m_iHeight = static_cast<int>(frames[0]->m_fHeight);
    }
}

// The frame list is this object's own m_pSingle, so a plain copy of the object would still point
// into the original.
CQ7AnimImage::CQ7AnimImage(CQ7GfxRect* picture) : m_ppFrames(&m_pSingle), m_iFrameCount(1), m_pSingle(picture) {
    if (picture) {
        m_iWidth = static_cast<int>(picture->m_fWidth);
        m_iHeight = static_cast<int>(picture->m_fHeight);
    }
}

void CQ7AnimImage::Draw() {
    if (m_iFrameCount <= 0) return;
    if (g_fGameTime - m_fLastChange > 0.025f) {
        m_iFrame = (m_iFrame + 1) % m_iFrameCount;
        m_fLastChange = g_fGameTime;
    }
    CQ7GfxRect* frame = m_ppFrames[m_iFrame];
    if (!frame) return;
    ClipToSelf();
    frame->Draw(GetAbsX(), GetAbsY());
    ApplyClip();
}

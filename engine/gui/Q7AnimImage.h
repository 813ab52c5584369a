#pragma once
// A picture widget cycling through its frames, one every 0.025 s.
#include "engine/gui/Q7Widget.h"

class CQ7GfxRect;

class CQ7AnimImage : public CQ7Widget {
public:
    CQ7AnimImage() = default;
    // frames: `count` pictures, not owned; the size is the first frame's.
    CQ7AnimImage(CQ7GfxRect* const* frames, int x, int y, int count);
    // One frame at (0, 0).
    explicit CQ7AnimImage(CQ7GfxRect* picture);
    void Draw() override;

    CQ7GfxRect* const* m_ppFrames = nullptr;
    int m_iFrameCount = 0;
    int m_iFrame = 0;
    float m_fLastChange = -1.0f;

private:
    CQ7GfxRect* m_pSingle = nullptr;  // the frame list of a one-picture image
};

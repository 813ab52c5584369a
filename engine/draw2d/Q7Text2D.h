#pragma once
// One line of text kept in a render list (kind 2), drawn in white at the
// screen's layout scale (screen width / 640).
#include <cstdint>

#include "engine/scene/Q7RenderObject.h"

class CQ7Font;

class CText2D : public CRenderObject {
public:
    void Render() override;
    void Update() override {}
    int GetType() const override { return 2; }

    const char* m_pszText = nullptr;  // the caller's buffer, not copied
    CQ7Font* m_pFont = nullptr;
    float m_fX = 0.0f;  // screen pixels
    float m_fY = 0.0f;
    uint8_t m_bVisible = 1;
};

#pragma once
// The engine's mouse cursor: a widget that draws one picture at its
// position (the GUI pass moves it to the mouse).
#include <cstdint>

#include "engine/gui/Q7Widget.h"

class CQ7Textura;

class Cursor : public CQ7Widget {
public:
    Cursor();
    // Loads "CurFont\<name>" and takes its size; a name over 119 characters
    // or a picture that cannot be read leaves the cursor without picture.
    void Load(const char* name);
    void Unload();
    void Draw() override;
    // Draws the picture; null (nothing drawn) without one.
    CQ7Textura* DrawPicture();

    uint32_t m_uReserved0 = 0, m_uReserved1 = 0;
    CQ7Textura* m_pTexture = nullptr;
};

extern Cursor g_Cursor;

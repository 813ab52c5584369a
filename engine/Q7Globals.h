#pragma once
// Engine globals shared by several subsystems (declarations; each is defined
// beside its owner).
#include <cstdint>

// Render lists (engine/Q7RenderList.cpp).
extern int g_bSplitScreen;       // draw the 3D list once per view
extern int g_iSplitScreenSecond; // stored beside it, read by nothing
extern uint8_t g_bPausa;         // game paused: models and 3D bitmaps stop advancing

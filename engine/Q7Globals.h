#pragma once
// Engine globals shared by several subsystems (declarations; each is defined
// beside its owner).
#include <cstdint>

#include "engine/Q7Frustum.h"
#include "engine/Q7Matrix.h"
#include "engine/Q7Scratch.h"

// Render lists (engine/Q7RenderList.cpp).
extern int g_bSplitScreen;       // draw the 3D list once per view
extern int g_iSplitScreenSecond; // stored beside it, read by nothing
extern uint8_t g_bPausa;         // game paused: models and 3D bitmaps stop advancing

// Maths and view (Q7Scratch.cpp, Q7Frustum.cpp).
extern CQ7Scratch g_Scratch;
extern const size_t g_ScratchSize;
extern CQ7Matrix g_mProjection;
extern CQ7Matrix g_mView;
extern CQ7Matrix g_mViewProj;
extern CQ7Frustum g_Frustum;

/*
 * Keeps one bar picture in the loading-screen list; reported progress cuts it from the right and
 * draws a frame on the spot, inside the caller's load.
 */
#include "game/framework/services/hud/LoadBar.h"

#include <cmath>

#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"

CBitmap2D* g_pLoadBar = nullptr;
Marcador g_MarcadorHud;
Marcador g_MarcadorResultados;

void LoadBar_Create() {
    LoadBar_Remove();
    CQ7Pack archive("marcador.dat");
    CQ7Image* picture = g_RenderListLoading.LoadImage("barload.bmp", &archive, 0xFF000000u);
    g_pLoadBar = g_RenderListLoading.AddBMP(picture, 221, 381, 0);
    if (g_pLoadBar) g_pLoadBar->m_bVisible = 1;
}

void LoadBar_Progress(float p) {
    if (!(p >= 0.0f)) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    // At p 0.25 a bar 200 wide is cut by 150, leaving the left 50. The cut is stored even while GL
    // is not ready, so a later frame can show it.
    if (g_pLoadBar) g_pLoadBar->m_iCutRight = static_cast<int>(g_pLoadBar->GetWidth() * (1.0f - p));
    if (!g_bGLReady) return;
    Q7App_BeginFrame();
    OGL_Begin2D();
    g_RenderListLoading.Render();
    Q7App_EndFrame();
}

void LoadBar_Remove() {
    if (!g_pLoadBar) return;
    // The picture pointer is read first because the bitmap that holds it is deleted next.
    CQ7Image* picture = g_pLoadBar->m_pImage;
    g_RenderListLoading.DeleteBMP(&g_pLoadBar);
    g_RenderListLoading.FreeImage(&picture);
}

void Hud_NotifyText(const char*, const char*) {}

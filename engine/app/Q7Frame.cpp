/*
 * Surrounds the program's own drawing with the engine's work for one frame: clearing, the view
 * matrix, the GUI pass and the swap. Each stage does nothing while g_bOpenGL is 0.
 */
#include "engine/app/Q7Frame.h"

#include "engine/app/Q7App.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/gl/Q7OGL.h"
#include "engine/app/Q7Screenshot.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/draw2d/Q7TextRecord.h"
#include "engine/gui/Q7Window.h"
#include "platform/test_mode.h"
#include "platform/virtual_keys.h"

void Q7App_BeginFrame() {
    if (!g_bOpenGL) return;
    Q7TextRecord_Enable(platform::IsTestMode() && platform::ShotTextsRequested());
    // glClear obeys the depth mask, so depth writes must be on before it.
    Q7GL_SetDepthWrite(true);
    Q7GL_DisableBlend();
    Q7GL_DisableAlphaTest();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Q7App_LoadViewMatrix() {
    if (!g_bOpenGL) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(g_mView.m);
}

void Q7App_Render2D() {
    if (!g_bOpenGL) return;
    const bool fog = g_GLState.fog != 0;
    // Fog is switched directly, past the cache, so g_GLState.fog still holds the scene's setting.
    if (fog) glDisable(GL_FOG);
    OGL_Begin2D();
    Q7Gui_Frame(&g_MainWnd);
    Q7Text_FlushQueue();
    if (fog) glEnable(GL_FOG);
}

void Q7App_EndFrame() {
    if (!g_bOpenGL) return;
    platform::SwapWindowBuffers(g_hDC);
    g_SoundSystem.Update(g_fGameTime);
    if (Q7Key_IsDown(platform::vk::kInsert)) {
        glFlush();
        Screenshot();
    }
    // Last, because Q7App_Render2D leaves the 2D state from OGL_Begin2D in force.
    OGL_End2D();
}

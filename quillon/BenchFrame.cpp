/*
 * Runs the frame's effects, 2D and closing stages, each doing nothing without OpenGL. The order
 * matters: Bench_Render2D enters 2D mode and leaves it open, and Bench_EndFrame closes it after
 * the swap.
 */
#include "quillon/BenchFrame.h"

#include "quillon/BenchSceneHooks.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/app/Q7Screenshot.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Window.h"
#include "engine/sound/Q7SoundSystem.h"
#include "platform/virtual_keys.h"

void Q7App_RenderEffects() {
    if (!g_bOpenGL) return;
    Q7App_LoadViewMatrix();
    BenchHook_RenderEffects();
}

void Bench_Render2D() {
    if (!g_bOpenGL) return;
    const bool fog = g_GLState.fog != 0;
    // Raw GL calls switch the fog here, and the value read beforehand decides whether it comes
    // back after the texts.
    if (fog) glDisable(GL_FOG);
    OGL_Begin2D();
    if (g_Config.UseOcclFlares) BenchHook_DrawFlareOcclusion();
    Q7Gui_Frame(&g_MainWnd);
    Q7Text_FlushQueue();
    if (fog) glEnable(GL_FOG);
}

void Bench_EndFrame() {
    if (!g_bOpenGL) return;
    g_SoundSystem.Update(g_fGameTime);
    platform::SwapWindowBuffers(g_hDC);
    BenchHook_ResetQueues();
    if (Q7Key_IsDown(platform::vk::kInsert)) {
        glFlush();
        Screenshot();
    }
    OGL_End2D();
}

#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMMusic.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"

namespace {

bool Loop_Arranque() { return true; }

void End_Arranque() { g_Music.StopMusic(); }

}  // namespace

bool Init_Arranque() {
    Start3DEngine();
    // The menus' music, as the main menu will play it, and the intro's first
    // caption in the middle of the screen; black and silent without data.
    g_Music.LoadMusic("musica\\menus.ogg");
    if (CQ7Image* caption = g_RenderList2D.LoadImage("pres1.bmp", g_pDataDat, 0))
        g_RenderList2D.AddBMP(caption, 320, 240, 0x40);
    g_pfnLoop = Loop_Arranque;
    g_pfnEnd = End_Arranque;
    ResyncTick();
    return true;
}

#include "game/framework/GameFrame.h"
#include "game/framework/VelmApp.h"
#include "game/framework/VelmGlobals.h"
#include "engine/VLMMusic.h"

namespace {

bool Loop_Arranque() { return true; }

void End_Arranque() { g_Music.StopMusic(); }

}  // namespace

bool Init_Arranque() {
    Start3DEngine();
    // The menus' music, as the main menu will play it; silent when missing.
    g_Music.LoadMusic("musica\\menus.ogg");
    g_pfnLoop = Loop_Arranque;
    g_pfnEnd = End_Arranque;
    ResyncTick();
    return true;
}

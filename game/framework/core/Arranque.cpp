#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/VelmGlobals.h"
#include "engine/sound/VLMMusic.h"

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

#include "game/framework/GameFrame.h"
#include "game/framework/VelmApp.h"
#include "game/framework/VelmGlobals.h"

namespace {

bool Loop_Arranque() { return true; }

void End_Arranque() {}

}  // namespace

bool Init_Arranque() {
    Start3DEngine();
    g_pfnLoop = Loop_Arranque;
    g_pfnEnd = End_Arranque;
    ResyncTick();
    return true;
}

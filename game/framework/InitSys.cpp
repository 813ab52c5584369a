/*
 * Seeds the random generator from the clock, sets the tick rate and input mode, then loads the
 * game data that FinalizeSys later frees.
 */
#include "game/framework/DirectInput.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFrame.h"
#include "game/framework/VelmApp.h"
#include "game/framework/VelmGlobals.h"
#include "platform/clock.h"
#include "platform/random.h"

bool InitSys() {
    platform::SeedRand(platform::MonotonicMs());
    SetTickRate(60);
    if (g_pInput) g_pInput->SetMode(INPUT_MODE_MOUSE | INPUT_MODE_JOYSTICK);
    GameData_Load();
    return true;
}

void FinalizeSys() { GameData_Free(); }

#pragma once
// The game's application object and program run.
#include "engine/app/Q7App.h"
#include "game/framework/VelmGlobals.h"

class CVelmApp : public CQ7App {
public:
    bool AppInitialize() override;
    void AppFinalize() override;
    bool AppFrame() override;
    void AppPaint(platform::WindowHandle window) override;
};

// The whole run, start-up to shutdown in order: 0 when another copy runs or
// the window with its OpenGL context cannot be made, else 1 (a close request
// during start-up included).
int VelmMain(int argc, char** argv);

// The Init a test program runs in place of the game's first screen (null:
// the game's own); set it before VelmMain.
void VelmApp_SetFirstScreen(PFNINIT init);

// Game data start-up (always true) and its counterpart.
bool InitSys();
void FinalizeSys();
// g_pfnInit := g_pfnRetorno.
void RestoreReturnScreen();
// The first screen's Init (false sets g_bSalir); start-up does this step
// itself. FinalizeGame has nothing to undo.
void InitGame();
void FinalizeGame();
// Once per run: the countries' base values and the event names of
// "manager\base.dat".
void LoadGameTables();
// Lets the next LoadGameTables read the tables again (tests).
void ResetGameTables();

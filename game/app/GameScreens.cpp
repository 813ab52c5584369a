// The top of the game: the screens that lead from one part of the game to
// another. The framework declares these hooks and calls them; only this
// layer knows the career, the multiplayer screens and the framework's own
// screens at once.
#include "game/career/Competition.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/Credits.h"
#include "game/framework/screens/FreePlay.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/Replays.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/screens/competition/TeamMenu.h"

PFNMODEINIT MainMenu_ModeInit(int mode) {
    switch (mode) {
    case 0: return Init_TeamMenu;
    case 1: return Init_Creador;
    case 2: return Init_FreePlay1;
    case 3: return Init_SelectPlayers;
    case 4: return Init_TutorialMenu;
    case 5: return Init_Creditos;
    case 6: return Init_Configuracion;
    case 7: return Init_Repeticiones;
    default: return nullptr;
    }
}

// Where the combined-events standings go on a career's competition day.
PFNINIT g_pfnInitAtletas = Init_Atletas;
PFNINIT g_pfnInitCompeticion = Init_Competicion;

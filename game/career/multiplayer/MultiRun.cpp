// The network match runner: each chosen row in table order on every
// computer; after the last, an abort, a lost session or a leave, back to
// the lobby with the session closed.
#include "engine/app/Q7Log.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/NetSession.h"

namespace {
int g_iJugadoresSerie = 0;  // players at the series' start
}  // namespace

bool Init_MultiRun() {
    Q7_Log("screen: Init_MultiRun\n");
    g_pfnLoop = Loop_MultiRun;
    g_pfnEnd = End_MultiRun;
    if (g_iJugadoresSerie == 0 && g_pRed) g_iJugadoresSerie = g_pRed->m_iNumPlayers;
    return true;
}

bool Loop_MultiRun() {
    const bool lost = !g_pRed || !g_pRed->m_bInSession || g_pRed->m_iNumPlayers < g_iJugadoresSerie;
    const int r = juego_abortado || lost ? -1 : Multi_PrimeraFila();
    if (r >= 0) {
        g_iPrueba = g_aOrdenPruebas[r];
        g_aPruebasElegidas[r] = 0;
        Q7_Log("MultiRun: row %d event %d\n", r, g_iPrueba);
        PonPrueba(Init_MultiRun);
        Multi_PonMarcasRivales(g_iPrueba);
        return false;
    }
    if (lost) Q7_Log("MultiRun: the session was lost or a player left\n");
    g_iJugadoresSerie = 0;
    g_pfnInit = Init_MultiMenu;
    if (g_pRed) g_pRed->CloseSession();
    g_bRed = 0;
    g_iModoEstadio = 0;
    return false;
}

void End_MultiRun() {}

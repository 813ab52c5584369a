// The split-screen runner: each chosen row in table order; a race at once
// for both players, a turn-based event once per player.
#include <cstring>

#include "engine/app/Q7Log.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/ResultsText.h"
#include "game/framework/services/EventTables.h"

namespace {
// The turn-based row the split runner started last and the turn it started
// with: a turn that comes back without advancing (a refused event) ends it.
int g_iFilaTurno = -1;
int g_iTurnoEmpezado = 0;
}  // namespace

void Multi_PonMarcasRivales(int event) {
    if (event < 0 || event >= kNumEventos) return;
    const float m = MiVPartida.fMinimo[event] * 100.0f;
    g_afBarHeights[0] = m - 20.0f;
    g_afBarHeights[1] = m - 10.0f;
    g_afBarHeights[2] = m;
}

float Multi_Marca(int event, int country) {
    if (country < 0 || country >= static_cast<int>(sizeof MiVPartida.e / sizeof MiVPartida.e[0])) return 0.0f;
    const CountryRecord& c = MiVPartida.e[country];
    return IsRaceEvent(event) ? c.fResultado : Results_BestMark(c.fIntento);
}

bool Init_SplitRun() {
    Q7_Log("screen: Init_SplitRun\n");
    g_pfnLoop = Loop_SplitRun;
    g_pfnEnd = End_SplitRun;
    return true;
}

bool Loop_SplitRun() {
    if (g_pfnRetorno == Init_SplitRun && g_iPrueba >= 0 && g_iPrueba < kNumEventos)
        Q7_Log("SplitRun: back from event %d, places %d %d, results %.2f %.2f\n", g_iPrueba, MiVPartida.e[0].nPuesto,
               MiVPartida.e[1].nPuesto, static_cast<double>(Multi_Marca(g_iPrueba, 0)),
               static_cast<double>(Multi_Marca(g_iPrueba, 1)));
    if (g_iFilaTurno >= 0 && g_aPruebasElegidas[g_iFilaTurno] && g_iTurnoSplit == g_iTurnoEmpezado) {
        Q7_Log("#! Loop_SplitRun: row %d came back without its turn\n", g_iFilaTurno);
        g_aPruebasElegidas[g_iFilaTurno] = 0;
    }
    g_iFilaTurno = -1;
    const int r = juego_abortado ? -1 : Multi_PrimeraFila();
    if (r < 0) {
        g_bSplit = 0;
        g_pfnInit = Init_Split;
        return false;
    }
    g_iPrueba = g_aOrdenPruebas[r];
    if (Multi_FilaCronometrada(r) || g_iTurnoSplit == 1) {
        g_aPruebasElegidas[r] = 0;
    } else {
        g_iFilaTurno = r;
        g_iTurnoEmpezado = g_iTurnoSplit;
    }
    Q7_Log("SplitRun: row %d event %d turn %d\n", r, g_iPrueba, g_iTurnoSplit);
    g_iTipoCompeticion = 1;
    PonPrueba(Init_SplitRun);
    Multi_PonMarcasRivales(g_iPrueba);
    return false;
}

void End_SplitRun() {}

// The network match runner: each chosen row in table order on every
// computer; after the last, an abort, a lost session or a leave, back to
// the lobby with the session closed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/app/Q7Log.h"
#include "game/career/multiplayer/Lobby.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/EventTables.h"

namespace {
int g_iJugadoresSerie = 0;  // players at the series' start
int g_iPruebaJugada = -1;   // the event the runner started last, until it is back
bool g_bPrimeraPrueba = false;  // no event of the series started yet
PFNINIT g_pfnInitPrimera = nullptr;  // the first event's Init and Loop, timed once
PFNLOOP g_pfnLoopPrimera = nullptr;

// The first event's first tick, timed from the accepted start.
bool PrimerTick() {
    g_pfnLoop = g_pfnLoopPrimera;
    Q7_Log("MultiRun: first tick of event %d, %lld ms after the start\n", g_iPrueba,
           static_cast<long long>(Lobby_MsSinceStart()));
    return g_pfnLoop && g_pfnLoop();
}

bool InitPrimera() {
    g_pfnInit = g_pfnInitPrimera;
    const bool ok = g_pfnInitPrimera && g_pfnInitPrimera();
    if (ok && g_pfnLoop) {
        g_pfnLoopPrimera = g_pfnLoop;
        g_pfnLoop = PrimerTick;
    }
    return ok;
}

// Places and marks of every competitor after an event (a race's time, an
// attempt event's three marks): equal on every computer.
void LogResultados(int event) {
    std::string line = "MultiRun: back from event " + std::to_string(event) + ", places";
    const int count = std::min(std::max(g_iParticipantes, 0), 8);
    for (int s = 0; s < count; ++s) line += " " + std::to_string(MiVPartida.e[s].nPuesto);
    line += ", marks";
    char mark[64];
    for (int s = 0; s < count; ++s) {
        const CountryRecord& c = MiVPartida.e[s];
        if (IsRaceEvent(event))
            std::snprintf(mark, sizeof mark, " %.2f", static_cast<double>(c.fResultado));
        else
            std::snprintf(mark, sizeof mark, " %.2f/%.2f/%.2f", static_cast<double>(c.fIntento[0]),
                          static_cast<double>(c.fIntento[1]), static_cast<double>(c.fIntento[2]));
        line += mark;
    }
    Q7_Log("%s\n", line.c_str());
}
}  // namespace

bool Init_MultiRun() {
    Q7_Log("screen: Init_MultiRun\n");
    g_pfnLoop = Loop_MultiRun;
    g_pfnEnd = End_MultiRun;
    if (g_iJugadoresSerie == 0 && g_pRed) {
        g_iJugadoresSerie = g_pRed->m_iNumPlayers;
        g_iPruebaJugada = -1;
        g_bPrimeraPrueba = true;
        Q7_Log("MultiRun: block %08x\n", Multi_BlockSum());
    }
    return true;
}

bool Loop_MultiRun() {
    if (g_iPruebaJugada >= 0 && g_iPruebaJugada < kNumEventos) LogResultados(g_iPruebaJugada);
    g_iPruebaJugada = -1;
    const bool lost = !g_pRed || !g_pRed->m_bInSession || g_pRed->m_iNumPlayers < g_iJugadoresSerie;
    const int next = Multi_PrimeraFila();
    const int r = juego_abortado || lost ? -1 : next;
    if (r >= 0) {
        g_iPrueba = g_aOrdenPruebas[r];
        g_aPruebasElegidas[r] = 0;
        g_iPruebaJugada = g_iPrueba;
        Q7_Log("MultiRun: row %d event %d\n", r, g_iPrueba);
        PonPrueba(Init_MultiRun);
        Multi_PonMarcasRivales(g_iPrueba);
        if (g_bPrimeraPrueba && g_pfnInit != Init_PruebaNoDisponible) {
            g_bPrimeraPrueba = false;
            g_pfnInitPrimera = g_pfnInit;
            g_pfnInit = InitPrimera;
        }
        return false;
    }
    if (juego_abortado)
        Q7_Log("MultiRun: the series was aborted\n");
    else if (lost && next >= 0)
        Q7_Log("MultiRun: the session was lost or a player left\n");
    g_iJugadoresSerie = 0;
    g_pfnInit = Init_MultiMenu;
    if (g_pRed) g_pRed->CloseSession();
    g_bRed = 0;
    g_iModoEstadio = 0;
    return false;
}

void End_MultiRun() {}

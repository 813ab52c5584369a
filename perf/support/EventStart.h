// Starting one event in a perf tool's first screen, as free play does (men,
// the first country, one player), with its Init timed.
#pragma once

#include <chrono>
#include <cstdio>

#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/venue/GameBlock.h"

namespace perfsupport {

// Starts `event` with `done` as the screen after it and puts its Init's time
// in `initMs`. Returns the event's loop, or null (and asks the program to
// end) when the event is refused.
inline PFNLOOP StartEvent(int event, PFNINIT done, double* initMs) {
    LoadGameTables();
    g_iSexo = 0;
    g_iPaisJugador = 0;
    g_iModoJuego = 2;
    g_iTipoCompeticion = 0;
    Arcade_Genera_Partida();
    g_iPrueba = event;
    PonPrueba(done);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = g_pfnInit && g_pfnInit();
    *initMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ok || g_pfnInit == Init_PruebaNoDisponible) {
        std::printf("event %d: refused\n", event);
        g_bSalir = 1;
        return nullptr;
    }
    return g_pfnLoop;
}

}  // namespace perfsupport

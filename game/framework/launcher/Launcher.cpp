/*
 * Starts an event and chooses the screen that follows it. PonPrueba clears the state of the last
 * event, computes the rivals' marks and the bar values, then leaves the event's Init in g_pfnInit
 * for the frame code to run. RetornaPrueba asks RetornaPrueba_Book for the outcome and installs
 * the next Init the same way. The tick rate goes with the screen: 30 for an event, 60 again once
 * the menus reopen.
 */
#include "game/framework/launcher/Launcher.h"

#include <cstring>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/LauncherRecords.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/results/Results.h"
#include "game/framework/services/venue/CpuResults.h"

namespace {

void ComputeRivals(const EventRow& row, int event) {
    if (g_bSplit && g_iTurnoSplit == 1) return;  // player two plays against player one's rivals
    switch (row.rivals) {
    case RIVALS_JUMPS: CpuResults_Jumps(event, 0); break;
    case RIVALS_HEIGHTS: CpuResults_Heights(event); break;
    case RIVALS_THROWS: CpuResults_Throws(event, 0); break;
    case RIVALS_TARGETS: CpuResults_Targets(event, 0); break;
    case RIVALS_NONE: break;
    }
}

void PrepareBarHeights(int event) {
    // Set before the rivals are ranked, because GetRivalTopHeights goes through the slots below
    // g_iNumJugadores.
    g_iNumJugadores = g_iParticipantes;
    if (g_iTipoCompeticion != 0) {
        float best, second, third;
        GetRivalTopHeights(&best, &second, &third);
        // Stored in ascending order and multiplied by 100: a third best of 5.50 becomes 550 in
        // entry 0, and the best goes in entry 2.
        g_afBarHeights[0] = third * 100.0f;
        g_afBarHeights[1] = second * 100.0f;
        g_afBarHeights[2] = best * 100.0f;
        return;
    }
    for (float& h : g_afBarHeights) h = MiVPartida.fMinimo[event] * 100.0f;
}

void PrepareBarWeights(int event) {
    g_iNumJugadores = g_iParticipantes;
    if (g_iTipoCompeticion != 0) {
        // The best weight goes to entry 2 and the third to entry 0, ascending like the heights.
        GetRivalTopWeights(&g_aiBarWeights[2], &g_aiBarWeights[1], &g_aiBarWeights[0]);
        return;
    }
    const float reference = MiVPartida.fMinimo[event];
    // Converting a float that does not fit an int is undefined, so values outside the range give
    // 0; a NaN fails both comparisons and gives 0 too.
    const int weight = reference > -2.0e9f && reference < 2.0e9f ? static_cast<int>(reference) : 0;
    for (int& w : g_aiBarWeights) w = weight;
}

void Prepare(const EventRow& row, int event) {
    switch (row.preparation) {
    case PREPARE_BAR_HEIGHTS: PrepareBarHeights(event); break;
    case PREPARE_BAR_WEIGHTS: PrepareBarWeights(event); break;
    case PREPARE_WOMENS_STEEPLECHASE:
        // Only the global changes. The caller's event and row stay at 15, and PonPrueba turns 32
        // back into 15 at the next launch.
        if (g_iSexo != 0) g_iPrueba = 32;
        break;
    case PREPARE_NONE: break;
    }
}

void ClearPlayersRecord() {
    CountryRecord& player = MiVPartida.e[0];
    player.nPuesto = player.nCalle = 0;
    player.fResultado = 0.0f;
    player.fIntento[0] = player.fIntento[1] = player.fIntento[2] = 0.0f;
}

}  // namespace

void PonPrueba(PFNINIT returnScreen) {
    g_pfnRetorno = returnScreen;
    Q7Pack_ForgetMissing();  // a refusal names what this event's loading missed
    GEndMenu();
    if (g_iPrueba == 32) g_iPrueba = 15;
    g_bSalirPrueba = 0;
    g_bUseCpu = 0;
    Q7Render_SetSplitScreen(0, 0);
    g_bShowLoadingPicture = 1;
    const int event = g_iPrueba;
    const EventRow* row = EventTable_Row(event);
    PFNINIT init = EventTable_Init(event);
    if (row && init) {
        // The rivals come before Prepare, which ranks their marks to set the bars.
        ComputeRivals(*row, event);
        Prepare(*row, event);
        g_pfnInit = init;
    } else {
        Q7_Log("#! PonPrueba: prueba %d no disponible\n", event);
        g_pfnInit = Init_PruebaNoDisponible;
    }
    ClearPlayersRecord();
    LauncherRecords_Take();
    SetTickRate(30);
}

PFNINIT ResultsScreen(int event) {
    const EventRow* row = EventTable_Row(event);
    // An index without a row falls to the races screen.
    return row && row->results == RESULTS_ATTEMPTS ? Init_ResSaltos : Init_ResCarreras;
}

void ReturnToLaunchingScreen() {
    SetTickRate(60);
    GOpenMenu();
    RestoreReturnScreen();
}

void RetornaPrueba() {
    switch (RetornaPrueba_Book()) {
    case NEXT_BACK: ReturnToLaunchingScreen(); break;
    case NEXT_FINALS: g_pfnInit = Initfinales; break;  // 30 ticks, menus closed
    case NEXT_PODIUM: g_pfnInit = Initpodium; break;
    case NEXT_RESULTS:
        SetTickRate(60);
        GOpenMenu();
        g_pfnInit = ResultsScreen(g_iPrueba);
        break;
    }
}

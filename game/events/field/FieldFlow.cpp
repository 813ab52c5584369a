// Field-event steps that hand over to the launcher, the ceremonies and the
// network match.
#include "game/events/field/FieldFlow.h"

#include <algorithm>

#include "engine/app/Q7Log.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"

namespace {

constexpr int kEscape = 1;
constexpr int kMsgAbort = 30;
constexpr int kMsgArrival = 6;

// The counter goes up before the message and the wait, on entering a network match as well as on
// leaving it.
void Arrive() {
    ++g_iLlegadas;
    env_mensaje(kMsgArrival);
    espera_llegadas();
}

}  // namespace

bool FieldEvent_Leave(bool escapeAllowed, bool resultStands) {
    // A lost session or a player gone ends the event at once, not after the
    // local attempts.
    if (g_bRed && !juego_abortado && NetWaitBroken()) {
        Q7_Log("#! %s: the match was lost\n", g_pCampo ? g_pCampo->initName : "campo");
        juego_abortado = 1;
    }
    // Only Escape depends on escapeAllowed; an abort leaves from whatever state the event is in.
    const bool escape = escapeAllowed && Key_Pressed(kEscape);
    if (!escape && !juego_abortado) return false;
    // g_bSalirPrueba and juego_abortado stay untouched on this path, so the launcher sees a normal
    // end.
    if (escape && resultStands && !juego_abortado) {
        RetornaPrueba();
        return true;
    }
    g_bSalirPrueba = 1;
    // With a split screen, giving up the event aborts the whole game.
    if (g_bSplit) juego_abortado = 1;
    if (g_bRed) {
        // Message 30 goes out only when this Escape causes the abort. A match already aborted
        // sends nothing more, yet still goes through the arrival step.
        if (!juego_abortado) {
            juego_abortado = 1;
            env_mensaje(kMsgAbort);
        }
        Arrive();
    }
    RetornaPrueba();
    return true;
}

bool FieldEvent_RefuseInit(const char* member, PFNEND end) {
    if (member) FieldEvent_Refuse(member);
    if (g_bRed) env_mensaje(kMsgAbort);
    LoadBar_Remove();
    // The event's own clean-up runs before End3DEngine, while the 3D lists still hold what was
    // built so far.
    if (end) end();
    End3DEngine();
    return Init_PruebaNoDisponible();
}

int FieldEvent_ResultsStep() {
    int result = -1;
    const FieldEventInfo* row = g_pCampo;
    // Without a decision to make, result stays -1, the same value FieldEvent_IsLeader may give, so
    // the test for the board below covers both cases.
    if (row && row->winLose && g_iTipoCompeticion != 0 && g_iIntento == 3 && !g_bUseCpu && !g_bSplit && !g_bRed) {
        result = FieldEvent_IsLeader();
        if (result != -1) {
            WinLoseAnim_Start(g_pAtletaAnims, g_pAtleta, row->winSlot, result, row->winLookAt, row->winOffset,
                              row->winLowering, row->winSet);
            if (g_pRadar) g_pRadar->Show(false);
        }
    }
    if (!g_bRed && !g_bSplit && !g_bTutorial && result == -1) FieldEvent_ShowResults();
    return result;
}

bool FieldEvent_LeaveViewer() {
    if (g_bRepeticion) {
        RetornaPrueba();
        return true;
    }
    g_bReproduciendo = 0;
    ++g_iIntento;
    // The counter has already gone up: after attempt 3 it reads 4 and the event ends, with
    // g_bEnJuego still 0.
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return true;
    }
    g_bEnJuego = 1;
    FieldEvent_LeaveViewerHud();
    return false;
}

bool FieldEvent_NetInit() {
    pon_rec_info_menus();
    // The slot is checked before it indexes MiVPartida.e below.
    if (juego_abortado || g_iJugadorActual < 0 || g_iJugadorActual > 7 || g_iNumHum < 1 || g_iNumHum > 8) return false;
    Match_ResetHumanMarks();
    if (g_pRed && g_pRed->m_bHost) env_info_menus();
    Arrive();  // a barrier given up sets juego_abortado: the first tick leaves
    CountryRecord& local = MiVPartida.e[g_iJugadorActual];
    local.nPuesto = 0;
    // Points into MiVPartida, which keeps ownership. It must be set before the tuning is read,
    // since that call takes this pointer.
    g_pJugadores[0] = &local.p[0];
    FieldEvent_ReadCountryTuning(g_pJugadores[0]);
    return true;
}

void FieldEvent_NetEnd() { env_resultados_saltos(); }

void FieldEvent_LogMarks() {
    if (g_bRepeticion) return;  // a replay books nothing
    // A slot outside 0-7 falls back to 0, so the log line is still written.
    const int slot = g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0;
    float marks[3], best = 0.0f;
    // The inner assignment stores each mark while the same pass keeps the greatest; best starts at
    // 0, so three fouls report 0.00.
    for (int n = 1; n <= 3; ++n) best = std::max(best, marks[n - 1] = FieldEvent_Mark(slot, n));
    Q7_Log("%s: marks %.2f %.2f %.2f best %.2f\n", g_pCampo ? g_pCampo->initName : "campo",
           static_cast<double>(marks[0]), static_cast<double>(marks[1]), static_cast<double>(marks[2]),
           static_cast<double>(best));
}

// The turn-based events' helpers: leaving, the pause key, the network start
// and the choice of the closing animation.
#include "game/events/weightlifting/Weightlifting.h"

#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

constexpr int kEscape = 1;
constexpr int kPauseKey = 11;
constexpr int kMsgAbort = 30;
constexpr int kMsgArrival = 6;

// The local arrival is counted by hand before the message goes out and the wait starts.
void Arrive() {
    ++g_iLlegadas;
    env_mensaje(kMsgArrival);
    espera_llegadas();
}

}  // namespace

bool halterofilia_Salir(bool resultStands) {
    const bool escape = Key_Pressed(kEscape);
    if (!escape && !juego_abortado) return false;
    // Escape on a result that stands leaves without setting g_bSalirPrueba or the abort flag; an
    // abort already under way takes precedence.
    if (escape && resultStands && !juego_abortado) {
        RetornaPrueba();
        return true;
    }
    if (g_bRed) {
        // The abort message goes out only if the flag was still clear, so an abort already known
        // is not sent again. Either way the arrival wait follows.
        if (!juego_abortado) {
            juego_abortado = 1;
            env_mensaje(kMsgAbort);
        }
        Arrive();
    }
    if (g_bSplit || g_iTurnoSplit == 1) juego_abortado = 1;
    g_bSalirPrueba = 1;
    RetornaPrueba();
    return true;
}

// One key toggles both ways: the first press stores the state and pauses, the next puts it back.
// True means the state changed, in either direction.
bool halterofilia_Pausa(int* state, int* saved, int pauseState) {
    if (!Key_Pressed(kPauseKey)) return false;
    if (*state == pauseState) {
        *state = *saved;
    } else {
        *saved = *state;
        *state = pauseState;
    }
    return true;
}

bool halterofilia_PreparaRed() {
    pon_rec_info_menus();
    const int slot = g_iJugadorActual;
    if (juego_abortado || slot < 0 || slot > 7 || g_iNumHum < 1 || g_iNumHum > 8) return false;
    Match_ResetHumanMarks();
    if (g_pRed && g_pRed->m_bHost) env_info_menus();
    Arrive();
    // Tested again because an abort can come in during the wait.
    if (juego_abortado) return false;
    CountryRecord& local = MiVPartida.e[slot];
    local.nPuesto = 0;
    // Player 0 now points into the local slot's record, the same record halterofilia_Slot selects.
    g_pJugadores[0] = &local.p[0];
    return true;
}

int halterofilia_Slot() { return g_bRed && g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0; }

int halterofilia_AnimFinal() {
    if (g_iTipoCompeticion == 0) return 0;
    const int place = MiVPartida.e[halterofilia_Slot()].nPuesto;
    // First place is tested before last, so a field of one counts as a win. Places in between get
    // 0, no animation; last place draws 2 or 3 at random.
    if (place == 1) return 1;
    if (place == g_iNumJugadores) return platform::Rand() % 2 == 0 ? 2 : 3;
    return 0;
}

bool halterofilia_ClickIzquierdo() {
    // Compares with the previous mask, so a held button counts once, when it goes down.
    return g_pInput && (g_pInput->m_iMouseButtons & 1) != 0 && (g_pInput->m_iMouseButtonsAnt & 1) == 0;
}

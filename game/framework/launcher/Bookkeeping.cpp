// RetornaPrueba's bookkeeping: best marks, qualification, places, medals,
// unlocked events and world records, and where play goes next.
#include <cmath>

#include "game/framework/launcher/Launcher.h"
#include "game/framework/launcher/LauncherRecords.h"
#include "game/framework/services/EventTables.h"

namespace {

int Competitors() { return g_iNumJugadores < 1 ? 1 : g_iNumJugadores > 8 ? 8 : g_iNumJugadores; }

// A mark as the bookkeeping counts it: non-finite marks count 0.
float Mark(float m) { return std::isfinite(m) ? m : 0.0f; }

float BestAttempt(const CountryRecord& c) {
    float best = 0.0f;
    for (float m : c.fIntento)
        if (Mark(m) > best) best = Mark(m);
    return best;
}

bool PlaysForMedals() { return g_iTipoCompeticion != 0; }
bool RecordsCount() { return (g_iModoJuego == 0 || g_iModoJuego == 1) && PlaysForMedals(); }

// The medal of the player's place p (1-3), counted every time it is won;
// the first of its colour in the event leaves the message, and a first
// medal of any colour opens events. True for a gold.
bool BookMedal(int event, int p) {
    if (p < 1 || p > 3) return false;
    int* medals = MiVPartida.nMedallas[event];
    const bool none = medals[0] == 0 && medals[1] == 0 && medals[2] == 0;
    if (p == 1 && medals[0] == 0) {
        g_iMensaje = 1;
        if (none) {
            g_iMensaje = 5;
            if (!UnlockNextGroupEvent()) g_iMensaje = 1;
            UnlockNextGroupEvent();
        }
    } else if (p > 1 && medals[p - 1] == 0) {
        g_iMensaje = p;
        if (none) {
            g_iMensaje = 4;
            if (!UnlockNextGroupEvent()) g_iMensaje = p;
        }
    }
    ++medals[p - 1];
    return p == 1;
}

// Field places: best mark first, equal marks by slot; all distinct.
void PlaceByBestMarks() {
    const int n = Competitors();
    float best[8];
    for (int k = 0; k < n; ++k) best[k] = BestAttempt(MiVPartida.e[k]);
    for (int k = 0; k < n; ++k) {
        int ahead = 0;
        for (int j = 0; j < n; ++j) ahead += best[j] > best[k] || (best[j] == best[k] && j < k);
        MiVPartida.e[k].nPuesto = 1 + ahead;
    }
}

// The slots on places 1-3 among the competitors; -1 for a place nobody holds.
void FillPodium() {
    for (int i = 0; i < 3; ++i) {
        g_aiPodio[i] = -1;
        for (int k = 0; k < Competitors(); ++k)
            if (MiVPartida.e[k].nPuesto == i + 1) {
                g_aiPodio[i] = k;
                break;
            }
    }
}

LauncherNext Finals() {
    FillPodium();
    return NEXT_FINALS;
}

// Every gold won in a competition or a career has its podium.
LauncherNext AfterBooking(bool gold) {
    if ((g_iModoJuego == 0 || g_iModoJuego == 1) && PlaysForMedals() && gold) {
        FillPodium();
        return NEXT_PODIUM;
    }
    return NEXT_RESULTS;
}

LauncherNext BookRace(int e) {
    for (int k = 0; k < 8; ++k) MiVPartida.e[k].fResultado *= 0.1f;
    if (g_bSalirPrueba) return NEXT_BACK;
    const CountryRecord& player = MiVPartida.e[0];
    const float r = player.fResultado;
    const bool mark = std::isfinite(r) && r > 0.0f;  // no time, no mark
    if (mark && (r < MiVPartida.fMejor[e] || MiVPartida.fMejor[e] == 0.0f)) MiVPartida.fMejor[e] = r;
    bool gold = false;
    if (!PlaysForMedals()) {
        if (mark && r <= MiVPartida.fMinimo[e]) MiVPartida.bMinimo[e] = 1;
    } else {
        gold = BookMedal(e, player.nPuesto);
    }
    if (mark && RecordsCount() && r <= LauncherRecords_World(e, g_iSexo) && player.nPuesto == 1) {
        LauncherRecords_SetWorld(e, g_iSexo, r);
        return Finals();
    }
    return AfterBooking(gold);
}

LauncherNext BookAttempts(int e) {
    if (g_bSalirPrueba && !g_bSplit) return NEXT_BACK;
    CountryRecord& player = MiVPartida.e[0];
    for (float m : player.fIntento)
        if (Mark(m) > MiVPartida.fMejor[e]) MiVPartida.fMejor[e] = Mark(m);
    bool gold = false;
    if (!PlaysForMedals()) {
        player.nPuesto = 1;
        for (float m : player.fIntento)
            if (Mark(m) + 0.001f >= MiVPartida.fMinimo[e]) MiVPartida.bMinimo[e] = 1;
    } else {
        PlaceByBestMarks();
        gold = BookMedal(e, player.nPuesto);
    }
    const float best = BestAttempt(player);
    if (!IsShootingEvent(e) && RecordsCount() && player.nPuesto == 1 && best > LauncherRecords_World(e, g_iSexo)) {
        LauncherRecords_SetWorld(e, g_iSexo, best);
        return Finals();
    }
    return AfterBooking(gold);
}

}  // namespace

LauncherNext RetornaPrueba_Book() {
    if (g_iPrueba == 32) g_iPrueba = 15;
    const int e = g_iPrueba;
    if (e < 0 || e > 30 || g_iModoJuego == 4 || g_iModoJuego == 7) return NEXT_BACK;
    return IsRaceEvent(e) ? BookRace(e) : BookAttempts(e);
}

int UnlockNextGroupEvent() {
    for (int g = 0; g < EventGroups_Count(); ++g)
        for (int pos = 0; pos < EventGroups_Size(g); ++pos) {
            if (EventGroups_Event(g, pos) != g_iPrueba) continue;
            for (int k = pos; k < EventGroups_Size(g); ++k) {
                const int e = EventGroups_Event(g, k);
                if (e >= 0 && e < 31 && MiVPartida.bAbierta[e] == 0) {
                    MiVPartida.bAbierta[e] = 1;
                    return 1;
                }
            }
            return 0;
        }
    return 0;
}

namespace {

// The greatest entry (lowest slot on a tie, slot 0 when all are 0), then
// cleared; three times.
template <typename T>
void TopThree(T (&v)[8], T out[3]) {
    for (int i = 0; i < 3; ++i) {
        int at = 0;
        for (int k = 1; k < 8; ++k)
            if (v[k] > v[at]) at = k;
        out[i] = v[at];
        v[at] = 0;
    }
}

}  // namespace

void GetRivalTopHeights(float* best, float* second, float* third) {
    float v[8] = {};
    for (int k = 1; k < Competitors(); ++k) v[k] = BestAttempt(MiVPartida.e[k]);
    float top[3];
    TopThree(v, top);
    *best = top[0] + 0.01f;
    *second = top[1] + 0.01f;
    *third = top[2] + 0.01f;
}

void GetRivalTopWeights(int* best, int* second, int* third) {
    int v[8] = {};
    for (int k = 1; k < Competitors(); ++k) {
        const float m = BestAttempt(MiVPartida.e[k]);
        v[k] = m < 2.0e9f ? static_cast<int>(m) : 0;
    }
    int top[3];
    TopThree(v, top);
    *best = top[0] + 2;
    *second = top[1] + 2;
    *third = top[2] + 2;
    if (*second == *best) *second += 1;
    if (*third == *second) *third += 1;
}

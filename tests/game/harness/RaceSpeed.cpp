// Harness screen "racespeed": times the races (swimming too) on the kit. VELMORA_RACE_SPEED=
// <event>[+<event>...],<sex>,<ticks> runs each event in competition with
// eight runners (relays: teams), player one mashing from the gun and jumping
// in the take-off bands, for at most <ticks> ticks (Escape then). It logs
// each Init's time, the median race tick (the Loop and the skinning of every
// runner model: eight, or the relays' 32) and the
// median drawn frame (the rest of each pass; run it with --test-mode, whose
// clock does not wait), then quits. A booked race comes straight back here
// (no ceremonies or results screens, which wait for a player).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Q7Log.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Relevos.h"
#include "game/events/track/TrackGlobals.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tests/game/harness/Harness.h"

bool Init_RaceSpeed();

namespace {

using Clock = std::chrono::steady_clock;

struct Speed {
    bool started = false;
    std::vector<int> events;
    size_t next = 0;
    int sex = 0, limit = 3000, tick = 0;
    PFNLOOP raceLoop = nullptr;
    Clock::time_point last;
    std::vector<double> logicMs, frameMs;
} g_Speed;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void ReadSettings() {
    const char* text = std::getenv("VELMORA_RACE_SPEED");
    const std::string s = text ? text : "0,0,3000";
    const size_t comma = s.find(',');
    const std::string list = s.substr(0, comma);
    if (comma != std::string::npos) std::sscanf(s.c_str() + comma + 1, "%d,%d", &g_Speed.sex, &g_Speed.limit);
    for (size_t at = 0; at <= list.size();) {
        const size_t plus = list.find('+', at);
        g_Speed.events.push_back(std::atoi(list.substr(at, plus - at).c_str()));
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
}

// Player one's keys for this tick: the running keys in turn from the gun,
// the jump in a take-off band, Escape past the limit or in a replay.
void Keys() {
    const int one = g_aiTeclasOne[2], two = g_aiTeclasOne[3], jump = g_aiTeclasOne[4];
    g_abTeclas[one] = g_abTeclas[two] = g_abTeclas[jump] = g_abTeclas[1] = 0;
    if (g_Speed.tick == 2) g_abTeclas[jump] = 0x80;  // cuts the presentation
    if (!g_Carrera.bEnJuego || g_Speed.tick > g_Speed.limit) g_abTeclas[1] = 0x80;
    if (g_Carrera.iFase != FASE_CARRERA) return;
    g_abTeclas[g_Speed.tick % 2 ? one : two] = 0x80;
    if (g_iPrueba >= 19 && g_Speed.tick % 110 == 0) g_abTeclas[jump] = 0x80;  // swimmers breathe
    int h;
    float x;
    if (g_iPrueba == 3 && vallas_VentanaSalto110(0, &h, &x) == 2) g_abTeclas[jump] = 0x80;
    if (g_iPrueba == 4 && vallas_VentanaSalto400(0, &h, &x) == 2) g_abTeclas[jump] = 0x80;
}

bool Loop_TimedRace() {
    const Clock::time_point start = Clock::now();
    if (g_Speed.tick > 0) g_Speed.frameMs.push_back(Ms(start - g_Speed.last));
    ++g_Speed.tick;
    Keys();
    const bool on = g_Speed.raceLoop();
    const bool relevos = g_iPrueba == 17 || g_iPrueba == 18;
    for (CComplex2* r : g_Carrera.apCorredor)
        if (r && on && !relevos) r->Skin();
    for (auto& leg : g_apRelevista)
        for (CComplex2* r : leg)
            if (r && on && relevos && r->m_bVisible) r->Skin();
    const Clock::time_point end = Clock::now();
    g_Speed.logicMs.push_back(Ms(end - start));
    if (!g_Speed.frameMs.empty()) g_Speed.frameMs.back() -= g_Speed.logicMs[g_Speed.logicMs.size() - 2];
    g_Speed.last = end;
    // The race was booked; the finals, podium and results screens would
    // wait for a player: back to the harness at once.
    if (!on) ReturnToLaunchingScreen();
    return on;
}

bool Init_TimedRace() {
    const Clock::time_point start = Clock::now();
    const bool ok = (g_iPrueba <= 2                      ? Initvelocidad
                     : g_iPrueba <= 4                    ? Initvallas
                     : g_iPrueba == 17 || g_iPrueba == 18 ? Initrelevos
                     : g_iPrueba >= 19                    ? Initnatacion
                                                          : Initfondo)();
    Q7_Log("racespeed: Init of event %d sex %d %.1f ms\n", g_iPrueba, g_iSexo, Ms(Clock::now() - start));
    g_Speed.raceLoop = g_pfnLoop;
    g_Speed.tick = 0;
    g_Speed.logicMs.clear();
    g_Speed.frameMs.clear();
    g_pfnLoop = Loop_TimedRace;
    return ok;
}

bool Loop_RaceSpeed() {
    if (g_Speed.next >= g_Speed.events.size()) {
        g_pfnInit = nullptr;
        return false;
    }
    g_iPrueba = g_Speed.events[g_Speed.next++];
    EventTable_Override(g_iPrueba, Init_TimedRace);
    PonPrueba(Init_RaceSpeed);
    return false;
}

void End_RaceSpeed() {}

}  // namespace

bool Init_RaceSpeed() {
    Q7_Log("screen: Init_RaceSpeed\n");
    if (!g_Speed.started) {
        g_Speed.started = true;
        ReadSettings();
        LoadGameTables();
        g_iModoJuego = 0;
        g_iTipoCompeticion = 1;
        g_iSexo = g_Speed.sex;
        g_iParticipantes = 8;
        Arcade_Genera_Partida();
        GOpenMenu();
    } else {
        Q7_Log("racespeed: event %d ticks %d, tick median %.3f ms (max %.3f), drawn frame median %.3f ms\n", g_iPrueba,
               g_Speed.tick, Median(g_Speed.logicMs),
               g_Speed.logicMs.empty() ? 0.0 : *std::max_element(g_Speed.logicMs.begin(), g_Speed.logicMs.end()),
               Median(g_Speed.frameMs));
    }
    g_pfnLoop = Loop_RaceSpeed;
    g_pfnEnd = End_RaceSpeed;
    return true;
}

namespace {
HarnessRegistration g_registration("racespeed", Init_RaceSpeed,
                                   "times race Inits, ticks and drawn frames: VELMORA_RACE_SPEED=<events>,<sex>,<ticks>");
}  // namespace

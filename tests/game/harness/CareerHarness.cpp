// Harness screen "career": a career without its screens. VELMORA_TEST_CAREER
// names an ini:
//   [CAREER] SEXO=0 PAIS=4 ENTRAR=1:0,2:0 (month:index entered) DIAS=60
//            CARGAR=-1 (a career slot to load instead of a new career)
//            GRABAR=2 (the career slot the athlete screen saves)
// A new career runs its clock at double speed (restarted after every
// message, as a player would) to the first entered competition, plays its disciplines through
// the launcher (the real events), and the stand-in athlete screen saves the slot, writes the report
// "harness_career.txt" and quits. With CARGAR the slot is loaded, saved
// again as GRABAR and the run ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/Q7Log.h"
#include "game/career/Calendar.h"
#include "game/career/CareerStart.h"
#include "game/career/CareerState.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "tests/game/harness/Harness.h"

namespace {

struct CareerRun {
    CFileIni ini;
    int dias = 60;
    int grabar = 2;
    Fecha competition{0, 0, 0};
    float fatigueBefore = 0.0f;
    int calls = 0;
    std::string messages;
} g_Run;

int Key(const char* key, int fallback) {
    const char* v = g_Run.ini.get_value_char("CAREER", key);
    return v ? std::atoi(v) : fallback;
}

void EnterCompetitions() {
    const char* list = g_Run.ini.get_value_char("CAREER", "ENTRAR");
    for (const char* p = list; p && *p;) {
        int mes = 0, j = 0, used = 0;
        if (std::sscanf(p, "%d:%d%n", &mes, &j, &used) != 2) break;
        if (mes >= 1 && mes <= 12 && j >= 0 && j < kInscritoMes) g_Manager.aiInscrito[(mes - 1) * kInscritoMes + j] = 1;
        p += used;
        if (*p == ',') ++p;
    }
    BuscaProximaCompeticion();
}

void Report(const char* how) {
    const CareerState& g = g_Manager;
    const CountryRecord& me = MiVPartida.e[0];
    HarnessReport r("career");
    r.Line("run %s", how);
    r.Line("competition %d/%d/%d", g_Run.competition.dia, g_Run.competition.mes, g_Run.competition.anyo);
    r.Line("points %d combined %d event %d", me.nPuntos, me.nPuntosCombinada, me.nPuntosPrueba);
    r.Line("fatigue %.3f before %.3f comp %.3f", g.fFatiga, g_Run.fatigueBefore, g.fFatigaComp);
    r.Line("prox %d/%d/%d", g.Prox.dia, g.Prox.mes, g.Prox.anyo);
    r.Line("hoy %d/%d/%d", g.Hoy.dia, g.Hoy.mes, g.Hoy.anyo);
    r.Line("messages %s", g_Run.messages.c_str());
    r.Save();
}

bool SaveSlot() {
    g_iTipoSlots = 1;
    LeeNombresSlots();
    std::snprintf(g_aszNombresSlots[g_Run.grabar], sizeof g_aszNombresSlots[0], "CAREER");
    const bool saved = GrabaSlot(g_Run.grabar);
    Q7_Log("CareerHarness: slot %d %s\n", g_Run.grabar, saved ? "saved" : "NOT saved");
    return saved;
}

// The athlete screen's stand-in: the end of the run.
bool Init_TestAtletas() {
    Q7_Log("screen: Init_TestAtletas\n");
    SaveSlot();
    Report("competition");
    g_pfnInit = nullptr;
    return false;
}

void Pop(const char* queue, int (*pop)()) {
    for (int id = pop(); id >= 0; id = pop()) {
        g_Run.messages += queue + std::to_string(id) + " ";
        Q7_Log("CareerHarness: message %s %d\n", queue, id);
    }
}

bool Loop_TestCareer() {
    CareerState& g = g_Manager;
    SuperManagerLoop();
    ++g_Run.calls;
    if (g.bCompeticionHoy) {
        g_Run.competition = g.Hoy;
        Q7_Log("CareerHarness: competition day %d/%d/%d\n", g.Hoy.dia, g.Hoy.mes, g.Hoy.anyo);
        Pop("manager", Career_PopManager);
        g_Run.fatigueBefore = g.fFatiga;
        Career_StartCompetitionDay();
        return false;
    }
    Pop("manager", Career_PopManager);
    Pop("doctor", Career_PopMedico);
    Pop("trainer", Career_PopEntrenador);
    if (g.iAvance == 0 && !Calendar_FechaVacia(g.Prox)) g.iAvance = 2;
    const Fecha start{1, 1, 4};
    if (DiasEntreFechas(&start, &g.Hoy) > g_Run.dias || Calendar_FechaVacia(g.Prox)) {
        Q7_Log("#! CareerHarness: no competition day by %d/%d/%d\n", g.Hoy.dia, g.Hoy.mes, g.Hoy.anyo);
        g_pfnInit = nullptr;
        return false;
    }
    return true;
}

void End_TestCareer() { GDeleteMenu(); }

bool LoadAndSave(int slot) {
    NuevoManager();
    g_iTipoSlots = 1;
    LeeNombresSlots();
    const int loaded = CargaSlot(slot);
    Q7_Log("CareerHarness: slot %d %s\n", slot, loaded ? "loaded" : "NOT loaded");
    if (loaded) SaveSlot();
    Report("load");
    g_pfnInit = nullptr;
    return false;
}

bool Init_TestCareer() {
    Q7_Log("screen: Init_TestCareer\n");
    const char* path = std::getenv("VELMORA_TEST_CAREER");
    if (path && *path) g_Run.ini.Load(path);
    g_pfnInitAtletas = Init_TestAtletas;
    g_Run.dias = Key("DIAS", 60);
    g_Run.grabar = Key("GRABAR", 2);
    LoadGameTables();
    GOpenMenu();
    g_iModoJuego = 1;
    const int cargar = Key("CARGAR", -1);
    if (cargar >= 0) return LoadAndSave(cargar);

    NuevoManager();
    g_iSexo = Key("SEXO", 0);
    g_iPaisJugador = Key("PAIS", 4);
    Career_Begin(false);
    EnterCompetitions();
    g_Manager.iAvance = 2;
    GInitMenu();
    g_pfnLoop = Loop_TestCareer;
    g_pfnEnd = End_TestCareer;
    GCloseMenu();
    return true;
}

HarnessRegistration g_registration("career", Init_TestCareer,
                                   "a career to its first competition day: VELMORA_TEST_CAREER");

}  // namespace

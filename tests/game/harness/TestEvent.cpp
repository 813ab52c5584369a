/*
 * Plays a scripted event in place of the real ones: it runs for a set number of ticks, then books
 * results read from an ini file. TestEvent_Install must run first, since it loads that ini into
 * g_Test and overrides the event table rows. InitTestEvent then sets the scene, joins the match
 * when networked, and hands over to LoopTestEvent and EndTestEvent through the g_pfnLoop and
 * g_pfnEnd pointers. The ini stays loaded in g_Test, so successive events book from the same SLOTn
 * sections.
 */
#include "tests/game/harness/TestEvent.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/venue/Venue.h"

namespace {

struct TestEventState {
    CFileIni ini;
    int ticks = 60;
    bool escape = false;
    int tick = 0;
} g_Test;

void WriteAttempts(int slot) {
    char section[16];
    std::snprintf(section, sizeof section, "SLOT%d", slot);
    const char* marks = g_Test.ini.get_value_char(section, "MARCAS");
    if (!marks) return;
    float m[3] = {0, 0, 0};
    // A short list leaves the remaining marks at 0: "7.5,8" gives 7.5, 8, 0.
    std::sscanf(marks, "%f,%f,%f", &m[0], &m[1], &m[2]);
    std::memcpy(MiVPartida.e[slot].fIntento, m, sizeof m);
}

void WriteRace(int slot) {
    char section[16];
    std::snprintf(section, sizeof section, "SLOT%d", slot);
    CountryRecord& c = MiVPartida.e[slot];
    // Each key is tested first, so one missing from the section keeps the value already in the
    // block.
    if (g_Test.ini.get_value_char(section, "TIEMPO")) c.fResultado = g_Test.ini.get_value_float(section, "TIEMPO");
    if (g_Test.ini.get_value_char(section, "PUESTO")) c.nPuesto = g_Test.ini.get_value_int(section, "PUESTO");
    if (g_Test.ini.get_value_char(section, "REACCION")) c.fReaccion = g_Test.ini.get_value_float(section, "REACCION");
}

// Networked set-up as the attempt events do it: the menus' handler, an
// empty marks table, the host's game block, and everybody arrived.
// (The block goes out once everybody listens.)
bool JoinMatch() {
    pon_rec_info_menus();
    Match_ResetMarks();
    g_bContinuar = 0;
    juego_abortado = 0;
    ++g_iLlegadas;
    env_mensaje(MSG_LLEGADA);
    const bool arrived = espera_llegadas();
    // Runs even when the wait failed; the result only reaches the caller's log line.
    if (g_pRed && g_pRed->m_bHost) env_info_menus();
    return arrived;
}

}  // namespace

bool TestEvent_Install() {
    const char* path = std::getenv("VELMORA_TEST_EVENT");
    if (!path || !*path) return false;
    g_Test.ini.Load(path);
    const char* list = g_Test.ini.get_value_char("EVENTO", "PRUEBAS");
    for (const char* p = list; p && *p;) {
        char* end = nullptr;
        const long event = std::strtol(p, &end, 10);
        // No digits were consumed, so p would never advance; "11,x" installs 11 and stops here.
        if (end == p) break;
        EventTable_Override(static_cast<int>(event), InitTestEvent);
        p = *end == ',' ? end + 1 : end;
    }
    const int ticks = g_Test.ini.get_value_int("EVENTO", "TICKS");
    g_Test.ticks = ticks > 0 ? ticks : 60;
    g_Test.escape = g_Test.ini.get_value_int("EVENTO", "ESCAPE") == 1;
    return true;
}

bool InitTestEvent() {
    Start3DEngine();
    Q7_Log("screen: InitTestEvent (event %d)\n", g_iPrueba);
    Estadio_Choose();
    DoEvents();  // the other machines hear from us after the load
    g_Camara.SetPosition(0.0f, 600.0f, 4000.0f);  // over the infield
    g_Camara.LookAt(0.0f, 0.0f, 0.0f, 1.0f);
    // g_Test outlives an event, so the count must restart for the next one.
    g_Test.tick = 0;
    if (g_bRed && !JoinMatch()) Q7_Log("#! TestEvent: the players did not all arrive\n");
    g_pfnLoop = LoopTestEvent;
    g_pfnEnd = EndTestEvent;
    ResyncTick();
    return true;
}

bool LoopTestEvent() {
    if (g_Test.escape) {
        // Leaves on the first call, with no results written and the tick count still 0.
        g_bSalirPrueba = 1;
    } else if (++g_Test.tick < g_Test.ticks) {
        // With TICKS=3, calls one and two return here and the third books the results.
        return true;
    } else {
        const bool race = IsRaceEvent(g_iPrueba);
        for (int slot = 0; slot < 8; ++slot) race ? WriteRace(slot) : WriteAttempts(slot);
        if (g_bRed && !race) env_resultados_saltos();
    }
    Q7_Log("TestEvent: over after %d ticks\n", g_Test.tick);
    RetornaPrueba();
    return false;
}

void EndTestEvent() { Estadio_Close(); }

/*
 * Plays a race through the game's own function pointers and globals. NewGame sets the choices,
 * Init calls the matching event's Init, and Run feeds a script's keys to Tick, which calls
 * g_pfnLoop until it returns false; Finish then closes the race so that another can start. Because
 * the state is global, NewGame must come before Init, and TearDown puts the mode switches back for
 * the next test. Meanwhile a log sink gathers lines for Logged to search.
 */
#include "tests/game/track/RaceTestSupport.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/TrackGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/events/track/Vallas.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "tests/support/TestKit.h"
#include "tools/fixtures/PackWriter.h"

namespace racetest {
namespace {

// Stands in as the screen to return to: it installs no Loop, so a hand-over starts nothing more.
bool BackInit() { return true; }

std::vector<std::string> g_lines;
void Sink(const char* line) { g_lines.push_back(line); }

}  // namespace

const std::vector<std::string>& LogLines() { return g_lines; }

void ClearLog() { g_lines.clear(); }

bool Logged(const std::string& text) {
    for (const std::string& l : g_lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

Keys Perfect(int tick) {
    if (tick == 2) return {g_aiTeclasOne[4]};
    if (!g_Carrera.bEnJuego) return {1};
    Keys k = Mash(tick);
    int h;
    float x;
    const bool hurdles = g_iPrueba == 3 || g_iPrueba == 4;
    // The window functions are asked only in a hurdles race under way, for runner 0; just the
    // answer 2 presses jump. Their outputs h and x are not used.
    if (hurdles && g_Carrera.iFase == FASE_CARRERA &&
        (g_iPrueba == 3 ? vallas_VentanaSalto110(0, &h, &x) : vallas_VentanaSalto400(0, &h, &x)) == 2)
        k.push_back(g_aiTeclasOne[4]);
    return k;
}

void RewriteArchive(const std::string& name, const std::function<bool(const std::string&)>& keep,
                    const Entries& extra) {
    const std::vector<uint8_t> raw = testsupport::ReadFile(name);
    ASSERT_GE(raw.size(), 8u);
    uint32_t count;
    std::memcpy(&count, raw.data() + 4, 4);
    CQ7Pack pack(name.c_str());
    fixtures::PackWriter out;
    for (uint32_t i = 0; i < count; ++i) {
        char entry[17] = {};
        // The entry table starts at byte 8 with 28 bytes an entry, so entry 2 is at 8 + 56 = 64.
        // The name fills up to 16 bytes; the 17th stays zero to end it.
        std::memcpy(entry, raw.data() + 8 + 28 * i, 16);
        if (!keep(entry)) continue;
        uint32_t size = 0;
        uint8_t* bytes = pack.ReadFile(entry, &size);
        ASSERT_NE(bytes, nullptr) << entry;
        out.Add(entry, std::vector<uint8_t>(bytes, bytes + size), true);
        delete[] bytes;
    }
    for (const auto& [entry, bytes] : extra) {
        std::string upper = entry;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        out.Add(upper, bytes, true);
    }
    ::unlink(name.c_str());
    ASSERT_TRUE(out.Save(name));
}

Keys Mash(int tick) {
    if (g_Carrera.iFase != FASE_CARRERA) return {};
    return {tick % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]};
}

void RaceRun::SetUp() {
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    g_lines.clear();
    Q7_SetLogSink(Sink);
    InitSys();
    g_iControl = 1;
    g_pInput = nullptr;
    platform::SeedRand(1234);
}

void RaceRun::TearDown() {
    End();
    End3DEngine();
    GEndMenu();
    FinalizeSys();
    Q7_SetLogSink(nullptr);
    g_bTutorial = 0;
    g_bSplit = g_bRed = g_bRepeticion = 0;
    g_iModoJuego = g_iTipoCompeticion = g_iSexo = 0;
}

void RaceRun::NewGame(int event, int sex, int kind, int competitors) {
    g_iPrueba = event;
    g_iSexo = sex;
    g_iTipoCompeticion = kind;
    g_iParticipantes = competitors;
    g_iModoJuego = 0;
    g_iPaisJugador = 0;
    Arcade_Genera_Partida();
}

bool RaceRun::Init() {
    g_pfnRetorno = BackInit;
    g_bSalirPrueba = 0;
    g_bUseCpu = 0;
    SetTickRate(30);
    g_pfnLoop = nullptr;
    // Events 0 to 2, 3 and 4, 17 and 18, and 19 upwards have their own Init; what remains, such as
    // 10, goes to Initfondo.
    const bool ok = (g_iPrueba <= 2                      ? Initvelocidad
                     : g_iPrueba <= 4                    ? Initvallas
                     : g_iPrueba == 17 || g_iPrueba == 18 ? Initrelevos
                     : g_iPrueba >= 19                    ? Initnatacion
                                                          : Initfondo)();
    m_bRunning = ok;
    return ok;
}

bool RaceRun::Tick(const Keys& keys) {
    // Last tick's keys are kept before the clearing, so the game can tell a fresh press from a
    // held key.
    std::memcpy(g_abTeclasAnt, g_abTeclas, sizeof g_abTeclas);
    std::memset(g_abTeclas, 0, sizeof g_abTeclas);
    for (int k : keys)
        if (k >= 0 && k < 256) g_abTeclas[k] = 0x80;
    // Every tick lasts the same game time, whatever the real clock says, which keeps seeded runs
    // repeatable.
    g_iDeltaMs = g_iTickMs;
    const bool on = g_pfnLoop && g_pfnLoop();
    if (m_after) m_after();
    g_RenderList3D.Update();
    g_RenderList2D.Update();
    return on;
}

Outcome RaceRun::Run(int limit, const Script& script) {
    Outcome o;
    for (; o.ticks < limit; ++o.ticks) {
        if (!Tick(script ? script(o.ticks) : Keys{})) {
            o.ended = true;
            ++o.ticks;
            break;
        }
    }
    return o;
}

void RaceRun::Finish() {
    End();
    End3DEngine();
    GEndMenu();
}

void RaceRun::End() {
    if (!m_bRunning) return;
    // Cleared before the call, so that TearDown after Finish does not run the event's End twice.
    m_bRunning = false;
    if (g_pfnEnd) g_pfnEnd();
    g_pfnEnd = nullptr;
}

}  // namespace racetest

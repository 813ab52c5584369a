// Harness screen "services": a long jump competition's set-up run by hand
// through the event services (game block, venue, eight competitors, rivals'
// marks, cameras, HUD panels, gauges, mashing meters, background runners),
// driven by the input script, with a report and the saved game block.
//   ticks 1-30   fixed shot 12          (Insert at 30: sky and ground)
//   ticks 31-60  mouse orbit, mode 4
//   ticks 61-90  radar sweep (mode 2), mashing against the needle, orbit 6
//   ticks 91-110 alternate keys, chase camera on a runner
//   tick 111 on  attempts window shown, gauge at one half, shot 12
//   Escape       report, block saved, the program ends
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/hud/BarGauge.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/models/ModelHolder.h"
#include "game/framework/services/venue/CpuResults.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/input_keys.h"
#include "tests/game/harness/Harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sets up a long jump competition by hand and steps it tick by tick. Init_HarnessServices fills
// the game's globals, generates the game block, loads venue, athletes and runners, builds HUD and
// meters, then installs the loop and end functions. Loop_HarnessServices counts ticks in the
// shared State g, and that count picks the camera mode, the meter rule and the moment the window
// appears. Escape writes the report from g and the globals. ServicesRunTest.cpp finds the report's
// lines by their first words, so their format must change in both places.
constexpr int kLongJump = 5;
// First tick of each stage. The test's script presses its keys by these ticks and ExpectedSpeeds
// counts from 61, so a changed start must be carried over to both.
constexpr int kOrbitFrom = 31, kRadarFrom = 61, kKeysFrom = 91, kWindowAt = 111;

// Init, loop and end are called without arguments, so what they share lives in this one global.
// The runners' starts and the three speeds are kept here until the report is written.
struct State {
    int tick = 0;
    CModelHolder athletes[8];
    CAttemptBoard board;
    CAttemptsWindow window;
    CBarGauge gauge;
    CRadarControl radar;
    float runnerStart[8][3] = {};
    float speedAtArcEnd = 0.0f;  // the needle leaves the hit arc after tick 71
    float speedAfterRadar = 0.0f;
    float speedAfterKeys = 0.0f;
    std::vector<double> logicUs, passUs;
    Clock::time_point lastLoop;
    double venueMs = 0.0;
} g;

double Since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

// Sorts its own copy, so the caller's samples keep their tick order. An even count gives the upper
// middle: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// True only on the tick a key goes down; a key held since the tick before does not count.
bool Pressed(int key) { return g_abTeclas[key] && !g_abTeclasAnt[key]; }

// Competitors 0-7 stand in a row on the infield, facing +x.
void SeatCompetitors() {
    for (int i = 0; i < 8; ++i) {
        g.athletes[i].LoadBody(g_pJugadores[i], g_iLod);
        // The seats are 150 apart along z, from -600 for slot 0 to 450 for slot 7.
        g.athletes[i].SetPosition(-1500.0f, 0.0f, -600.0f + 150.0f * static_cast<float>(i));
        g.athletes[i].SetRotation(0.0f, 1.5707964f, 0.0f);
    }
}

// The launcher's part: rivals' marks for every slot, the player's cleared.
void ComputeRivals() {
    // Comes before the clearing because it fills slot 0 too; the other way round the player would
    // keep marks, and the test wants zeros there.
    CpuResults_Jumps(kLongJump, 0);
    CountryRecord& player = MiVPartida.e[0];
    player.nPuesto = player.nCalle = 0;
    player.fResultado = 0.0f;
    player.fIntento[0] = player.fIntento[1] = player.fIntento[2] = 0.0f;
}

void BuildHud() {
    g.board.ShowRecords(true);
    g.board.Create();
    g.board.SetTitle(GetEventName(kLongJump, g_iSexo));
    g.board.SetAthleteName(g_pJugadores[0] ? g_pJugadores[0]->szNombre : "");
    char text[32];
    FormatTime(text, 65430.0f);
    g.board.SetClock(text);
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(g_afHWRec[kLongJump]));
    g.board.SetWorldRecord(text);
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(g_afHORec[kLongJump]));
    g.board.SetOlympicRecord(text);
    for (int i = 0; i < 3; ++i) g.board.SetName(i, g_pJugadores[i + 1] ? g_pJugadores[i + 1]->szNombre : "");
    g.board.SetAttemptValid(0);
    g.board.SetAttemptInvalid(1);
    g.board.SetAttemptEmpty(2);
    g.window.Open(EventKey(kLongJump));
    // Opened now but hidden until tick 111, so the first screenshot shows the bare scene that the
    // test compares with the second, under the window's corner.
    g.window.Show(false);
    // The pack lives only to the end of this function, so the gauge must be done with the pointer
    // when Create returns.
    CQ7Pack event("longjump.dat");
    g.gauge.Create(560, 200, &event);
}

void StartMeters() {
    g.radar.Create();
    g.radar.SetMode(1);
    std::fill(g_afVelocidad, g_afVelocidad + 8, 0.0f);
    g_fMaxVelocidad = 10.0f;
    // Shift against the needle comes first; StepCameraAndMeters sets 1 for the alternate keys at
    // tick 91. The alternation flags start cleared, and the test counts the first C as a gain.
    g_bControl = 0;
    g_bUseCpu = 0;
    g_bTeclaAlterna = 0;
    g_bPrimeraPulsacion1 = 0;
    ReadCountryTuning(g_pJugadores[0] ? g_pJugadores[0]->szIniciales : "", "100M");
}

CComplex2* Followed() {
    CComplex2* runner = BackgroundRunners_Model(0);
    return runner ? runner : g.athletes[0].Model();
}

// The order within a tick matters: the mode is switched, the radar moves, then the meter reads the
// needle. So the needle already stands at -0.1 when tick 61 is judged, as ExpectedSpeeds assumes.
// The speeds are sampled after the meter and include their own tick.
void StepCameraAndMeters() {
    const int t = g.tick;
    if (t == kRadarFrom) g.radar.SetMode(2);
    if (t == kKeysFrom) {
        g.radar.SetMode(1);
        g_bControl = 1;
    }
    g.radar.Update();
    if (t >= kRadarFrom && t < kWindowAt) MashMeter_UpdateP1(0, 1, g.radar.m_Players[0].radar);
    if (t == kRadarFrom + 10) g.speedAtArcEnd = g_afVelocidad[0];
    if (t == kKeysFrom - 1) g.speedAfterRadar = g_afVelocidad[0];
    if (t == kWindowAt - 1) g.speedAfterKeys = g_afVelocidad[0];
    int mode = 12;
    CComplex2* model = g.athletes[0].Model();
    if (t >= kOrbitFrom && t < kRadarFrom) mode = 4;
    if (t >= kRadarFrom && t < kKeysFrom) mode = 6;
    if (t >= kKeysFrom && t < kWindowAt) {
        mode = 1;
        model = Followed();
    }
    CameraDirector_Update(&g_Camara, mode, model);
}

void ShowWindowAndGauge() {
    g.window.Show(true);
    g.window.Update(2);
    g.gauge.SetValue(0.5f);
    g.gauge.Update();
}

void WriteReport() {
    HarnessReport r("services");
    r.Line("event %d %s", kLongJump, GetEventName(kLongJump, g_iSexo));
    r.Line("venue %d %s", g_estadio, Estadio_Archive(g_estadio));
    r.Line("competitors %d", g_iNumJugadores);
    for (int i = 0; i < 8; ++i) {
        const AthleteRecord* a = g_pJugadores[i];
        // The athlete's index in his country's list, by pointer difference; it has a meaning only
        // while g_pJugadores[i] points into record i. The test expects 2 in each slot.
        const int slot = a ? static_cast<int>((a - MiVPartida.e[i].p)) : -1;
        r.Line("slot %d country %s athlete %d %s", i, MiVPartida.e[i].szPais, slot, a ? a->szNombre : "-");
    }
    for (int i = 0; i < 8; ++i) {
        const float* m = MiVPartida.e[i].fIntento;
        r.Line("marks %d %.3f %.3f %.3f", i, static_cast<double>(m[0]), static_cast<double>(m[1]),
               static_cast<double>(m[2]));
    }
    r.Line("orbit %.2f", static_cast<double>(g_fCamOrbDist));
    r.Line("tuning %.6f %.6f %.6f %.6f", static_cast<double>(g_fIncTeclaOk), static_cast<double>(g_fIncPulsaVerde),
           static_cast<double>(g_fDecPulsaRojo), static_cast<double>(g_fMaxVelocidad));
    r.Line("speed arc %.6f", static_cast<double>(g.speedAtArcEnd));
    r.Line("speed radar %.6f", static_cast<double>(g.speedAfterRadar));
    r.Line("speed keys %.6f", static_cast<double>(g.speedAfterKeys));
    r.Line("runners %d", BackgroundRunners_Count());
    for (int i = 0; i < BackgroundRunners_Count(); ++i) {
        const CComplex2* m = BackgroundRunners_Model(i);
        r.Line("runner %d from %.1f %.1f to %.1f %.1f point %d", i, static_cast<double>(g.runnerStart[i][0]),
               static_cast<double>(g.runnerStart[i][2]), static_cast<double>(m->m_fPos[0]),
               static_cast<double>(m->m_fPos[2]), BackgroundRunners_Path(i)->GetCurrent());
    }
    for (int row = 0; row < g_iNumJugadores && row < 8; ++row)
        r.Line("window %d %s | %s %s %s", row, g.window.Label(row), g.window.Cell(row, 0), g.window.Cell(row, 1),
               g.window.Cell(row, 2));
    if (!r.Save()) Q7_Log("#!harness: the report could not be written\n");
    FILE* block = std::fopen("harness_partida.sav", "wb");
    const bool saved = ArcadeState_Write(block);
    if (block) std::fclose(block);
    Q7_Log("harness: game block %s\n", saved ? "saved" : "NOT saved");
}

void LogSpeed() {
    std::vector<double> frames;
    for (size_t i = 0; i < g.passUs.size() && i < g.logicUs.size(); ++i) frames.push_back(g.passUs[i] - g.logicUs[i]);
    Q7_Log("harness: tick logic median %.1f us, drawn frame median %.2f ms, Estadio_Load %.2f ms\n",
           Median(g.logicUs), Median(frames) / 1000.0, g.venueMs);
}

bool Loop_HarnessServices() {
    const Clock::time_point start = Clock::now();
    if (g.tick > 0) g.passUs.push_back(std::chrono::duration<double, std::micro>(start - g.lastLoop).count());
    // Counted before use, so the first pass is tick 1, like the script's first line.
    ++g.tick;
    // Escape is looked at before anything moves, so with the test's script the report of tick 140
    // shows the state after tick 139.
    if (Pressed(platform::kKeyEscape)) {
        WriteReport();
        LogSpeed();
        g_pfnInit = nullptr;
        return false;
    }
    StepCameraAndMeters();
    BackgroundRunners_Update();
    if (g.tick == kWindowAt) ShowWindowAndGauge();
    g.logicUs.push_back(Since(start));
    g.lastLoop = Clock::now();
    return true;
}

// Empties the members of g by hand, since their destructors run only when the program exits. The
// venue, loaded before the athletes and runners, is closed last.
void End_HarnessServices() {
    BackgroundRunners_Free();
    g.radar.Destroy();
    g.gauge.Destroy();
    g.window.Close();
    g.board.Clear();
    for (CModelHolder& h : g.athletes) h.Clear();
    Estadio_Close();
}

bool Init_HarnessServices() {
    Start3DEngine();
    Q7_Log("screen: Init_HarnessServices\n");
    LoadGameTables();
    LoadBar_Create();
    LoadBar_Progress(0.1f);
    // These globals are set before Arcade_Genera_Partida; ComputeRivals has to follow it, as it
    // writes into the generated block.
    g_iPrueba = kLongJump;
    g_iTipoCompeticion = 1;
    g_iParticipantes = 8;
    g_iModoEstadio = 1;
    g_iModoJuego = 0;
    Arcade_Genera_Partida();
    ComputeRivals();
    LoadBar_Progress(0.4f);
    const Clock::time_point venue = Clock::now();
    Estadio_Choose();
    g.venueMs = Since(venue) / 1000.0;
    LoadBar_Progress(0.7f);
    SeatCompetitors();
    if (g_iFigurantesPrueba) BackgroundRunners_Load(4);
    // Must run before the first BackgroundRunners_Update, or the report would give a later point
    // as the start and the distance the test wants, over 1000 units, would come out short.
    for (int i = 0; i < BackgroundRunners_Count(); ++i)
        for (int k = 0; k < 3; ++k) g.runnerStart[i][k] = BackgroundRunners_Model(i)->m_fPos[k];
    BuildHud();
    StartMeters();
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    g_pfnLoop = Loop_HarnessServices;
    g_pfnEnd = End_HarnessServices;
    SetTickRate(30);
    ResyncTick();
    return true;
}

// Registers the screen through its constructor as the program starts; the name is the one the test
// passes after --harness.
HarnessRegistration g_registration("services", Init_HarnessServices,
                                   "event services: venue, competitors, rivals, cameras, HUD, gauges, runners");

}  // namespace

// Harness screen "launcher": the test launcher. VELMORA_TEST_START=
// <event>[+<event>...],<mode>,<kind>,<sex>[,<split>] builds a game block with those
// events available; Enter starts the next event through PonPrueba, which
// comes back here ("TestLauncher: back", the block saved as "testblock.sav");
// Escape quits. VELMORA_TEST_NET=host|join[:n] first hosts, or joins on
// 127.0.0.1, and waits (bounded) for n players (2-8, default 2). For bounded
// runs: VELMORA_TEST_LAPS=n ends the distance races at their n-th crossing
// of the line, VELMORA_TEST_COMPETITORS=n (2-8) sets the competitors of a race.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "game/events/track/Fondo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tests/game/harness/Harness.h"
#include "tests/game/harness/TestEvent.h"

namespace {

constexpr int kEnter = 28, kEscape = 1;

struct TestLauncher {
    bool started = false;
    std::vector<int> events;
    size_t next = 0;
    char line[64] = "";
} g_Launcher;

bool NewPress(int key) { return g_abTeclas[key] && !g_abTeclasAnt[key]; }

int g_iVueltas = 0;  // VELMORA_TEST_LAPS

// The distance race's own Init, then its crossings cut to g_iVueltas.
bool Init_FondoCorto() {
    const bool ok = Initfondo();
    const bool fondo = g_pfnLoop == Loopfondo || g_pfnLoop == Loopfondo_server || g_pfnLoop == Loopfondo_cliente;
    if (fondo && g_Fondo.iVueltasTotal > g_iVueltas) {
        g_Fondo.iVueltasTotal = g_iVueltas;
        Q7_Log("TestLauncher: distance race cut to %d crossings\n", g_iVueltas);
    }
    return ok;
}

// The bounded runs' settings, after the network set-up.
void ShortenRaces() {
    if (const char* n = std::getenv("VELMORA_TEST_COMPETITORS"); n && std::atoi(n) >= 2 && std::atoi(n) <= 8)
        g_iParticipantes = std::atoi(n);
    const char* laps = std::getenv("VELMORA_TEST_LAPS");
    g_iVueltas = laps ? std::atoi(laps) : 0;
    if (g_iVueltas <= 0) return;
    for (int e = 13; e <= 16; ++e) EventTable_Override(e, Init_FondoCorto);
}

// "11+0,0,1,0[,1]": events, game mode, competition kind, sex, split screen
// (player two runs for country 1).
void ReadStart() {
    const char* text = std::getenv("VELMORA_TEST_START");
    std::string s = text ? text : "11,0,1,0";
    int mode = 0, kind = 1, sex = 0, split = 0;
    const size_t comma = s.find(',');
    std::string list = s.substr(0, comma);
    if (comma != std::string::npos) std::sscanf(s.c_str() + comma + 1, "%d,%d,%d,%d", &mode, &kind, &sex, &split);
    for (size_t at = 0; at <= list.size();) {
        const size_t plus = list.find('+', at);
        g_Launcher.events.push_back(std::atoi(list.substr(at, plus - at).c_str()));
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    g_iModoJuego = mode;
    g_iTipoCompeticion = kind;
    g_iSexo = sex;
    g_bSplit = split ? 1 : 0;
    if (g_bSplit) g_iPaisJugador2 = 1;
}

// "host" or "join", then ":n" players (2-8, default 2).
bool ReadNet(const char* text, bool* host, int* players) {
    const std::string s = text;
    const std::string role = s.substr(0, s.find(':'));
    *players = 2;
    if (role != "host" && role != "join") return false;
    *host = role == "host";
    if (role.size() == s.size()) return true;
    char* end = nullptr;
    const long n = std::strtol(s.c_str() + role.size() + 1, &end, 10);
    if (*end || n < 2 || n > 8) return false;
    *players = static_cast<int>(n);
    return true;
}

// Hosts a session or joins the one at 127.0.0.1; both wait for n players.
bool StartNetwork(const char* role) {
    bool host = false;
    int players = 2;
    if (!g_pRed || !ReadNet(role, &host, &players)) return false;
    g_iNumHum = players;
    if (!g_pRed->ConnectTCPIP(host ? nullptr : "127.0.0.1")) return false;
    char name[32];
    std::snprintf(name, sizeof name, "%s", host ? "anfitrion" : "invitado");
    if (host) {
        if (!g_pRed->CreateSession("VELMORA", 8, 0) || !g_pRed->CreatePlayer(name)) return false;
    } else {
        for (int tries = 0; g_pRed->m_iNumSessions == 0 && tries < 20; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            g_pRed->EnumSessions();
        }
        if (!g_pRed->JoinSession(0) || !g_pRed->CreatePlayer(name)) return false;
    }
    const bool all = espera_jugadores();  // g_iNumHum of them
    g_bRed = all ? 1 : 0;
    g_iParticipantes = 8;
    Q7_Log("TestLauncher: %s, %d players, slot %d\n", role, g_pRed->m_iNumPlayers, g_pRed->m_iLocalSlot);
    return all;
}

void SaveBlock() {
    FILE* f = std::fopen("testblock.sav.tmp", "wb");
    bool saved = f && ArcadeState_Write(f);
    if (f && std::fclose(f) != 0) saved = false;
    saved = saved && std::rename("testblock.sav.tmp", "testblock.sav") == 0;
    Q7_Log("TestLauncher: testblock.sav %s\n", saved ? "written" : "NOT written");
}

void FirstVisit() {
    TestEvent_Install();
    ReadStart();
    LoadGameTables();
    const char* net = std::getenv("VELMORA_TEST_NET");
    if (net && *net && !StartNetwork(net)) Q7_Log("#! TestLauncher: no network game\n");
    ShortenRaces();
    Arcade_Genera_Partida();
    for (int e : g_Launcher.events)
        if (e >= 0 && e < 31) MiVPartida.bAbierta[e] = 1;
    GOpenMenu();
    g_Launcher.started = true;
}

bool Loop_TestLauncher() {
    if (NewPress(kEscape)) {
        g_pfnInit = nullptr;
        return false;
    }
    Q7Text_Print(40, 40, g_Launcher.line, 0xFFFFFFFFu, &g_fntCourier20);
    if (!NewPress(kEnter) || g_Launcher.next >= g_Launcher.events.size()) return true;
    g_iPrueba = g_Launcher.events[g_Launcher.next++];
    Q7_Log("TestLauncher: starting event %d\n", g_iPrueba);
    PonPrueba(Init_TestLauncher);
    return false;
}

void End_TestLauncher() { GDeleteMenu(); }

}  // namespace

bool Init_TestLauncher() {
    Q7_Log("screen: Init_TestLauncher\n");
    if (!g_Launcher.started) {
        FirstVisit();
    } else {
        // Saved before the line below: a test that sees it may read the file.
        SaveBlock();
        const CountryRecord* e = MiVPartida.e;
        Q7_Log("TestLauncher: back from event %d places %d %d %d %d %d %d %d %d\n", g_iPrueba, e[0].nPuesto,
               e[1].nPuesto, e[2].nPuesto, e[3].nPuesto, e[4].nPuesto, e[5].nPuesto, e[6].nPuesto, e[7].nPuesto);
    }
    GInitMenu();
    std::snprintf(g_Launcher.line, sizeof g_Launcher.line, "TEST LAUNCHER %zu/%zu", g_Launcher.next,
                  g_Launcher.events.size());
    g_pfnLoop = Loop_TestLauncher;
    g_pfnEnd = End_TestLauncher;
    GCloseMenu();
    return true;
}

namespace {
HarnessRegistration g_registration("launcher", Init_TestLauncher,
                                   "test launcher: VELMORA_TEST_START, VELMORA_TEST_EVENT, VELMORA_TEST_NET");
}  // namespace

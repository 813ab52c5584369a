// The barriers and waits of a network match, bounded in real time, and the
// received signals.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"

namespace {

constexpr uint32_t kDefaultWaitMs = 60000;
constexpr size_t kMaxSignals = 64;

std::deque<int> g_Signals;

// A quit or a lost session ends any wait. A low player count does so only with humansMustStay,
// since it is the normal state while espera_jugadores waits for people to join.
bool Broken(bool humansMustStay) {
    if (QuitRequested()) return true;
    if (!g_pRed || !g_pRed->m_bInSession) return true;
    return humansMustStay && g_pRed->m_iNumPlayers < g_iNumHum;
}

bool WaitUntil(bool (*done)(), bool humansMustStay) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(NetWaitLimitMs());
    for (;;) {
        // Tested before the limits, so a condition met in the same pass as the deadline still
        // passes. The barrier tests take arrivals when they succeed, so done must not be called
        // again after it returned true.
        if (done()) return true;
        if (Broken(humansMustStay) || Clock::now() >= end) break;
        DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    juego_abortado = 1;
    Q7_Log("#! red: espera abandonada (jugadores %d de %d)\n", g_pRed ? g_pRed->m_iNumPlayers : 0, g_iNumHum);
    return false;
}

// This machine's arrivals go into its own row; the barrier passes when
// every human row holds one.
bool WaitArrivals(int tag, int* local, bool (*done)()) {
    if (g_pRed) {
        // CountArrival ignores a type that is not registered, so the tag goes in first; adding a
        // known tag again changes nothing.
        g_pRed->AddBarrierTag(tag);
        // The session sends a broadcast to the other machines and not back to its sender, so this
        // machine's arrivals are added by hand. The counter is then zeroed so that the next
        // barrier does not count them twice.
        g_pRed->CountArrival(tag, g_pRed->m_iLocalSlot, *local);
    }
    *local = 0;
    return WaitUntil(done, true);
}

// With three humans holding 2, 1 and 1 arrivals this passes and leaves 1, 0 and 0.
bool AllArrived() { return g_pRed->TakeArrivals(MSG_LLEGADA, g_iNumHum); }
bool AllArrived2() { return g_pRed->TakeArrivals(MSG_LLEGADA2, g_iNumHum); }
bool AllJoined() { return g_pRed->m_iNumPlayers == g_iNumHum; }
bool GoReceived() { return g_bEsperaSalida == 0; }
bool SignalWaiting() { return !g_Signals.empty(); }

}  // namespace

uint32_t NetWaitLimitMs() {
    const char* text = std::getenv("VELMORA_NET_WAIT_MS");
    if (!text || !*text) return kDefaultWaitMs;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // Takes a plain number from 1 to 3600000: "5000" gives five seconds, while "0", "5s" and
    // "4000000" fall back to the default.
    return *end || v < 1 || v > 3600000 ? kDefaultWaitMs : static_cast<uint32_t>(v);
}

bool NetWaitBroken() { return Broken(true); }

bool NetWait(bool (*done)()) { return WaitUntil(done, true); }

bool espera_llegadas() { return WaitArrivals(MSG_LLEGADA, &g_iLlegadas, AllArrived); }
bool espera_llegadas2() { return WaitArrivals(MSG_LLEGADA2, &g_iLlegadas2, AllArrived2); }
void reset_llegadas() { g_iLlegadas = 0; }
void reset_llegadas2() { g_iLlegadas2 = 0; }
bool espera_jugadores() { return WaitUntil(AllJoined, false); }

bool espera_salida() {
    // Must be raised before the wait, because GoReceived passes at once on 0.
    g_bEsperaSalida = 1;
    return WaitUntil(GoReceived, true);
}

void Match_QueueSignal(int code) {
    if (code < 0 || code > 99) return;
    g_Signals.push_back(code);
    if (g_Signals.size() > kMaxSignals) g_Signals.pop_front();
}

void procesa_senales() {
    for (int code : g_Signals) {
        // Counters add up and flags do not: code 52 twice adds 2 to g_aiSenales[1], code 7 twice
        // leaves its flag at 1. The queue holds just codes 0-99, which keeps the flag index in
        // range.
        if (code >= 51 && code <= 53)
            ++g_aiSenales[code - 51];
        else
            g_abSenales[code] = 1;
    }
    g_Signals.clear();
}

bool espera_senales() {
    // On failure no flag or counter changes, and WaitUntil has already set juego_abortado.
    if (!WaitUntil(SignalWaiting, true)) return false;
    procesa_senales();
    return true;
}

void fin_red_carrera() {}

void Match_ClearSignals() { g_Signals.clear(); }

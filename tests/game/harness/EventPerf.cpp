// Harness screen "eventperf": times one event in the real frame. It builds
// the test launcher's game block (VELMORA_TEST_START), starts the first
// event at once and measures its Init, then VELMORA_PERF_TICKS ticks (300)
// of its Loop alone and of each whole pass (input, Loop, drawing); the
// medians go to the log and to "harness_eventperf.txt", then the program
// quits. Drive the event with an input script; use a build without the
// sanitizers for figures.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "platform/window.h"
#include "tests/game/harness/Harness.h"
#include "tests/game/harness/TestEvent.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Perf {
    PFNINIT init = nullptr;
    PFNLOOP loop = nullptr;
    double initMs = 0;
    std::vector<double> logic, pass;
    Clock::time_point lastPass;
    int ticks = 300;
    bool started = false;
} g_Perf;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void Report() {
    HarnessReport report("eventperf");
    report.Line("event %d init %.1f ms logic median %.3f ms max %.3f ms pass median %.2f ms (%zu ticks)", g_iPrueba,
                g_Perf.initMs, Median(g_Perf.logic),
                g_Perf.logic.empty() ? 0.0 : *std::max_element(g_Perf.logic.begin(), g_Perf.logic.end()),
                Median(g_Perf.pass), g_Perf.logic.size());
    report.Save();
    Q7_Log("EventPerf: event %d init %.1f ms logic %.3f ms pass %.2f ms\n", g_iPrueba, g_Perf.initMs,
           Median(g_Perf.logic), Median(g_Perf.pass));
}

bool TimedLoop() {
    const Clock::time_point start = Clock::now();
    if (!g_Perf.logic.empty()) g_Perf.pass.push_back(Ms(start - g_Perf.lastPass));
    g_Perf.lastPass = start;
    const bool more = g_Perf.loop();
    g_Perf.logic.push_back(Ms(Clock::now() - start));
    if (static_cast<int>(g_Perf.logic.size()) >= g_Perf.ticks) {
        Report();
        platform::PostQuitMessage(0);
    }
    if (more && g_pfnLoop != TimedLoop) {  // the event changed its own Loop
        g_Perf.loop = g_pfnLoop;
        g_pfnLoop = TimedLoop;
    }
    return more;
}

bool TimedInit() {
    const Clock::time_point start = Clock::now();
    const bool ok = g_Perf.init();
    g_Perf.initMs = Ms(Clock::now() - start);
    g_Perf.loop = g_pfnLoop;
    g_pfnLoop = TimedLoop;
    return ok;
}

bool LeaveAtOnce() { return false; }

bool Init_EventPerf() {
    if (g_Perf.started) {  // back from the event before the ticks ran out
        Report();
        platform::PostQuitMessage(0);
        return Init_TestLauncher();
    }
    g_Perf.started = true;
    if (const char* t = std::getenv("VELMORA_PERF_TICKS")) g_Perf.ticks = std::max(1, std::atoi(t));
    Init_TestLauncher();  // the game block, its Loop and End
    const char* start = std::getenv("VELMORA_TEST_START");
    g_iPrueba = start ? std::atoi(start) : 0;
    PonPrueba(Init_EventPerf);
    g_Perf.init = g_pfnInit;
    g_pfnInit = TimedInit;
    g_pfnLoop = LeaveAtOnce;
    return true;
}

HarnessRegistration g_registration("eventperf", Init_EventPerf,
                                   "times the Init, the Loop and the whole pass of VELMORA_TEST_START's first event");

}  // namespace

// field_frame_perf <data folder> [event 7|8|10|12] [ticks]: the game in
// test mode (every pass draws, nothing waits) with a first screen that
// starts the event on the kit and times its Init, then for each tick the
// event's logic and the whole pass (logic, lists, drawing at the window's
// size); at the end the posing and skinning of the athlete and the official
// over their moves' frames (the frame does both once a tick). The athlete is
// left alone: he stands, runs up without power, throws a foul and the
// implement flies; in the height events the bar's proposal is confirmed on
// the third tick (an input script), then he runs up and jumps without power.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "perf/support/EventStart.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_event = 10, g_ticks = 600;
double g_initMs = 0.0;
PFNLOOP g_eventLoop = nullptr;
Clock::time_point g_passStart;
bool g_started = false;
std::vector<double> g_logic, g_skin, g_pass;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// One tick's posing and skinning of the athlete and the official, over 200
// frames of their moves.
void MeasureSkinning() {
    for (int f = 0; f < 200; ++f) {
        double ms = 0.0;
        for (CComplex2* m : {g_pAtleta, g_pJuez}) {
            if (!m) continue;
            m->m_bVisible = 1;
            m->SetFrame(static_cast<float>(f));
            const Clock::time_point start = Clock::now();
            m->Update();
            m->Skin();
            ms += Ms(Clock::now() - start);
        }
        g_skin.push_back(ms);
    }
}

bool Init_PerfDone() {
    std::printf("event %d: Init %.1f ms; per tick (median/mean of %zu): logic %.3f/%.3f ms, posing and skinning "
                "%.3f/%.3f ms, together %.3f ms; pass with its drawn frame %.2f/%.2f ms\n",
                g_event, g_initMs, g_logic.size(), Median(g_logic), Mean(g_logic), Median(g_skin), Mean(g_skin),
                Median(g_logic) + Median(g_skin), Median(g_pass), Mean(g_pass));
    std::fflush(stdout);
    g_bSalir = 1;
    return false;
}

bool TimedLoop() {
    const Clock::time_point start = Clock::now();
    if (g_started) g_pass.push_back(Ms(start - g_passStart));
    g_started = true;
    g_passStart = start;
    const bool more = g_eventLoop();
    if (!more) return false;
    g_logic.push_back(Ms(Clock::now() - start));
    if (static_cast<int>(g_logic.size()) < g_ticks) return true;
    MeasureSkinning();
    g_pfnInit = Init_PerfDone;
    return false;
}

bool Init_Perf() {
    g_eventLoop = perfsupport::StartEvent(g_event, Init_PerfDone, &g_initMs);
    if (!g_eventLoop) return false;
    g_pfnLoop = TimedLoop;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: field_frame_perf <data folder> [event] [ticks]\n");
        return 2;
    }
    if (argc > 2) g_event = std::atoi(argv[2]);
    if (argc > 3) g_ticks = std::max(1, std::atoi(argv[3]));
    std::string script = "";
    if (g_event == 7 || g_event == 8) {
        const char* tmp = std::getenv("TMPDIR");
        script = std::string(tmp && *tmp ? tmp : "/tmp") + "/field_frame_perf_" + std::to_string(getpid()) + ".txt";
        FILE* f = std::fopen(script.c_str(), "w");
        if (!f) return 2;
        std::fputs("-\n-\nkeys=LCONTROL,B\n", f);  // the confirm with the mouse and gauge, or with the keys
        std::fclose(f);
    }
    char* args[] = {argv[0], const_cast<char*>("--test-mode"), const_cast<char*>("--input-script"),
                    const_cast<char*>(script.c_str()), nullptr};
    VelmApp_SetFirstScreen(Init_Perf);
    const int status = VelmMain(script.empty() ? 2 : 4, args) == 1 ? 0 : 1;
    if (!script.empty()) std::remove(script.c_str());
    return status;
}

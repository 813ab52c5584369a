// The game's screens under a real context (run with a display, e.g. Xvfb and
// llvmpipe) on the sample data kit at 640 x 480: one drawn frame of the
// intro, the main menu and the events menu (one tick of the screen's Loop,
// the 3D pass, the 2D list and the menus, finished; the median of 300 is the
// "median_ms" counter), the three Inits with their Ends, and the replay list
// read over 1,000 files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Q7App.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Intro.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/Replays.h"
#include "game/framework/screens/competition/PruebaMenu.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "tools/datakit/Kit.h"

namespace {

// Holds the set-up that the benchmarks share. ok turns true only at the end of the constructor, so
// a failure of the kit, the folder change or the window leaves it false and the benchmarks skip.
struct Screens {
    std::unique_ptr<platform::GLWindow> window;
    bool ok = false;

    Screens() {
        const std::string folder = (std::filesystem::temp_directory_path() / "velmora-screens-bench").string();
        // The process stays in the kit's folder from here on, so relative paths used later, such
        // as "rep", are resolved against it.
        if (!datakit::Generate(folder).ok || chdir(folder.c_str()) != 0) return;
        window = platform::OpenTestGLWindow(640, 480);
        if (!window) return;
        // Must follow the window: the extension query needs a current OpenGL context.
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        g_iScrWd = 640;
        g_iScrHg = 480;
        g_fEscalaX = g_fEscalaY = 1.0f;
        Q7Font_LoadDefaults();
        g_Cursor.Load("cur_arrow2.tga");
        InitSys();
        LoadGameTables();
        ok = true;
    }
};

// The static is built on the first call and kept for the whole process, so the benchmarks draw in
// one window, and a failed set-up is not tried again.
Screens& Shared() {
    static Screens screens;
    return screens;
}

// One tick of the running screen and its drawn frame, as the game draws it.
void TickAndDraw() {
    // The pointer is read anew on each tick, so a loop that puts another in its place takes effect
    // on the next one.
    if (g_pfnLoop) g_pfnLoop();
    g_RenderList3D.Update();
    g_RenderList2D.Update();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw3DPass();
    Q7App_LoadViewMatrix();
    OGL_Begin2D();
    g_RenderList2D.Render();
    GRenderMenu();
    Q7App_Render2D();
    // Waits until the queued drawing is done; without it the time would cover little more than
    // handing the commands over.
    glFinish();
}

// Runs init once, outside the timed loop, then keeps a sample of its own per frame, because the
// library's own time is a mean and one slow frame would shift it.
void Frames(benchmark::State& state, PFNINIT init) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    g_pfnInit = init;
    init();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TickAndDraw();
        // The sample is taken before push_back runs, so growth of the vector is not part of it.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (g_pfnEnd) g_pfnEnd();
    End3DEngine();
    std::sort(ms.begin(), ms.end());
    // With 300 samples this is element 150 of the sorted list, the upper of the two middle values.
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
}

void IntroFrame(benchmark::State& state) { Frames(state, InitVisor); }
void MainMenuFrame(benchmark::State& state) { Frames(state, Init_MainMenu); }
void EventsMenuFrame(benchmark::State& state) {
    // Tests ok here as well, since Frames makes its own test only after this call.
    if (Shared().ok) Arcade_Genera_Partida();
    Frames(state, Init_PruebaMenu);
}
// The fixed count keeps the median over the same number of frames on each run; otherwise the
// library would choose the count.
BENCHMARK(IntroFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(MainMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(EventsMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// Times the whole cycle, so the figure includes the clean-up as well as init. It relies on init
// leaving g_pfnEnd set.
void InitAndEnd(benchmark::State& state, PFNINIT init) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    for (auto _ : state) {
        init();
        g_pfnEnd();
        End3DEngine();
    }
}
void IntroInit(benchmark::State& state) { InitAndEnd(state, InitVisor); }
void MainMenuInit(benchmark::State& state) { InitAndEnd(state, Init_MainMenu); }
void EventsMenuInit(benchmark::State& state) { InitAndEnd(state, Init_PruebaMenu); }
BENCHMARK(IntroInit)->Unit(benchmark::kMillisecond);
BENCHMARK(MainMenuInit)->Unit(benchmark::kMillisecond);
BENCHMARK(EventsMenuInit)->Unit(benchmark::kMillisecond);

void ReplayList1000(benchmark::State& state) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    platform::MakeDirectory("rep");
    // Each file is 64 + 28332 + 76800 = 105,196 bytes, so the thousand take about 105 MB on disk.
    // All bytes are zero but the text at the front.
    std::vector<uint8_t> file(64 + 28332 + 128 * 600, 0);
    for (int n = 0; n < 1000; ++n) {
        // For n = 123 the text is "100m/Runner 123/10.23". The buffer is reused, and as the text
        // never gets shorter while n grows, no tail of an earlier one is left behind.
        std::snprintf(reinterpret_cast<char*>(file.data()), 52, "100m/Runner %d/10.%02d", n, n % 100);
        platform::ReplaceFile(Replays_Path(n).c_str(), file.data(), file.size());
    }
    for (auto _ : state) ReadReplayList();
    // Shown beside the time so that a list of unexpected length is noticed.
    state.counters["replays"] = Replays_Count();
}
BENCHMARK(ReplayList1000)->Unit(benchmark::kMillisecond);

}  // namespace

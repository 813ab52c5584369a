// The screens after an event on the sample data kit under a real context
// (run with a display, e.g. Xvfb and llvmpipe), 640 x 480: one tick of the
// screen's Loop and its drawn frame, as the game draws it, for the podium
// and the finals (30 ticks a second: 33 ms) and the results screens (60:
// 16 ms). Repetitions give the median.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/results/Results.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/gl_window.h"
#include "tools/datakit/Kit.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Kit {
    std::unique_ptr<platform::GLWindow> window;
    bool ok = false;

    Kit() {
        const std::string folder = (std::filesystem::temp_directory_path() / "velmora-ceremonies-bench").string();
        const std::vector<std::string> areas = {"settings", "fonts",  "texts",  "athletes",  "sounds",
                                                "results",  "loading", "models", "venues", "ceremonies"};
        if (!datakit::Generate(folder, areas).ok || chdir(folder.c_str()) != 0) return;
        window = platform::OpenTestGLWindow(kW, kH);
        if (!window) return;
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        Q7VB_ResetBindings();
        g_iScrWd = kW;
        g_iScrHg = kH;
        g_fEscalaX = g_fEscalaY = 1.0f;
        Q7Font_LoadDefaults();
        InitSys();
        g_iSexo = 0;
        g_iPaisJugador = 0;
        Arcade_Genera_Partida();
        g_iNumJugadores = 8;
        for (int c = 0; c < 8; ++c) {
            MiVPartida.e[c].nPuesto = c + 1;
            MiVPartida.e[c].fResultado = 10000.0f + 37.0f * c;
            for (int k = 0; k < 3; ++k) MiVPartida.e[c].fIntento[k] = 8.0f - 0.1f * c - 0.05f * k;
        }
        g_aiPodio[0] = 0;
        g_aiPodio[1] = 1;
        g_aiPodio[2] = 2;
        ok = true;
    }
};

Kit& Shared() {
    static Kit kit;
    return kit;
}

// One drawn frame as the game's frame draws it, presented (the game's
// swap goes to its own window: this one is presented here).
void Draw() {
    DrawFrame();
    Shared().window->SwapBuffers();
    glFinish();
}

// Share of the pixels of one more frame (drawn, not presented) that are
// not black, in percent: a frame of nothing would be fast for the wrong
// reason.
double LitPercent() {
    DrawFrame();
    std::vector<uint8_t> p(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    size_t lit = 0;
    for (size_t i = 0; i < p.size(); i += 4) lit += (p[i] | p[i + 1] | p[i + 2]) > 16;
    return 100.0 * static_cast<double>(lit) / (static_cast<double>(kW) * kH);
}

// Ticks of one screen for the event: Init, then Loop and frame per
// iteration (a screen that ends by itself starts again, untimed).
void Screen(benchmark::State& state, int event, PFNINIT init) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    g_iPrueba = event;
    g_estadio = 1;
    g_bRed = 0;
    g_bSplit = 0;
    g_bSalirPrueba = 0;
    Event_AssignCompetitors();
    GOpenMenu();
    init();
    for (auto _ : state) {
        if (!g_pfnLoop()) {
            state.PauseTiming();
            g_pfnEnd();
            End3DEngine();
            init();
            state.ResumeTiming();
            continue;
        }
        Draw();
    }
    state.counters["lit%"] = LitPercent();
    state.counters["medallists"] = (g_apModeloAtleta[0] != nullptr) + (g_apModeloAtleta[1] != nullptr) +
                                   (g_apModeloAtleta[2] != nullptr);
    g_pfnEnd();
    GEndMenu();
    End3DEngine();
}

void Run(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(Screen, Podium_100m, 0, Initpodium)->Apply(Run);
BENCHMARK_CAPTURE(Screen, Finals_LongJump, 5, Initfinales)->Apply(Run);
BENCHMARK_CAPTURE(Screen, RaceResults_100m, 0, Init_ResCarreras)->Apply(Run);
BENCHMARK_CAPTURE(Screen, AttemptResults_LongJump, 5, Init_ResSaltos)->Apply(Run);

}  // namespace

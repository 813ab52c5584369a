// The options screen under a real context (run with a display, e.g. Xvfb and
// llvmpipe) on the sample data kit: one menu tick (GUpdateMenu and
// GRenderMenu, finished), the screen's Init and End, and one curtain copy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Cursor.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/Cortina.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Configuracion.h"
#include "platform/gl_window.h"
#include "tools/datakit/Kit.h"

namespace {

struct Menus {
    std::unique_ptr<platform::GLWindow> window;
    bool ok = false;

    Menus() {
        const std::string folder = (std::filesystem::temp_directory_path() / "velmora-menus-bench").string();
        if (!datakit::Generate(folder, {"settings", "fonts", "sounds", "menus"}).ok || chdir(folder.c_str()) != 0) return;
        window = platform::OpenTestGLWindow(640, 480);
        if (!window) return;
        OGL_ListExtensions();
        g_Config.SetDefaults();
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        g_bGL_ARB_texture_rectangle = g_bGL_NV_texture_rectangle || g_bGL_EXT_texture_rectangle ||
                                      g_bGL_ARB_texture_rectangle;
        g_iScrWd = 640;
        g_iScrHg = 480;
        g_fEscalaX = g_fEscalaY = 1.0f;
        g_nResoluciones = 5;
        Q7Font_LoadDefaults();
        g_Cursor.Load("cur_arrow2.tga");
        GOpenMenu();
        ok = true;
    }
};

Menus& Shared() {
    static Menus menus;
    return menus;
}

void OptionsTick(benchmark::State& state) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    Init_Configuracion();
    for (auto _ : state) {
        GUpdateMenu();
        OGL_Begin2D();
        GRenderMenu();
        glFinish();
    }
    End_Configuracion();
}
BENCHMARK(OptionsTick)->Unit(benchmark::kMicrosecond);

void OptionsInitAndEnd(benchmark::State& state) {
    if (!Shared().ok) return state.SkipWithError("no display or kit");
    for (auto _ : state) {
        Init_Configuracion();
        End_Configuracion();
    }
}
BENCHMARK(OptionsInitAndEnd)->Unit(benchmark::kMillisecond);

void CurtainCopy(benchmark::State& state) {
    if (!Shared().ok || !g_bGL_ARB_texture_rectangle) return state.SkipWithError("no rectangle textures");
    g_iCortinas = 1;
    g_Cortina.Initialize();
    for (auto _ : state) {
        g_Cortina.Capture();
        glFinish();
    }
    g_Cortina.Destroy();
}
BENCHMARK(CurtainCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Starts and ends the benchmark for programs that drive the frames themselves. The forced
 * configuration precedes the overrides, so the overrides win, and both precede the window.
 */
#include "quillon/BenchRun.h"

#include <cstdio>

#include "quillon/BenchBuild.h"
#include "quillon/BenchConfig.h"
#include "quillon/BenchmarkApp.h"
#include "engine/app/Q7App.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"

bool Bench_StartScene(const char* overrides) {
    g_pApp = &g_BenchmarkApp;
    g_bOpenGL = 1;
    Bench_UseBuild();
    Q7App_Init();
    Bench_ForceConfiguration();
    if (!Bench_ApplyConfigOverrides(overrides)) {
        std::fprintf(stderr, "bad settings: %s\n", overrides);
        // Q7App_Init has already run, so each failure path shuts down before returning.
        Q7App_Shutdown();
        return false;
    }
    g_pszResArchive = "VLMTDATA.ZRD";
    if (!InitializeWindow(0, 0)) {
        Q7App_Shutdown();
        return false;
    }
    g_BenchmarkApp.AppInitialize();
    Q7GL_EnableLighting();
    g_BenchmarkApp.m_bRunning = 1;
    return true;
}

void Bench_EndScene() {
    g_BenchMeasure.done = 0;
    g_BenchMeasure.counting = 1;
    // Makes ten time units count as elapsed: at game time 3 the start becomes -7.
    g_BenchMeasure.startTime = g_fGameTime - 10.0f;
    Q7App_Run();
    Q7App_Shutdown();
}

// Quillon: measures the frame rate on the first run, writes the game's
// settings and starts the game; with "setup.ini" present it only starts it.
#include <cstdio>
#include <cstring>
#include <string>

#include "quillon/BenchBuild.h"
#include "quillon/BenchConfig.h"
#include "quillon/BenchSceneHooks.h"
#include "quillon/BenchStart.h"
#include "quillon/BenchmarkApp.h"
#include "engine/app/Q7App.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7MiniDump.h"
#include "engine/gl/Q7GLState.h"
#include "platform/files.h"
#include "platform/test_mode.h"

namespace {

// Start options honoured only in test mode.
struct TestOptions {
    std::string gameBinary;
    // Points into argv, which lives as long as the program; null means the option was not given.
    const char* benchConfig = nullptr;
};

TestOptions ReadTestOptions(int argc, char** argv) {
    TestOptions options;
    if (!platform::IsTestMode()) return options;
    // The bound guarantees a value after each option, so an option in last place is ignored. When
    // one is repeated, the last value wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--game-binary") == 0) options.gameBinary = argv[i + 1];
        if (std::strcmp(argv[i], "--bench-config") == 0) options.benchConfig = argv[i + 1];
    }
    return options;
}

// Only opening counts: an empty "setup.ini" also skips the measurement.
bool SetupIniReadable() {
    FILE* f = platform::OpenFile("setup.ini", "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::TestModeRequested(argc, argv)) platform::EnableTestMode();
    const TestOptions options = ReadTestOptions(argc, argv);
    const std::string game = Bench_GamePath(options.gameBinary);
    g_pApp = &g_BenchmarkApp;
    g_bOpenGL = 1;
    // Taken before any engine set-up, so a normal start opens no window and has nothing to
    // release.
    if (SetupIniReadable()) return Bench_StartGame(game);
    Bench_UseBuild();
    Q7App_Init();
    Bench_ForceConfiguration();
    // Comes after the forced configuration so that the overrides win, and before the window is
    // created from it.
    if (!Bench_ApplyConfigOverrides(options.benchConfig))
        std::fprintf(stderr, "Quillon: --bench-config ignored: %s\n", options.benchConfig);
    g_pszResArchive = "VLMTDATA.ZRD";
    // Without a window nothing is measured and the game is not started. No "setup.ini" is written
    // either, so the next start tries again.
    if (!InitializeWindow(0, 0)) {
        Q7App_Shutdown();
        return 0;
    }
    g_BenchmarkApp.AppInitialize();
    Q7GL_EnableLighting();
    if (g_pMiniDump) Q7_InstallCrashFilter();
    g_BenchmarkApp.m_bRunning = 1;
    Q7App_Run();
    BenchHook_FreeSound();
    Q7App_Shutdown();
    // Everything must be shut down by now, because a successful replacement runs no further code
    // or destructors of this process. The game starts however the message loop ended.
    return Bench_StartGame(game);
}

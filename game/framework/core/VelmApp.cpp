#include "game/framework/core/VelmApp.h"

#include <cstdio>
#include <new>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/app/Q7Config.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTextrRect.h"
#include "engine/app/Q7Log.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7MiniDump.h"
#include "engine/app/Q7StartJob.h"
#include "engine/gl/Q7OGL.h"
#include "engine/sound/Q7SoundSystem.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/menus/Cortina.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/Intro.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/VelmGlobals.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/single_instance.h"
#include "platform/test_mode.h"
#include "platform/window.h"

char g_aszResoluciones[5][32];
int32_t g_nResoluciones = 0;
int32_t g_iResolucion = 0;
uint8_t g_bCortina = 0;

namespace {

CVelmApp g_VelmApp;
PFNINIT g_pfnFirstScreen = nullptr;  // a test program's first screen
std::string g_startScreen;  // --start-screen, honoured in test mode only

// The screens a test run may start on.
PFNINIT StartScreenInit(const std::string& name) {
    if (name == "options") return Init_Configuracion;
    if (name == "menu") return Init_MainMenu;
    return nullptr;
}

const char* const kResolutions[5] = {"640x480", "800x600", "1024x768", "1280x1024", "1600x1200"};

int ResolutionIndex(int width) {
    switch (width) {
    case 640: return 0;
    case 800: return 1;
    case 1024: return 2;
    case 1280: return 3;
    default: return 4;
    }
}

void FillResolutions() {
    for (int i = 0; i < 5; ++i)
        std::snprintf(g_aszResoluciones[i], sizeof g_aszResoluciones[i], "%s", kResolutions[i]);
    g_nResoluciones = 5;
    g_iResolucion = ResolutionIndex(g_Config.ScrWd);
}

// The window starts black.
void ClearScreenOnce() {
    if (!g_bOpenGL) return;
    Q7GL_SetDepthWrite(true);
    Q7GL_DisableBlend();
    Q7GL_DisableAlphaTest();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform::SwapWindowBuffers(g_hDC);
}

CDirectInput* NewInput() {
    CDirectInput* input = new (std::nothrow) CDirectInput;
    if (input) input->Init();
    return input;
}

// Opens the sound device (it needs no window).
void OpenSound() {
    const int device = g_Config.SndDevice == 1 ? g_SoundSystem.GetDeviceIndex("DirectSound") : -1;
    g_SoundSystem.Init(nullptr, static_cast<uint32_t>(g_Config.Mem), 128, device);
    g_SoundSystem.m_b3DVelocity = false;
    g_SoundSystem.m_bSuspendedContext = false;
}

// The device opens on its own thread while the default resources and the
// input devices load; its wait comes before anything sets a volume or
// plays. The video system, whose start forks a helper, is up by then.
Q7StartJob g_soundStart;

// One copy per data folder (the current folder). A second copy says so and
// ends with 0; a lock that cannot be taken at all does not stop the game.
bool TakeDataFolderLock() {
    const std::string lock = platform::InstanceLockPath("Velmora", ".");
    switch (platform::AcquireInstanceLock(lock)) {
    case platform::InstanceLock::kTaken: return true;
    case platform::InstanceLock::kHeld:
        std::fprintf(stderr, "Velmora is already running (lock: %s)\n", lock.c_str());
        return false;
    case platform::InstanceLock::kNoLockFile: break;
    }
    std::fprintf(stderr, "Velmora: cannot take the lock %s; running without it\n", lock.c_str());
    return true;
}

void Finalize() {
    g_soundStart.Wait();
    Q7_Log("Velmora: finalize after %d drawn frames\n", static_cast<int>(g_iFramesDrawn));
    g_pApp->AppFinalize();
    g_SoundSystem.Shutdown();
    Q7App_Shutdown();
}

}  // namespace

bool CVelmApp::AppInitialize() {
    Q7DefRes_Load();
    FillResolutions();
    g_pGuiCursor = &g_Cursor;
    g_bGuiCursor = 1;
    // The curtain's texture and sound are made at its first capture.
    g_bCortina = g_bGL_ARB_texture_rectangle && CQ7GLTextrRect::ScreenFits() ? 1 : 0;
    g_iTickMs = 20;
    g_pInput = NewInput();
    g_pRed = new (std::nothrow) CNetSession;
    if (g_pRed) g_pRed->m_fnWaitPump = DoEvents;
    g_soundStart.Wait();
    if (!InitSys()) return false;
    g_pfnInit = InitVisor;
    if (PFNINIT start = StartScreenInit(g_startScreen)) {
        Q7_Log("Velmora: start screen %s\n", g_startScreen.c_str());
        LoadGameTables();
        g_pfnInit = start;
    }
    if (g_pfnFirstScreen) g_pfnInit = g_pfnFirstScreen;
    return true;
}

void CVelmApp::AppFinalize() {
    delete g_pRed;
    g_pRed = nullptr;
    if (g_pInput) {
        g_pInput->Shutdown();
        delete g_pInput;
        g_pInput = nullptr;
    }
    if (g_bGL_ARB_texture_rectangle) {
        g_Cortina.Destroy();
        g_bCortina = 0;
    }
    FinalizeSys();
    Q7DefRes_Unload();
    g_SoundSystem.StopAll();
}

bool CVelmApp::AppFrame() {
    GameFrame();
    return !g_bSalir;
}

void CVelmApp::AppPaint(platform::WindowHandle) {}

void VelmApp_SetFirstScreen(PFNINIT init) { g_pfnFirstScreen = init; }

void RestoreReturnScreen() { g_pfnInit = g_pfnRetorno; }

void InitGame() {
    if (!g_pfnInit || !g_pfnInit()) g_bSalir = 1;
}

void FinalizeGame() {}

int VelmMain(int argc, char** argv) {
    if (platform::TestModeRequested(argc, argv)) platform::EnableTestMode();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--input-script") == 0) platform::SetInputScriptPath(argv[i + 1]);
        if (std::strcmp(argv[i], "--start-screen") == 0 && platform::IsTestMode()) g_startScreen = argv[i + 1];
    }
    g_pApp = &g_VelmApp;
    platform::SeedRand(static_cast<uint32_t>(std::time(nullptr)));
    if (!TakeDataFolderLock()) return 0;
    GetTimeMs();
    Q7App_Init();
    if (!InitializeWindow(0, 0)) {
        // A close request while the windows were being made is a normal
        // close; 0 stays for a second copy and for no OpenGL window.
        const int status = platform::QuitPosted() ? 1 : 0;
        if (status) Q7_Log("Velmora: closed while starting up\n");
        Q7App_Shutdown();
        return status;
    }
    if (g_pMiniDump) Q7_InstallCrashFilter();
    ClearScreenOnce();
    g_soundStart.Start(OpenSound);
    g_fEscalaX = static_cast<float>(g_iScrWd) * 0.0015625f;
    g_fEscalaY = static_cast<float>(g_iScrHg) * 0.0020833334f;
    if (g_pApp->AppInitialize()) {
        g_pApp->m_bRunning = 1;
        if (!g_pfnInit || !g_pfnInit()) g_bSalir = 1;
        Q7App_Run();
    }
    Finalize();
    return 1;
}

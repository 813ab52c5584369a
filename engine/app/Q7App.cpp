/*
 * Starts the engine before its windows exist, runs the message loop and takes everything down
 * again. Q7App_Init records machine facts, reads the settings and builds shared tables; the window
 * set-up then calls Q7App_StartReadAhead, whose background work is joined by Q7App_EndReadAhead.
 * Q7App_Run alternates between dispatching messages and drawing frames through g_pApp, which must
 * be set by then.
 */
#include "engine/app/Q7App.h"

#include <ctime>
#include <new>

#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Config.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/gui/Q7GfxRect.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/app/Q7Log.h"
#include "engine/app/Q7MiniDump.h"
#include "engine/app/Q7StartJob.h"
#include "engine/files/Q7ResFile.h"
#include "engine/gl/Q7OGL.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/clock.h"
#include "platform/system_info.h"

CQ7App* g_pApp = nullptr;
uint8_t g_bOpenGL = 1;
uint16_t* g_pQuadIndices = nullptr;
uint32_t g_dwEngineRandSeed = 0;
CQ7MiniDump* g_pMiniDump = nullptr;
platform::FloatEnvironment g_wFPUControl;

namespace {
bool g_fpuSaved = false;  // g_wFPUControl holds a saved environment

const char kDefaultCursor[] = "cur_arrow2.tga";

Q7StartJob g_clockProbe;  // measures the processor clock
int64_t g_probedMhz = 0;

// Skipped on a processor without a time-stamp counter; g_Config.Mhz then stays at the 0 that
// Q7App_CPUInfo wrote.
void StartClockProbe() {
    if (g_clockProbe.Pending() || !platform::ReadCpuFacts().timeStampCounter) return;
    g_clockProbe.Start([] { g_probedMhz = Q7App_GetCPUMhz(); });
}

// The worker writes g_probedMhz, so it is read only after Wait.
void FinishClockProbe() {
    if (g_clockProbe.Wait()) g_Config.Mhz = static_cast<int32_t>(g_probedMhz);
}

// While the window comes up, a worker touches the heap's first 16 MiB
// (below the mmap threshold KeepFreedMemory sets): the renderer's set-up, the
// default resources and the first screen's pictures then take present pages
// instead of faulting each one in on the main thread (10-20 us a page here).
constexpr size_t kWarmHeapBytes = size_t(16) << 20;
Q7StartJob g_heapWarm;
}  // namespace

namespace {

constexpr int kQuadCount = 4096;

// Two triangles per quad that share the edge from corner 0 to corner 2: quad 1 has base 4 and
// gives 4, 5, 6, 4, 6, 7. The last quad ends at index 16383, well inside 16 bits. Null when memory
// runs out.
uint16_t* BuildQuadIndices() {
    uint16_t* indices = new (std::nothrow) uint16_t[kQuadCount * 6];
    if (!indices) return nullptr;
    for (int k = 0; k < kQuadCount; ++k) {
        const uint16_t base = static_cast<uint16_t>(4 * k);
        uint16_t* q = indices + 6 * k;
        q[0] = base;
        q[1] = static_cast<uint16_t>(base + 1);
        q[2] = static_cast<uint16_t>(base + 2);
        q[3] = base;
        q[4] = static_cast<uint16_t>(base + 2);
        q[5] = static_cast<uint16_t>(base + 3);
    }
    return indices;
}

}  // namespace

bool Q7App_Init() {
    platform::KeepFreedMemory();
    if (!g_pMiniDump) g_pMiniDump = new (std::nothrow) CQ7MiniDump;
    Q7Clock_Init();
    g_wFPUControl = platform::SaveFloatEnvironment();
    g_fpuSaved = true;
    g_pQuadIndices = BuildQuadIndices();
    Q7App_CPUInfo();
    g_dwEngineRandSeed = static_cast<uint32_t>(std::time(nullptr));
    g_dwClockStart = platform::MonotonicMs();
    Q7Key_Init();
    // Runs after Q7App_CPUInfo, whose facts SetDefaults leaves alone; a missing file does not stop
    // start-up, it only makes the result false.
    const bool found = LoadConfig();
    Sys_CreateTxtrList();
    return found;
}

void Q7App_StartReadAhead() {
    StartClockProbe();
    if (!g_heapWarm.Pending()) g_heapWarm.Start([] { platform::WarmHeap(kWarmHeapBytes); });
    std::vector<std::string> files = Q7Font_DefaultFiles();
    files.push_back(std::string("CurFont\\") + kDefaultCursor);
    Q7Res_Prefetch(g_pszResArchive, files, kQ7MaxPictureBytes);
}

void Q7App_EndReadAhead() {
    FinishClockProbe();
    g_heapWarm.Wait();
    Q7Res_WaitPrefetch();
}

void Q7App_Run() {
    platform::Message message;
    // Looks without taking: a quit that is already waiting ends the run before the first frame.
    if (platform::PeekMessage(&message, false) && message.id == platform::msg::kQuit) return;
    for (;;) {
        bool taken = false;
        // While running, the queue is only polled, so that an empty queue leaves time for a frame;
        // otherwise GetMessage is used and nothing is drawn.
        if (g_pApp->m_bRunning) {
            taken = platform::PeekMessage(&message, true);
        } else {
            platform::GetMessage(&message);
            taken = true;
        }
        if (taken) {
            if (message.id == platform::msg::kQuit) {
                Q7_Log("Q7App: quit\n");
                return;
            }
            platform::DispatchMessage(message);
            continue;
        }
        // A false AppFrame does not leave the loop itself: destroying the main window makes
        // MainWndProc post the quit message, which is taken in a later pass.
        if (g_pApp->m_bRunning && g_pApp->m_bFrameReady && !g_pApp->AppFrame())
            platform::DestroyWindow(g_pApp->m_hMainWnd);
    }
}

void Q7App_Shutdown() {
    Q7_Log("Q7App: shutdown\n");
    // The workers must have ended before the prefetched files are dropped.
    Q7App_EndReadAhead();
    Q7Res_DropPrefetched();
    Sys_DestroyTxtrList();
    delete[] g_pQuadIndices;
    g_pQuadIndices = nullptr;
    if (g_fpuSaved) platform::RestoreFloatEnvironment(g_wFPUControl);
    g_fpuSaved = false;
    g_bDisplayModeChanged = 0;
    platform::ShowSystemCursor(true);
    platform::ResetWindowSystem();
    if (g_pApp) {
        g_pApp->m_hMainWnd = 0;
        g_pApp->m_hFrameWnd = 0;
        g_pApp->m_bFrameExists = 0;
        g_pApp->m_bFrameReady = 0;
    }
}

void Q7App_CPUInfo() {
    g_Config.Mem = platform::PhysicalMemoryMB();
    const platform::CpuFacts cpu = platform::ReadCpuFacts();
    g_Config.SupportSSE = cpu.sse ? 1 : 0;
    g_Config.CPUFamily = cpu.family;
    g_Config.Mhz = 0;  // measured while the window comes up
}

// Time-stamp ticks during the loop, scaled by the time the loop took: 30,000,000 stamps over
// 10,000,000 counter ticks at 1,000,000,000 Hz are 3e9 Hz, so the result is 3000.
int64_t Q7App_GetCPUMhz() {
    const uint64_t frequency = platform::HighResFrequency();
    const uint64_t counter0 = platform::HighResCounter();
    const uint64_t stamp0 = platform::ReadTimeStampCounter();
    // volatile: the count-down is the measured work and must not be removed.
    for (volatile int i = 5000000; i > 0; i = i - 1) {
    }
    const uint64_t stamp1 = platform::ReadTimeStampCounter();
    const uint64_t counter1 = platform::HighResCounter();
    const uint64_t ticks = counter1 - counter0;
    // Guards the division and rejects a stamp that stood still or ran backwards; 0 means not
    // measured.
    if (ticks == 0 || frequency == 0 || stamp1 <= stamp0) return 0;
    const double hz = static_cast<double>(stamp1 - stamp0) * static_cast<double>(frequency) /
                      static_cast<double>(ticks);
    return static_cast<int64_t>(hz / 1000000.0);
}

bool Q7App_SysInfo() { return true; }

bool Q7DefRes_Load() {
    g_Cursor.Load(kDefaultCursor);
    Q7Font_LoadDefaults();
    Q7DefRes_LoadGFX();
    return true;
}

void Q7DefRes_Unload() {
    g_Cursor.Unload();
    Q7Font_FreeDefaults();
    Q7DefRes_UnloadGFX();
    Q7Res_DropPrefetched();
}

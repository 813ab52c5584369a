#pragma once
// The engine's application object: start-up before any window, the window
// classes and the creation chain that sets up OpenGL, the message loop that
// runs the program's frame whenever the queue is empty, and shutdown.
#include <cstdint>

#include "platform/display.h"
#include "platform/window.h"

class CQ7App {
public:
    virtual ~CQ7App() = default;
    // Game objects and data; false ends the program.
    virtual bool AppInitialize() = 0;
    virtual void AppFinalize() = 0;
    // One frame; false ends the message loop.
    virtual bool AppFrame() = 0;
    // Painting without OpenGL (never used while g_bOpenGL is set).
    virtual void AppPaint(platform::WindowHandle window) = 0;

    platform::WindowHandle m_hMainWnd = 0;
    int m_hInstance = 0;
    uint8_t m_bRunning = 0;
    uint8_t m_bFrameReady = 0;
    platform::WindowHandle m_hFrameWnd = 0;
    uint8_t m_bFrameExists = 0;
    platform::DisplayMode m_FullScreenMode;
};

// Engine start-up before any window; the result is LoadConfig's.
bool Q7App_Init();
// Window classes, the temporary, hidden main and frame windows, OpenGL.
// False when a class cannot be registered or no usable frame window with an
// OpenGL context came out of the chain.
bool InitializeWindow(int instance, int showCommand);
// The message loop; returns once the quit message has been taken.
void Q7App_Run();
// Destroys and re-creates the frame window (refused within 15 s of the
// last creation unless forced).
bool Q7App_Resize(bool force);
void Q7App_Shutdown();

// Once the video system is up (its start may fork helpers, which must not
// meet a thread of ours inside the allocator), the processor clock is
// measured and the default resources' files are read on worker threads;
// both end before the window set-up returns.
void Q7App_StartReadAhead();
void Q7App_EndReadAhead();

void Q7App_CPUInfo();
int64_t Q7App_GetCPUMhz();
bool Q7App_SysInfo();

// Default resources: cursor, the eight default fonts, GUI pictures.
bool Q7DefRes_Load();
void Q7DefRes_Unload();

// Frame-rate counter.
void Q7App_CountFPS();
void Q7App_GetFPSText(char* buffer, int size);
float Q7App_GetFPS();
// Counter step, then queues the rate, screen size and frame count at (0, y).
void Q7App_ShowFPS(int ignored, int y);

// Window procedures of the three classes.
platform::MessageLong TempWndProc(platform::WindowHandle, uint32_t, platform::MessageParam,
                                  platform::MessageLong);
platform::MessageLong MainWndProc(platform::WindowHandle, uint32_t, platform::MessageParam,
                                  platform::MessageLong);
platform::MessageLong FrameWndProc(platform::WindowHandle, uint32_t, platform::MessageParam,
                                   platform::MessageLong);

// Creates the frame window by the settings (main window's create message
// and Q7App_Resize).
bool Q7App_CreateFrameWindow(bool force);

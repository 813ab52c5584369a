/*
 * Brings up the windows as a chain of messages. InitializeWindow creates a temporary window; its
 * create message reads the OpenGL extensions, starts the read-ahead and destroys that window
 * again, its destroy message creates the main window, and the main window's create message creates
 * the frame window. Success is therefore judged afterwards from the flags left behind, not from a
 * return value. Destroying the main window posts the quit message that ends Q7App_Run.
 */
#include "engine/app/Q7App.h"
#include "engine/app/Q7Build.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/net/Q7Network.h"
#include "engine/gl/Q7OGL.h"
#include "platform/clock.h"

uint8_t g_bMainWndCreated = 0;
float g_fLastFrameWndCreation = 0.0f;

namespace {

const char kMainClass[] = "MainWndClass";
const char kTempClass[] = "TemporaryWndClass";
const char kFrameClass[] = "FrameWndClass";
constexpr float kFrameRecreateSeconds = 15.0f;
bool g_frameCreatedOnce = false;

platform::WindowHandle CreateSmallWindow(const char* className) {
    platform::WindowDesc desc;
    desc.className = className;
    desc.title = "";
    desc.width = 100;
    desc.height = 100;
    return platform::CreateWindow(desc);
}

// Each message is looked at before it is taken, so a quit message stays queued and ends the loop
// here without being consumed.
void DispatchPending() {
    platform::Message message;
    while (platform::PeekMessage(&message, false) && message.id != platform::msg::kQuit) {
        platform::PeekMessage(&message, true);
        platform::DispatchMessage(message);
    }
}

bool StartedUsably() {
    return g_bMainWndCreated && g_pApp->m_bFrameExists && g_pApp->m_bFrameReady && g_bGLReady;
}

}  // namespace

bool InitializeWindow(int instance, int /*showCommand*/) {
    g_pApp->m_hInstance = instance;
    g_pApp->m_bFrameReady = 0;
    g_pApp->m_bFrameExists = 0;
    g_bMainWndCreated = 0;
    OGL_SetDisplayMode();
    if (!platform::RegisterWindowClass(kMainClass, MainWndProc) ||
        !platform::RegisterWindowClass(kTempClass, TempWndProc) ||
        !platform::RegisterWindowClass(kFrameClass, FrameWndProc))
        return false;
    CreateSmallWindow(kTempClass);
    // Joins the workers started by TempWndProc before the messages still queued are dispatched.
    Q7App_EndReadAhead();
    DispatchPending();
    // Tested before the flags, so that closing early does not bring up the missing-acceleration
    // message.
    if (platform::QuitPosted()) return false;  // closed while starting up
    if (!StartedUsably()) {
        OGL_ReportNoAcceleration();
        return false;
    }
    return true;
}

bool Q7App_CreateFrameWindow(bool force) {
    const float now = static_cast<float>(platform::MonotonicMs()) * 0.001f;
    // An unforced request within 15 s of the last success is refused: created at 100, it fails at
    // 110 and passes at 115. The first creation is exempt, since the clock itself may still be
    // below 15.
    if (g_frameCreatedOnce && !force && g_fLastFrameWndCreation + kFrameRecreateSeconds > now)
        return false;
    // Cleared before the old window goes, so Q7App_Run draws no frame into it.
    g_pApp->m_bFrameReady = 0;
    if (g_pApp->m_bFrameExists) {
        g_pApp->m_bFrameExists = 0;
        if (!platform::DestroyWindow(g_pApp->m_hFrameWnd)) return false;
    }
    platform::WindowDesc desc;
    desc.className = kFrameClass;
    desc.title = g_Q7Build.frameTitle;
    desc.width = g_Config.ScrWd;
    desc.height = g_Config.ScrHg;
    desc.fullscreen = g_Config.FullScreen != 0;
    desc.topmost = true;
    const platform::WindowHandle frame = platform::CreateWindow(desc);
    if (!frame) return false;
    g_pApp->m_hFrameWnd = frame;
    platform::ShowWindow(frame, true);
    g_pApp->m_bFrameExists = 1;
    g_fLastFrameWndCreation = now;
    g_frameCreatedOnce = true;
    return true;
}

bool Q7App_Resize(bool force) { return Q7App_CreateFrameWindow(force); }

platform::MessageLong TempWndProc(platform::WindowHandle window, uint32_t message,
                                  platform::MessageParam wParam, platform::MessageLong lParam) {
    namespace msg = platform::msg;
    if (message == msg::kCreate) {
        if (g_bOpenGL) {
            GetWGLExtensions(window);
            Q7App_StartReadAhead();
        }
        platform::DestroyWindow(window);
        return 0;
    }
    if (message == msg::kDestroy) {
        const platform::WindowHandle main = CreateSmallWindow(kMainClass);
        g_pApp->m_hMainWnd = main;
        if (main) {
            platform::ShowWindow(main, false);
            g_bMainWndCreated = 1;
        }
        return 0;
    }
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

platform::MessageLong MainWndProc(platform::WindowHandle window, uint32_t message,
                                  platform::MessageParam wParam, platform::MessageLong lParam) {
    namespace msg = platform::msg;
    switch (message) {
    case msg::kCreate:
        // Uses the parameter because g_pApp->m_hMainWnd is assigned only after window creation has
        // returned.
        g_Network.SetNotifyWindow(window);
        Q7App_CreateFrameWindow(false);
        return 0;
    case Q7_WM_SOCKET:
        g_Network.OnSocketNotify(wParam, lParam);
        return 0;
    case msg::kDestroy:
        Q7_Log("Q7App: main window destroyed\n");
        // Posted ahead of the quit message, at which Q7App_Run stops dispatching.
        platform::PostMessage(g_pApp->m_hFrameWnd, msg::kDestroy);
        platform::PostQuitMessage(0);
        return 0;
    // Screen saver and monitor power requests are swallowed here so that default handling does not
    // act on them.
    case msg::kSysCommand:
        if (wParam == platform::kSysCommandScreenSave || wParam == platform::kSysCommandMonitorPower)
            return 0;
        break;
    default:
        break;
    }
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

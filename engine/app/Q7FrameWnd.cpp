/*
 * Turns the frame window's messages into engine state and GUI calls. FrameWndProc sets up and ends
 * OpenGL with the window, feeds the key table, and keeps the mouse position and buttons in
 * globals. Those globals are written before the GUI is called, because handlers such as
 * Q7Gui_OnMouseMove take no arguments.
 */
#include "engine/app/Q7App.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Key.h"
#include "engine/app/Q7Log.h"
#include "engine/gl/Q7OGL.h"
#include "engine/gui/Q7Widget.h"

int32_t g_iLastChar = -1;
int32_t g_iWndMouseX = 0;
int32_t g_iWndMouseY = 0;
int32_t g_iWndMouseButtons = 0;
uint8_t g_bMouseInWindow = 1;

namespace {

namespace msg = platform::msg;

void StoreMouse(platform::MessageLong lParam) {
    // The halves are taken as signed, so positions left of or above the origin stay negative.
    g_iWndMouseX = platform::LowSigned(lParam);
    g_iWndMouseY = platform::HighSigned(lParam);
}

// Button messages: the bit of the button and whether it went down.
bool ButtonOf(uint32_t message, int* bit, bool* down) {
    switch (message) {
    case msg::kLButtonDown: *bit = 1; *down = true; return true;
    case msg::kLButtonUp: *bit = 1; *down = false; return true;
    case msg::kRButtonDown: *bit = 2; *down = true; return true;
    case msg::kRButtonUp: *bit = 2; *down = false; return true;
    case msg::kMButtonDown: *bit = 4; *down = true; return true;
    case msg::kMButtonUp: *bit = 4; *down = false; return true;
    default: return false;
    }
}

bool OnFrameCreate(platform::WindowHandle window) {
    const bool gl = g_bOpenGL && OGL_Initialize(window);
    Q7_Log("Q7App: frame window %ux%u, OpenGL %s\n", g_iScrWd, g_iScrHg, gl ? "ready" : "failed");
    // Set even when OpenGL failed: it tells that the window exists, not that drawing works.
    g_pApp->m_bFrameReady = 1;
    return true;
}

void OnKey(uint32_t message, platform::MessageParam key) {
    const bool down = message == msg::kKeyDown || message == msg::kSysKeyDown;
    if (!down) g_iLastChar = -1;
    if (g_bOpenGL) Q7Key_SetState(down, static_cast<int>(key));
    // The key table is updated first, so a GUI handler that asks for this key finds it down.
    // System keys reach the table but not the GUI.
    if (g_bOpenGL && message == msg::kKeyDown) Q7Gui_OnKeyDown(static_cast<int>(key));
}

}  // namespace

// Cases that return 0 are finished here; those that break go on to the default window procedure.
platform::MessageLong FrameWndProc(platform::WindowHandle window, uint32_t message,
                                   platform::MessageParam wParam, platform::MessageLong lParam) {
    int bit = 0;
    bool down = false;
    switch (message) {
    case msg::kCreate:
        OnFrameCreate(window);
        return 0;
    case msg::kDestroy:
        Q7_Log("Q7App: frame window destroyed\n");
        if (g_bOpenGL) OGL_Finalize(window);
        g_pApp->m_bFrameReady = 0;
        return 0;
    case msg::kSize:
        OGL_Resize(window);
        return 0;
    case msg::kActivate:
    case msg::kCommand:
        return 0;
    case msg::kPaint:
        if (!g_bOpenGL) g_pApp->AppPaint(window);
        return 0;
    case msg::kClose:
        Q7_Log("Q7App: close requested\n");
        // The frame window is not destroyed here: the request is posted to the main window, and
        // OpenGL ends only when kDestroy arrives at this one.
        platform::PostMessage(g_pApp->m_hMainWnd, msg::kDestroy);
        return 0;
    case msg::kKeyDown:
    case msg::kSysKeyDown:
    case msg::kKeyUp:
    case msg::kSysKeyUp:
        OnKey(message, wParam);
        return 0;
    case msg::kChar:
        g_iLastChar = static_cast<int32_t>(wParam);
        Q7Gui_OnChar(static_cast<int>(wParam));
        return 0;
    case msg::kMouseMove:
        if (!g_bOpenGL) break;
        g_bMouseInWindow = 1;
        StoreMouse(lParam);
        Q7Gui_OnMouseMove();
        return 0;
    case msg::kMouseLeave:
        if (!g_bOpenGL) break;
        g_bMouseInWindow = 0;
        // A button released outside may send no message here, so all buttons count as released and
        // the GUI gets a left release to end what it held.
        g_iWndMouseButtons = 0;
        Q7Gui_OnLButtonUp();
        return 0;
    default:
        if (!ButtonOf(message, &bit, &down)) break;
        StoreMouse(lParam);
        // The mask keeps buttons apart: with left and right down it is 3, and releasing left
        // leaves 2. Of the button changes, only the left release is passed to the GUI.
        if (down)
            g_iWndMouseButtons |= bit;
        else
            g_iWndMouseButtons &= ~bit;
        if (message == msg::kLButtonUp) Q7Gui_OnLButtonUp();
        return 0;
    }
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

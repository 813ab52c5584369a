#pragma once
// Windows and messages. Window classes map a name to a window procedure;
// windows are handles the layer keeps itself (only a window that is given
// a pixel format owns a native window). Messages carry the classic message
// numbers so that window procedures read like their originals: creation
// sends the create message and then the size message, destruction sends the
// destroy message, posted messages wait in one FIFO, and the quit message
// comes after every posted message. Once posted, quit stays posted: every
// later peek or get returns it again, and QuitPosted() stays true.
#include <cstdint>

#include "platform/gl_window.h"

namespace platform {

using WindowHandle = uint32_t;  // 0: no window
using MessageParam = uintptr_t;
using MessageLong = intptr_t;
using WindowProc = MessageLong (*)(WindowHandle window, uint32_t message, MessageParam wParam,
                                   MessageLong lParam);

namespace msg {
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kSize = 0x0005;        // lParam: width | height << 16
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;        // wParam: exit code
constexpr uint32_t kKeyDown = 0x0100;     // wParam: virtual key; lParam bit 30: repeat
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;        // wParam: Windows-1252 character
constexpr uint32_t kSysKeyDown = 0x0104;  // keys with Alt held, and F10
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kMouseMove = 0x0200;   // lParam: x | y << 16 (signed 16-bit each)
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMouseLeave = 0x02A3;
constexpr uint32_t kUser = 0x0400;
}  // namespace msg

// System commands that arrive with msg::kSysCommand.
constexpr MessageParam kSysCommandScreenSave = 0xF140;
constexpr MessageParam kSysCommandMonitorPower = 0xF170;

inline MessageLong PackPoint(int x, int y) {
    return static_cast<MessageLong>((static_cast<uint32_t>(x) & 0xFFFFu) |
                                    ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}
inline int LowSigned(MessageLong v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int HighSigned(MessageLong v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

struct Message {
    WindowHandle window = 0;
    uint32_t id = 0;
    MessageParam wParam = 0;
    MessageLong lParam = 0;
};

// False when the name is empty, the procedure null or the name taken.
bool RegisterWindowClass(const char* className, WindowProc proc);
void UnregisterWindowClasses();

struct WindowDesc {
    const char* className = "";
    const char* title = "";
    int width = 0;   // client area
    int height = 0;
    bool fullscreen = false;
    bool topmost = false;
};

// Sends the create message and then the size message to the new window
// before it returns. 0 when the class is unknown or the procedure answers
// the create message with -1 (the window is then gone again).
WindowHandle CreateWindow(const WindowDesc& desc);
// Sends the destroy message, then forgets the window and its native window.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// Shows or hides the native window (remembered until one exists).
void ShowWindow(WindowHandle window, bool visible);
// The native window's client size, else the size the window was made with.
bool GetClientSize(WindowHandle window, int* width, int* height);

MessageLong SendMessage(WindowHandle window, uint32_t message, MessageParam wParam = 0,
                        MessageLong lParam = 0);
// Queues a message; false for a window that does not exist.
bool PostMessage(WindowHandle window, uint32_t message, MessageParam wParam = 0,
                 MessageLong lParam = 0);
void PostQuitMessage(int exitCode);
bool QuitPosted();

// Fetches native events first. True with a message when one is waiting;
// `remove` takes it off the queue (the quit message is never taken off).
bool PeekMessage(Message* out, bool remove);
// Waits for a message; false when it is the quit message.
bool GetMessage(Message* out);
// Calls the window's procedure; messages for vanished windows are dropped.
MessageLong DispatchMessage(const Message& message);
MessageLong DefaultWindowProc(WindowHandle window, uint32_t message, MessageParam wParam,
                              MessageLong lParam);

// Called with every message a window procedure is about to receive (sent
// or dispatched); null switches tracing off. For diagnostics and tests.
using MessageTrace = void (*)(WindowHandle window, uint32_t message);
void SetMessageTrace(MessageTrace trace);

// Forgets every window, class and queued message and clears quit (tests,
// and the end of the program).
void ResetWindowSystem();

// OpenGL surface of a window. Setting a pixel format (re)creates the
// window's native window with that format, shown when the window is shown.
bool SetPixelFormat(WindowHandle window, const GLPixelRequest& request);
bool HasPixelFormat(WindowHandle window);
// Compatibility-profile context on the window, made current.
bool CreateGLContext(WindowHandle window);
bool MakeGLContextCurrent(WindowHandle window);
void DeleteGLContext(WindowHandle window);
// The values of the pixel format in use (zeros before one is set).
GLPixelValues GetPixelValues(WindowHandle window);
void SwapWindowBuffers(WindowHandle window);
bool SetSwapInterval(int interval);  // false when refused (not fatal)
// The system's mouse pointer over the program's windows (the engine draws
// its own).
void ShowSystemCursor(bool visible);

}  // namespace platform

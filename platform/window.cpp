/*
 * Keeps the program's windows, their classes and one message queue in a single process-wide state,
 * and passes native work to the current window backend. Sent messages go straight to the window
 * procedure, while posted ones wait until PeekMessage or GetMessage takes them and DispatchMessage
 * sends them on. When the queue is empty, those two look at sockets, termination signals and
 * native events, which may post new messages. A window starts as a bare record: SetPixelFormat
 * gives it a native surface, and CreateGLContext then needs that surface.
 */
#include "platform/window.h"

#include <csignal>
#include <deque>
#include <map>
#include <string>

#include "platform/sockets.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

// Holds its own copy of the procedure, so UnregisterWindowClasses leaves existing windows working.
// The context flag is set only while surface is set.
struct WindowRecord {
    WindowProc proc = nullptr;
    std::string title;
    WindowDesc desc;
    bool visible = false;
    bool surface = false;
    bool context = false;
};

struct WindowSystem {
    std::map<std::string, WindowProc> classes;
    std::map<WindowHandle, WindowRecord> windows;
    std::deque<Message> posted;
    WindowHandle nextHandle = 1;
    bool quit = false;
    int quitCode = 0;
    bool closeDelivered = false;
};

WindowSystem& System() {
    static WindowSystem system;
    return system;
}

// Written by the signal handler, hence the type: the handler does nothing but set this flag, and
// DeliverCloseSignal does the real work later in normal program flow.
volatile std::sig_atomic_t g_closeSignal = 0;
MessageTrace g_trace = nullptr;

void OnTerminationSignal(int) { g_closeSignal = 1; }

void InstallTerminationHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The pointer stays valid while other windows are added, as map nodes do not move, but not once
// this window is erased. Look the record up again after calling a window procedure.
WindowRecord* Find(WindowHandle window) {
    auto it = System().windows.find(window);
    return it == System().windows.end() ? nullptr : &it->second;
}

// The window a termination signal closes: the first one with a surface.
WindowHandle CloseTarget() {
    // Handles rise with each creation and the map is ordered by them, so this finds the oldest
    // window that has a surface.
    for (auto& entry : System().windows)
        if (entry.second.surface) return entry.first;
    return 0;
}

void DeliverCloseSignal() {
    if (!g_closeSignal) return;
    g_closeSignal = 0;
    WindowHandle target = CloseTarget();
    // With no surface there is no window to ask, so the program is told to quit directly.
    if (target == 0) {
        PostQuitMessage(0);
        return;
    }
    NativeEvent event;
    event.kind = NativeEvent::kCloseRequest;
    event.window = target;
    DeliverNativeEvent(event);
}

void FetchEvents(uint32_t waitMs) {
    PollWatchedSockets();
    DeliverCloseSignal();
    CurrentWindowBackend().PumpEvents(waitMs);
    // Looks again because a signal may have arrived while the backend was waiting for events.
    DeliverCloseSignal();
}

// Posted messages go first and quit comes after them. Quit is built anew from the stored exit code
// on each call and ignores remove, which is why it never runs out.
bool TakeMessage(Message* out, bool remove) {
    WindowSystem& sys = System();
    if (!sys.posted.empty()) {
        if (out) *out = sys.posted.front();
        if (remove) sys.posted.pop_front();
        return true;
    }
    if (!sys.quit) return false;
    if (out) {
        *out = Message{};
        out->id = msg::kQuit;
        out->wParam = static_cast<MessageParam>(sys.quitCode);
    }
    return true;
}

}  // namespace

bool RegisterWindowClass(const char* className, WindowProc proc) {
    if (!className || !*className || !proc) return false;
    return System().classes.emplace(className, proc).second;
}

void UnregisterWindowClasses() { System().classes.clear(); }

WindowHandle CreateWindow(const WindowDesc& desc) {
    InstallTerminationHandlers();
    WindowSystem& sys = System();
    auto cls = sys.classes.find(desc.className ? desc.className : "");
    if (cls == sys.classes.end()) return 0;
    WindowHandle handle = sys.nextHandle++;
    WindowRecord record;
    record.proc = cls->second;
    record.title = desc.title ? desc.title : "";
    record.desc = desc;
    // The caller's title may not outlive this call; the record uses its own string instead.
    record.desc.title = nullptr;
    // The record must be in the map before the create message, because SendMessage looks the
    // window up there.
    sys.windows[handle] = record;
    if (SendMessage(handle, msg::kCreate) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // The procedure may have destroyed the window while handling the create message without
    // answering -1.
    if (!IsWindow(handle)) return 0;
    // A size of 640 by 480 is sent as 640 + 480 * 65536 = 31457920.
    SendMessage(handle, msg::kSize, 0, PackPoint(desc.width, desc.height));
    return handle;
}

bool DestroyWindow(WindowHandle window) {
    if (!Find(window)) return false;
    SendMessage(window, msg::kDestroy);
    // The destroy message ran foreign code that may have removed the window already, so the
    // earlier lookup no longer counts.
    WindowRecord* record = Find(window);
    if (!record) return true;
    // The context goes before the surface it was made on, as in SetPixelFormat and
    // ResetWindowSystem.
    if (record->context) CurrentWindowBackend().DeleteContext(window);
    if (record->surface) CurrentWindowBackend().CloseSurface(window);
    System().windows.erase(window);
    return true;
}

bool IsWindow(WindowHandle window) { return Find(window) != nullptr; }

void ShowWindow(WindowHandle window, bool visible) {
    WindowRecord* record = Find(window);
    if (!record) return;
    record->visible = visible;
    if (record->surface) CurrentWindowBackend().ShowSurface(window, visible);
}

bool GetClientSize(WindowHandle window, int* width, int* height) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    // Falls back to the creation size when there is no surface or the backend cannot tell; width
    // and height must then not be null.
    if (record->surface && CurrentWindowBackend().SurfaceSize(window, width, height)) return true;
    *width = record->desc.width;
    *height = record->desc.height;
    return true;
}

MessageLong SendMessage(WindowHandle window, uint32_t message, MessageParam wParam,
                        MessageLong lParam) {
    WindowRecord* record = Find(window);
    if (!record) return 0;
    // The trace runs before the procedure and sees messages to existing windows only.
    if (g_trace) g_trace(window, message);
    return record->proc(window, message, wParam, lParam);
}

bool PostMessage(WindowHandle window, uint32_t message, MessageParam wParam, MessageLong lParam) {
    if (!Find(window)) return false;
    // The window may be gone by the time this is dispatched; SendMessage then finds no record and
    // returns 0.
    System().posted.push_back(Message{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode) {
    WindowSystem& sys = System();
    // The first exit code wins; later calls change nothing.
    if (sys.quit) return;
    sys.quit = true;
    sys.quitCode = exitCode;
}

bool QuitPosted() { return System().quit; }

void SetMessageTrace(MessageTrace trace) { g_trace = trace; }

bool PeekMessage(Message* out, bool remove) {
    // While messages are queued, no new events are fetched, so the backlog is worked off first.
    if (System().posted.empty()) FetchEvents(0);
    return TakeMessage(out, remove);
}

bool GetMessage(Message* out) {
    while (!TakeMessage(out, true)) FetchEvents(10);
    return out->id != msg::kQuit;
}

MessageLong DispatchMessage(const Message& message) {
    if (message.id == msg::kQuit) return 0;
    return SendMessage(message.window, message.id, message.wParam, message.lParam);
}

MessageLong DefaultWindowProc(WindowHandle window, uint32_t message, MessageParam, MessageLong) {
    if (message == msg::kClose) DestroyWindow(window);
    return 0;
}

// Closes the windows without sending destroy messages, so no window procedure runs here. The
// handle counter is not reset, which keeps a handle from before the reset from naming a new
// window. The message trace and the signal handlers stay in place too.
void ResetWindowSystem() {
    WindowSystem& sys = System();
    while (!sys.windows.empty()) {
        WindowHandle handle = sys.windows.begin()->first;
        WindowRecord record = sys.windows.begin()->second;
        if (record.context) CurrentWindowBackend().DeleteContext(handle);
        if (record.surface) CurrentWindowBackend().CloseSurface(handle);
        sys.windows.erase(handle);
    }
    sys.classes.clear();
    sys.posted.clear();
    sys.quit = false;
    sys.quitCode = 0;
    sys.closeDelivered = false;
    g_closeSignal = 0;
}

namespace detail {
bool TakeCloseDelivery() {
    WindowSystem& sys = System();
    if (sys.closeDelivered) return false;
    sys.closeDelivered = true;
    return true;
}
}  // namespace detail

bool SetPixelFormat(WindowHandle window, const GLPixelRequest& request) {
    WindowRecord* record = Find(window);
    if (!record) return false;
    WindowBackend& backend = CurrentWindowBackend();
    if (record->context) backend.DeleteContext(window);
    if (record->surface) backend.CloseSurface(window);
    // A new surface starts without a context, so CreateGLContext has to be called again after each
    // change of format.
    record->context = false;
    SurfaceDesc desc;
    desc.title = record->title.c_str();
    // The size is the one given at creation, not the current size of the surface just closed.
    desc.width = record->desc.width;
    desc.height = record->desc.height;
    // Applies a ShowWindow call made before the surface existed.
    desc.visible = record->visible;
    desc.fullscreen = record->desc.fullscreen;
    desc.topmost = record->desc.topmost;
    desc.pixels = request;
    record->surface = backend.OpenSurface(window, desc);
    return record->surface;
}

bool HasPixelFormat(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record && record->surface;
}

bool CreateGLContext(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || !record->surface) return false;
    // A second call keeps the existing context and just makes it current.
    if (record->context) return CurrentWindowBackend().MakeCurrent(window);
    record->context = CurrentWindowBackend().CreateContext(window);
    return record->context;
}

bool MakeGLContextCurrent(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record && record->context && CurrentWindowBackend().MakeCurrent(window);
}

void DeleteGLContext(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || !record->context) return;
    CurrentWindowBackend().DeleteContext(window);
    record->context = false;
}

GLPixelValues GetPixelValues(WindowHandle window) {
    WindowRecord* record = Find(window);
    // Zeros are returned until a context exists, even when the surface is already open.
    if (!record || !record->context) return GLPixelValues{};
    return CurrentWindowBackend().Values(window);
}

void SwapWindowBuffers(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (record && record->surface) CurrentWindowBackend().Swap(window);
}

bool SetSwapInterval(int interval) { return CurrentWindowBackend().SetSwapInterval(interval); }

void ShowSystemCursor(bool visible) { CurrentWindowBackend().ShowCursor(visible); }

}  // namespace platform

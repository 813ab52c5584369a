#pragma once
// What the window layer needs from a display system, and the neutral input
// events a display system hands back. The SDL backend is the default; tests
// install a FakeWindowBackend (platform/fake_window_backend.h).
#include <cstdint>
#include <string>

#include "platform/gl_window.h"
#include "platform/window.h"

namespace platform {

// One input or window event of a native window, already in virtual keys.
struct NativeEvent {
    enum Kind {
        kKeyDown,      // key: virtual key; repeat; alt
        kKeyUp,        // key; alt
        kText,         // text: UTF-8 typed text
        kMouseMove,    // x, y
        kMouseButton,  // button 1 left, 2 right, 3 middle; down; x, y
        kMouseLeave,
        kResized,      // x, y: new client size
        kExposed,
        kCloseRequest  // close box or quit request of the desktop
    };
    Kind kind = kExposed;
    WindowHandle window = 0;
    int key = 0;
    bool repeat = false;
    bool alt = false;
    bool down = false;
    int button = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

// Turns the event into the messages a window procedure expects and posts
// them in order (key down, its character, key up). Close requests become one
// close message to the window for the whole run; later ones are dropped.
void DeliverNativeEvent(const NativeEvent& event);

struct SurfaceDesc {
    const char* title = "";
    int width = 0;
    int height = 0;
    bool visible = false;
    bool fullscreen = false;
    bool topmost = false;
    GLPixelRequest pixels;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // (Re)creates the native window of `window` with the pixel format.
    virtual bool OpenSurface(WindowHandle window, const SurfaceDesc& desc) = 0;
    virtual void CloseSurface(WindowHandle window) = 0;
    virtual void ShowSurface(WindowHandle window, bool visible) = 0;
    virtual bool SurfaceSize(WindowHandle window, int* width, int* height) = 0;
    virtual bool CreateContext(WindowHandle window) = 0;
    // The real values of the surface's pixel format (after CreateContext).
    virtual GLPixelValues Values(WindowHandle window) = 0;
    virtual bool MakeCurrent(WindowHandle window) = 0;
    virtual void DeleteContext(WindowHandle window) = 0;
    virtual void Swap(WindowHandle window) = 0;
    virtual bool SetSwapInterval(int interval) = 0;
    virtual void ShowCursor(bool) {}
    // Delivers pending native events (DeliverNativeEvent); waits up to
    // `waitMs` for one when none is pending.
    virtual void PumpEvents(uint32_t waitMs) = 0;
};

// Installs a backend (not owned; null: back to the SDL backend).
void SetWindowBackend(WindowBackend* backend);
WindowBackend& CurrentWindowBackend();

namespace detail {
// True once per run (until ResetWindowSystem): the close message to post.
bool TakeCloseDelivery();
}  // namespace detail

}  // namespace platform

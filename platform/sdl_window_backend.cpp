/*
 * Keeps one GLWindow per window handle on top of SDL and forwards surface and context calls to it.
 * PumpEvents drains SDL's queue, Translate turns each event into a NativeEvent, and
 * DeliverNativeEvent hands it on if its window is known here. OpenSurface must succeed before the
 * other per-window calls have an effect; without a surface they do nothing or return false or
 * default values. CurrentWindowBackend picks this backend unless another one was installed.
 */
#include <SDL.h>

#include <map>
#include <memory>

#include "platform/sdl_keys.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

class SdlWindowBackend : public WindowBackend {
public:
    bool OpenSurface(WindowHandle window, const SurfaceDesc& desc) override {
        // The old surface goes before the new one is created, so a failed creation leaves the
        // window with no surface at all.
        CloseSurface(window);
        GLWindowDesc native;
        native.title = desc.title;
        native.width = desc.width;
        native.height = desc.height;
        native.visible = desc.visible;
        native.fullscreen = desc.fullscreen;
        native.topmost = desc.topmost;
        native.pixels = desc.pixels;
        auto created = GLWindow::Create(native);
        if (!created) return false;
        m_surfaces[window] = std::move(created);
        return true;
    }

    void CloseSurface(WindowHandle window) override { m_surfaces.erase(window); }

    void ShowSurface(WindowHandle window, bool visible) override {
        if (GLWindow* w = Get(window)) w->Show(visible);
    }

    // On false, width and height are left untouched.
    bool SurfaceSize(WindowHandle window, int* width, int* height) override {
        GLWindow* w = Get(window);
        if (!w) return false;
        w->ClientSize(width, height);
        return true;
    }

    bool CreateContext(WindowHandle window) override {
        GLWindow* w = Get(window);
        return w && w->CreateContext();
    }

    GLPixelValues Values(WindowHandle window) override {
        GLWindow* w = Get(window);
        return w ? w->Values() : GLPixelValues{};
    }

    bool MakeCurrent(WindowHandle window) override {
        GLWindow* w = Get(window);
        return w && w->MakeCurrent();
    }

    void DeleteContext(WindowHandle window) override {
        if (GLWindow* w = Get(window)) w->DeleteContext();
    }

    void Swap(WindowHandle window) override {
        if (GLWindow* w = Get(window)) w->SwapBuffers();
    }

    // SDL applies the interval to the current OpenGL context, so MakeCurrent has to come first.
    bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }

    void ShowCursor(bool visible) override {
        // The cursor call is skipped until the video subsystem is up.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    void PumpEvents(uint32_t waitMs) override {
        // Without surfaces the wait is still spent, so a caller that loops on this does not spin.
        if (m_surfaces.empty()) {
            if (waitMs) SDL_Delay(waitMs);
            return;
        }
        SDL_Event event;
        // Blocks for at most waitMs until a first event arrives; the loop below then empties the
        // queue without waiting. With waitMs 0 only the loop runs.
        if (waitMs && SDL_WaitEventTimeout(&event, static_cast<int>(waitMs))) Translate(event);
        while (SDL_PollEvent(&event)) Translate(event);
    }

private:
    GLWindow* Get(WindowHandle window) {
        auto it = m_surfaces.find(window);
        return it == m_surfaces.end() ? nullptr : it->second.get();
    }

    // Searches by SDL's window id. 0 stands for no match, and Translate drops such events, for
    // instance those still queued for a surface already closed.
    WindowHandle FromNative(Uint32 id) const {
        for (const auto& entry : m_surfaces)
            if (entry.second->NativeId() == id) return entry.first;
        return 0;
    }

    WindowHandle FirstSurface() const {
        return m_surfaces.empty() ? 0 : m_surfaces.begin()->first;
    }

    // Fills one NativeEvent and delivers it at the end; a return inside the switch drops the
    // event.
    void Translate(const SDL_Event& e) {
        NativeEvent out;
        switch (e.type) {
        case SDL_QUIT:
            out.kind = NativeEvent::kCloseRequest;
            // SDL_QUIT names no window, so the close request goes to the lowest handle in the map;
            // with no surface that is 0 and nothing is delivered.
            out.window = FirstSurface();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? NativeEvent::kKeyDown : NativeEvent::kKeyUp;
            out.window = FromNative(e.key.windowID);
            out.key = detail::VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            out.repeat = e.key.repeat != 0;
            out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            // Keys without a virtual key are dropped, both press and release.
            if (out.key == 0) return;
            break;
        case SDL_TEXTINPUT:
            out.kind = NativeEvent::kText;
            out.window = FromNative(e.text.windowID);
            out.text = e.text.text;
            break;
        case SDL_MOUSEMOTION:
            out.kind = NativeEvent::kMouseMove;
            out.window = FromNative(e.motion.windowID);
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = NativeEvent::kMouseButton;
            out.window = FromNative(e.button.windowID);
            out.down = e.type == SDL_MOUSEBUTTONDOWN;
            // Left, right and middle become 1, 2 and 3; further buttons are still delivered, with
            // number 0.
            out.button = e.button.button == SDL_BUTTON_LEFT    ? 1
                         : e.button.button == SDL_BUTTON_RIGHT ? 2
                         : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 0;
            out.x = e.button.x;
            out.y = e.button.y;
            break;
        case SDL_WINDOWEVENT:
            if (!TranslateWindowEvent(e.window, &out)) return;
            break;
        default:
            return;
        }
        if (out.window != 0) DeliverNativeEvent(out);
    }

    // Returns false for window events that have no counterpart, which makes Translate drop them.
    bool TranslateWindowEvent(const SDL_WindowEvent& e, NativeEvent* out) {
        out->window = FromNative(e.windowID);
        switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out->kind = NativeEvent::kCloseRequest;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out->kind = NativeEvent::kMouseLeave;
            return true;
        // For this event data1 and data2 are the new width and height, carried in x and y.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out->kind = NativeEvent::kResized;
            out->x = e.data1;
            out->y = e.data2;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out->kind = NativeEvent::kExposed;
            return true;
        default:
            return false;
        }
    }

    // Owns the windows: erasing or replacing an entry destroys its GLWindow, so pointers from Get
    // must not be kept across OpenSurface or CloseSurface.
    std::map<WindowHandle, std::unique_ptr<GLWindow>> m_surfaces;
};

// Not owned; null selects the built-in SDL backend.
WindowBackend* g_installed = nullptr;

}  // namespace

void SetWindowBackend(WindowBackend* backend) { g_installed = backend; }

// The SDL backend is built on the first call, even when another one is installed, and lives until
// the process exits. An installed backend must outlive its use here.
WindowBackend& CurrentWindowBackend() {
    static SdlWindowBackend sdl;
    return g_installed ? *g_installed : sdl;
}

}  // namespace platform

#pragma once
// A native window with an OpenGL surface, in place of a window's pixel
// format and rendering context. The pixel format is fixed when the window is
// created, so choosing another format means creating the window again.
#include <memory>

namespace platform {

// What a pixel format asks for; 0 bits means "none wanted". A multisampled
// request sets sampleBuffers 1 and samples > 0.
struct GLPixelRequest {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24;
    int stencil = 0;
    int sampleBuffers = 0;
    int samples = 0;
    bool doubleBuffer = true;
    bool accelerated = false;  // refuse software renderers
};

// What the window's surface really has, read back after creation.
struct GLPixelValues {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
    int stencil = 0;
    int sampleBuffers = 0;
    int samples = 0;
    bool doubleBuffer = false;
    bool accelerated = false;
    int ColorBits() const { return red + green + blue + alpha; }
};

struct GLWindowDesc {
    const char* title = "";
    int width = 640;   // client area in pixels
    int height = 480;
    bool visible = true;
    bool fullscreen = false;
    bool topmost = false;
    GLPixelRequest pixels;
};

class GLWindow {
public:
    // Creates the window with the requested pixel format; null when the
    // system cannot offer it (or has no display).
    static std::unique_ptr<GLWindow> Create(const GLWindowDesc& desc);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Compatibility-profile context on this window; false on failure.
    bool CreateContext();
    bool HasContext() const;
    bool MakeCurrent();
    // Releases the context (no context is current afterwards).
    void DeleteContext();

    void SwapBuffers();
    // 0 off, 1 wait for the vertical blank. False when refused (not fatal).
    bool SetSwapInterval(int interval);

    const GLPixelValues& Values() const;
    void ClientSize(int* width, int* height) const;
    void Show(bool visible);
    void SetTitle(const char* title);
    // The identifier by which the window layer routes native events.
    unsigned NativeId() const;

private:
    struct Impl;
    explicit GLWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// For tests that draw: a w x h window (double-buffered RGBA8, depth 24) whose
// compatibility context is current on return; null without a display.
std::unique_ptr<GLWindow> OpenTestGLWindow(int width, int height);

}  // namespace platform

/*
 * Wraps an SDL window and its OpenGL context behind GLWindow. Create sets the wanted pixel
 * attributes and then opens the window; CreateContext adds the context, makes it current and reads
 * back what was granted. The attributes are global to SDL, so they are set right before the window
 * they are meant for. A window holds at most one context at a time.
 */
#include "platform/gl_window.h"

#include <SDL.h>

#include "platform/sdl_video.h"

namespace platform {

struct GLWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLPixelValues values;

    // The context goes before the window it was made for. Either may be null, as when Create fails
    // or no context was made.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

void SetPixelAttributes(const GLPixelRequest& p) {
    // SDL keeps attributes from one window to the next; the reset stops an earlier request, such
    // as the conditional one at the end, from carrying over.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, p.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, p.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, p.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, p.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, p.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, p.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, p.doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, p.sampleBuffers);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, p.samples);
    // Left unset otherwise, which allows either kind of renderer; a value of 0 would demand
    // software.
    if (p.accelerated) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
}

// A failed query reads as 0, the same as a feature the surface lacks.
int ReadAttribute(SDL_GLattr attr) {
    int value = 0;
    if (SDL_GL_GetAttribute(attr, &value) != 0) return 0;
    return value;
}

GLPixelValues ReadPixelValues() {
    GLPixelValues v;
    v.red = ReadAttribute(SDL_GL_RED_SIZE);
    v.green = ReadAttribute(SDL_GL_GREEN_SIZE);
    v.blue = ReadAttribute(SDL_GL_BLUE_SIZE);
    v.alpha = ReadAttribute(SDL_GL_ALPHA_SIZE);
    v.depth = ReadAttribute(SDL_GL_DEPTH_SIZE);
    v.stencil = ReadAttribute(SDL_GL_STENCIL_SIZE);
    v.sampleBuffers = ReadAttribute(SDL_GL_MULTISAMPLEBUFFERS);
    v.samples = ReadAttribute(SDL_GL_MULTISAMPLESAMPLES);
    v.doubleBuffer = ReadAttribute(SDL_GL_DOUBLEBUFFER) != 0;
    v.accelerated = ReadAttribute(SDL_GL_ACCELERATED_VISUAL) != 0;
    return v;
}

Uint32 WindowFlags(const GLWindowDesc& desc) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    if (desc.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

}  // namespace

GLWindow::GLWindow(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because Impl is incomplete in the header, where unique_ptr could not delete it.
GLWindow::~GLWindow() = default;

std::unique_ptr<GLWindow> GLWindow::Create(const GLWindowDesc& desc) {
    auto impl = std::make_unique<Impl>();
    if (!detail::EnsureVideo()) return nullptr;
    SetPixelAttributes(desc.pixels);
    impl->window = SDL_CreateWindow(desc.title ? desc.title : "", SDL_WINDOWPOS_UNDEFINED,
                                    SDL_WINDOWPOS_UNDEFINED, desc.width, desc.height,
                                    WindowFlags(desc));
    if (!impl->window) return nullptr;
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<GLWindow>(new GLWindow(std::move(impl)));
}

bool GLWindow::CreateContext() {
    // A repeated call keeps the context but does not make it current again; MakeCurrent does that.
    if (m_impl->context) return true;
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->context) return false;
    if (SDL_GL_MakeCurrent(m_impl->window, m_impl->context) != 0) {
        // Drops the new context, so HasContext stays false and a later call can try again.
        DeleteContext();
        return false;
    }
    // The queries need a current context, so this follows SDL_GL_MakeCurrent. Values returns zeros
    // until then and keeps the last reading after DeleteContext.
    m_impl->values = ReadPixelValues();
    return true;
}

bool GLWindow::HasContext() const { return m_impl->context != nullptr; }

bool GLWindow::MakeCurrent() {
    return m_impl->context && SDL_GL_MakeCurrent(m_impl->window, m_impl->context) == 0;
}

void GLWindow::DeleteContext() {
    if (!m_impl->context) return;
    SDL_GL_MakeCurrent(m_impl->window, nullptr);
    SDL_GL_DeleteContext(m_impl->context);
    m_impl->context = nullptr;
}

void GLWindow::SwapBuffers() { SDL_GL_SwapWindow(m_impl->window); }

// Acts on whichever context is current, so this window's must be made current first.
bool GLWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

const GLPixelValues& GLWindow::Values() const { return m_impl->values; }

void GLWindow::ClientSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(m_impl->window, width, height);
}

void GLWindow::Show(bool visible) {
    if (visible)
        SDL_ShowWindow(m_impl->window);
    else
        SDL_HideWindow(m_impl->window);
}

void GLWindow::SetTitle(const char* title) { SDL_SetWindowTitle(m_impl->window, title); }

unsigned GLWindow::NativeId() const { return SDL_GetWindowID(m_impl->window); }

std::unique_ptr<GLWindow> OpenTestGLWindow(int width, int height) {
    GLWindowDesc desc;
    desc.title = "test";
    desc.width = width;
    desc.height = height;
    auto window = GLWindow::Create(desc);
    // When the context fails, the local pointer destroys the window on return.
    if (!window || !window->CreateContext()) return nullptr;
    return window;
}

}  // namespace platform

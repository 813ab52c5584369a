/*
 * Stands in for real windows by keeping one map entry per open surface, with its description,
 * visibility and context flag. OpenSurface adds the entry that the size, visibility and context
 * calls look up; without one they return false or default values, or do nothing. Queued events
 * wait until PumpEvents hands them to DeliverNativeEvent.
 */
#include "platform/fake_window_backend.h"

namespace platform {

FakeWindowBackend::FakeWindowBackend() { SetWindowBackend(this); }

FakeWindowBackend::~FakeWindowBackend() {
    // The reset comes first, while this object is still the installed backend; after the next line
    // it no longer is.
    ResetWindowSystem();
    SetWindowBackend(nullptr);
}

void FakeWindowBackend::Queue(const NativeEvent& event) { m_events.push_back(event); }

bool FakeWindowBackend::HasSurface(WindowHandle window) const { return m_surfaces.count(window) != 0; }

bool FakeWindowBackend::IsVisible(WindowHandle window) const {
    auto it = m_surfaces.find(window);
    return it != m_surfaces.end() && it->second.visible;
}

bool FakeWindowBackend::OpenSurface(WindowHandle window, const SurfaceDesc& desc) {
    // Logged before the rule is asked, so refused formats appear here too, whereas openedSurfaces
    // holds only accepted ones.
    formatRequests.push_back(desc.pixels);
    if (acceptFormat && !acceptFormat(desc.pixels)) return false;
    Surface surface;
    surface.desc = desc;
    surface.visible = desc.visible;
    // Opening a window again replaces its entry, which also clears the context flag.
    m_surfaces[window] = surface;
    openedSurfaces.push_back(desc);
    return true;
}

void FakeWindowBackend::CloseSurface(WindowHandle window) { m_surfaces.erase(window); }

void FakeWindowBackend::ShowSurface(WindowHandle window, bool visible) {
    auto it = m_surfaces.find(window);
    if (it != m_surfaces.end()) it->second.visible = visible;
}

bool FakeWindowBackend::SurfaceSize(WindowHandle window, int* width, int* height) {
    auto it = m_surfaces.find(window);
    if (it == m_surfaces.end()) return false;
    *width = it->second.desc.width;
    *height = it->second.desc.height;
    return true;
}

bool FakeWindowBackend::CreateContext(WindowHandle window) {
    auto it = m_surfaces.find(window);
    if (it == m_surfaces.end() || !contextsWork) return false;
    it->second.context = true;
    return true;
}

GLPixelValues FakeWindowBackend::Values(WindowHandle window) {
    GLPixelValues v;
    auto it = m_surfaces.find(window);
    if (it == m_surfaces.end()) return v;
    // Echoes the request as the result, except that accelerated is true whatever was asked.
    const GLPixelRequest& p = it->second.desc.pixels;
    v.red = p.red;
    v.green = p.green;
    v.blue = p.blue;
    v.alpha = p.alpha;
    v.depth = p.depth;
    v.stencil = p.stencil;
    v.sampleBuffers = p.sampleBuffers;
    v.samples = p.samples;
    v.doubleBuffer = p.doubleBuffer;
    v.accelerated = true;
    return v;
}

bool FakeWindowBackend::MakeCurrent(WindowHandle window) {
    auto it = m_surfaces.find(window);
    return it != m_surfaces.end() && it->second.context;
}

void FakeWindowBackend::DeleteContext(WindowHandle window) {
    auto it = m_surfaces.find(window);
    if (it != m_surfaces.end()) it->second.context = false;
}

void FakeWindowBackend::Swap(WindowHandle) { ++swaps; }

bool FakeWindowBackend::SetSwapInterval(int interval) {
    if (!swapIntervalWorks) return false;
    swapInterval = interval;
    return true;
}

void FakeWindowBackend::PumpEvents(uint32_t) {
    ++pumps;
    if (onPump) onPump();
    // Taking the queue out first keeps the loop valid when a handler calls Queue: the new event
    // lands in the emptied member and waits for the next pump. Events queued by onPump still go
    // out in this one.
    std::vector<NativeEvent> events;
    events.swap(m_events);
    for (const NativeEvent& event : events) DeliverNativeEvent(event);
}

}  // namespace platform

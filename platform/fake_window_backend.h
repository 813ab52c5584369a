#pragma once
// A window backend without a display, for tests: surfaces and contexts are
// bookkeeping only (no GL context is ever current), pixel formats are
// accepted or refused by a rule the test sets, and input arrives from the
// events the test queues.
#include <functional>
#include <map>
#include <vector>

#include "platform/window_backend.h"

namespace platform {

class FakeWindowBackend : public WindowBackend {
public:
    // Installs itself as the window backend; the destructor puts SDL back.
    FakeWindowBackend();
    ~FakeWindowBackend() override;

    // Decides which pixel formats exist (default: all).
    std::function<bool(const GLPixelRequest&)> acceptFormat;
    bool contextsWork = true;
    bool swapIntervalWorks = true;

    std::vector<GLPixelRequest> formatRequests;  // every request, in order
    std::vector<SurfaceDesc> openedSurfaces;     // every surface opened
    int swaps = 0;
    int swapInterval = -1;
    int pumps = 0;

    // Delivered at the next pump, in order.
    void Queue(const NativeEvent& event);
    // Runs at the start of every pump (to script events over time).
    std::function<void()> onPump;

    bool HasSurface(WindowHandle window) const;
    bool IsVisible(WindowHandle window) const;

    bool OpenSurface(WindowHandle window, const SurfaceDesc& desc) override;
    void CloseSurface(WindowHandle window) override;
    void ShowSurface(WindowHandle window, bool visible) override;
    bool SurfaceSize(WindowHandle window, int* width, int* height) override;
    bool CreateContext(WindowHandle window) override;
    GLPixelValues Values(WindowHandle window) override;
    bool MakeCurrent(WindowHandle window) override;
    void DeleteContext(WindowHandle window) override;
    void Swap(WindowHandle window) override;
    bool SetSwapInterval(int interval) override;
    void PumpEvents(uint32_t waitMs) override;

private:
    struct Surface {
        SurfaceDesc desc;
        bool visible = false;
        bool context = false;
    };
    std::map<WindowHandle, Surface> m_surfaces;
    std::vector<NativeEvent> m_events;
};

}  // namespace platform

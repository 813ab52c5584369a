/*
 * Reads the primary display's modes through SDL and reduces each to a size, depth and refresh
 * rate. SetFullscreenMode walks the list through GetDisplayMode until that fails, and nothing here
 * switches the display.
 */
#include "platform/display.h"

#include <SDL.h>

#include "platform/sdl_video.h"

namespace platform {
namespace {

int Depth(Uint32 format) {
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(format));
    // Depths from 24 bits up are reported as 32, so a 24-bit mode answers a request for 32, while
    // a 16-bit mode stays 16.
    return bits >= 24 ? 32 : bits;
}

}  // namespace

bool GetDisplayMode(int index, DisplayMode* out) {
    if (!detail::EnsureVideo()) return false;
    SDL_DisplayMode mode;
    const bool ok = index >= 0 && SDL_GetDisplayMode(0, index, &mode) == 0;
    if (ok) {
        out->width = mode.w;
        out->height = mode.h;
        out->bitsPerPixel = Depth(mode.format);
        out->refreshRate = mode.refresh_rate;
    }
    return ok;
}

bool SetFullscreenMode(const DisplayMode& wanted) {
    DisplayMode mode;
    for (int i = 0; GetDisplayMode(i, &mode); ++i) {
        if (mode.width == wanted.width && mode.height == wanted.height &&
            mode.bitsPerPixel == wanted.bitsPerPixel &&
            (wanted.refreshRate == 0 || mode.refreshRate == wanted.refreshRate))
            return true;
    }
    return false;
}

int DesktopBitsPerPixel() {
    if (!detail::EnsureVideo()) return 32;
    SDL_DisplayMode mode;
    const int bits = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? Depth(mode.format) : 32;
    return bits;
}

}  // namespace platform

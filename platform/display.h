#pragma once
// Display modes of the primary display. A fullscreen window takes the mode
// of its size; SetFullscreenMode only checks that the display offers it.

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
};

// The index-th mode; false past the last one or without a display.
bool GetDisplayMode(int index, DisplayMode* out);
// True when a mode of that size and depth (refresh as given, 0: any) exists.
bool SetFullscreenMode(const DisplayMode& mode);
// Bits per pixel of the desktop (24-bit desktops count as 32); 32 without
// a display.
int DesktopBitsPerPixel();

}  // namespace platform

#pragma once
// What the field events' end-to-end runs read in their screenshots: the
// shots in order, colours alike, the results board of an attempt.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScreenRun.h"

namespace fieldrun {

// The run's screenshots, oldest first.
inline std::vector<std::string> Shots() {
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    return shots;
}

// Colours alike within a few steps a channel.
inline bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) > 6) return false;
    return true;
}

// The results board: its picture inside the grey box.
inline bool ShowsBoard(const testsupport::Shot& shot) {
    const auto [w, h] = testsupport::KitPictureSize("marcador.dat", "rinter.bmp");
    if (w == 0) return false;
    const int x = 320 - w / 2 + 4, y = 240 - h / 2 + 4;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Near(shot.Pixel(x, y), testsupport::KitPixel("marcador.dat", "rinter.bmp", 4 + dx, 4 + dy)))
                return true;
    return false;
}

}  // namespace fieldrun

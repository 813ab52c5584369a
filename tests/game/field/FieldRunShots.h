#pragma once
// What the field events' end-to-end runs share: the shots in order, colours
// alike, the results board of an attempt, the replays screen's script and
// the viewer's bar in a shot.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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
inline bool Near(uint32_t a, uint32_t b, int steps = 6) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) > steps) return false;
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

// The game from its intro to the replays screen, the first replay started.
inline void ToFirstReplay(testsupport::ScriptBuilder& s) {
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(5);
    for (int i = 0; i < 7; ++i) s.Click(440, 251);  // the carousel to the replays
    s.Click(328, 251);
    s.ClickButton(578, 424);  // play the first
}

// The viewer's cursor moved by `dx` to its leave button (455) and pressed;
// back on the replays screen, the game quit.
inline void LeaveViewerAndQuit(testsupport::ScriptBuilder& s, int dx) {
    s.Raw("mouse=" + std::to_string(dx) + ",0");
    s.Raw("mouse=0,0,1");
    s.Raw("mouse=0,0,0");
    s.Idle(10);
    s.Home();
    s.Key("ESCAPE");
    s.Idle(5);
    s.Key("ESCAPE");
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(10);
}

// The game from its intro to the replays screen: the first replay played
// (the viewer's cursor from 320 to 271, play), a screenshot of the viewer,
// left (to 455), and the game quit.
inline std::string ReplaysScreenScript() {
    testsupport::ScriptBuilder s;
    ToFirstReplay(s);
    s.Idle(10);
    s.Raw("mouse=-49,0");
    s.Raw("mouse=0,0,1");
    s.Raw("mouse=0,0,0");
    s.Idle(40);
    s.Key("INSERT");
    LeaveViewerAndQuit(s, 184);
    return s.Text();
}

// The race gauge's bar ("barrita.bmp" of the archive at 602, 258, cut from
// the top) showing its bottom row.
inline bool ShowsGaugeBar(const testsupport::Shot& shot, const char* archive) {
    const auto [w, h] = testsupport::KitPictureSize(archive, "barrita.bmp");
    if (w == 0) return false;
    for (int dx = -1; dx <= 1; ++dx)
        if (Near(shot.Pixel(602 + w / 2, 258 + h - 2), testsupport::KitPixel(archive, "barrita.bmp", w / 2 + dx, h - 2)))
            return true;
    return false;
}

// The viewer's bar (the archive's "moviola.bmp" at 140, 408, 400 x 72) in
// a shot; what differs is described in `why`.
inline bool ShowsViewerBar(const testsupport::Shot& shot, const char* archive, std::string* why) {
    const auto [w, h] = testsupport::KitPictureSize(archive, "moviola.bmp");
    if (w < 16 || h < 16) {
        *why = std::string("moviola.bmp of ") + archive + " is " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{8, 6}, {w / 2, 10}, {w * 3 / 4, h - 8}, {w - 8, h - 6}}) {
        const uint32_t want = testsupport::KitPixel(archive, "moviola.bmp", x, y);
        if (!Near(shot.Pixel(140 + x, 408 + y), want, 10)) {
            *why = std::to_string(x) + "," + std::to_string(y) + " " + testsupport::Hex(shot.Pixel(140 + x, 408 + y)) +
                   " not " + testsupport::Hex(want);
            return false;
        }
    }
    return true;
}

}  // namespace fieldrun

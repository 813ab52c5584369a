/*
 * Counts frames and turns them into a rate once per window of just over a second. Both text
 * functions take a counting step themselves, so a frame that calls Q7App_CountFPS as well is
 * counted twice.
 */
#include <cstdio>

#include "engine/app/Q7App.h"
#include "engine/app/Q7Clock.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Text.h"

namespace {
float g_fps = 0.0f;
int g_windowFrames = 0;
double g_windowStart = 0.0;
double g_summedTime = 0.0;
int g_totalFrames = 0;
}  // namespace

void Q7App_CountFPS() {
    const double t = Q7Clock_GetTime();
    ++g_windowFrames;
    ++g_totalFrames;
    if (t - g_windowStart <= 1.0) return;
    // With a frame every 40 ms the window closes at 1.04 s: 26 / 1.04 gives 25.
    g_fps = static_cast<float>(g_windowFrames / (t - g_windowStart));
    g_windowFrames = 0;
    g_summedTime += t - g_windowStart;
    g_windowStart = t;
    // Starts the displayed sum over after about 15 s; g_totalFrames keeps growing.
    if (g_summedTime > 15.0) g_summedTime = 0.0;
}

void Q7App_GetFPSText(char* buffer, int size) {
    Q7App_CountFPS();
    std::snprintf(buffer, static_cast<size_t>(size), "FPS: %.02f  SentPS: %0.2f  RcvPS: %0.2f",
                  g_fps, 0.0, 0.0);
}

float Q7App_GetFPS() { return g_fps; }

void Q7App_ShowFPS(int, int y) {
    Q7App_CountFPS();
    char text[128];
    std::snprintf(text, sizeof text, "%.02f fps (%dx%dx%d) (%d frames %.0f)", g_fps,
                  static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg),
                  static_cast<int>(g_iScrBPP), g_totalFrames, g_summedTime);
    Q7Text_Print(0, y, text, 0xFFC8C8C8u, &g_fntTahoma7);
}

/*
 * Measures the frame rate over windows of just over a second; asking for the text also counts a
 * frame, while Q7App_GetFPS only reads the last result.
 */
#include <cstdio>

#include "engine/Q7App.h"
#include "engine/Q7Clock.h"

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
    // Until a second has passed the old rate stands; 51 frames in 1.02 s then give 50.
    if (t - g_windowStart <= 1.0) return;
    g_fps = static_cast<float>(g_windowFrames / (t - g_windowStart));
    g_windowFrames = 0;
    g_summedTime += t - g_windowStart;
    g_windowStart = t;
    if (g_summedTime > 15.0) g_summedTime = 0.0;
}

void Q7App_GetFPSText(char* buffer, int size) {
    Q7App_CountFPS();
    std::snprintf(buffer, static_cast<size_t>(size), "FPS: %.02f  SentPS: %0.2f  RcvPS: %0.2f",
                  g_fps, 0.0, 0.0);
}

float Q7App_GetFPS() { return g_fps; }

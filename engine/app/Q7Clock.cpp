/*
 * Keeps two clocks: a high-resolution one counted from Q7Clock_Init, and a millisecond game clock
 * that Q7App_UpdateTime, meant to run once per frame, turns into frame time and game time.
 */
#include "engine/app/Q7Clock.h"

#include "platform/clock.h"

uint32_t g_dwClockStart = 0;
float g_fFrameTime = 0.0f;
float g_fGameTime = 0.0f;
int32_t g_iFrameCount = 0;

namespace {
uint64_t g_clockStartCount = 0;
uint64_t g_clockFrequency = 1;
float g_lastTime = 0.0f;
bool g_lastTimeSet = false;  // a frame was measured since the last reset
}  // namespace

void Q7Clock_Init() {
    g_clockFrequency = platform::HighResFrequency();
    // Keeps the division in Q7Clock_GetTime defined.
    if (g_clockFrequency == 0) g_clockFrequency = 1;
    g_clockStartCount = platform::HighResCounter();
}

double Q7Clock_GetTime() {
    return static_cast<double>(platform::HighResCounter() - g_clockStartCount) /
           static_cast<double>(g_clockFrequency);
}

void Q7App_ResetClock() {
    g_dwClockStart = platform::MonotonicMs();
    g_lastTime = 0.0f;
    g_lastTimeSet = false;
}

void Q7App_UpdateTime() {
    const float t = static_cast<float>(platform::MonotonicMs() - g_dwClockStart) * 0.001f;
    // The first update after a reset measures against itself and gives 0; updates at 5.000 and
    // 5.016 then give 0.016.
    if (!g_lastTimeSet) g_lastTime = t;
    g_lastTimeSet = true;
    g_fFrameTime = t - g_lastTime;
    ++g_iFrameCount;
    g_fGameTime += g_fFrameTime;
    g_lastTime = t;
}

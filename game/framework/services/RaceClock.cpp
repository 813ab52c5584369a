/*
 * Splits a time in milliseconds into parts and prints them. RaceClock_Split stores the parts of
 * g_fCrono in globals, and FormatClock prints those globals, so it shows the time of the last
 * split. FormatTime does both steps on its own value and leaves the globals alone.
 */
#include "game/framework/services/RaceClock.h"

#include <cmath>
#include <cstdio>

#include "game/framework/VelmGlobals.h"

float g_fCrono = 0.0f;
int g_iCronoMin = 0;
int g_iCronoSeg = 0;
int g_iCronoCent = 0;
int g_iCronoMil = 0;
int g_iCntArrive = 0;

namespace {

// About 277 hours: every part below stays well inside an int.
constexpr float kMaxTimeMs = 1.0e9f;

struct TimeParts {
    int minutes, seconds, hundredths, last;
};

TimeParts Split(float t) {
    // Tested before the clamps, so an infinite time becomes 0 and not the maximum.
    if (!std::isfinite(t)) t = 0.0f;
    if (t > kMaxTimeMs) t = kMaxTimeMs;
    if (t < -kMaxTimeMs) t = -kMaxTimeMs;
    TimeParts p;
    // Each cast truncates and the rest goes on to the next unit. 83456.7 gives 1 minute, 23
    // seconds, 45 hundredths and a last part of 67. A negative time gives parts that are negative
    // or 0.
    p.minutes = static_cast<int>(t * 0.000016666667f);
    float r = t - static_cast<float>(p.minutes) * 60000.0f;
    p.seconds = static_cast<int>(r * 0.001f);
    r -= static_cast<float>(p.seconds) * 1000.0f;
    p.hundredths = static_cast<int>(r * 0.1f);
    p.last = static_cast<int>((r - static_cast<float>(p.hundredths) * 10.0f) * 10.0f);
    return p;
}

}  // namespace

void RaceClock_Split() {
    const TimeParts p = Split(g_fCrono);
    g_iCronoMin = p.minutes;
    g_iCronoSeg = p.seconds;
    g_iCronoCent = p.hundredths;
    g_iCronoMil = p.last;
}

void FormatTimeParts(char* out, size_t size, int minutes, int seconds, int hundredths) {
    if (!out || size == 0) return;
    auto part = [](int v) { return v < 0 ? 0 : v; };
    if (minutes > 0)
        std::snprintf(out, size, "%02d:%02d.%02d", minutes, part(seconds), part(hundredths));
    else
        std::snprintf(out, size, "%02d.%02d", part(seconds), part(hundredths));
}

void FormatTime(char* out, size_t size, float ms) {
    const TimeParts p = Split(ms > 0.0f ? ms : 0.0f);
    FormatTimeParts(out, size, p.minutes, p.seconds, p.hundredths);
}

void FormatClock(char* out, size_t size) { FormatTimeParts(out, size, g_iCronoMin, g_iCronoSeg, g_iCronoCent); }

void SplitMilliseconds(int ms, int* minutes, int* seconds, int* hundredths, int* thousandths) {
    // The last output is the thousandths digit times ten, on the 0-99 scale of g_iCronoMil: 83456
    // gives 1, 23, 45 and 60.
    const int r = ms % 60000 % 1000;
    if (minutes) *minutes = ms / 60000;
    if (seconds) *seconds = ms % 60000 / 1000;
    if (hundredths) *hundredths = r / 10;
    if (thousandths) *thousandths = r % 10 * 10;
}

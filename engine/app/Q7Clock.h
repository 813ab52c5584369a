#pragma once
// The engine clock (high resolution, for the sound system's fades) and the
// game clock that measures frame times.
#include <cstdint>

extern uint32_t g_dwClockStart;  // milliseconds at the last game-clock reset
extern float g_fFrameTime;       // duration of the last frame, seconds
extern float g_fGameTime;        // sum of all frame times, never reset
extern int32_t g_iFrameCount;    // frames counted by Q7App_UpdateTime

void Q7Clock_Init();
// Seconds since Q7Clock_Init. Safe on any thread after Q7Clock_Init.
double Q7Clock_GetTime();

// Restarts the game clock: the next frame time is 0.
void Q7App_ResetClock();
// Measures the frame time and advances the game time.
void Q7App_UpdateTime();

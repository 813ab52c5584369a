#pragma once
// The clock shared by model instances, particles and lights: the program
// sets it to the game time, and the particle step to the last frame's
// duration, before each frame's update (seconds).
extern float g_fEffectTime;
extern float g_fEffectStep;

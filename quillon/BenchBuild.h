#pragma once
// The benchmark's build of the engine (engine/app/Q7Build.h).
#include "engine/app/Q7Build.h"

// Title "Quillonmark_v10", its dump in the current folder, the caption
// "ZRVOSKE", the 3D projection to 2500, its settings file, two-digit
// screenshots searched on every shot, its GL steps and texture kinds, and no
// z flip of the camera.
Q7BuildVariant Bench_BuildVariant();
// Makes the benchmark's build current: g_Q7Build and the far plane.
void Bench_UseBuild();

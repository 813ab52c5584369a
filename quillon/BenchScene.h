#pragma once
// The benchmark scene: the camera looking at the logo, light 0 and the fog.
#include "engine/math/Q7Vec3.h"
#include "engine/scene/Q7Camera.h"

// Eye (0, 0, 400) looking at the origin, up +y.
extern CQ7Camera g_BenchCamera;
// Light 0's direction (-0.4, 0.4, -0.4), normalised at start.
extern Vec3 g_vBenchLight0;
// Where the logo stands: position (0, 0, 1), no rotation.
extern Vec3 g_vLogoPosition;

// Camera, logo place, light 0's direction, and the fog (colour (0.2, 0.25,
// 0.3), density 0.001, 1250 to 2000), which becomes the clear colour.
void Bench_SetupScene();
// Projection from the last resize, the camera, light 0, lighting on,
// blending off, 2D texturing, the logo at the game time.
void Bench_RenderScene();
// Light 0 from its direction (w 0) and its colours, sent every frame.
void Bench_SetupLight0();

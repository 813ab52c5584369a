#pragma once
// Settings and state of the benchmark's build of the engine that its parts
// share beside the engine's own globals (engine/app/Q7Globals.h). The
// settings record itself is the engine's g_Config, with FXPostPerturb.
#include <cstdint>

// Material detail 0..3: 2 until "system.cfg" is read, 3 after the defaults;
// lowered to what the GL can do when the context is made.
extern int32_t g_iShaderDetail;
// Depth-bounds test and scissor rectangle in the light passes.
extern uint8_t g_bUseDepthBoundTest;
extern uint8_t g_bUseScissorInLights;
// GPU-program path of the material passes: 0 none, 1 NV register combiners
// and texture shaders, 2 ARB (GLSL at ShaderDetail 3).
extern int32_t g_iGpuPath;
// Number of GL lights the driver offers (GL_MAX_LIGHTS, at most 16).
extern int32_t g_iGLLights;

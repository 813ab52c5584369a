/*
 * Start values of the shared render settings, before configuration and GL set-up.
 */
#include "quillon/BenchGlobals.h"

int32_t g_iShaderDetail = 2;
uint8_t g_bUseDepthBoundTest = 1;
uint8_t g_bUseScissorInLights = 1;
int32_t g_iGpuPath = 0;
int32_t g_iGLLights = 8;

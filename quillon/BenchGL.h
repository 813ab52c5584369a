#pragma once
// The benchmark's steps in the engine's GL set-up and teardown
// (g_Q7Build.afterGLInit and beforeGLFinalize): the material detail the
// hardware can do and its GPU path, the screen copy and the GPU programs,
// and their release before the context goes.

// The detail and GPU path for an asked ShaderDetail and the driver's GLSL
// fragment shaders, NV texture shaders and cube maps: detail 3 keeps path 2
// with fragment shaders, else falls to 2 (path 1 with NV texture shaders)
// or 1 (path 0); detail 2 takes path 1 with NV texture shaders, else becomes
// 1 on path 2; details 1 and 0 take path 2; no cube maps: detail 0.
struct BenchGpuChoice {
    int detail;
    int path;
};
BenchGpuChoice Bench_ChooseGpuPath(int askedDetail, bool fragmentShader, bool nvTextureShader, bool cubeMaps);

// After the engine's GL set-up: rectangle textures from the extensions
// alone, the GL light count, ShaderDetail and g_iGpuPath from the driver's
// extensions, the cache's material defaults, the material queue, the screen
// copy (FXPostPerturb off without a fragment path for it), the GPU programs,
// AltLighting off below ShaderDetail 3.
void Bench_AfterGLInit();
// Before the context goes: the application's AppFinalize, then particles,
// programs, render targets, material scripts and every texture.
void Bench_BeforeGLFinalize();

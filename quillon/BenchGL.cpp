/*
 * Fits the benchmark to the driver once a GL context exists and releases its GL objects before the
 * context goes. Bench_AfterGLInit lowers the asked detail through Bench_ChooseGpuPath and stores
 * the result first, because the AltLighting test further down goes by the lowered value.
 */
#include "quillon/BenchGL.h"

#include "quillon/BenchGLState.h"
#include "quillon/BenchGlobals.h"
#include "quillon/BenchSceneHooks.h"
#include "engine/app/Q7App.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7TextureList.h"

BenchGpuChoice Bench_ChooseGpuPath(int asked, bool fragmentShader, bool nvTextureShader, bool cubeMaps) {
    // Requests out of range are clamped first: 7 counts as 3, -1 as 0.
    BenchGpuChoice choice{asked > 3 ? 3 : asked < 0 ? 0 : asked, 0};
    if (choice.detail == 3 && fragmentShader) {
        choice.path = 2;
    } else if (choice.detail >= 2) {
        const bool fromThree = choice.detail == 3;
        choice = nvTextureShader ? BenchGpuChoice{2, 1} : BenchGpuChoice{1, fromThree ? 0 : 2};
    } else {
        choice.path = 2;
    }
    // Only the detail drops, the path stays: asked 3 with fragment shaders but no cube maps gives
    // {0, 2}, with NV texture shaders alone {0, 1}.
    if (!cubeMaps && choice.detail >= 1) choice.detail = 0;
    return choice;
}

void Bench_AfterGLInit() {
    g_bGL_ARB_texture_rectangle = g_bGL_NV_texture_rectangle || g_bGL_EXT_texture_rectangle || g_bGL_ARB_texture_rectangle;
    // The 8 stands if the query writes nothing.
    GLint lights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    g_iGLLights = lights < 1 ? 1 : lights > Q7_GL_MAX_LIGHTS ? Q7_GL_MAX_LIGHTS : lights;
    const BenchGpuChoice choice = Bench_ChooseGpuPath(g_iShaderDetail, g_bGL_ARB_fragment_shader != 0,
                                                      g_bGL_NV_texture_shader != 0, g_bGL_ARB_texture_cube_map != 0);
    g_iShaderDetail = choice.detail;
    g_iGpuPath = choice.path;
    Bench_GLStateDefaults();
    BenchHook_InitMaterialQueue();
    if (g_Config.FXPostPerturb) {
        if (g_bGL_NV_texture_shader || g_bGL_ARB_fragment_program)
            BenchHook_CreateScreenCopy();
        else
            g_Config.FXPostPerturb = 0;
    }
    BenchHook_BuildPrograms();
    if (g_iShaderDetail < 3) g_Config.AltLighting = 0;
    Q7_Log("Quillon: shader detail %d, GPU path %d", g_iShaderDetail, g_iGpuPath);
}

void Bench_BeforeGLFinalize() {
    // The application finalizes first, while the textures in the list still exist.
    if (g_pApp) g_pApp->AppFinalize();
    BenchHook_ReleaseGLResources();
    Sys_DestroyTxtrList();
}

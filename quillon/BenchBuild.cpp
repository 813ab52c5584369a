/*
 * Fills in the engine's build description with the benchmark's names, numbers and hooks, and makes
 * it the current one. The hooks are plain functions, several of them from the benchmark's
 * configuration code, that the engine can reach through g_Q7Build.
 */
#include "quillon/BenchBuild.h"

#include "quillon/BenchConfig.h"
#include "quillon/BenchGL.h"
#include "quillon/render/BenchTextures.h"
#include "engine/app/Q7Globals.h"

Q7BuildVariant Bench_BuildVariant() {
    Q7BuildVariant b;
    b.frameTitle = "Quillonmark_v10";
    b.dumpName = "Quillonmark_v10";
    b.dumpFolder = ".";
    b.messageCaption = "ZRVOSKE";
    // The first four numbers span 1.0 by 0.75, a 4:3 shape.
    const double frustum[5] = {-0.5, 0.5, -0.375, 0.375, 1.0};
    for (int i = 0; i < 5; ++i) b.frustum[i] = frustum[i];
    // One call sets both the key table and its length, so they cannot disagree.
    b.configKeys = Bench_ConfigKeys(&b.configKeyCount);
    b.configDefaults = Bench_ConfigDefaults;
    b.configAfterRead = Bench_ConfigAfterRead;
    b.configText = Bench_ConfigText;
    b.screenshotName = "screenshots\\scr%s_%02d.tga";
    b.screenshotLast = 98;
    b.screenshotSearchEveryShot = true;
    b.rectangleRendererRule = false;
    b.altLightingOff = false;
    b.afterGLInit = Bench_AfterGLInit;
    b.beforeGLFinalize = Bench_BeforeGLFinalize;
    b.cameraFlipZ = false;
    b.cursorMipmaps = true;
    b.releaseKeepsTextureUnits = true;
    b.loadTextureKind = Bench_LoadTextureKind;
    return b;
}

void Bench_UseBuild() {
    g_Q7Build = Bench_BuildVariant();
    g_fFarPlane = 2500.0f;
}

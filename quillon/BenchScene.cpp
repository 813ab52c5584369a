/*
 * Sets up the benchmark's camera, fog and main light, then draws the logo scene. Bench_SetupScene
 * comes first; Bench_RenderScene then loads the matrices, places the light and draws, using the
 * state the set-up left behind.
 */
#include "quillon/BenchScene.h"

#include <GL/gl.h>

#include "quillon/BenchGLState.h"
#include "quillon/BenchSceneHooks.h"
#include "quillon/scene/BenchMath.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"

CQ7Camera g_BenchCamera;
Vec3 g_vBenchLight0(-0.4f, 0.4f, -0.4f);
Vec3 g_vLogoPosition(0.0f, 0.0f, 1.0f);

void Bench_SetupScene() {
    // A fresh camera and reassigned globals let a repeated set-up start from the same state.
    g_BenchCamera = CQ7Camera();
    g_BenchCamera.eye[2] = 400.0f;
    g_BenchCamera.target[2] = 0.0f;
    g_vLogoPosition = Vec3(0.0f, 0.0f, 1.0f);
    BenchHook_ClearLights();
    g_vBenchLight0 = Vec3(-0.4f, 0.4f, -0.4f);
    // Scales the direction to length 1, so each component becomes about 0.577 in size.
    g_vBenchLight0.Normalize();
    const float fog[4] = {0.2f, 0.25f, 0.3f, 1.0f};
    Q7GL_SetFog(fog, 0.001f, 1250.0f, 2000.0f);
    Q7GL_EnableFog(true);
}

void Bench_SetupLight0() {
    const Vec3& d = g_vBenchLight0;
    // The w of 0 makes this a direction, not a place.
    Q7GL_SetLightPosition(0, d.x, d.y, d.z, 0.0f);
    const float modelAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    const float ambient[4] = {0.3f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float specular[4] = {0.8f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void Bench_RenderScene() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(g_mProjection.m);
    glMatrixMode(GL_MODELVIEW);
    g_BenchCamera.Apply();
    Q7Camera_StoreFrame();
    // Must follow the camera's Apply: GL transforms the light direction by the current model-view
    // matrix.
    Bench_SetupLight0();
    Q7GL_EnableLighting();
    Q7GL_DisableBlend();
    Q7GL_SetTextureMode(2);
    BenchHook_RenderLogo(g_fGameTime);
}

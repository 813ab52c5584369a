// The scene systems wired into the benchmark's program and frame.
#include "quillon/BenchSceneHooks.h"

#include <GL/gl.h>

#include "quillon/BenchScene.h"
#include "quillon/particles/Particles.h"
#include "quillon/render/GpuPrograms.h"
#include "quillon/render/RenderTargets.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderParser.h"
#include "quillon/scene/Ambient.h"
#include "quillon/scene/EffectClock.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/Model.h"
#include "quillon/scene/ModelInstance.h"
#include "quillon/scene/SoundShaders.h"
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"

namespace {

// The logo: its instance and the model it shows (null when it did not load).
CQ7ModelInstance g_logo;
// Held beside the instance because BenchHook_FreeScene still needs the pointer for Q7Model_Delete
// once the instance has been released.
CQ7Model* g_logoModel = nullptr;

}  // namespace

void BenchHook_LoadAmbientLights() {
    Q7Ambient_Load("Varios\\ambientlights.info");
    Q7Ambient_ApplyByName("default", 0.0f, true);
}

void BenchHook_FreeAmbientLights() { Q7Ambient_FreeAll(); }

void BenchHook_LoadMaterials() { Q7Shader_LoadList("shaders\\listaShaders.info"); }

void BenchHook_ClearLights() { g_LightManager.Clear(); }

// Both particle files and the model come from the same archive. A model that did not load leaves
// g_logoModel null, and BenchHook_FreeScene tests for that before deleting.
void BenchHook_LoadScene(const char* archive) {
    g_ParticleManager.LoadGfx(archive, "shaders\\particlesgfx.info");
    g_ParticleManager.LoadDefinitions(archive, "Shaders\\Particles.info");
    g_logoModel = Q7Model_Get(archive, "ModelZR\\Logo_ZR_Final");
    g_logo.SetModel(g_logoModel);
}

// The instance lets go of the model before the model is deleted, so it is not left holding a freed
// one. Nulling the pointer keeps a second call from deleting it again.
void BenchHook_FreeScene() {
    g_logo.Release();
    if (g_logoModel) Q7Model_Delete(g_logoModel);
    g_logoModel = nullptr;
}

// The two globals are written first because Update takes no time argument; what runs later in the
// frame sees the same pair.
void BenchHook_UpdateEffects(float gameTime, float frameTime) {
    g_fEffectTime = gameTime;
    g_fEffectStep = frameTime;
    g_ParticleManager.Update();
}

void BenchHook_RenderLogo(float gameTime) { g_logo.Render(g_vLogoPosition, CQ7Quat(), nullptr, gameTime, false); }

void BenchHook_DrawQueues(bool warmUp) {
    // The instance pool goes first so that the warm-up finds the logo already queued.
    // Q7App_BeginFrame then starts the frame afresh, and the material queue is drawn last, on top
    // of a cleared screen.
    Q7RenderInstance_DrawAll();
    if (warmUp) {
        g_ShaderManager.WarmUpLights(g_LightManager.visible, g_LightManager.visibleCount);
        Q7App_LoadViewMatrix();
        g_ParticleManager.WarmUp();
        Q7App_BeginFrame();
    }
    Q7Shader_RenderQueue();
}

void BenchHook_RenderEffects() {
    g_ParticleManager.Render(0);
    // The screen is copied after pass 0, so the copy already holds the normal particles. With no
    // live post-effect particle the copy is not made at all, and a failed copy skips pass 1.
    if (g_ParticleManager.postLive > 0 && OGL_GrabScreen()) g_ParticleManager.Render(1);
    Q7Flare_Render();
    g_SoundEmitters.Update();
}

void BenchHook_DrawFlareOcclusion() { Q7Flare_DrawOcclusion(); }

void BenchHook_ResetQueues() {
    Q7Shader_ResetQueue();
    Q7RenderInstance_ResetAll();
}

void BenchHook_InitMaterialQueue() {
    Q7Shader_InitQueue();
    Q7Light_ResetCache();
    Q7Glsl_ResetCurrent();
}

void BenchHook_CreateScreenCopy() {
    // The copy takes its size from the screen globals, so these must hold the final window size
    // before this call.
    OGL_CreateScreenCopy(static_cast<int>(g_iScrWd), static_cast<int>(g_iScrHg), 4, GL_RGBA8);
}

void BenchHook_BuildPrograms() {
    OGL_BuildPrograms();
    OGL_BuildBumpAltLightPrograms();
}

void BenchHook_ReleaseGLResources() {
    g_ParticleManager.FreeAll();
    OGL_ReleasePrograms();
    OGL_ReleasePbuffer(&g_Pbuffer);
    OGL_FreeScreenCopy();
    OGL_ReleaseBumpAltLightPrograms();
    Q7Shader_FreeAll();
}

void BenchHook_FreeSound() {
    g_SoundEmitters.FreeAll();
    g_SoundShaders.FreeAll();
}

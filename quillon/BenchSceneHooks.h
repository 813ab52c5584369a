#pragma once
// Where the benchmark's scene systems plug into its program and frame. Each
// hook calls the systems named beside it (bench/render, bench/scene,
// bench/particles).

// Default resources, after the engine's: the ambient light sets of
// "Varios\ambientlights.info" and the set "default" (Q7Ambient_Load,
// Q7Ambient_ApplyByName). Release: Q7Ambient_FreeAll.
void BenchHook_LoadAmbientLights();
void BenchHook_FreeAmbientLights();

// AppInitialize: the material scripts (Q7Shader_LoadList of
// "shaders\listaShaders.info"), then, once the camera and fog are set, the
// dynamic lights cleared (CQ7LightManager::Clear).
void BenchHook_LoadMaterials();
void BenchHook_ClearLights();
// AppInitialize, last: particle graphics and definitions
// (CQ7ParticleManager::LoadGfx, LoadDefinitions) and the logo model on its
// instance (Q7Model_Get of "ModelZR\Logo_ZR_Final", SetModel).
void BenchHook_LoadScene(const char* archive);
// AppFinalize: the logo instance released and its model freed.
void BenchHook_FreeScene();

// Each frame, in order: the effect clock and particle step
// (CQ7ParticleManager::Update), the logo instance's Render at the game time
// (from Bench_RenderScene), the instance pool and the material queue
// (Q7RenderInstance_DrawAll, Q7Shader_RenderQueue).
void BenchHook_UpdateEffects(float gameTime, float frameTime);
void BenchHook_RenderLogo(float gameTime);
// With `warmUp`, the queued logo is first drawn with each number of the
// lights in view and a particle of every blend, and the frame cleared again:
// the renderer meets those state combinations before anything is measured.
void BenchHook_DrawQueues(bool warmUp);
// The effects stage: particles, the post-effect particles over the screen
// copy, flares and the sound emitters (CQ7ParticleManager::Render,
// OGL_GrabScreen, Q7Flare_Render, CQ7SoundEmitterList::Update).
void BenchHook_RenderEffects();
// The 2D pass with UseOcclFlares: Q7Flare_DrawOcclusion.
void BenchHook_DrawFlareOcclusion();
// After each swap: Q7Shader_ResetQueue, Q7RenderInstance_ResetAll.
void BenchHook_ResetQueues();

// GL set-up: Q7Shader_InitQueue; the screen copy when FXPostPerturb holds;
// OGL_BuildPrograms and OGL_BuildBumpAltLightPrograms.
void BenchHook_InitMaterialQueue();
void BenchHook_CreateScreenCopy();
void BenchHook_BuildPrograms();
// GL teardown after AppFinalize: CQ7ParticleManager::FreeAll,
// OGL_ReleasePrograms, the pbuffer and the screen copy,
// OGL_ReleaseBumpAltLightPrograms, Q7Shader_FreeAll.
void BenchHook_ReleaseGLResources();
// After the message loop: CQ7SoundEmitterList::FreeAll and
// CQ7SoundShaderList::FreeAll.
void BenchHook_FreeSound();

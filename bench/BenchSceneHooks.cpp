// Stand-ins for the scene systems: each hook does nothing yet.
#include "bench/BenchSceneHooks.h"

// The bodies are empty and the parameters unnamed, so a caller links and runs through the hooks
// without any state changing, and the void returns give it no sign of whether work was done.
void BenchHook_LoadAmbientLights() {}
void BenchHook_FreeAmbientLights() {}
void BenchHook_LoadMaterials() {}
void BenchHook_ClearLights() {}
void BenchHook_LoadScene(const char*) {}
void BenchHook_FreeScene() {}
void BenchHook_UpdateEffects(float, float) {}
void BenchHook_RenderLogo(float) {}
void BenchHook_DrawQueues() {}
void BenchHook_RenderEffects() {}
void BenchHook_DrawFlareOcclusion() {}
void BenchHook_ResetQueues() {}
void BenchHook_InitMaterialQueue() {}
void BenchHook_CreateScreenCopy() {}
void BenchHook_BuildPrograms() {}
void BenchHook_ReleaseGLResources() {}
void BenchHook_FreeSound() {}

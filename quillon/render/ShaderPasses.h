#pragma once
// The pass factory and the standard pass. The factory turns a parsed pass
// into the class that draws it on the current GPU path (g_iGpuPath):
// kind 0 a lit, opaque-or-unspecular, non-reflecting, alpha-test-free pass
// with AltLighting on path 2 becomes CQ7AltLightPass, else CQ7StdPass; kind
// 1 (bump) CQ7BumpPassARB on path 2, else CQ7BumpPassNV; any other kind
// CQ7StdPass. The special passes are in LightPasses.h.
#include "quillon/render/Shader.h"

// Takes the parsed pass's contents into the pass to keep; deletes `parsed`.
CQ7ShaderPass* Q7Shader_CreatePass(CQ7ShaderPass* parsed, int kind);

// Fixed-function drawing: state block, stages, fog as the scene has it;
// one draw per item with the item's GL lights when lit, the constant colour
// when unlit, and world-space reflections for TCGENERATE REFLECTION.
class CQ7StdPass : public CQ7ShaderPass {
public:
    void Begin() override;
    int Draw(const CQ7DrawItem& item, int index, bool* draw) override;
};

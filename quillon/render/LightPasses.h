#pragma once
// Passes that light with one sub-pass per dynamic light instead of the
// fixed pipeline's lights. Draw index 0 is the base sub-pass, 1 .. the
// item's light count add one light each (additive blending, no depth
// writes, clipped to the light's scissor rectangle and depth bounds), and
// the index after the last light adds fog when the item asks for it.
#include "quillon/render/ShaderPasses.h"

// Bump mapping on the NV path needs the register-combiner and
// texture-shader lists, which are never made here (OGLParse): without them
// the pass draws as a standard pass.
class CQ7BumpPassNV : public CQ7StdPass {};

// GLSL lighting of the ARB path: the base lit by the fixed pipeline's sun,
// then per light the plain, alpha-blend or specular program.
class CQ7AltLightPass : public CQ7ShaderPass {
public:
    void Begin() override;
    int Draw(const CQ7DrawItem& item, int index, bool* draw) override;
    void DrawEnd(const CQ7DrawItem& item, int lastIndex) override;

protected:
    // The light sub-pass state shared by both GLSL passes: additive
    // blending, no depth writes, scissor and depth bounds on.
    void BeginLightSubPass();
    void SetLightUniforms(const CQ7DrawItem& item, int light, bool bump) const;
    // The fog sub-pass: false (nothing drawn) unless the scene's fog is on
    // and the item asks for fog.
    bool FogSubPass(const CQ7DrawItem& item, bool bump);
    // 0 none, 1 a GLSL program current, 2 the fog program current.
    int32_t m_programState = 0;
};

// GLSL bump mapping of the ARB path (also the bump class at lower detail on
// that path, where its programs are 0 and the fixed pipeline draws).
class CQ7BumpPassARB : public CQ7AltLightPass {
public:
    int Draw(const CQ7DrawItem& item, int index, bool* draw) override;
    void End() override;
};

// out := the inverse of a 4 x 4 matrix (identity when it has none).
void Q7Mat_Invert(const CQ7Matrix& m, CQ7Matrix* out);

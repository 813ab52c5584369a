/*
 * Draws lit surfaces in several sub-passes per item: a base pass at index 0, an additive pass for
 * each local light at indices 1 to lightCount, then a fog pass. Draw sets up the GL state for one
 * index, says through its flag whether to draw, and returns 1 when the next index should be asked
 * for. Eye and light positions reach the programs in object space, through the inverse world
 * matrix. Indices must come in rising order, since later ones use arrays, programs and textures
 * set by earlier ones. m_programState records what DrawEnd has to undo.
 */
#include "quillon/render/LightPasses.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "quillon/BenchGLState.h"
#include "quillon/BenchGlobals.h"
#include "quillon/render/GpuPrograms.h"
#include "quillon/render/RenderState.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/SubMesh.h"
#include "engine/app/Q7Clock.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

// Byte layout of a 72-byte tangent-space vertex: three floats of tangent at 32 and three of
// binormal at 48.
constexpr int kTangentOffset = 32, kBinormalOffset = 48, kTangentStride = 72;

// Alpha does not count. Draw and SetLightUniforms both choose a program with this test, and their
// choices must agree.
bool HasSpecular(const CQ7Material& m) { return m.specular[0] != 0.0f || m.specular[1] != 0.0f || m.specular[2] != 0.0f; }

// glUniform calls act on the program in use, so Use has to come before any of these helpers; p
// supplies only the location. A uniform that the program lacks has location -1 and is skipped.
void Uniform3(const CQ7GlslProgram& p, Q7Uniform u, const Vec3& v) {
    const int at = p.Location(u);
    if (at >= 0) glUniform3fARB(at, v.x, v.y, v.z);
}

void Uniform4(const CQ7GlslProgram& p, Q7Uniform u, const float a[4], const float b[4], bool alphaOne = false) {
    const int at = p.Location(u);
    if (at >= 0) glUniform4fARB(at, a[0] * b[0], a[1] * b[1], a[2] * b[2], alphaOne ? 1.0f : a[3] * b[3]);
}

void Uniform1(const CQ7GlslProgram& p, Q7Uniform u, float v) {
    const int at = p.Location(u);
    if (at >= 0) glUniform1fARB(at, v);
}

void Sampler(const CQ7GlslProgram& p, Q7Uniform u, int unit) {
    const int at = p.Location(u);
    if (at >= 0) glUniform1iARB(at, unit);
}

// A world point in the item's object space.
Vec3 ToObject(const CQ7DrawItem& item, const Vec3& world) {
    CQ7Matrix inverse;
    Q7Mat_Invert(item.world, &inverse);
    Vec3 out;
    inverse.TransformPoint(world, &out);
    return out;
}

// The attenuation map on a texture unit; unit 0 active afterwards.
void BindAttenuation(int unit) {
    Q7GL_SetActiveTexture(unit);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    Q7GL_BindTextureObject(Q7Txtr_Find("__2Dattnmap"));
    Q7GL_SetActiveTexture(0);
}

void TextureOff(int unit) {
    Q7GL_SetActiveTexture(unit);
    Q7GL_SetTextureMode(0);
    Q7GL_SetActiveTexture(0);
}

// Tangents and binormals of a tangent-space vertex buffer as the
// coordinate arrays of units 1 and 2.
void TangentArrays(const CQ7VertexBuffer& vb) {
    // Buffers of another format keep just the arrays that SetClientArrays gave them.
    // glTexCoordPointer works on the active client unit, hence the return to unit 0 at the end.
    if (vb.Format() != Q7VF_TANGENT_SPACE) return;
    const int offsets[2] = {kTangentOffset, kBinormalOffset};
    for (int k = 0; k < 2; ++k) {
        Q7GL_EnableTexCoordArray(k + 1);
        glTexCoordPointer(3, GL_FLOAT, kTangentStride, vb.ArrayPointer(offsets[k]));
    }
    Q7GL_SetClientTexture(0);
}

}  // namespace

// Inverse by cofactors: inv holds the transposed cofactor matrix, and each entry is divided by the
// determinant. src is read in full before out is written, so both may be the same matrix.
void Q7Mat_Invert(const CQ7Matrix& src, CQ7Matrix* out) {
    const float* m = src.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    out->SetIdentity();
    // Written as a negated comparison so that a NaN determinant also yields the identity. The
    // bound is on the determinant, not the scale: a uniform scale of 0.001 gives 1e-9 and is still
    // inverted, while 1e-7 gives 1e-21 and is not.
    if (!(std::fabs(det) > 1e-20f)) return;
    for (int i = 0; i < 16; ++i) out->m[i] = inv[i] / det;
}

void CQ7AltLightPass::Begin() {
    if (!texturesLoaded) LoadTextures();
    Q7GL_ApplyPassState(state, g_fGameTime);
    Q7GL_SetMaterial(state.material);
    ApplyStages(g_fGameTime);
}

void CQ7AltLightPass::BeginLightSubPass() {
    // The base pass has already drawn these surfaces, so light is added to its colour and depth is
    // not written again.
    Q7GL_SetBlendFunc(GL_ONE, GL_ONE);
    Q7GL_SetDepthWrite(false);
    const bool bounds = g_bUseDepthBoundTest && g_bGL_EXT_depth_bounds_test && glDepthBoundsEXT;
    if (bounds) glEnable(GL_DEPTH_BOUNDS_TEST_EXT);
    if (g_bUseScissorInLights || g_bUseDepthBoundTest) Q7GL_EnableScissor(true);
}

// light is both the sub-pass index and the row in g_LightTables: row 0 is the directional light of
// the bump base pass, local lights start at 1. Bump and specular programs also take the specular
// colour and shininess; the two simpler ones get a diffuse alpha of 1 and stop early.
void CQ7AltLightPass::SetLightUniforms(const CQ7DrawItem& item, int light, bool bump) const {
    const CQ7ProgramSet& p = g_Programs;
    const bool specular = HasSpecular(state.material);
    const CQ7GlslProgram& program = bump ? p.bumpLocal : specular ? p.altSpecular : state.blending ? p.altBlend : p.altPlain;
    if (g_bUseScissorInLights || g_bUseDepthBoundTest) Q7Light_Projected(light);
    const CQ7LightTables& t = g_LightTables;
    Uniform4(program, Q7U_KD, t.diffuse[light], state.material.diffuse, !specular && !bump);
    Uniform3(program, Q7U_LIGHT_POS, ToObject(item, t.position[light]));
    Uniform1(program, Q7U_LIGHT_RADIO, t.range[light]);
    if (!specular && !bump) return;
    Uniform4(program, Q7U_KS, t.specular[light], state.material.specular);
    Uniform1(program, Q7U_SHININESS, Q7Math_Clamp(state.material.shininess, 0.0f, 128.0f));
}

// With two lights, indices 0, 1 and 2 return 1, and index 3 is the fog pass and returns 0. Without
// lights, index 0 returns 0 and nothing follows.
int CQ7AltLightPass::Draw(const CQ7DrawItem& item, int index, bool* draw) {
    *draw = false;
    if (!item.submesh) return 0;
    const bool sceneFog = Q7Shader_SceneFog();
    if (index == 0) {
        *draw = true;
        item.submesh->vertices.SetClientArrays();
        Q7Light_BindLights(item.lights, item.lightCount);
        Q7Light_UnbindLights();
        // Fog goes into the base pass only when no light follows. Otherwise the additive passes
        // would brighten an already fogged surface, so fog waits for FogSubPass.
        Q7GL_EnableFog(sceneFog && item.lightCount == 0);
        return item.lightCount > 0 ? 1 : 0;
    }
    if (index <= item.lightCount) {
        *draw = true;
        BeginLightSubPass();
        Q7GL_DisableTexCoordArray(1);
        // Program, eye position and samplers are the same for all lights of the item, so they are
        // set at the first one and have to stay in place until the last.
        if (index == 1) {
            const CQ7ProgramSet& p = g_Programs;
            const CQ7GlslProgram& program =
                HasSpecular(state.material) ? p.altSpecular : state.blending ? p.altBlend : p.altPlain;
            program.Use();
            if (HasSpecular(state.material)) Uniform3(program, Q7U_EYE_POS, ToObject(item, g_CameraFrame.eye));
            Sampler(program, Q7U_TXTR0, 0);
            BindAttenuation(1);
            Sampler(program, Q7U_ATTEN2D, 1);
            m_programState = 1;
        }
        SetLightUniforms(item, index, false);
        return 1;
    }
    *draw = FogSubPass(item, false);
    return 0;
}

bool CQ7AltLightPass::FogSubPass(const CQ7DrawItem& item, bool bump) {
    // Scissor and depth bounds go off before the early return, since the last light's limits must
    // not cut the fog pass or whatever is drawn next.
    Q7GL_EnableScissor(false);
    if (g_bGL_EXT_depth_bounds_test) glDisable(GL_DEPTH_BOUNDS_TEST_EXT);
    if (!Q7Shader_SceneFog() || !item.fog) return false;
    Q7Glsl_UseNone();
    if (bump) TextureOff(2);
    TextureOff(1);
    Q7GL_DisableNormalArray();
    Q7GL_DisableLighting();
    Q7GL_SetTextureMode(0);
    Q7GL_DisableTexCoordArray(0);
    // The fragment's alpha is the share of the existing picture that stays: at 0.75 a quarter of
    // the fragment colour is mixed in, at 1 nothing changes.
    Q7GL_SetBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    Q7GL_SetDepthWrite(false);
    Q7GL_EnableFog(true);
    if (g_Programs.fpFogPass.name) {
        Q7GL_EnableFragmentProgram(true);
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, g_Programs.fpFogPass.name);
    }
    // State 2 replaces 1: the program and unit 1 are already off, and DrawEnd must instead bring
    // back texturing, lighting and the arrays.
    m_programState = 2;
    return true;
}

void CQ7AltLightPass::DrawEnd(const CQ7DrawItem&, int) {
    if (m_programState == 1) {
        Q7Glsl_UseNone();
        TextureOff(1);
    } else if (m_programState == 2) {
        Q7GL_EnableFragmentProgram(false);
        Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
        Q7GL_EnableTexCoordArray(0);
        Q7GL_EnableNormalArray();
        Q7GL_EnableLighting();
    }
    m_programState = 0;
    Q7GL_EnableScissor(false);
    if (g_bGL_EXT_depth_bounds_test) glDisable(GL_DEPTH_BOUNDS_TEST_EXT);
    // The light and fog sub-passes replaced the blend function, so the material's own setting is
    // put back for the next item's base pass.
    if (state.blending)
        Q7GL_SetBlendFunc(state.blendSource, state.blendDestination);
    else
        Q7GL_DisableBlend();
    Q7GL_SetDepthWrite(true);
}

int CQ7BumpPassARB::Draw(const CQ7DrawItem& item, int index, bool* draw) {
    *draw = false;
    if (!item.submesh) return 0;
    const CQ7ProgramSet& p = g_Programs;
    const CQ7Material& m = state.material;
    const CQ7LightTables& t = g_LightTables;
    if (index == 0) {
        *draw = true;
        // Fog stays off here even without lights, because this index returns 1 and so at least the
        // index that tries FogSubPass follows.
        Q7GL_EnableFog(false);
        Q7Light_BindLights(item.lights, item.lightCount);
        Q7Light_UnbindLights();
        Q7GL_EnableNormalArray();
        Q7GL_DisableLighting();
        Q7GL_DisableBlend();
        const CQ7VertexBuffer& vb = item.submesh->vertices;
        vb.SetClientArrays();
        TangentArrays(vb);
        const CQ7GlslProgram& program = p.bumpInfinite;
        program.Use();
        Uniform3(program, Q7U_EYE_POS, ToObject(item, g_CameraFrame.eye));
        CQ7Matrix inverse;
        Q7Mat_Invert(item.world, &inverse);
        // A direction, so it goes through TransformVector rather than TransformPoint; scale in the
        // world matrix would change its length, hence the Normalize.
        Vec3 sun = t.position[0];
        inverse.TransformVector(t.position[0], &sun);
        sun.Normalize();
        Uniform3(program, Q7U_LIGHT_DIR, sun);
        Uniform4(program, Q7U_KD, t.diffuse[0], m.diffuse);
        Uniform4(program, Q7U_KS, t.specular[0], m.specular);
        Uniform1(program, Q7U_SHININESS, Q7Math_Clamp(m.shininess, 0.0f, 128.0f));
        Uniform4(program, Q7U_AMBIENT, t.ambient[0], m.ambient);
        Uniform4(program, Q7U_SCENE_AMBIENT, t.sceneAmbient, m.ambient);
        // Here the normal map sits on unit 0 and txtr0 on unit 1, so the attenuation map of the
        // local lights moves to unit 2; CQ7AltLightPass has txtr0 on 0 and attenuation on 1.
        Sampler(program, Q7U_TXTR0, 1);
        Sampler(program, Q7U_NORMALMAP, 0);
        m_programState = 1;
        return 1;
    }
    if (index <= item.lightCount) {
        *draw = true;
        const CQ7GlslProgram& program = p.bumpLocal;
        if (index == 1) {
            BeginLightSubPass();
            program.Use();
            Uniform3(program, Q7U_EYE_POS, ToObject(item, g_CameraFrame.eye));
            Sampler(program, Q7U_TXTR0, 1);
            Sampler(program, Q7U_NORMALMAP, 0);
            BindAttenuation(2);
            Sampler(program, Q7U_ATTEN2D, 2);
        }
        SetLightUniforms(item, index, true);
        return 1;
    }
    *draw = FogSubPass(item, true);
    return 0;
}

// Undoes units 1 and 2, which TangentArrays and BindAttenuation turned on, and leaves client unit
// 0 active for the next pass.
void CQ7BumpPassARB::End() {
    Q7Glsl_UseNone();
    m_programState = 0;
    for (int unit = 1; unit <= 2; ++unit) {
        TextureOff(unit);
        Q7GL_DisableTexCoordArray(unit);
    }
    Q7GL_SetClientTexture(0);
}

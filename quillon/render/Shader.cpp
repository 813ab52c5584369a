/*
 * Turns parsed material data into texture bindings, matrices and colours at a given time. A shader
 * owns its levels, a level its passes, and a pass its stages, each of which holds texture
 * references; freeing runs down the same chain. Textures load on demand, guarded by flags and by
 * the frame array, and have to be loaded before ApplyStages or the billboard aspect can find them.
 * Animated values come from waves evaluated at the caller's time.
 */
#include "quillon/render/Shader.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "quillon/render/RenderState.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

CQ7Matrix Translation(float x, float y) {
    CQ7Matrix m;
    m.SetTranslation(x, y, 0.0f);
    return m;
}

CQ7Matrix Scale(float x, float y, float z) {
    CQ7Matrix m;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

// Each scale of TCEXPAND is at least 0.005.
float ExpandScale(const CQ7Wave& wave, float time) {
    const float s = Q7Math_Wave(wave, time);
    // The floor bounds the reciprocal taken in BuildTexMatrix at 200 and keeps a zero or negative
    // wave from dividing by zero or mirroring the texture.
    return s > 0.005f ? s : 0.005f;
}

}  // namespace

CQ7ShaderModifier::CQ7ShaderModifier() {
    // A constant 1 is neutral for scales, so an expand modifier with only one wave set leaves the
    // other axes unchanged.
    for (CQ7Wave& w : waves) {
        w.type = 1;
        w.minimum = 1.0f;
    }
}

void CQ7TextureStage::LoadTextures() {
    if (name.empty() || !frames.empty()) return;
    const int n = frameCount < 1 ? 1 : frameCount > Q7_ANIMATION_FRAMES ? Q7_ANIMATION_FRAMES : frameCount;
    const int minFilter = g_Config.TrilinearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    // Filled with nulls before loading, so even a stage whose files all fail is no longer empty
    // and is not tried again until Release.
    frames.assign(static_cast<size_t>(n), nullptr);
    int loaded = 0;
    for (int i = 1; i <= n; ++i) {
        char file[300];
        if (n < 2)
            std::snprintf(file, sizeof file, "%s", name.c_str());
        else
            std::snprintf(file, sizeof file, "%s%02d", name.c_str(), i);
        frames[static_cast<size_t>(i - 1)] = Q7Txtr_Load(file, GL_LINEAR, minFilter, true, wrap, TextureKind());
        loaded += frames[static_cast<size_t>(i - 1)] != nullptr;
    }
    frameCount = loaded;
}

void CQ7TextureStage::Release() {
    for (CQ7Textura* t : frames)
        if (t) Q7Txtr_Release(t);
    frames.clear();
}

int CQ7TextureStage::FrameAt(float time) const {
    if (frameCount < 2 || !(frameRate > 0.0f)) return 0;
    // With 4 frames at rate 4, time 2.75 gives fmod(11, 4) = 3, the last frame; at time 3 it wraps
    // to 0. The product is taken in double to keep precision as time grows.
    const double f = std::fmod(static_cast<double>(time) * frameRate, static_cast<double>(frameCount));
    // A negative time makes fmod negative, which falls back to frame 0.
    const int frame = f > 0.0 ? static_cast<int>(f) : 0;
    // Also covers a stage whose frames are not loaded, where frameCount may exceed the array; the
    // caller must still check for an empty array.
    return frame < static_cast<int>(frames.size()) ? frame : 0;
}

bool CQ7TextureStage::BuildTexMatrix(float time, CQ7Matrix* out) const {
    out->SetIdentity();
    bool any = false;
    for (const CQ7ShaderModifier& mod : modifiers) {
        switch (mod.kind) {
        case 1: {
            CQ7Matrix r;
            // The wave counts whole turns, so 0.25 is a quarter turn. The shifts by 0.5 on either
            // side make the centre of the texture the pivot instead of its corner.
            r.SetRotationZ(Q7Math_Wave(mod.waves[0], time) * kTwoPi);
            out->PreMultiply(Translation(-0.5f, -0.5f));
            out->PreMultiply(r);
            out->PreMultiply(Translation(0.5f, 0.5f));
            break;
        }
        case 2:
            out->PreMultiply(Translation(Q7Math_Wave(mod.waves[0], time), Q7Math_Wave(mod.waves[1], time)));
            break;
        case 3:
            out->PreMultiply(Translation(-0.5f, -0.5f));
            // The reciprocal is used because scaling coordinates up shrinks the image. A wave of 2
            // halves them about the centre, so 0 .. 1 becomes 0.25 .. 0.75 and the picture looks
            // twice as large.
            out->PreMultiply(Scale(1.0f / ExpandScale(mod.waves[0], time), 1.0f / ExpandScale(mod.waves[1], time), 1.0f));
            out->PreMultiply(Translation(0.5f, 0.5f));
            break;
        default:
            // Reflection and unknown kinds leave the result alone, so a stage with only those
            // returns false and ApplyStages passes no matrix.
            continue;
        }
        any = true;
    }
    return any;
}

bool CQ7TextureStage::GeneratesReflection() const {
    for (const CQ7ShaderModifier& mod : modifiers)
        if (mod.kind == 4 || mod.kind == 5) return true;
    return false;
}

int CQ7TextureStage::TextureKind() const {
    if (cubeMap) return GL_TEXTURE_CUBE_MAP_ARB;
    // Kinds 1 and 3 are small markers rather than GL targets; the texture manager receives them in
    // the same argument.
    if (mapKind == 1) return 1;
    if (mapKind == 2) return 3;
    return GL_TEXTURE_2D;
}

CQ7ShaderPass::CQ7ShaderPass() { state.alphaReference = 0.5f; }

void CQ7ShaderPass::LoadTextures() {
    if (texturesLoaded) return;
    // Set before loading, so a pass with failed textures is not retried.
    texturesLoaded = 1;
    for (CQ7TextureStage& s : stages) s.LoadTextures();
}

void CQ7ShaderPass::ApplyStages(float time) {
    const int units = g_GLState.maxTextureUnits < Q7_SHADER_STAGES ? g_GLState.maxTextureUnits : Q7_SHADER_STAGES;
    for (int s = 0; s < units; ++s) {
        const CQ7TextureStage& stage = stages[s];
        if (stage.frames.empty()) {
            // Units left on by an earlier pass would otherwise still blend their texture into this
            // one.
            Q7GL_DisableTextureUnit(s);
            Q7GL_DisableTexCoordArray(s);
            continue;
        }
        const CQ7Textura* texture = stage.frames[static_cast<size_t>(stage.FrameAt(time))];
        if (!texture) continue;
        // Target, binding, matrix and reflection generation below all apply to the active unit, so
        // this comes first.
        Q7GL_SetActiveTexture(s);
        Q7GL_SetTextureMode(stage.cubeMap ? Q7_TEXTARGET_CUBE : Q7_TEXTARGET_2D);
        Q7GL_BindTextureObject(texture);
        Q7GL_EnableTexCoordArray(s);
        CQ7Matrix matrix;
        // A null matrix makes the unit drop one left by an earlier pass.
        Q7GL_SetTexMatrix(stage.BuildTexMatrix(time, &matrix) ? &matrix : nullptr);
        Q7GL_EnableTexGen(stage.GeneratesReflection());
    }
    Q7GL_SetActiveTexture(0);
    Q7GL_SetClientTexture(0);
}

void CQ7ShaderPass::EvalConstColor(float time) const {
    uint32_t colour = state.color;
    // Colour 0 stands for "not constant": the four waves are then evaluated and clamped to 0 .. 1
    // before packing.
    if (colour == 0) {
        float c[4];
        for (int i = 0; i < 4; ++i) c[i] = Q7Math_Clamp(Q7Math_Wave(state.colorWaves[i], time), 0.0f, 1.0f);
        colour = Q7GL_PackColor(c[0], c[1], c[2], c[3]);
    }
    Q7GL_SetColor(colour);
}

bool CQ7ShaderPass::EvalVertexModifiers(float time, CQ7Matrix* out) const {
    out->SetIdentity();
    bool any = false;
    for (const CQ7ShaderModifier& mod : vertexModifiers) {
        if (mod.kind != 7) continue;
        // Scales accumulate: two modifiers with x waves of 2 and 3 stretch x by 6.
        out->PreMultiply(Scale(Q7Math_Wave(mod.waves[0], time), Q7Math_Wave(mod.waves[1], time),
                               Q7Math_Wave(mod.waves[2], time)));
        any = true;
    }
    return any;
}

void CQ7ShaderPass::TakeContents(CQ7ShaderPass* parsed) {
    state = parsed->state;
    vertexModifiers = std::move(parsed->vertexModifiers);
    // The frame pointers move with their vectors, so this pass now owns the texture references.
    // The target's stages should hold no frames beforehand, because the move does not release
    // them.
    for (int s = 0; s < Q7_SHADER_STAGES; ++s) stages[s] = std::move(parsed->stages[s]);
    sortClass = parsed->sortClass;
    // Carried over so that textures already loaded by the source are not loaded again.
    texturesLoaded = parsed->texturesLoaded;
}

const CQ7Textura* CQ7ShaderPass::FirstTexture() const {
    const CQ7TextureStage& s = stages[0];
    return s.frames.empty() ? nullptr : s.frames[0];
}

void CQ7ShaderLevel::LoadTextures() {
    for (int i = 0; i < passCount; ++i) passes[i]->LoadTextures();
    texturesLoaded = 1;
}

bool CQ7ShaderLevel::AddPass(CQ7ShaderPass* pass) {
    // On false the caller still owns the pass and has to delete it.
    if (passCount >= Q7_SHADER_PASSES) return false;
    passes[passCount++] = pass;
    return true;
}

void CQ7ShaderLevel::FreePasses() {
    // Walks all the slots, not just passCount; unused ones are null, and deleting null does
    // nothing.
    for (CQ7ShaderPass*& p : passes) {
        delete p;
        p = nullptr;
    }
    passCount = 0;
}

void CQ7ShaderLevel::Clear() {
    FreePasses();
    drawNone = 0;
    texturesLoaded = 0;
}

void CQ7Shader::FreeLevels() {
    name.clear();
    for (CQ7ShaderLevel*& level : levels) {
        delete level;
        level = nullptr;
    }
    // It points at one of the levels just deleted, so it must not outlive them.
    chosen = nullptr;
}

bool CQ7Shader::Drawable() const { return chosen && chosen->passCount > 0 && !chosen->drawNone; }

float Q7Shader_BillboardAspect(const CQ7Shader& shader) {
    if (!shader.chosen || shader.chosen->passCount == 0) return 1.0f;
    const CQ7Textura* t = shader.chosen->passes[0]->FirstTexture();
    // Before the textures are loaded there is no size to read, and the quad counts as square. A
    // 256 x 128 texture gives 2.
    if (!t || t->m_iHeight <= 0 || t->m_iWidth <= 0) return 1.0f;
    return static_cast<float>(t->m_iWidth) / static_cast<float>(t->m_iHeight);
}

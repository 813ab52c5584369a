/*
 * Picks the class that draws a parsed pass and does the fixed-function drawing for the plain one.
 * Begin sets what a whole pass shares (state block, stages, fog), and Draw then handles one item
 * at a time, so it relies on the lighting and texture generation that Begin left in force. Both
 * read the same game time, which keeps animated state and constant colours in step.
 */
#include "quillon/render/ShaderPasses.h"

#include <GL/gl.h>

#include "quillon/BenchGLState.h"
#include "quillon/BenchGlobals.h"
#include "quillon/render/LightPasses.h"
#include "quillon/render/RenderState.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/SubMesh.h"
#include "engine/app/Q7Clock.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7Frustum.h"

namespace {

bool ChoosesAltLighting(const CQ7ShaderPass& p) {
    const CQ7PassState& s = p.state;
    const std::vector<CQ7ShaderModifier>& mods = p.stages[0].modifiers;
    const bool reflects = !mods.empty() && (mods[0].kind == 4 || mods[0].kind == 5);
    const float* shine = s.material.specular;
    const bool specular = shine[0] != 0.0f || shine[1] != 0.0f || shine[2] != 0.0f;
    // Blending alone or a specular colour alone still qualifies; only the two together rule the
    // alternative out.
    return s.lighting && !reflects && !s.alphaTest && !(s.blending && specular) && g_Config.AltLighting &&
           g_iGpuPath == 2;
}

}  // namespace

CQ7ShaderPass* Q7Shader_CreatePass(CQ7ShaderPass* parsed, int kind) {
    CQ7ShaderPass* pass = nullptr;
    if (kind == 0)
        pass = ChoosesAltLighting(*parsed) ? static_cast<CQ7ShaderPass*>(new CQ7AltLightPass) : new CQ7StdPass;
    else if (kind == 1)
        pass = g_iGpuPath == 2 ? static_cast<CQ7ShaderPass*>(new CQ7BumpPassARB) : new CQ7BumpPassNV;
    else
        pass = new CQ7StdPass;
    // The choice above reads *parsed, so it has to come before the contents are taken and the
    // object is deleted.
    pass->TakeContents(parsed);
    delete parsed;
    return pass;
}

void CQ7StdPass::Begin() {
    if (!texturesLoaded) LoadTextures();
    Q7GL_ApplyPassState(state, g_fGameTime);
    ApplyStages(g_fGameTime);
    Q7GL_EnableFog(Q7Shader_SceneFog());
}

int CQ7StdPass::Draw(const CQ7DrawItem& item, int, bool* draw) {
    *draw = false;
    if (!item.submesh) return 0;
    *draw = true;
    const CQ7VertexBuffer& vb = item.submesh->vertices;
    vb.SetClientArrays();
    // Format 1 is left out, as is an array already switched on. Client unit 0 is selected again so
    // that later array calls address the first texture.
    if (!stages[1].frames.empty() && !g_GLState.texCoordArray[1] && vb.Format() != 1) {
        vb.SetTextrClientArray(1);
        Q7GL_EnableTexCoordArray(1);
        Q7GL_SetClientTexture(0);
    }
    if (state.lighting) {
        Q7GL_EnableNormalArray();
        Q7Light_BindLights(item.lights, item.lightCount);
    } else {
        Q7GL_DisableNormalArray();
        EvalConstColor(g_fGameTime);
    }
    // Set after the constant colour, so a nonzero item colour wins; 0 means the item has none.
    if (item.colour) Q7GL_SetColor(item.colour);
    if (Q7GL_TexGenOn(0)) {
        Q7GL_DisableTexCoordArray(0);
        for (const CQ7ShaderModifier& mod : stages[0].modifiers) {
            if (mod.kind != 4) continue;
            // Generated reflection vectors are in eye space. The inverse of the view's rotation
            // turns them back to world space; the translation is cleared first because directions
            // must only turn. Normals are needed here even when the pass is unlit.
            CQ7Matrix rotation = g_mView;
            rotation.SetTranslation(0.0f, 0.0f, 0.0f);
            rotation.InvertRigid();
            Q7GL_SetActiveTexture(0);
            Q7GL_SetTexMatrix(&rotation);
            Q7GL_EnableNormalArray();
        }
    }
    return 0;
}

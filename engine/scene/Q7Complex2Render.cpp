// Materials and drawing of the animated models.
#include <GL/gl.h>

#include "engine/app/Q7Clock.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7O3D.h"
#include "engine/files/Q7Str.h"
#include "platform/files.h"

namespace {

// Texture names come from data files: only names that stay inside the data
// folder are looked up.
bool SafeTextureName(const std::string& name) {
    // The mapped path is discarded; only whether the mapping succeeds matters.
    std::string host;
    return !name.empty() && platform::MapDataPath(name.c_str(), &host);
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    char ua[512], ub[512];
    Q7Str_ToUpper(a.c_str(), ua);
    Q7Str_ToUpper(b, ub);
    return std::string(ua) == ub;
}

}  // namespace

void CComplex2::LoadMaterials(const Q7O3DFile& file, CQ7Pack* pack) {
    m_iNumMaterials = static_cast<int32_t>(file.materials.size());
    m_pMaterials = new CQ7Image[m_iNumMaterials > 0 ? m_iNumMaterials : 1];
    for (int i = 0; i < m_iNumMaterials; ++i) {
        const std::string& name = file.materials[static_cast<size_t>(i)].texture;
        // A name that is not looked up is still stored, so ReplaceTexture can find the material by
        // it later.
        if (pack && SafeTextureName(name)) m_pMaterials[i].SetTexture(name.c_str(), pack, 0xFFFFFFFFu);
        else m_pMaterials[i].m_Name = name;
    }
}

void CComplex2::ReleaseMaterials() {
    delete[] m_pMaterials;
    m_pMaterials = nullptr;
    m_iNumMaterials = 0;
}

CQ7Image* CComplex2::GetMaterial(int i) const {
    return (i >= 0 && i < m_iNumMaterials) ? &m_pMaterials[i] : nullptr;
}

const CQ7IndexBuffer* CComplex2::GetIndexBuffer(int i) const {
    return (i >= 0 && i < m_iNumMaterials) ? &m_pIndexBuffers[i] : nullptr;
}

// A null material replaces the texture of every material; otherwise all materials whose name
// matches, ignoring case, are changed.
void CComplex2::ReplaceTexture(const char* texture, CQ7Pack* pack, int, const char* material) {
    if (!texture || !SafeTextureName(texture)) return;
    for (int i = 0; i < m_iNumMaterials; ++i) {
        CQ7Image& m = m_pMaterials[i];
        if (material && !SameIgnoringCase(m.m_Name, material)) continue;
        m.SetTexture(texture, pack, 0xFFFFFFFFu);
        // Cleared after SetTexture, so a flag it may have set does not survive. Replacing with a
        // null material leaves the flags alone.
        if (material) m.m_bAdditive = m.m_bAlphaTest = m.m_bMultiply = 0;
    }
}

void CComplex2::DrawMaterials(bool withMaterials) {
    for (int i = 0; i < m_iNumMaterials; ++i) {
        const CQ7IndexBuffer& ib = m_pIndexBuffers[i];
        if (ib.count <= 0) continue;
        if (withMaterials) {
            m_pMaterials[i].Apply();
            // Checked after each Apply, so an unlit model is drawn without lighting even if the
            // material switched it on.
            if (!m_bLit && g_GLState.lighting) Q7GL_DisableLighting();
        }
        ib.Draw();
    }
}

// Draws the same buffers again in plain black, flattened by the matrix alone. It relies on the
// vertex arrays Render has just set, and ends with lighting enabled whatever the state was on
// entry.
void CComplex2::DrawShadow() {
    Q7GL_DisableNormalArray();
    Q7GL_DisableTexCoordArray(0);
    Q7GL_DisableBlend();
    Q7GL_DisableLighting();
    Q7GL_DisableAlphaTest();
    Q7GL_SetColor(0xFF000000u);
    Q7GL_SetTextureMode(0);
    CQ7Matrix s, view = g_mView;
    Q7Complex2_ShadowMatrix(m_fShadowSlope, m_fShadowHeight, &s);
    // The skinned vertices are in world space, so they are flattened first and then viewed. With
    // slope 0.25 and height 5, the point (10, 8, 4) lands on (8, 5, 2).
    view.PostMultiply(s);
    glLoadMatrixf(view.m);
    DrawMaterials(false);
    glLoadMatrixf(g_mView.m);
    Q7GL_EnableNormalArray();
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    Q7GL_EnableTexCoordArray(0);
    Q7GL_EnableLighting();
    Q7GL_SetColor(0xFFFFFFFFu);
}

void CComplex2::Render() {
    if (!m_bVisible || m_iNumVertices == 0) return;
    // The frame number is noted only when Skin did work; after a cache hit, another Render in the
    // same frame asks Skin again.
    if (m_bAnimated && m_iSkinnedFrame != g_iFrameCount && Skin()) m_iSkinnedFrame = g_iFrameCount;
    // Without a valid box the model is drawn unculled.
    if (m_bBoxValid) {
        CQ7BBox box;
        box.Set(m_fBoxMin[0], m_fBoxMin[1], m_fBoxMin[2], m_fBoxMax[0], m_fBoxMax[1], m_fBoxMax[2]);
        if (!g_Frustum.BoxInside(box)) return;
    }
    // A culled model returns before this, so its upload waits until it is visible. Code that
    // changes m_pVertices must clear m_bUploaded, or the old vertices are drawn.
    if (!m_bUploaded) {
        m_VB.SetData(m_iNumVertices * static_cast<int>(sizeof(Q7Vertex)), m_pVertices);
        m_VB.count = m_iNumVertices;
        m_bUploaded = 1;
    }
    m_VB.SetClientArrays();
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    if (!m_bLit) Q7GL_DisableNormalArray();
    DrawMaterials(true);
    if (m_bShadow) DrawShadow();
}

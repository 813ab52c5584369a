/*
 * Loads a compiled level map and draws it. The bytes are parsed into a Q7MapCacheFile, from which
 * Build makes one vertex buffer and, under the same index for each material, an image, an index
 * buffer and a box. Render tests those boxes against g_Frustum, which must be current by then.
 * Both constructors enter the map in g_RenderList3D and the destructor removes it.
 */
#include "engine/scene/Q7LevelMap.h"

#include <cstdio>
#include <vector>

#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/files/Q7ResFile.h"
#include "platform/files.h"

CLevelMap::CLevelMap(const char* name, CQ7Pack* pack) {
    LoadCompiled(name, pack);
    g_RenderList3D.Append(this);
}

CLevelMap::CLevelMap() { g_RenderList3D.Append(this); }

CLevelMap::~CLevelMap() {
    Free();
    g_RenderList3D.Remove(this);
}

void CLevelMap::Free() {
    delete[] m_pMaterials;
    m_pMaterials = nullptr;
    delete[] m_pIndexBuffers;
    m_pIndexBuffers = nullptr;
    delete[] m_pBoxes;
    m_pBoxes = nullptr;
    // With the counts at zero, Render returns at once and Valid refuses every index.
    m_iNumMaterials = 0;
    m_iNumVertices = 0;
    m_VB.Release();
}

CQ7Image* CLevelMap::GetMaterial(int i) const { return Valid(i) ? &m_pMaterials[i] : nullptr; }

bool CLevelMap::LoadCompiled(const char* name, CQ7Pack* pack) {
    if (!name || !pack) return false;
    char path[600];
    // No separator is added between the two parts, so the folder must end with its own.
    std::snprintf(path, sizeof path, "%s%s.2", pack->GetFolder(), name);
    std::vector<uint8_t> bytes;
    // A failure up to here leaves the present map in place; once the bytes are handed on, the old
    // map is freed before they are parsed.
    if (!Q7Res_ReadWhole(g_pszResArchive, path, kMapCacheMaxBytes, &bytes) || bytes.empty()) return false;
    return LoadCompiledFromMemory(bytes.data(), bytes.size(), pack);
}

bool CLevelMap::LoadCompiledFromMemory(const uint8_t* data, size_t size, CQ7Pack* pack) {
    Free();
    Q7MapCacheFile file;
    if (!Q7MapCache_Parse(data, size, &file)) return false;
    Build(file, pack);
    return true;
}

void CLevelMap::LoadMaterial(int i, const std::string& texture, CQ7Pack* pack) {
    std::string host;
    bool safe = !texture.empty() && platform::MapDataPath(texture.c_str(), &host);
    if (pack && safe) m_pMaterials[i].SetTexture(texture.c_str(), pack, 0xFFFFFFFFu);
    else m_pMaterials[i].m_Name = texture;
}

// Overwrites the pointers without deleting what they held, so Free must have run first.
void CLevelMap::Build(const Q7MapCacheFile& file, CQ7Pack* pack) {
    m_iNumVertices = static_cast<int32_t>(file.vertices.size());
    if (m_iNumVertices > 0) {
        m_VB.Create(Q7VB_OBJECT, 0, Q7VF_POS_NORMAL_TEX);
        m_VB.SetData(m_iNumVertices * static_cast<int>(sizeof(Q7Vertex)), file.vertices.data());
        m_VB.count = m_iNumVertices;
    }
    m_iNumMaterials = static_cast<int32_t>(file.materials.size());
    if (m_iNumMaterials == 0) return;
    m_pMaterials = new CQ7Image[file.materials.size()];
    m_pIndexBuffers = new CQ7IndexBuffer[file.materials.size()];
    m_pBoxes = new CQ7BBox[file.materials.size()];
    for (int i = 0; i < m_iNumMaterials; ++i) {
        const Q7MapCacheMaterial& m = file.materials[static_cast<size_t>(i)];
        LoadMaterial(i, m.texture, pack);
        m_pBoxes[i].Set(m.box[0], m.box[1], m.box[2], m.box[3], m.box[4], m.box[5]);
        // A material without indices keeps its image and box so that the numbering stays aligned;
        // RenderMaterial skips it.
        if (m.indices.empty()) continue;
        m_pIndexBuffers[i].Create(Q7IB_OBJECT, 0, 2);
        // Two bytes per index, so 300 indices take 600 bytes.
        m_pIndexBuffers[i].SetData(static_cast<int>(m.indices.size() * 2), m.indices.data());
        m_pIndexBuffers[i].count = static_cast<int32_t>(m.indices.size());
    }
}

bool CLevelMap::PassesFrustum(int i) const { return g_Frustum.BoxInside(m_pBoxes[i]); }

void CLevelMap::RenderMaterial(int i) {
    if (!Valid(i) || m_pIndexBuffers[i].count <= 0) return;
    m_pMaterials[i].Apply();
    m_pIndexBuffers[i].Draw();
}

void CLevelMap::Render() {
    if (m_iNumVertices == 0 || m_iNumMaterials == 0) return;
    m_VB.SetClientArrays();
    for (int i = 0; i < m_iNumMaterials; ++i) {
        const CQ7Image& m = m_pMaterials[i];
        if (!m.m_bAdditive && !m.m_bMultiply && PassesFrustum(i)) RenderMaterial(i);
    }
    // Blended materials come after all opaque ones because they mix with the pixels already drawn.
    // A material with both flags set is drawn in this pass and in the next.
    for (int i = 0; i < m_iNumMaterials; ++i)
        if (m_pMaterials[i].m_bAdditive && PassesFrustum(i)) RenderMaterial(i);
    for (int i = 0; i < m_iNumMaterials; ++i)
        if (m_pMaterials[i].m_bMultiply && PassesFrustum(i)) RenderMaterial(i);
}

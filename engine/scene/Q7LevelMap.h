#pragma once
// Static level geometry (render object of kind 3), read from its compiled
// form "%s%s.2" (archive folder, map name): one static vertex buffer, one
// index buffer, material and culling box per material, drawn in three
// passes (opaque, additive, multiplicative). The constructor appends the map
// to g_RenderList3D; a missing or damaged file leaves an empty map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Q7BBox.h"
#include "engine/scene/Q7MapCache.h"
#include "engine/scene/Q7RenderObject.h"
#include "engine/gl/Q7VertexBuffer.h"

class CQ7Image;
class CQ7Pack;

class CLevelMap : public CRenderObject {
public:
    CLevelMap(const char* name, CQ7Pack* pack);
    CLevelMap();
    ~CLevelMap() override;

    void Render() override;
    void Update() override {}
    int GetType() const override { return 3; }

    // Reads "%s%s.2" (folder of pack, name) loose or from g_pszResArchive.
    bool LoadCompiled(const char* name, CQ7Pack* pack);
    // The same over bytes in memory; textures come from `pack` (may be null).
    bool LoadCompiledFromMemory(const uint8_t* data, size_t size, CQ7Pack* pack);
    // Draws material i when its index buffer holds indices.
    void RenderMaterial(int i);
    // Compiles the source map `name` of pack into "%s%s.2" (folder, name),
    // creating the folder; false when the source is missing or damaged or the
    // file cannot be written. Leaves the map ready to draw.
    bool Compile(const char* name, CQ7Pack* pack);

    int GetNumVertices() const { return m_iNumVertices; }
    int GetNumMaterials() const { return m_iNumMaterials; }
    const CQ7BBox* GetBox(int i) const { return Valid(i) ? &m_pBoxes[i] : nullptr; }
    const CQ7IndexBuffer* GetIndexBuffer(int i) const { return Valid(i) ? &m_pIndexBuffers[i] : nullptr; }
    CQ7Image* GetMaterial(int i) const;
    const CQ7VertexBuffer& GetVertexBuffer() const { return m_VB; }
    const std::string& GetName() const { return m_sName; }

        // Welds v into the vertex array: the first vertex with u and v within
    // 0.001, squared distance below 0.01 and normals whose dot product exceeds
    // 0.939 takes it (its normal becomes the normalised sum); otherwise v is
    // appended. Returns the index used.
    static int WeldVertex(std::vector<Q7Vertex>* vertices, const Q7Vertex& v);

private:
    bool Valid(int i) const { return i >= 0 && i < m_iNumMaterials; }
    void Free();
    void Build(const Q7MapCacheFile& file, CQ7Pack* pack);
    void LoadMaterial(int i, const std::string& texture, CQ7Pack* pack);
    bool PassesFrustum(int i) const;

    std::string m_sName;
    CQ7Image* m_pMaterials = nullptr;
    int32_t m_iNumMaterials = 0;
    int32_t m_iNumVertices = 0;
    CQ7VertexBuffer m_VB;
    CQ7IndexBuffer* m_pIndexBuffers = nullptr;
    CQ7BBox* m_pBoxes = nullptr;
};

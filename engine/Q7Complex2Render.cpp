// Materials and drawing of the animated models. Until material pictures are
// available the model keeps its texture names only and draws nothing.
#include "engine/Q7Complex2.h"
#include "engine/Q7O3D.h"

void CComplex2::Render() {}
void CComplex2::LoadMaterials(const Q7O3DFile& file, CQ7Pack*) {
    m_iNumMaterials = static_cast<int32_t>(file.materials.size());
}
void CComplex2::ReleaseMaterials() { m_iNumMaterials = 0; }
CQ7Image* CComplex2::GetMaterial(int) const { return nullptr; }
const CQ7IndexBuffer* CComplex2::GetIndexBuffer(int i) const {
    return (i >= 0 && i < m_iNumMaterials) ? &m_pIndexBuffers[i] : nullptr;
}
void CComplex2::ReplaceTexture(const char*, CQ7Pack*, int, const char*) {}

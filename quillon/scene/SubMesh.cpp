/*
 * Wraps the vertex and index buffer of one drawable piece and computes per-vertex tangent frames
 * for normal mapping. ComputeTangents works on raw vertex bytes in the 72-byte layout, before they
 * are uploaded or while they are mapped, and needs positions, normals and texture coordinates
 * already filled in.
 */
#include "quillon/scene/SubMesh.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "engine/math/Q7Vec3.h"

namespace {

// Four 16-byte slots (position, normal, tangent, binormal) come first, then two texture floats: 64
// + 8 = 72.
constexpr int kStride = 72;
constexpr int kNormal = 16, kTangent = 32, kBinormal = 48, kUv = 64;

Vec3 Read3(const uint8_t* vertex, int offset) {
    float v[3];
    std::memcpy(v, vertex + offset, sizeof v);
    return Vec3(v[0], v[1], v[2]);
}

void Write3(uint8_t* vertex, int offset, const Vec3& v) {
    const float out[3] = {v.x, v.y, v.z};
    std::memcpy(vertex + offset, out, sizeof out);
}

void ReadUv(const uint8_t* vertex, float uv[2]) { std::memcpy(uv, vertex + kUv, 2 * sizeof(float)); }

void TangentsOfTriangle(uint8_t* base, const uint16_t i[3]) {
    uint8_t* v[3] = {base + i[0] * kStride, base + i[1] * kStride, base + i[2] * kStride};
    const Vec3 p0 = Read3(v[0], 0);
    const Vec3 e1 = Read3(v[1], 0) - p0, e2 = Read3(v[2], 0) - p0;
    float uv0[2], uv1[2], uv2[2];
    ReadUv(v[0], uv0);
    ReadUv(v[1], uv1);
    ReadUv(v[2], uv2);
    const float du1 = uv1[0] - uv0[0], dv1 = uv1[1] - uv0[1];
    const float du2 = uv2[0] - uv0[0], dv2 = uv2[1] - uv0[1];
    float d = du1 * dv2 - du2 * dv1;
    // Triangles with almost no texture area would divide by zero; with 1 the directions stay
    // finite and are normalized below anyway.
    if (std::fabs(d) < 1e-6f) d = 1.0f;
    Vec3 t = (e1 * dv2 - e2 * dv1) * (1.0f / d);
    // For edges +X and +Y with texture steps (1,0) and (0,1), t is +X and b is -Y, so the binormal
    // points toward falling v.
    Vec3 b = (e1 * du2 - e2 * du1) * (1.0f / d);
    t.Normalize();
    b.Normalize();
    for (uint8_t* vertex : v) {
        const Vec3 n = Read3(vertex, kNormal);
        // Removes the part along the vertex normal, which must have unit length for this to work.
        Vec3 tangent = t - n * n.Dot(t);
        Vec3 binormal = b - n * n.Dot(b) - tangent * tangent.Dot(b);
        tangent.Normalize();
        binormal.Normalize();
        Write3(vertex, kTangent, tangent);
        Write3(vertex, kBinormal, binormal);
    }
}

}  // namespace

void CQ7SubMesh::Create(bool billboard, int dynamic, int format) {
    vertices.Create(billboard ? Q7VB_MEMORY : Q7VB_OBJECT, dynamic, format);
    indices.Create(billboard ? Q7IB_MEMORY : Q7IB_OBJECT, dynamic, 0);
}

void CQ7SubMesh::Draw() const { indices.DrawAs(indices.Format() == 0 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT); }

void CQ7SubMesh::Release() {
    vertices.Release();
    indices.Release();
}

void CQ7SubMesh::ComputeTangents(void* vertexData, int vertexCount, const uint16_t* indices, int indexCount) {
    if (!vertexData || !indices) return;
    uint8_t* base = static_cast<uint8_t*>(vertexData);
    // One or two leftover indices are ignored: 7 indices give the triangles at 0 and 3.
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const uint16_t tri[3] = {indices[k], indices[k + 1], indices[k + 2]};
        if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount) continue;
        TangentsOfTriangle(base, tri);
    }
}

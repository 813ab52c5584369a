// Tangent space of the 72-byte vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "quillon/scene/SubMesh.h"

namespace {

struct Vertex {
    float position[4];
    float normal[4];
    float tangent[4];
    float binormal[4];
    float uv[2];
};
static_assert(sizeof(Vertex) == 72, "the tangent-space format");

Vertex At(float x, float y, float u, float v) {
    Vertex out{};
    out.position[0] = x;
    out.position[1] = y;
    out.position[3] = 1;
    out.normal[2] = 1;
    out.uv[0] = u;
    out.uv[1] = v;
    return out;
}

void ExpectVec(const float* v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-5f);
    EXPECT_NEAR(v[1], y, 1e-5f);
    EXPECT_NEAR(v[2], z, 1e-5f);
}

TEST(SubMeshTangents, FollowTheTextureAxesAndTheLastTriangleWins) {
    // Triangle 0 maps u along +x; triangle 1 (sharing vertex 0) along +y.
    std::vector<Vertex> v = {At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1), At(0, 2, 1, 0), At(-2, 0, 0, 1)};
    const uint16_t indices[6] = {0, 1, 2, 0, 3, 4};
    CQ7SubMesh::ComputeTangents(v.data(), 5, indices, 6);
    ExpectVec(v[1].tangent, 1, 0, 0);
    ExpectVec(v[1].binormal, 0, -1, 0);  // (e1 du2 - e2 du1) / d
    ExpectVec(v[3].tangent, 0, 1, 0);
    ExpectVec(v[0].tangent, 0, 1, 0);  // shared: the later triangle's
}

TEST(SubMeshTangents, EqualTextureCoordinatesStillWriteTangents) {
    std::vector<Vertex> v = {At(0, 0, 0.5f, 0.5f), At(1, 0, 0.5f, 0.5f), At(0, 1, 0.5f, 0.5f)};
    for (Vertex& x : v) x.tangent[0] = x.binormal[0] = 9.0f;
    const uint16_t indices[3] = {0, 1, 2};
    CQ7SubMesh::ComputeTangents(v.data(), 3, indices, 3);
    for (const Vertex& x : v) {
        // d is taken as 1: both come out zero (written, and no NaN).
        EXPECT_EQ(x.tangent[0], 0.0f);
        EXPECT_EQ(x.binormal[0], 0.0f);
    }
}

TEST(SubMeshTangents, TrianglesNamingVerticesPastTheMappedOnesAreSkipped) {
    std::vector<Vertex> v = {At(0, 0, 0, 0), At(1, 0, 1, 0), At(0, 1, 0, 1)};
    const Vertex before = v[0];
    const uint16_t indices[7] = {0, 1, 3, 2, 0, 60000, 1};  // and a trailing partial triangle
    CQ7SubMesh::ComputeTangents(v.data(), 3, indices, 7);
    EXPECT_EQ(std::memcmp(&v[0], &before, sizeof before), 0);
}

}  // namespace

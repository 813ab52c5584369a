/*
 * Exercises the map formats purely in memory, with no files and no drawing. Compiled bytes go
 * through Q7MapCache_Parse and back through Q7MapCache_Write. Source bytes go through
 * Q7SourceMap_Parse, and Q7Map_BuildCache turns the result into the same cache structure. The
 * refusal tests start from bytes known to parse and spoil one thing at a time, so a failure points
 * at a single check. Vertex welding is tested directly through CLevelMap::WeldVertex and again as
 * part of the build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Q7LevelMap.h"
#include "engine/scene/Q7MapCache.h"
#include "tools/fixtures/MapWriter.h"

namespace {

using namespace fixtures;

// A unit square in x and z, with u copied from x so that vertex 1 can be recognised by u = 1. One
// material holds both triangles and the other holds none, which makes the parser step over an
// empty index list.
CompiledMap TwoMaterialMap() {
    CompiledMap m;
    for (int i = 0; i < 4; ++i) {
        MapVertex v;
        v.x = static_cast<float>(i & 1);
        // The upper bit of i gives z, so i = 2 is the corner (0, 1) and i = 3 is (1, 1).
        v.z = static_cast<float>(i >> 1);
        v.u = v.x;
        m.vertices.push_back(v);
    }
    MapMaterial ground;
    ground.texture = "grass.bmp";
    ground.box[3] = ground.box[4] = ground.box[5] = 1;
    ground.indices = {0, 1, 2, 1, 3, 2};
    MapMaterial empty;
    empty.texture = "#glow.bmp";
    m.materials = {ground, empty};
    return m;
}

bool Parse(const std::vector<uint8_t>& bytes, Q7MapCacheFile* f) {
    return Q7MapCache_Parse(bytes.data(), bytes.size(), f);
}

TEST(MapCacheTest, ReadsVerticesMaterialsBoxesAndIndices) {
    Q7MapCacheFile f;
    ASSERT_TRUE(Parse(WriteCompiledMap(TwoMaterialMap()), &f));
    ASSERT_EQ(f.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(f.vertices[3].px, 1.0f);
    EXPECT_FLOAT_EQ(f.vertices[3].pz, 1.0f);
    EXPECT_FLOAT_EQ(f.vertices[3].ny, 1.0f);
    EXPECT_FLOAT_EQ(f.vertices[1].u, 1.0f);
    ASSERT_EQ(f.materials.size(), 2u);
    EXPECT_EQ(f.materials[0].texture, "grass.bmp");
    EXPECT_EQ(f.materials[0].indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_FLOAT_EQ(f.materials[0].box[5], 1.0f);
    EXPECT_TRUE(f.materials[1].indices.empty());
    // The engine's own writer gives the same bytes.
    EXPECT_EQ(Q7MapCache_Write(f), WriteCompiledMap(TwoMaterialMap()));
}

TEST(MapCacheTest, LongTextureNamesAreCutAndSkipped) {
    CompiledMap m = TwoMaterialMap();
    // Of the 70 characters the parser keeps 63 and must still step over the other 7. Otherwise the
    // box would be read from the middle of the name, and material 1 would not be found.
    m.materials[0].texture = std::string(70, 'x');
    Q7MapCacheFile f;
    ASSERT_TRUE(Parse(WriteCompiledMap(m), &f));
    EXPECT_EQ(f.materials[0].texture, std::string(63, 'x'));
    EXPECT_EQ(f.materials[0].indices.size(), 6u);  // the box and indices still line up
    EXPECT_EQ(f.materials[1].texture, "#glow.bmp");
}

TEST(MapCacheTest, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = WriteCompiledMap(TwoMaterialMap());
    // The text serves only the failure message. The byte count printed beside it tells the
    // truncated cases apart.
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    std::vector<Case> cases;
    // Cuts range from an empty file to a single missing byte. A length of 3 ends inside the
    // four-byte vertex count, so even that first read needs a bounds check.
    for (size_t cut : {size_t(0), size_t(3), size_t(50), good.size() - 1, good.size() - 30})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    CompiledMap bad = TwoMaterialMap();
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range.
    bad.materials[0].indices[4] = 4;
    cases.push_back({"index past the vertices", WriteCompiledMap(bad)});
    bad = TwoMaterialMap();
    // Leaves five indices, each still in range, so only the rule that the count is a multiple of
    // three can refuse the file.
    bad.materials[0].indices.pop_back();
    cases.push_back({"not whole triangles", WriteCompiledMap(bad)});
    std::vector<uint8_t> huge = good;
    // Stored low byte first, this is 0x0FFFFFFF, or 268,435,455 vertices. It is positive even as a
    // signed number, so it has to be refused by comparing it with the bytes present.
    huge[0] = 0xFF; huge[1] = 0xFF; huge[2] = 0xFF; huge[3] = 0x0F;
    cases.push_back({"huge vertex count", huge});
    for (const Case& c : cases) {
        Q7MapCacheFile f;
        EXPECT_FALSE(Parse(c.bytes, &f)) << c.what << " " << c.bytes.size();
    }
}

// Fixes position and texture coordinates so that corners differ only in their normal. Callers pass
// a cosine and a sine, which keeps the normal at unit length.
Q7Vertex Corner(float nx, float ny) {
    Q7Vertex v = {1, 2, 3, 0, nx, ny, 0, 0, 0.5f, 0.5f};
    return v;
}

TEST(MapCacheTest, WeldingJoinsCloseNormalsOnly) {
    // The two angles lie on either side of the welding limit: 15 degrees must join and 25 must
    // not.
    const float d15 = 15 * 3.14159265f / 180, d25 = 25 * 3.14159265f / 180;
    std::vector<Q7Vertex> verts;
    // The return value is the index of the vertex to use, either an existing one or a new one
    // added at the end.
    EXPECT_EQ(CLevelMap::WeldVertex(&verts, Corner(1, 0)), 0);
    EXPECT_EQ(CLevelMap::WeldVertex(&verts, Corner(std::cos(d15), std::sin(d15))), 0);
    EXPECT_EQ(verts.size(), 1u);
    // The joined normal must be scaled back to unit length. A plain average of normals 15 degrees
    // apart has a squared length of about 0.983 and would fail here.
    EXPECT_NEAR(verts[0].nx * verts[0].nx + verts[0].ny * verts[0].ny, 1.0f, 1e-5f);
    EXPECT_GT(verts[0].ny, 0.0f);  // the normal turned toward the new one
    // Starts a new list because the normal in the first has already turned toward 15 degrees, so
    // it is no longer a full 25 degrees from the next corner.
    std::vector<Q7Vertex> apart;
    CLevelMap::WeldVertex(&apart, Corner(1, 0));
    EXPECT_EQ(CLevelMap::WeldVertex(&apart, Corner(std::cos(d25), std::sin(d25))), 1);
    Q7Vertex moved = Corner(1, 0);
    // Position and normal match vertex 0 exactly, so index 2 shows that a difference of 0.002 in u
    // is enough to keep corners apart.
    moved.u += 0.002f;
    EXPECT_EQ(CLevelMap::WeldVertex(&apart, moved), 2);
    moved = Corner(1, 0);
    moved.px += 0.11f;
    EXPECT_EQ(CLevelMap::WeldVertex(&apart, moved), 3);
}

TEST(MapCacheTest, CompilerWeldsGroupsAndBoxes) {
    SourceMap src;
    src.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    SourceMapFace a;
    a.corner[0] = 0; a.corner[1] = 1; a.corner[2] = 2;
    SourceMapFace b = a;
    b.corner[0] = 1; b.corner[1] = 3; b.corner[2] = 2;
    SourceMapFace dropped = a;
    // Only materials 0 to 2 exist. The parser accepts the face and the build leaves it out, which
    // is why the index counts below add up to two triangles.
    dropped.material = 5;
    b.material = 1;
    src.faces = {a, b, dropped};
    src.nodes = 2;
    src.materials = {"floor.bmp", "ab", "tile.bmp"};
    std::vector<uint8_t> bytes = WriteSourceMap(src);
    Q7SourceMap parsed;
    ASSERT_TRUE(Q7SourceMap_Parse(bytes.data(), bytes.size(), &parsed));
    EXPECT_EQ(parsed.materials[1], "");  // two characters: no texture
    Q7MapCacheFile out;
    ASSERT_TRUE(Q7Map_BuildCache(parsed, &out));
    EXPECT_EQ(out.vertices.size(), 4u);  // shared corners welded (same u, v)
    // (p2 - p0) x (p1 - p0) with p0 (0,0,0), p1 (1,0,0), p2 (0,0,1) points up.
    EXPECT_FLOAT_EQ(out.vertices[0].ny, 1.0f);
    EXPECT_EQ(out.materials[0].indices.size(), 3u);
    EXPECT_EQ(out.materials[1].indices.size(), 3u);
    // A material without faces keeps its place in the list, so material numbers mean the same
    // before and after the build.
    EXPECT_TRUE(out.materials[2].indices.empty());
    // Face b has z values 0, 1 and 1, negated to 0, -1 and -1. The box therefore runs from -1 to 0
    // in z.
    EXPECT_FLOAT_EQ(out.materials[1].box[2], -1.0f);  // min of -z
    EXPECT_FLOAT_EQ(out.materials[1].box[5], 0.0f);
    // The grid welder agrees with the linear one.
    std::vector<Q7Vertex> linear;
    // Feeds in vertices that are already welded. If the grid had missed a close pair, the linear
    // search would join it and end with fewer.
    for (const Q7Vertex& v : out.vertices) CLevelMap::WeldVertex(&linear, v);
    EXPECT_EQ(linear.size(), out.vertices.size());
}

TEST(MapCacheTest, DamagedSourceMapsAreRefused) {
    SourceMap src;
    src.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    src.faces.resize(1);
    src.materials = {"floor.bmp"};
    std::vector<uint8_t> good = WriteSourceMap(src);
    Q7SourceMap out;
    // Confirms that the unspoiled map parses, so each refusal below is due to its one change.
    ASSERT_TRUE(Q7SourceMap_Parse(good.data(), good.size(), &out));
    SourceMap badVersion = src;
    badVersion.version = 101;
    SourceMap badCorner = src;
    // Three positions allow corners 0 to 2, so 3 is one past the end.
    badCorner.faces[0].corner[2] = 3;
    for (const auto& bytes : {WriteSourceMap(badVersion), WriteSourceMap(badCorner),
                              std::vector<uint8_t>(good.begin(), good.end() - 1)}) {
        EXPECT_FALSE(Q7SourceMap_Parse(bytes.data(), bytes.size(), &out));
    }
}

TEST(MapCacheTest, CompilerTakesFarAndNonFiniteCorners) {
    const float inf = std::numeric_limits<float>::infinity();
    SourceMap src;
    // Positions 0 and 3 are the same far point, and the others are infinite or not a number. Such
    // values do not fit an integer grid cell, and NaN compares equal to nothing, itself included,
    // so the welder must cope with both.
    src.positions = {{1e30f, 0, 0}, {-inf, 0, 0}, {std::nanf(""), 0, 0}, {1e30f, 0, 0}};
    SourceMapFace a;
    SourceMapFace b;
    b.corner[0] = 3; b.corner[1] = 1; b.corner[2] = 2;
    src.faces = {a, b};
    src.materials = {"floor.bmp"};
    std::vector<uint8_t> bytes = WriteSourceMap(src);
    Q7SourceMap parsed;
    ASSERT_TRUE(Q7SourceMap_Parse(bytes.data(), bytes.size(), &parsed));
    Q7MapCacheFile out;
    ASSERT_TRUE(Q7Map_BuildCache(parsed, &out));
    // Both faces keep their three corners, 2 x 3 = 6 indices, however their vertices were welded.
    EXPECT_EQ(out.materials[0].indices.size(), 6u);
}

}  // namespace

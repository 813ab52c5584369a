// ZRM files through the writer: every node kind and key type round-trips,
// the frame conversions match the stored values, and damaged files are
// rejected or trimmed without reading past their bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "quillon/render/ShaderManager.h"
#include "quillon/scene/ZrmReader.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZrmWriter.h"

namespace {

using fixtures::ZrmNode;
using fixtures::ZrmTree;
using fixtures::ZrmVec;

// Trees are built in memory, turned into bytes by the fixture writer and loaded with LoadBytes,
// and the resulting node tree is compared with what went in. Some tests patch, cut or extend the
// bytes between the two steps to reach cases the writer would not make. Meshes also depend on the
// shader list filled in SetUp, since the shader found for a submesh decides its vertex format.
// Expected values are mostly in the engine's frame, because the writer converts to the file's
// frame and the reader converts back.
void ExpectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Compares component by component, so a quaternion with all signs reversed fails here although it
// stands for the same rotation.
void ExpectQuat(const CQ7Quat& q, const fixtures::ZrmQuat& e) {
    EXPECT_NEAR(q.x, e[0], 1e-5f);
    EXPECT_NEAR(q.y, e[1], 1e-5f);
    EXPECT_NEAR(q.z, e[2], 1e-5f);
    EXPECT_NEAR(q.w, e[3], 1e-5f);
}

// Builds flat 2 by 2 squares in the plane z = 0, ten units apart along x, with four vertices and
// two triangles each. Texture coordinates run from 0 to 1 over a square.
fixtures::ZrmSubMesh Square(const char* shader, int quads = 1) {
    fixtures::ZrmSubMesh s;
    s.shader = shader;
    for (int q = 0; q < quads; ++q) {
        const float x = 10.0f * static_cast<float>(q);
        const float corners[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        const uint16_t base = static_cast<uint16_t>(s.vertices.size());
        for (const auto& c : corners) {
            fixtures::ZrmVertex v;
            v.position = {x + c[0], c[1], 0};
            v.u = c[0] / 2;
            v.v = c[1] / 2;
            s.vertices.push_back(v);
        }
        // Indices are relative to the square's first vertex: the second square has base 4 and gets
        // 4, 5, 6, 4, 6, 7.
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) s.indices.push_back(static_cast<uint16_t>(base + i));
    }
    return s;
}

class ZrmTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        // Empties the list after the base set-up, so lookups in these tests meet just the three
        // shaders added below.
        Q7Shader_FreeAll();
        for (const char* name : {"BUMPY", "GLOW", "PLAIN"}) {
            CQ7Shader* s = new CQ7Shader;
            s->name = name;
            // The first letter picks the flags: BUMPY is a shader material, GLOW a billboard, and
            // PLAIN neither. The mesh checks rely on these three cases.
            s->shaderMaterial = name[0] == 'B';
            s->billboard = name[0] == 'G';
            Q7Shader_Add(s);
        }
    }
    void TearDown() override {
        Q7Shader_FreeAll();
        BenchBuildTest::TearDown();
    }
    // A tree with one node of every kind and keys of every type.
    static ZrmTree FullTree() {
        ZrmTree t;
        t.start = 1;
        t.end = 5;
        t.timeScale = 2;
        ZrmNode& root = t.root;
        root.name = "ROOT";
        root.position = {1, 3, -2};
        root.rotation = {0, 0.6f, 0, 0.8f};
        root.boxes.push_back(fixtures::ZrmBox({-1, -1, -1}, {1, 1, 1}));
        root.points = {{1, 2, 3}};
        root.triangles = {0, 0, 0};
        // Types 0 and 1 are read back with their tangents, and type 0 with its two ease values as
        // well; for type 7 the test looks at the value alone.
        root.positionKeys = {{0, 0.0f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.25f, 0.5f},
                             {1, 1.0f, {1, 2, 3}, {0, 0, 1}, {1, 1, 1}, 0, 0},
                             {7, 2.0f, {4, 5, 6}, {}, {}, 0, 0}};
        root.rotationKeys = {{0, 0.5f, {0, 0, 0.6f, 0.8f}, {0.6f, 0, 0, 0.8f}, {0, 0.8f, 0, 0.6f}, 0.1f, 0.2f},
                             {1, 1.5f, {0.8f, 0, 0, 0.6f}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0},
                             {3, 2.5f, {0, 0, 0, 1}, {}, {}, 0, 0}};
        root.scaleKeys = {{0, 0.0f, {1, 1, 1}}};
        root.visibilityKeys = {{0, 0.0f, 0.0f}, {1, 1.0f, 1.0f}, {5, 2.0f, 0.5f}};
        ZrmNode mesh;
        mesh.kind = 1;
        mesh.name = "MESH";
        mesh.submeshes = {Square("plain"), Square("bumpy"), Square("glow", 2), Square("unknown")};
        ZrmNode light;
        light.kind = 2;
        light.name = "2LAMP";
        light.colour = {1, 0.5f, 0.25f};
        light.range = 150;
        // Slightly above pi, so that the reader has to bring it down.
        light.cone = 3.2f;
        ZrmNode target;
        target.name = "AIM";
        target.position = {0, 0, 10};
        light.target.push_back(target);
        ZrmNode line;
        line.kind = 3;
        line.polylineShader = "PLAIN";
        line.lists = {{{1, 3, 2}, {0, 0, 0}}, {{5, 5, 5}}};
        ZrmNode sparks;
        sparks.kind = 4;
        sparks.name = "SPARKS";
        sparks.offset = {0, 1, 2};
        // Length 2 on purpose: the reader must give back a unit direction, as it must for the
        // length 3 of the sound node below.
        sparks.direction = {0, 2, 0};
        ZrmNode axes;
        axes.kind = 5;
        axes.axes = {ZrmVec{1, 0, 0}, ZrmVec{0, 1, 0}, ZrmVec{0, 0, 1}};
        axes.axisValues = {1, 2, 3, 4, 5, 6};
        ZrmNode hum;
        hum.kind = 6;
        hum.name = "HUM";
        hum.direction = {3, 0, 0};
        // The nodes are copied in here, so any change to them has to come before this line. The
        // round-trip test casts the children by this order.
        root.children = {mesh, light, line, sparks, axes, hum};
        return t;
    }
    // Passes the pointer and exact size of the vector, which for an empty one may be a null
    // pointer with size 0.
    static bool Load(const std::vector<uint8_t>& bytes, CQ7ModelFile* file) {
        return file->LoadBytes(bytes.data(), bytes.size());
    }
};

TEST_F(ZrmTest, EveryKindAndKeyTypeRoundTrips) {
    CQ7ModelFile file;
    ASSERT_TRUE(Load(fixtures::WriteZrm(FullTree()), &file));
    const CQ7NodeTree& t = file.tree;
    EXPECT_EQ(t.animationStart, 1.0f);
    EXPECT_EQ(t.animationEnd, 5.0f);
    EXPECT_EQ(t.timeScale, 2.0f);
    EXPECT_EQ(t.nodeCount, 8u);  // the light's target counts, yet is no child
    // The root and its six children make seven; the light's target is left out of the table.
    EXPECT_EQ(t.nodeTable.size(), 7u);
    EXPECT_EQ(t.meshCount, 1u);
    EXPECT_EQ(t.lightCount, 1u);
    EXPECT_EQ(t.particleCount, 1u);
    EXPECT_EQ(t.soundCount, 1u);
    EXPECT_TRUE(t.animated);
    EXPECT_EQ(t.boxTotal, 1u);
    EXPECT_EQ(t.pointTotal, 1u);
    EXPECT_EQ(t.indexTotal, 3u);
    // Times are merged over all tracks: 0, 1 and 2 from position, scale and visibility, and 0.5,
    // 1.5 and 2.5 from rotation.
    EXPECT_EQ(t.keyTimes.size(), 6u);
    const CQ7Node& root = *t.root;
    EXPECT_EQ(root.name, "ROOT");
    // The tracks at time 0 replace the rest transform.
    ExpectVec(root.position, 0, 0, 0);
    // The first rotation key is at 0.5, so at time 0 the track gives that key's value.
    ExpectQuat(root.rotation, {0, 0, 0.6f, 0.8f});
    ASSERT_EQ(root.positionKeys.size(), 3u);
    const CQ7PosKey& p0 = root.positionKeys[0];
    ExpectVec(p0.inTangent, 1, 0, 0);
    ExpectVec(p0.outTangent, 0, 1, 0);
    EXPECT_EQ(p0.easeIn, 0.25f);
    EXPECT_EQ(p0.easeOut, 0.5f);
    ExpectVec(root.positionKeys[1].outTangent, 1, 1, 1);
    EXPECT_EQ(root.positionKeys[2].type, 7u);
    ExpectVec(root.positionKeys[2].value, 4, 5, 6);
    ASSERT_EQ(root.rotationKeys.size(), 3u);
    ExpectQuat(root.rotationKeys[0].value, {0, 0, 0.6f, 0.8f});
    ExpectQuat(root.rotationKeys[0].in, {0.6f, 0, 0, 0.8f});
    ExpectQuat(root.rotationKeys[0].out, {0, 0.8f, 0, 0.6f});
    EXPECT_FLOAT_EQ(root.rotationKeys[0].easeOut, 0.2f);
    ExpectQuat(root.rotationKeys[1].value, {0.8f, 0, 0, 0.6f});
    EXPECT_EQ(root.scaleKeys.size(), 1u);
    ASSERT_EQ(root.visibilityKeys.size(), 3u);
    EXPECT_EQ(root.visibilityKeys[2].value, 0.5f);
    ASSERT_EQ(root.children.size(), 6u);

    // The cast is unchecked and trusts the child order of FullTree; the kind is asserted before
    // any mesh field is read.
    const CQ7MeshNode& mesh = static_cast<const CQ7MeshNode&>(*root.children[0]);
    ASSERT_EQ(mesh.Kind(), Q7NODE_MESH);
    ASSERT_EQ(mesh.submeshCount, 4);
    EXPECT_EQ(mesh.shaders[0]->name, "PLAIN");
    EXPECT_EQ(mesh.shaders[3], Q7Shader_Find("anything", true));  // unknown name: the list's first
    EXPECT_EQ(mesh.submeshes[0].vertices.Format(), Q7VF_POS_NORMAL_TEX);
    EXPECT_EQ(mesh.submeshes[0].indices.count, 6);
    // The shader material flag of BUMPY selects the tangent space format, where the plain shader
    // got position, normal and texture.
    EXPECT_EQ(mesh.submeshes[1].vertices.Format(), Q7VF_TANGENT_SPACE);
    const CQ7SubMesh& glow = mesh.submeshes[2];
    // A billboard submesh keeps one record for each square in place of its four vertices, and
    // needs no indices.
    EXPECT_EQ(glow.vertices.count, 2);
    EXPECT_EQ(glow.indices.count, 0);
    const float* record = static_cast<const float*>(glow.vertices.Data());
    ASSERT_NE(record, nullptr);
    // Centre of the six indexed positions (0, 2, 3 twice), radius to the first.
    EXPECT_NEAR(record[4], 10.0f + 6.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(record[5], 6.0f / 6.0f, 1e-5f);
    // From the centre (11, 1) to the first corner (10, 0) is one unit along each axis, hence the
    // root of 2.
    EXPECT_NEAR(record[7], std::sqrt(2.0f), 1e-5f);
    // The plain vertices: v flipped back, w = 1.
    const float* v = static_cast<const float*>(mesh.submeshes[0].vertices.Data());
    EXPECT_EQ(v[3], 1.0f);
    // A vertex takes ten floats here, with v as the last. Vertex 2 is the corner (2, 2), whose v
    // was written as 2 / 2 = 1.
    EXPECT_NEAR(v[10 * 2 + 9], 1.0f, 1e-6f);  // vertex 2's v
    // The bounds of all submeshes run from 0 to 12 in x and 0 to 2 in y, because the glow mesh has
    // a second square. Half the diagonal is about 6.08; without the height it is 6.
    EXPECT_NEAR(mesh.radius, std::sqrt(12.0f * 12.0f + 4.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(mesh.horizontalRadius, 6.0f, 1e-4f);

    const CQ7LightNode& light = static_cast<const CQ7LightNode&>(*root.children[1]);
    // The tree sets no type for a light, yet this one reads as 3, where the bare "lamp" of the
    // cone test reads as 1.
    EXPECT_EQ(light.type, 3u);
    EXPECT_NEAR(light.cone, 3.14159265f, 1e-6f);
    EXPECT_EQ(light.range, 150.0f);
    EXPECT_EQ(light.colour[3], 1.0f);
    ASSERT_NE(light.target, nullptr);
    ExpectVec(light.target->position, 0, 0, 10);

    const CQ7PolylineNode& line = static_cast<const CQ7PolylineNode&>(*root.children[2]);
    EXPECT_EQ(line.shader, Q7Shader_Find("PLAIN", false));
    ASSERT_EQ(line.lists.size(), 2u);
    EXPECT_EQ(line.lists[0][0].x, 1.0f);
    EXPECT_EQ(line.lists[0][0].y, 3.0f);
    EXPECT_EQ(line.lists[0][0].z, 2.0f);

    const CQ7EmitterNode& sparks = static_cast<const CQ7EmitterNode&>(*root.children[3]);
    EXPECT_EQ(sparks.Kind(), Q7NODE_PARTICLE);
    ExpectVec(sparks.offset, 0, 1, 2);
    ExpectVec(sparks.direction, 0, 1, 0);
    const CQ7AxisNode& axes = static_cast<const CQ7AxisNode&>(*root.children[4]);
    ExpectVec(axes.vectors[2], 0, 0, 1);
    EXPECT_EQ(axes.values[5], 6.0f);
    EXPECT_EQ(root.children[5]->Kind(), Q7NODE_SOUND);
    ExpectVec(static_cast<const CQ7EmitterNode&>(*root.children[5]).direction, 1, 0, 0);
}

TEST_F(ZrmTest, StoredValuesAreTheFilesFrame) {
    ZrmTree t;
    t.root.position = {1, 3, -2};
    t.root.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    const std::vector<uint8_t> bytes = fixtures::WriteZrm(t, 4);
    // Magic, version, three floats, tag, kind, empty name: the position.
    float stored[7];
    // The position starts at byte 26, which is not aligned for floats, so the seven values are
    // copied out: three of position, then four of rotation.
    std::memcpy(stored, bytes.data() + 4 + 4 + 12 + 4 + 1 + 1, sizeof stored);
    // The file holds (x, -z, y) of the engine's position, so (1, 3, -2) is stored as (1, 2, 3).
    EXPECT_EQ(stored[0], 1.0f);
    EXPECT_EQ(stored[1], 2.0f);
    EXPECT_EQ(stored[2], 3.0f);
    // The engine's (-x, -z, y, w) of the stored (x, y, z, w).
    EXPECT_FLOAT_EQ(stored[3], 0.0f);
    EXPECT_FLOAT_EQ(stored[4], 0.0f);
    EXPECT_FLOAT_EQ(stored[5], -0.6f);
    EXPECT_FLOAT_EQ(stored[6], 0.8f);
}

TEST_F(ZrmTest, VersionsAndTreeCounts) {
    ZrmTree t;
    t.root.name = "ONLY";
    CQ7ModelFile file;
    EXPECT_TRUE(Load(fixtures::WriteZrm(t, 4), &file));
    std::vector<uint8_t> three = fixtures::WriteZrm(t, 5, 3);
    // Bytes left over after the trees must not fail the load.
    three.insert(three.end(), 50, 0xEE);
    EXPECT_TRUE(Load(three, &file));
    EXPECT_EQ(file.tree.root->name, "ONLY");
    // Version 3 is refused, and so is a version 5 file whose tree count is 0.
    EXPECT_FALSE(Load(fixtures::WriteZrm(t, 3), &file));
    EXPECT_FALSE(Load(fixtures::WriteZrm(t, 5, 0), &file));
    std::vector<uint8_t> magic = fixtures::WriteZrm(t, 4);
    magic[3] = 'G';
    EXPECT_FALSE(Load(magic, &file));
}

TEST_F(ZrmTest, RotationsAndConesAtTheirEdges) {
    // The first three are too small or not a number, and become the identity instead of being
    // scaled up. The last has length 2, so it is halved to 0.6 and 0.8 and then turned into the
    // engine's frame.
    struct Case {
        fixtures::ZrmQuat stored;
        fixtures::ZrmQuat expected;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 1}},
        {{0.0005f, -0.0009f, 0.0f, 0.0002f}, {0, 0, 0, 1}},
        {{0, 0, 0, std::numeric_limits<float>::quiet_NaN()}, {0, 0, 0, 1}},
        {{0.6f, 0, 0, 0.8f}, {-0.6f, 0, 0, 0.8f}},
        {{0, 0, 1.2f, 1.6f}, {0, -0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        ZrmTree t;
        t.root.rotation = c.stored;
        // Makes the writer put the numbers down unconverted, so the reader's own frame change
        // shows in the result.
        t.root.rotationAsStored = true;
        fixtures::ZrmRotKey key;
        key.value = {c.expected[0], c.expected[1], c.expected[2], c.expected[3]};
        CQ7ModelFile file;
        ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file));
        ExpectQuat(file.tree.root->rotation, c.expected);
    }
    // A quaternion that is not of unit length: the node's is scaled to unit
    // length, a key's keeps its angle from w about its normalised axis.
    {
        ZrmTree t;
        t.root.rotation = {0.5f, 0, 0, 0.5f};
        t.root.rotationAsStored = true;
        fixtures::ZrmNode keyed;
        fixtures::ZrmRotKey key;
        key.value = {-0.5f, 0, 0, 0.5f};  // stored as (0.5, 0, 0, 0.5)
        keyed.rotationKeys = {key};
        t.root.children = {keyed};
        CQ7ModelFile file;
        ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file));
        // The length of (0.5, 0, 0, 0.5) is about 0.7071, and dividing by it gives 0.7071 for both
        // parts.
        ExpectQuat(file.tree.root->rotation, {-0.70710678f, 0, 0, 0.70710678f});
        ASSERT_EQ(file.tree.root->children.size(), 1u);
        ASSERT_EQ(file.tree.root->children[0]->rotationKeys.size(), 1u);
        // Here w stays 0.5, which is the cosine of 60 degrees, and the axis part becomes the sine
        // of that angle, 0.8660.
        ExpectQuat(file.tree.root->children[0]->rotationKeys[0].value, {-0.8660254f, 0, 0, 0.5f});
    }
    for (float cone : {3.1f, 3.2f}) {
        ZrmTree t;
        t.root.kind = 2;
        t.root.name = "lamp";
        t.root.cone = cone;
        CQ7ModelFile file;
        ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file));
        const CQ7LightNode& l = static_cast<const CQ7LightNode&>(*file.tree.root);
        // A cone of 3.1 lies below pi and must come through unchanged, while 3.2 is cut to pi.
        EXPECT_FLOAT_EQ(l.cone, cone > 3.1f ? 3.14159265f : 3.1f);
        EXPECT_EQ(l.type, 1u);
    }
}

TEST_F(ZrmTest, BillboardRecordsAreBoundByVerticesAndIndices) {
    // The count is the smaller of vertices / 4 and triangles / 2, both rounded down. Six vertices
    // and four triangles give min(1, 2) = 1; three vertices make no whole square, so 0.
    struct Case {
        int vertices, triangles, records;
    } cases[] = {{8, 4, 2}, {8, 2, 1}, {6, 4, 1}, {3, 1, 0}};
    for (const Case& c : cases) {
        ZrmTree t;
        t.root.kind = 1;
        fixtures::ZrmSubMesh s = Square("glow", 2);
        s.vertices.resize(static_cast<size_t>(c.vertices));
        s.indices.resize(static_cast<size_t>(c.triangles) * 3);
        // Brings the indices back inside the shortened vertex list, since one index past the end
        // makes the whole load fail.
        for (uint16_t& i : s.indices) i = static_cast<uint16_t>(i % c.vertices);
        t.root.submeshes = {s};
        CQ7ModelFile file;
        ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file)) << c.vertices;
        EXPECT_EQ(static_cast<const CQ7MeshNode&>(*file.tree.root).submeshes[0].vertices.count, c.records)
            << c.vertices << " " << c.triangles;
    }
}

TEST_F(ZrmTest, KeyTimesAreDistinctAndAtMost255) {
    ZrmTree t;
    // Three hundred times, each a whole unit apart, so none merge and the limit of 255 is what
    // stops the list.
    for (int i = 0; i < 300; ++i) t.root.positionKeys.push_back({2, static_cast<float>(i), {}, {}, {}, 0, 0});
    t.root.rotationKeys = {{2, 0.0005f, {0, 0, 0, 1}, {}, {}, 0, 0}};
    CQ7ModelFile file;
    ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file));
    EXPECT_EQ(file.tree.keyTimes.size(), 255u);
    ZrmTree two;
    two.root.positionKeys = {{2, 1.0f, {}, {}, {}, 0, 0}};
    // Half a thousandth after the position key's time, near enough to count as the same time.
    two.root.rotationKeys = {{2, 1.0005f, {0, 0, 0, 1}, {}, {}, 0, 0}};
    ASSERT_TRUE(Load(fixtures::WriteZrm(two), &file));
    EXPECT_EQ(file.tree.keyTimes.size(), 1u);
}

TEST_F(ZrmTest, InsideOutBoxesAreTurnedRightWay) {
    ZrmTree t;
    std::array<ZrmVec, 8> box = fixtures::ZrmBox({-1, -2, -3}, {1, 2, 3});
    // Exchanging the first four corners with the last four turns the box inside out. The reader
    // must restore the order, so that both boxes end up with equal corners.
    for (int i = 0; i < 4; ++i) std::swap(box[static_cast<size_t>(i)], box[static_cast<size_t>(i + 4)]);
    t.root.boxes = {box, fixtures::ZrmBox({-1, -2, -3}, {1, 2, 3})};
    CQ7ModelFile file;
    ASSERT_TRUE(Load(fixtures::WriteZrm(t), &file));
    const std::vector<CQ7BBox>& boxes = file.tree.root->boxes;
    ASSERT_EQ(boxes.size(), 2u);
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(boxes[0].corners[c][k], boxes[1].corners[c][k]) << c << k;
}

TEST_F(ZrmTest, DamagedFilesAreRejectedOrTrimmed) {
    const std::vector<uint8_t> whole = fixtures::WriteZrm(FullTree());
    // Cut at every length: never a read past the end.
    for (size_t n = 0; n < whole.size(); ++n) {
        CQ7ModelFile file;
        // The prefix is copied to a vector of its own, so a read past the cut would leave that
        // vector instead of landing in the rest of the file. A cut may still load, in which case
        // it must have a root.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        if (Load(cut, &file)) {
            EXPECT_NE(file.tree.root, nullptr);
        }
    }
    // A huge box count keeps what the file holds.
    ZrmTree boxes;
    boxes.root.boxes = {fixtures::ZrmBox({0, 0, 0}, {1, 1, 1})};
    std::vector<uint8_t> huge = fixtures::WriteZrm(boxes, 4);
    // Skips magic, version, three floats, tag, kind, empty name, position and rotation, 54 bytes
    // in all. A field added before the boxes would move the count and break this sum.
    const size_t countAt = 4 + 4 + 12 + 4 + 1 + 1 + 12 + 16;
    std::memset(&huge[countAt], 0xFF, 4);
    CQ7ModelFile file;
    ASSERT_TRUE(Load(huge, &file));
    // Keeping the one box or dropping it both pass; what matters is that no more boxes appear than
    // the bytes hold.
    EXPECT_LE(file.tree.root->boxes.size(), 1u);

    // An index past the vertices, an unknown kind or tag, nesting past 64.
    ZrmTree badIndex;
    badIndex.root.kind = 1;
    badIndex.root.submeshes = {Square("plain")};
    // The square has vertices 0 to 3, so 4 is the first index out of range.
    badIndex.root.submeshes[0].indices[4] = 4;
    EXPECT_FALSE(Load(fixtures::WriteZrm(badIndex), &file));
    for (int kind : {7, 255}) {
        ZrmTree unknown;
        unknown.root.children.resize(1);
        unknown.root.children[0].kind = kind;
        EXPECT_FALSE(Load(fixtures::WriteZrm(unknown), &file)) << kind;
    }
    ZrmTree tag;
    tag.root.children.resize(1);
    tag.root.children[0].tag = 2;
    EXPECT_FALSE(Load(fixtures::WriteZrm(tag), &file));
    // Builds a line of `depth` nodes with the root as the first, linked through children or
    // through light targets. The pointer stays valid because each vector is resized once, before
    // stepping into it.
    auto chain = [](int depth, bool viaTarget) {
        ZrmTree t;
        ZrmNode* n = &t.root;
        for (int d = 1; d < depth; ++d) {
            if (viaTarget) {
                n->kind = 2;
                n->target.resize(1);
                n = &n->target[0];
            } else {
                n->children.resize(1);
                n = &n->children[0];
            }
        }
        return fixtures::WriteZrm(t);
    };
    // Sixty-four levels are the most that load. Targets count towards the same limit as children,
    // so a chain of lights cannot nest deeper.
    EXPECT_TRUE(Load(chain(64, false), &file));
    EXPECT_FALSE(Load(chain(65, false), &file));
    EXPECT_FALSE(Load(chain(65, true), &file));
}

TEST_F(ZrmTest, TheFileCacheKeepsOneFileAName) {
    testsupport::ScopedTempDir dir;
    ZrmTree t;
    ASSERT_TRUE(testsupport::WriteFile("one.ZRM", fixtures::WriteZrm(t)));
    CQ7ModelFile* a = Q7ModelFile_Get(nullptr, "one.ZRM");
    ASSERT_NE(a, nullptr);
    // Names are compared without regard to case, so this returns the same object and not a second
    // copy.
    EXPECT_EQ(Q7ModelFile_Get(nullptr, "ONE.zrm"), a);
    EXPECT_EQ(Q7ModelFile_Get(nullptr, "two.ZRM"), nullptr);
    // A failed load leaves no entry behind under its name.
    EXPECT_EQ(Q7ModelFile_Find("two.ZRM"), nullptr);
    // Compared with the size just before the free, so entries left by other tests do not matter.
    const int size = Q7ModelFile_CacheSize();
    Q7ModelFile_Free(a);
    EXPECT_EQ(Q7ModelFile_CacheSize(), size - 1);
}

}  // namespace

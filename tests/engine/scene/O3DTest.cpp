/*
 * Checks the reader for O3D model files against bytes made by the fixture writer. Q7O3D_Parse
 * validates the header, counts, parents and links and fills a Q7O3DFile. Face corners and face
 * materials are left to a separate call, Q7O3D_CheckFaces, so a successful parse alone does not
 * make the faces usable as indices. Vertices and keys stay in their stored form until
 * Q7O3D_ConvertVertex or CAnimKey::Set turns them into engine values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures3D.h"
#include "engine/scene/Q7O3D.h"

namespace {

using namespace fixtures;

Q7O3DStatus Parse(const std::vector<uint8_t>& bytes, Q7O3DFile* f, Q7O3DExtent e = O3D_ALL) {
    return Q7O3D_Parse(bytes.data(), bytes.size(), e, f);
}

TEST(O3DTest, ReadsObjectsMaterialsParentsAndLinks) {
    O3DModel m = test3d::TwoObjectFigure(3, true);
    m.objects[0].flags = 77;
    // One link with two ends: vertex 2 of object 1 and vertex 3 of object 0. The checks below read
    // one half of each end, so swapped fields would show.
    m.links = {{{1, 2}, {0, 3}}};
    std::vector<uint8_t> bytes = WriteO3D(m);
    Q7O3DFile f;
    ASSERT_EQ(Parse(bytes, &f), O3D_OK);
    ASSERT_EQ(f.objects.size(), 2u);
    EXPECT_EQ(f.objects[0].name, "BASE");
    EXPECT_EQ(f.objects[0].flags, 77);
    EXPECT_EQ(f.objects[1].vertexCount, 4);
    EXPECT_EQ(f.objects[1].faceCount, 2);
    EXPECT_EQ(f.frameCount, 3);
    EXPECT_EQ(f.flags, CPX_BONES | CPX_AUTOLINK);
    ASSERT_EQ(f.materials.size(), 1u);
    EXPECT_EQ(f.materials[0].texture, "skin1.bmp");
    // A parent of -1 marks a root, and object 1 hangs from object 0.
    EXPECT_EQ(f.parents, (std::vector<int32_t>{-1, 0}));
    ASSERT_EQ(f.links.size(), 1u);
    EXPECT_EQ(f.links[0][0].object, 1);
    EXPECT_EQ(f.links[0][1].vertex, 3);
    EXPECT_TRUE(Q7O3D_CheckFaces(f));
}

TEST(O3DTest, VertexNormalSwapsItsLastTwoComponents) {
    O3DVertex v;
    v.a = 0; v.b = 1; v.c = 0;
    v.u = 0.25f; v.v = 0.75f;
    O3DModel m;
    O3DObject o;
    o.name = "X";
    // The list takes a copy, so v can be changed and added again as the second vertex.
    o.vertices = {v};
    v.a = 0; v.b = 3; v.c = 4;  // stored (0, 3, 4): memory (0, 4, 3) / 5
    o.vertices.push_back(v);
    m.objects = {o};
    std::vector<uint8_t> bytes = WriteO3D(m);
    Q7O3DFile f;
    ASSERT_EQ(Parse(bytes, &f), O3D_OK);
    Q7Vertex out;
    Q7O3D_ConvertVertex(f.objects[0].vertices, &out);
    EXPECT_FLOAT_EQ(out.nx, 0);
    EXPECT_FLOAT_EQ(out.ny, 0);
    EXPECT_FLOAT_EQ(out.nz, 1);
    EXPECT_FLOAT_EQ(out.u, 0.25f);
    EXPECT_FLOAT_EQ(out.v, 0.75f);
    // The vertices are raw bytes, so adding kO3DVertexSize moves on by one whole record. Stored
    // (0, 3, 4) has length 5 and becomes (0, 4, 3) / 5 = (0, 0.8, 0.6).
    Q7O3D_ConvertVertex(f.objects[0].vertices + kO3DVertexSize, &out);
    EXPECT_FLOAT_EQ(out.ny, 0.8f);
    EXPECT_FLOAT_EQ(out.nz, 0.6f);
}

TEST(O3DTest, KeyTimeAndFields) {
    // Key times are stored in frames and read in seconds at 30 a second, so 15 becomes 0.5. The
    // rotation has 1 in z and 0 in w, which reveals a reader that mixes up their order.
    O3DKey k = MakeKey(15, 1, 2, 3, 0, 0, 1, 0);
    k.s[1] = 5;
    O3DModel m;
    O3DObject o;
    o.name = "P";
    o.keys = {k};
    m.objects = {o};
    Q7O3DFile f;
    std::vector<uint8_t> bytes = WriteO3D(m);
    ASSERT_EQ(Parse(bytes, &f), O3D_OK);
    CAnimKey key;
    key.Set(f.objects[0].keys);
    EXPECT_FLOAT_EQ(key.time, 0.5f);
    EXPECT_FLOAT_EQ(key.tz, 3);
    EXPECT_FLOAT_EQ(key.qz, 1);
    EXPECT_FLOAT_EQ(key.qw, 0);
    EXPECT_FLOAT_EQ(key.sy, 5);
}

TEST(O3DTest, PathWriterGivesOneObjectWithItsPoints) {
    std::vector<uint8_t> bytes = WriteO3DPath({{0, 0, 0}, {1, 2, 3}});
    Q7O3DFile f;
    ASSERT_EQ(Parse(bytes, &f), O3D_OK);
    ASSERT_EQ(f.objects.size(), 1u);
    // Two points give two frames, one for each point on the path.
    EXPECT_EQ(f.frameCount, 2);
    EXPECT_EQ(f.flags, 0);
    EXPECT_TRUE(f.parents.empty());
}

// Damaged files: every one is refused without reading outside the bytes
// (the sanitizers watch the reads).
TEST(O3DTest, DamagedFilesAreRefused) {
    // This figure has no links, so the file ends with its two parent numbers: object 0's at size -
    // 8 and object 1's at size - 4. The last two cases patch those places.
    const std::vector<uint8_t> good = WriteO3D(test3d::TwoObjectFigure(2, true));
    // A case either overwrites one 32-bit value or shortens the file, and names the exact status
    // expected, so a refusal for the wrong reason also fails.
    struct Case {
        const char* what;
        size_t offset;  // where to patch a 32-bit value (or SIZE_MAX)
        uint32_t value;
        size_t truncateTo;  // 0: keep the size
        Q7O3DStatus expect;
    };
    const size_t obj0 = kO3DHeaderSize;
    // A count can fail in two ways. One that is negative or above its limit gives O3D_BAD_COUNT,
    // such as 257 objects. One within the limit but too large for the bytes present gives
    // O3D_TRUNCATED, such as 200 objects or 1000 frames.
    const Case cases[] = {
        {"empty", SIZE_MAX, 0, 1, O3D_BAD_MAGIC},
        {"bad magic", 0, 0x00443351, 0, O3D_BAD_MAGIC},
        {"version 3", 4, 3, 0, O3D_BAD_MAGIC},
        {"negative objects", 8, 0xFFFFFFFFu, 0, O3D_BAD_COUNT},
        {"257 objects", 8, 257, 0, O3D_BAD_COUNT},
        {"huge object count", 8, 200, 0, O3D_TRUNCATED},
        {"negative materials", 16, 0x80000000u, 0, O3D_BAD_COUNT},
        {"negative frames", 20, 0xFFFFFFF0u, 0, O3D_BAD_COUNT},
        {"frames past 2^24", 20, 0x7FFFFFFF, 0, O3D_BAD_COUNT},
        {"more frames than the file holds", 20, 1000, 0, O3D_TRUNCATED},
        {"huge vertex count", obj0 + 60, 0x10000000, 0, O3D_TRUNCATED},
        {"negative face count", obj0 + 64, 0xFFFFFFFFu, 0, O3D_BAD_COUNT},
        {"cut in a header", SIZE_MAX, 0, obj0 + 30, O3D_TRUNCATED},
        {"cut in the keys", SIZE_MAX, 0, good.size() - 20, O3D_TRUNCATED},
        {"parent out of range", good.size() - 4, 5, 0, O3D_BAD_INDEX},
        {"parent below -1", good.size() - 8, 0xFFFFFFFEu, 0, O3D_BAD_INDEX},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // Writes the value low byte first, so 257 (0x0101) becomes the bytes 1, 1, 0, 0.
        if (c.offset != SIZE_MAX)
            for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        // Since 0 already means that the size is kept, 1 stands for cutting the file to nothing.
        if (c.truncateTo) bytes.resize(c.truncateTo == 1 ? 0 : c.truncateTo);
        Q7O3DFile f;
        EXPECT_EQ(Parse(bytes, &f), c.expect) << c.what;
    }
}

TEST(O3DTest, BadLinksAndFacesAreFound) {
    O3DModel m = test3d::TwoObjectFigure(1, false);
    m.links = {{{1, 4}}};  // vertex 4 of a 4-vertex object
    Q7O3DFile f;
    EXPECT_EQ(Parse(WriteO3D(m), &f), O3D_BAD_INDEX);
    m.links = {{{2, 0}}};  // object 2 of 2
    EXPECT_EQ(Parse(WriteO3D(m), &f), O3D_BAD_INDEX);
    // Bad links would make the parse fail, and the face checks below need it to succeed.
    m.links.clear();
    // In order: a corner past the four vertices, a negative corner, a material past the only one,
    // and a negative material.
    const O3DFace badFaces[] = {{0, 1, 4, 0}, {-1, 1, 2, 0}, {0, 1, 2, 1}, {0, 1, 2, -1}};
    for (const O3DFace& bad : badFaces) {
        O3DModel b = m;
        // Spoils the last face of the last object, so the check has to walk through all of them to
        // find it.
        b.objects[1].faces[1] = bad;
        std::vector<uint8_t> bytes = WriteO3D(b);
        ASSERT_EQ(Parse(bytes, &f), O3D_OK);
        EXPECT_FALSE(Q7O3D_CheckFaces(f)) << bad.a << bad.c << bad.material;
    }
    // A truncated link table.
    m.links = {{{0, 0}, {1, 1}}};
    std::vector<uint8_t> bytes = WriteO3D(m);
    // Ends the file in the middle of the last link, after the links before that point were read
    // without trouble.
    bytes.resize(bytes.size() - 2);
    EXPECT_EQ(Parse(bytes, &f), O3D_TRUNCATED);
}

TEST(O3DTest, LongNamesAreCutInsideTheirField) {
    O3DModel m = test3d::TwoObjectFigure(1, false);
    std::vector<uint8_t> bytes = WriteO3D(m);
    // Fills the whole field, so a reader that looks for the ending zero would run on into the next
    // fields. The expected name stops at 55 characters.
    std::memset(bytes.data() + kO3DHeaderSize, 'A', kO3DNameSize);  // no terminator
    Q7O3DFile f;
    ASSERT_EQ(Parse(bytes, &f), O3D_OK);
    EXPECT_EQ(f.objects[0].name, std::string(55, 'A'));
}

}  // namespace

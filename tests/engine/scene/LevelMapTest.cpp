/*
 * Follows a level map from bytes on disk to draw calls. Fixture writers build a compiled or source
 * map in memory, the test writes it under a temporary folder, and a CLevelMap reads it back
 * through a CQ7Pack named after that folder. Damaged input must leave a map with no materials, not
 * a partly filled one. The drawing test sets the global frustum and blend state first, then
 * replays a log of GL calls to see which material was drawn in which pass. The last test runs the
 * compiler and loads what it wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7Frustum.h"
#include "engine/scene/Q7RenderList.h"
#include "tests/engine/gl/CountingGLTable.h"
#include "platform/files.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/MapWriter.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

using namespace fixtures;

// Gives one material for each case the loader must tell apart: a plain texture, one marked
// additive by its leading '#', and one whose path is refused. The third also has no indices, so it
// covers a material with nothing to draw.
CompiledMap ThreeMaterials() {
    CompiledMap m;
    for (int i = 0; i < 3; ++i) {
        MapVertex v;
        v.x = static_cast<float>(i);
        m.vertices.push_back(v);
    }
    MapMaterial opaque, glow, none;
    opaque.texture = "grass.bmp";
    opaque.indices = {0, 1, 2};
    // Elements 3 to 5 hold the far corner of the box as x, y, z. The loading test reads them back
    // as corners[6], so x must come out as 2 and z as 1.
    opaque.box[3] = 2;
    opaque.box[4] = 1;
    opaque.box[5] = 1;
    glow.texture = "#glow.bmp";
    glow.indices = {2, 1, 0};
    none.texture = "..\\secret.bmp";  // leaves the data folder: no texture
    m.materials = {opaque, glow, none};
    return m;
}

TEST(LevelMapTest, LoadsTheCompiledFileBesideTheArchive) {
    // Declared first, so it is destroyed last, after the pack and the map that use the folder.
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(platform::MakeDirectory("estadio"));
    // The path is the archive name without its extension, then the map name with ".2" added. No
    // archive is written here, so the load can only succeed through this loose file.
    ASSERT_TRUE(testsupport::WriteFile("estadio/interior.map.2", WriteCompiledMap(ThreeMaterials())));
    CQ7Pack pack("estadio.dat");
    // The list is global and may already hold objects, so the checks compare with this count
    // instead of with zero.
    int before = g_RenderList3D.ObjectCount();
    {
        // Building the map joins it to the render list, and the end of this block destroys it, so
        // the last check sees whether it left again.
        CLevelMap map("interior.map", &pack);
        EXPECT_EQ(g_RenderList3D.ObjectCount(), before + 1);
        EXPECT_EQ(map.GetType(), 3);
        EXPECT_EQ(map.GetNumVertices(), 3);
        ASSERT_EQ(map.GetNumMaterials(), 3);
        EXPECT_EQ(map.GetIndexBuffer(0)->count, 3);
        // A material without indices still has an index buffer to ask, with a count of 0, so
        // callers need no null check for this case.
        EXPECT_EQ(map.GetIndexBuffer(2)->count, 0);
        EXPECT_FALSE(map.GetMaterial(0)->m_bAdditive);
        EXPECT_TRUE(map.GetMaterial(1)->m_bAdditive);
        EXPECT_EQ(map.GetMaterial(2)->m_pTexture, nullptr);
        const CQ7BBox* box = map.GetBox(0);
        EXPECT_FLOAT_EQ(box->corners[6][0], 2.0f);
        EXPECT_FLOAT_EQ(box->corners[6][2], 1.0f);
    }
    EXPECT_EQ(g_RenderList3D.ObjectCount(), before);
}

TEST(LevelMapTest, MissingOrDamagedFileLeavesAnEmptyMap) {
    testsupport::ScopedTempDir dir;
    CQ7Pack pack("estadio.dat");
    // The constructor has no result to report a failed load, so the counts are the only sign of
    // it.
    CLevelMap missing("nothing.map", &pack);
    EXPECT_EQ(missing.GetNumVertices(), 0);
    EXPECT_EQ(missing.GetNumMaterials(), 0);
    missing.Render();  // draws nothing, touches no GL
    ASSERT_TRUE(platform::MakeDirectory("estadio"));
    std::vector<uint8_t> bytes = WriteCompiledMap(ThreeMaterials());
    // Only the tail is lost, so much of the file can be read before the shortage shows. The zero
    // material count below demands that none of it is kept.
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(testsupport::WriteFile("estadio/cut.map.2", bytes));
    CLevelMap cut;
    EXPECT_FALSE(cut.LoadCompiled("cut.map", &pack));
    EXPECT_EQ(cut.GetNumMaterials(), 0);
}

// The compiled map is read in pieces from what the archive really gives; a
// member that declares 2 GiB in a tiny archive is refused unread.
TEST(LevelMapTest, AMemberDeclaringMoreThanItsDataIsNotRead) {
    SKIP_WITHOUT_ALLOCATION_PROBE();
    testsupport::ScopedTempDir dir;
    const std::vector<uint8_t> map = WriteCompiledMap(ThreeMaterials());
    fixtures::ZipWriter zip;
    zip.Add("estadio\\interior.map.2", map);
    ASSERT_TRUE(zip.Save("vlmtdata.zrd"));
    CQ7Pack pack("estadio.dat");
    CLevelMap good;
    // Loading the untouched archive first proves that the member is found and readable, so the
    // refusals below come from the declared size alone.
    EXPECT_TRUE(good.LoadCompiled("interior.map", &pack));

    std::vector<uint8_t> bytes = testsupport::ReadFile("vlmtdata.zrd");
    // The two sizes are the extremes: 0x7FFFFFFF is one byte short of 2 GiB, and map.size() + 1 is
    // the smallest overstatement there can be, a single byte.
    for (uint32_t declared : {0x7FFFFFFFu, static_cast<uint32_t>(map.size() + 1)}) {
        fixtures::SetZipDeclaredSizes(&bytes, declared);
        ASSERT_TRUE(testsupport::WriteFile("vlmtdata.zrd", bytes));
        CLevelMap lying;
        // Created after the archive is written, so the setup's own buffers stay out of the
        // measurement.
        testsupport::AllocationProbe probe;
        EXPECT_FALSE(lying.LoadCompiled("interior.map", &pack)) << declared;
        // No single block may reach 1 MiB (1,048,576 bytes), which a buffer sized from the 2 GiB
        // claim would far exceed.
        EXPECT_LT(probe.Largest(), 1u << 20) << declared;
        EXPECT_EQ(lying.GetNumMaterials(), 0);
    }
}

// Each material is drawn once and in its own pass: opaque ones with blending
// off, then additive ones, then multiplying ones, each with its blend
// function; the order in the file does not matter.
TEST(LevelMapTest, EachMaterialIsDrawnOnceInItsOwnPass) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(platform::MakeDirectory("estadio"));
    CompiledMap m;
    for (int i = 0; i < 4; ++i) {
        MapVertex v;
        // Bit 0 of i picks x and bit 1 picks y, so i = 2 gives (-0.5, 0.5). All four corners stay
        // inside the unit cube used as the frustum.
        v.x = i & 1 ? 0.5f : -0.5f;
        v.y = i & 2 ? 0.5f : -0.5f;
        m.vertices.push_back(v);
    }
    MapMaterial glow, shade, grass;
    glow.texture = "#glow.bmp";  // additive
    glow.indices = {0, 1, 2};
    shade.texture = "$shade.bmp";  // multiplying
    // The index counts 3, 9 and 6 differ on purpose: the call log names no material, so the count
    // is what identifies a draw.
    shade.indices = {0, 1, 2, 1, 2, 3, 0, 2, 3};
    grass.texture = "grass.bmp";
    grass.indices = {0, 1, 3, 0, 3, 2};
    m.materials = {glow, shade, grass};
    ASSERT_TRUE(testsupport::WriteFile("estadio/interior.map.2", WriteCompiledMap(m)));
    CQ7Pack pack("estadio.dat");
    CLevelMap map("interior.map", &pack);
    ASSERT_EQ(map.GetNumMaterials(), 3);
    // Must be set before Render, since the frustum is global and another test may have left one
    // that excludes these boxes.
    g_Frustum.Extract(CQ7Matrix());  // the unit cube holds every box
    // Puts blending in a known state before recording starts. The replay below begins with blend =
    // false and relies on that.
    Q7GL_DisableBlend();
    std::vector<std::string> draws;  // index count, then how it was blended
    {
        countinggl::ScopedCountingTable table;
        map.Render();
        bool blend = false;
        std::string function;
        // Replays the log in order, tracking the blend switch (0x0BE2 is GL_BLEND) and the last
        // blend function, so each draw is labelled with the state in force when it was issued.
        for (const std::string& call : countinggl::Calls()) {
            if (call.rfind("Enable 0x0BE2", 0) == 0) blend = true;
            if (call.rfind("Disable 0x0BE2", 0) == 0) blend = false;
            if (call.rfind("BlendFunc ", 0) == 0) function = call.substr(10);
            // The 20 characters skipped are "DrawElements " (13) and the primitive mode with its
            // space (7), which leaves the index count.
            if (call.rfind("DrawElements ", 0) == 0)
                draws.push_back(call.substr(20) + (blend ? " blended " + function : " opaque"));
        }
    }
    // Additive is GL_ONE with GL_ONE_MINUS_SRC_COLOR, multiplying is GL_ZERO with GL_SRC_COLOR.
    // For a source and a screen value of 0.5 the first gives 0.5 + 0.25 = 0.75 and the second
    // 0.25.
    const std::vector<std::string> want = {"0x0006 opaque", "0x0003 blended 0x0001 0x0301",
                                           "0x0009 blended 0x0000 0x0300"};
    EXPECT_EQ(draws, want);
}

TEST(LevelMapTest, CompileWritesWhatTheLoaderReads) {
    testsupport::ScopedTempDir dir;
    SourceMap src;
    // A unit square in the ground plane, split into two triangles that share the edge from 1 to 2.
    // Their six corners must weld down to four vertices.
    src.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    SourceMapFace a, b;
    a.corner[1] = 1; a.corner[2] = 2;
    b.corner[0] = 1; b.corner[1] = 3; b.corner[2] = 2;
    b.material = 1;
    src.faces = {a, b};
    src.materials = {"floor.bmp", "$shade.bmp"};
    ASSERT_TRUE(platform::MakeDirectory("pista"));
    ASSERT_TRUE(testsupport::WriteFile("pista/suelo.map", WriteSourceMap(src)));
    CQ7Pack pack("pista.dat");
    CLevelMap compiler;
    ASSERT_TRUE(compiler.Compile("suelo.map", &pack));
    EXPECT_EQ(compiler.GetNumVertices(), 4);
    EXPECT_TRUE(testsupport::FileExists("pista/suelo.map.2"));
    // Reads the ".2" file just written, so compiler and loader must agree on its name as well as
    // its layout.
    CLevelMap loaded("suelo.map", &pack);
    EXPECT_EQ(loaded.GetNumVertices(), 4);
    ASSERT_EQ(loaded.GetNumMaterials(), 2);
    EXPECT_EQ(loaded.GetIndexBuffer(1)->count, 3);
    EXPECT_TRUE(loaded.GetMaterial(1)->m_bMultiply);
    // Face b has source z values 0, 1 and 1. The compiler negates z, which makes them 0, -1 and
    // -1, so the smallest is -1.
    EXPECT_FLOAT_EQ(loaded.GetBox(1)->corners[0][2], -1.0f);  // min of -z
    CLevelMap bad;
    EXPECT_FALSE(bad.Compile("absent.map", &pack));
}

}  // namespace

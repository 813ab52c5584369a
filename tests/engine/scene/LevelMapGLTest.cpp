/*
 * Draws a compiled venue map through CLevelMap and checks pixels for material order and culling.
 * WriteVenue writes two textures and a map whose additive quad covers the screen and whose opaque
 * quad covers the left half; a CQ7Pack then supplies them to the map. The matrices stay at
 * identity, so map coordinates are screen coordinates from -1 to 1.
 */
#include "GLFixture.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/MapWriter.h"

namespace {

using namespace fixtures;

// Quad of four vertices from (x0, y0) to (x1, y1) at z = 0, normal +z.
void AddQuad(CompiledMap* m, MapMaterial* mat, float x0, float y0, float x1, float y1) {
    // All materials share one vertex array, so each quad's indices start after the vertices
    // already present: the second quad uses 4 to 7.
    const uint16_t base = static_cast<uint16_t>(m->vertices.size());
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        MapVertex v;
        v.x = xs[i];
        v.y = ys[i];
        v.nx = 0; v.ny = 0; v.nz = 1;
        v.u = i == 1 || i == 2 ? 1.0f : 0.0f;
        v.v = i >= 2 ? 1.0f : 0.0f;
        m->vertices.push_back(v);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) mat->indices.push_back(static_cast<uint16_t>(base + i));
    const float box[6] = {x0, y0, 0, x1, y1, 0};
    std::copy(box, box + 6, mat->box);
}

class LevelMapGLTest : public GL3DTest {
protected:
    void WriteVenue() {
        ASSERT_TRUE(platform::MakeDirectory("estadio"));
        testsupport::WriteFile("estadio/grass.bmp", SolidBmp(0, 255, 0));
        testsupport::WriteFile("estadio/#glow.bmp", SolidBmp(0, 0, 255));
        CompiledMap m;
        MapMaterial glow, grass, empty;
        glow.texture = "#glow.bmp";  // listed first, drawn after the opaque one
        AddQuad(&m, &glow, -1, -1, 1, 1);
        grass.texture = "grass.bmp";
        AddQuad(&m, &grass, -1, -1, 0, 1);
        empty.texture = "grass.bmp";  // no indices: never drawn
        // Materials are copied here, so their quads have to be added before.
        m.materials = {glow, grass, empty};
        // The file has the suffix .2, while the tests open the map as interior.map.
        testsupport::WriteFile("estadio/interior.map.2", WriteCompiledMap(m));
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(LevelMapGLTest, AdditiveMaterialsAreDrawnAfterOpaqueOnes) {
    WriteVenue();
    std::vector<uint8_t> frames[2];
    for (int vbo = 0; vbo < 2; ++vbo) {
        UseBufferObjects(vbo == 1);
        CQ7Pack pack("estadio.dat");
        CLevelMap map("interior.map", &pack);
        ASSERT_EQ(map.GetNumMaterials(), 3);
        BeginFrame();
        SaturateLight();
        map.Render();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // In the listed order the opaque grass would cover the glow and leave 0x00FF00 here.
        EXPECT_EQ(Pixel(10, 24), 0x00FFFFu);  // green, then blue added over it
        EXPECT_EQ(Pixel(50, 24), 0x0000FFu);
        frames[vbo] = ReadAll();
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(LevelMapGLTest, MaterialsOutsideTheFrustumAreNotDrawn) {
    WriteVenue();
    CQ7Pack pack("estadio.dat");
    CLevelMap map("interior.map", &pack);
    BeginFrame();
    SaturateLight();
    CQ7Matrix away;
    away.SetTranslation(5, 0, 0);  // every box lies beyond the left plane
    // The GL matrices stay at identity, so black pixels show that the boxes were culled and not
    // merely drawn off screen.
    g_Frustum.Extract(away);
    map.Render();
    EXPECT_EQ(Pixel(10, 24), 0x000000u);
    EXPECT_EQ(Pixel(50, 24), 0x000000u);
}

}  // namespace

/*
 * Draws a CComplex2 on a live GL context and checks pixels read back from the 64 x 48 window.
 * WriteFigure puts a model and its textures into the atleta folder, a CQ7Pack named after that
 * folder supplies them, and the drawing tests construct, Update and then Render the model.
 * Matrices stay at identity unless a test changes them, so the expected pixels follow directly
 * from the quad's coordinates. The cases cover both buffer modes, culling, texture replacement,
 * the shadow and texture names that point outside the folder.
 */
#include "GLFixture.h"
#include "engine/app/Q7Clock.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/files/Q7Pack.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

using namespace fixtures;

// One object, a 1 x 2 quad centred on its origin, keyed to (-0.5, 0, 0): it
// covers the left half of the screen under identity matrices.
void WriteFigure() {
    ASSERT_TRUE(platform::MakeDirectory("atleta"));
    testsupport::WriteFile("atleta/skin1.bmp", SolidBmp(255, 0, 0));
    testsupport::WriteFile("atleta/white.bmp", SolidBmp(255, 255, 255));
    O3DModel m;
    O3DObject o;
    o.name = "BASE";
    const float xs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, ys[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        O3DVertex v;
        v.x = xs[i];
        v.y = ys[i];
        v.a = 0; v.b = 1; v.c = 0;  // stored (0, 1, 0): memory normal (0, 0, 1)
        o.vertices.push_back(v);
    }
    o.faces = {{0, 1, 2, 0}, {0, 2, 3, 0}};
    o.keys = {MakeKey(0, -0.5f, 0, 0)};
    m.objects = {o};
    O3DMaterial mat;
    mat.texture = "skin1.bmp";
    m.materials = {mat};
    testsupport::WriteFile("atleta/figure.o3d", WriteO3D(m));
}

class Complex2GLTest : public GL3DTest {
protected:
    void Frame(CComplex2& model) {
        ++g_iFrameCount;
        BeginFrame();
        SaturateLight();
        model.Render();
    }
    // A fixture member, so it outlives the packs and models that each test body creates.
    testsupport::ScopedTempDir dir;
};

TEST_F(Complex2GLTest, ModelDrawsItsMaterialInBothBufferModes) {
    WriteFigure();
    std::vector<uint8_t> frames[2];
    for (int vbo = 0; vbo < 2; ++vbo) {
        // The mode is chosen before the model exists. Without the extension both passes run with
        // buffer objects off.
        UseBufferObjects(vbo == 1);
        CQ7Pack pack("atleta.dat");
        CComplex2 model("figure.o3d", &pack, 0);
        ASSERT_EQ(model.GetNumObjects(), 1);
        model.Update();
        Frame(model);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Column 10 lies at x = 10.5 / 32 - 1 = -0.67, inside the quad's -1 to 0; column 50 lies
        // at 0.58, on the black background.
        EXPECT_EQ(Pixel(10, 24), 0xFF0000u);
        EXPECT_EQ(Pixel(50, 24), 0x000000u);
        frames[vbo] = ReadAll();
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(Complex2GLTest, CulledModelIsNeitherDrawnNorRefilled) {
    WriteFigure();
    CQ7Pack pack("atleta.dat");
    CComplex2 model("figure.o3d", &pack, 0);
    model.Update();
    ++g_iFrameCount;
    BeginFrame();
    CQ7Matrix away;
    away.SetTranslation(5, 0, 0);
    // Only the engine's frustum moves: it now accepts x from -6 to -4, while the GL matrices stay
    // at identity. A figure drawn by mistake would still show up red on the left.
    g_Frustum.Extract(away);
    model.Render();
    EXPECT_FALSE(model.IsUploaded());
    EXPECT_EQ(Pixel(10, 24), 0x000000u);
    Frame(model);  // back in view
    EXPECT_TRUE(model.IsUploaded());
    EXPECT_EQ(Pixel(10, 24), 0xFF0000u);
}

TEST_F(Complex2GLTest, ReplacedSkinAndShadow) {
    WriteFigure();
    CQ7Pack pack("atleta.dat");
    CComplex2 model("figure.o3d", &pack, 0);
    // The material to replace is found although the case differs from the file's skin1.bmp, and it
    // takes the new name in capitals.
    model.ReplaceTexture("white.bmp", &pack, 0, "SKIN1.bmp");
    EXPECT_EQ(model.GetMaterial(0)->m_Name, "WHITE.BMP");
    model.ReplaceTexture("white.bmp", &pack, 0, "no such material");
    model.Update();
    Frame(model);
    EXPECT_EQ(Pixel(10, 24), 0xFFFFFFu);
    // Looking straight down (world y toward the viewer), the shadow on the
    // plane y = 0.5 is a black band |screen y| <= 0.25 over a grey floor.
    model.m_bShadow = 1;
    model.m_fShadowHeight = 0.5f;
    ++g_iFrameCount;
    BeginFrame();
    SaturateLight();
    // BeginFrame cleared to black, which would hide a black shadow, so the colour buffer is
    // cleared again to grey.
    glClearColor(0.5f, 0.5f, 0.5f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    g_mView.SetRotationX(1.5707964f);
    glLoadMatrixf(g_mView.m);
    model.Render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Pixel(16, 24), 0x000000u);
    EXPECT_NE(Pixel(16, 40), 0x000000u);
    EXPECT_NE(Pixel(50, 24), 0x000000u);
    CQ7Matrix loaded;
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded.m);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(loaded.m[i], g_mView.m[i]);  // view again afterwards
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(Complex2GLTest, TextureNamesLeavingTheFolderAreNotLoaded) {
    WriteFigure();
    // The file really exists one level above atleta, so a null texture below cannot come from a
    // missing file.
    testsupport::WriteFile("secret.bmp", SolidBmp(0, 255, 0));
    O3DModel m;
    m.objects = {O3DObject()};
    O3DMaterial up;
    up.texture = "..\\secret.bmp";
    O3DMaterial skin;
    skin.texture = "skin1.bmp";
    m.materials = {up, skin};
    testsupport::WriteFile("atleta/escape.o3d", WriteO3D(m));
    CQ7Pack pack("atleta.dat");
    CComplex2 model("escape.o3d", &pack, 0);
    ASSERT_EQ(model.GetNumMaterials(), 2);
    EXPECT_EQ(model.GetMaterial(0)->m_pTexture, nullptr);
    EXPECT_NE(model.GetMaterial(1)->m_pTexture, nullptr);
    CComplex2 figure("figure.o3d", &pack, 0);
    figure.ReplaceTexture("..\\secret.bmp", &pack, 0, nullptr);
    EXPECT_EQ(figure.GetMaterial(0)->m_Name, "SKIN1.BMP");
}

}  // namespace

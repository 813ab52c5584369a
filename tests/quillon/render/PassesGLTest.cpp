// Material passes on the real driver (Mesa under the test X server): each
// feature of the standard pass, billboards, and at forced detail 3 the GLSL
// light passes, bump mapping, the fog sub-pass, the screen copy and the
// post-effect particles.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillon/BenchGL.h"
#include "quillon/particles/Particles.h"
#include "quillon/render/GpuPrograms.h"
#include "quillon/render/LightPasses.h"
#include "quillon/render/RenderTargets.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderParser.h"
#include "quillon/scene/BenchMath.h"
#include "quillon/scene/Lights.h"
#include "quillon/scene/SubMesh.h"
#include "engine/app/Q7Clock.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "engine/pictures/Q7TextureList.h"
#include "engine/scene/Q7Camera.h"
#include "engine/scene/Q7Frustum.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/engine/gl/CountingGLTable.h"
#include "tests/support/TestSupport.h"
#include "tools/quillondata/SceneData.h"
#include "tools/fixtures/BenchPictures.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fixtures/ProgramFileWriter.h"
#include "tools/fixtures/ScenePictures.h"

namespace {

// The view has the same 4 to 3 shape as the projection. From 100 units away the z = 0 plane shows
// 50 units to each side and 37.5 up and down, so one unit is 0.96 of a pixel both ways.
constexpr int kW = 96, kH = 72;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// A 32-bit TGA of w x h painted per pixel (rows from the top).
std::vector<uint8_t> Picture(int w, int h, const std::function<fixtures::Rgba(int, int)>& paint) {
    fixtures::TgaHeader header;
    header.width = static_cast<uint16_t>(w);
    header.height = static_cast<uint16_t>(h);
    header.bitsPerPixel = 32;
    // Eight alpha bits and no top-origin bit: the file's first row is the bottom one, which is why
    // the loop below runs y downwards while paint counts from the top.
    header.descriptor = 8;
    std::vector<uint8_t> rows;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const fixtures::Rgba c = paint(x, y);
            // TGA stores blue first.
            rows.insert(rows.end(), {c.b, c.g, c.r, c.a});
        }
    return fixtures::MakeTga(header, rows);
}

std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Picture(8, 8, [=](int, int) { return fixtures::Rgba{r, g, b, a}; });
}

// A test picks its Detail first, then calls Script, since Detail frees the parsed shaders. Quad
// makes the geometry, Draw queues and renders it, and AtWorld reads the result back at a world
// position.
class PassesGL : public BenchBuildTest {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(kW, kH);
        // Skipping leaves the window null. TearDown runs all the same and returns at once, as the
        // base class has not been set up.
        if (!window) GTEST_SKIP() << "no display";
        BenchBuildTest::SetUp();
        OGL_ListExtensions();
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g_GLState.maxTextureSize);
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        // The driver may offer more units than the state cache has room for, so the count is
        // capped.
        g_GLState.maxTextureUnits = units > Q7_GL_MAX_UNITS ? Q7_GL_MAX_UNITS : units;
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        Q7VB_ResetBindings();
        glViewport(0, 0, kW, kH);
        g_Config.UseARBVBO = 1;
        g_Config.UseHWLights = 3;
        g_Config.UseOcclFlares = 0;
        g_fGameTime = 0.0f;
        ASSERT_TRUE(platform::MakeDirectory("data2"));
        testsupport::WriteFile("data2/q7gldl.prgc", fixtures::MakeProgramFile(quillondata::ProgramSectionsDL()));
        testsupport::WriteFile("data2/q7_altlight.glslc", fixtures::MakeProgramFile(quillondata::ProgramSectionsAltLight()));
        testsupport::WriteFile("data2/q7_altlight_bump.glslc",
                               fixtures::MakeProgramFile(quillondata::ProgramSectionsAltLightBump()));
        // The program files above have to be on disk first, as this sets the programs up.
        Detail(1, 0, 0);
        g_LightManager.Clear();
        Camera(Vec3(0, 0, 100));
    }
    void TearDown() override {
        if (!window) return;
        // Queued items refer to shaders and submeshes, so the queue is emptied before either is
        // freed.
        Q7Shader_ResetQueue();
        Q7Shader_FreeAll();
        g_ParticleManager.FreeAll();
        OGL_ReleasePrograms();
        OGL_ReleaseBumpAltLightPrograms();
        OGL_FreeScreenCopy();
        // The vertex and index buffers go while the GL context still exists, and the cached
        // bindings are forgotten after them.
        submeshes.clear();
        Sys_DestroyTxtrList();
        g_LightManager.Clear();
        Q7VB_ResetBindings();
        g_bGLReady = 0;
        BenchBuildTest::TearDown();
    }
    // The GL set-up steps of the benchmark for a detail, AltLighting and
    // FXPostPerturb asked, with the attenuation map the light passes bind.
    void Detail(int detail, int altLighting, int postPerturb) {
        // Everything made for the former detail is dropped first, so that Detail can be called
        // again within a test. Shaders parsed earlier are gone afterwards.
        OGL_ReleasePrograms();
        OGL_ReleaseBumpAltLightPrograms();
        Q7Shader_FreeAll();
        g_iShaderDetail = detail;
        g_Config.AltLighting = static_cast<uint8_t>(altLighting);
        g_Config.FXPostPerturb = static_cast<uint8_t>(postPerturb);
        g_iScrWd = kW;
        g_iScrHg = kH;
        Bench_AfterGLInit();
        // A second call finds the map already in the texture list and does not load it twice.
        if (!Q7Txtr_Find("__2Dattnmap")) Q7Txtr_Load("__2Dattnmap", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
        // Last, so that nothing the set-up gives light 0 or the ambient light remains.
        Darken();
    }
    // Light 0 and the light model give nothing: only the passes' own colour
    // and the dynamic lights show.
    static void Darken() {
        const float black[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
        glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        glLightfv(GL_LIGHT0, GL_SPECULAR, black);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    }
    // The benchmark's projection and a camera at `eye` looking at the origin.
    static void Camera(const Vec3& eye) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 2500.0);
        // Read back before the frame is stored, so that the drawing and ToPixel work from the same
        // projection.
        glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
        glMatrixMode(GL_MODELVIEW);
        CQ7Camera camera;
        camera.eye[0] = eye.x;
        camera.eye[1] = eye.y;
        camera.eye[2] = eye.z;
        camera.target[2] = 0.0f;
        camera.ApplyAt(0.0f);
        Q7Camera_StoreFrame();
    }
    void Script(const std::string& text) {
        ASSERT_TRUE(testsupport::WriteFile("test.shd", text));
        ASSERT_TRUE(Q7Shader_ParseFile("test.shd"));
    }
    // A quad of half size `w` x `h` at depth z facing +z, uv 0..1 across,
    // in the plain or the tangent-space format.
    CQ7SubMesh* Quad(float w, float h, float z = 0.0f, bool tangent = false) {
        submeshes.push_back(std::make_unique<CQ7SubMesh>());
        CQ7SubMesh* s = submeshes.back().get();
        // Position and normal take 16 bytes each and the texture coordinates 8, which makes 40
        // with uv at 32. Tangent and binormal add 32 bytes ahead of uv, which makes 72 with uv at
        // 64.
        const int stride = tangent ? 72 : 40, uv = tangent ? 64 : 32;
        std::vector<uint8_t> bytes(4 * static_cast<size_t>(stride), 0);
        const float corner[4][4] = {{-w, -h, 0, 0}, {w, -h, 1, 0}, {w, h, 1, 1}, {-w, h, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            const float p[4] = {corner[i][0], corner[i][1], z, 1}, n[3] = {0, 0, 1}, t[2] = {corner[i][2], corner[i][3]};
            std::memcpy(&bytes[static_cast<size_t>(i * stride)], p, sizeof p);
            std::memcpy(&bytes[static_cast<size_t>(i * stride + 16)], n, sizeof n);
            std::memcpy(&bytes[static_cast<size_t>(i * stride + uv)], t, sizeof t);
        }
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        // The tangents are worked out in the byte array, so this must happen before the upload.
        if (tangent) CQ7SubMesh::ComputeTangents(bytes.data(), 4, indices, 6);
        s->Create(false, 0, tangent ? Q7VF_TANGENT_SPACE : Q7VF_POS_NORMAL_TEX);
        s->vertices.SetData(static_cast<int>(bytes.size()), bytes.data());
        // SetData takes bytes, while the counts are in vertices and indices and are set by hand:
        // 12 bytes of indices are 6.
        s->vertices.count = 4;
        s->indices.SetData(sizeof indices, indices);
        s->indices.count = 6;
        return s;
    }
    // Clears to `clear`, queues the submesh under the shader with the lights
    // and draws the queue.
    void Draw(const char* shader, CQ7SubMesh* mesh, std::vector<CQ7Light*> lights = {}, bool fog = false,
              Rgb clear = {0, 0, 0}) {
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
        // glClear leaves the depth buffer alone while depth writes are off, and a pass with ZWRITE
        // NO may have left them off. Going through Q7GL keeps the state cache in step.
        Q7GL_SetDepthWrite(true);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CQ7Shader* s = Q7Shader_Find(shader, false);
        ASSERT_NE(s, nullptr) << shader;
        CQ7Matrix world;
        // The view matrix stands in as the model-view matrix, which is right only while the world
        // matrix is the identity. A turned object has to build its own, as the cube map test does.
        s->AddDrawItem(mesh, g_mView, world, 0, lights.data(), static_cast<int>(lights.size()), fog);
        Q7Shader_RenderQueue();
        // Without this the next Draw would render this item again.
        Q7Shader_ResetQueue();
    }
    // Pixel of a world point on the z = 0 plane, and the pixel itself.
    static void ToPixel(const Vec3& p, int* x, int* y) {
        float c[4];
        // Clip coordinates are divided by w and spread over the window. With the usual camera x =
        // 12 gives 0.24, and 1.24 * 48 = 59.52 becomes pixel 59.
        Q7Mat_TransformPoint4(g_mViewProj, p, c);
        *x = static_cast<int>((c[0] / c[3] + 1.0f) * kW / 2);
        *y = static_cast<int>((c[1] / c[3] + 1.0f) * kH / 2);
    }
    static Rgb At(int x, int y) {
        uint8_t p[4] = {};
        // GL counts rows from the bottom, as ToPixel does, whereas Picture counts them from the
        // top.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static Rgb AtWorld(float x, float y) {
        int px = 0, py = 0;
        ToPixel(Vec3(x, y, 0), &px, &py);
        return At(px, py);
    }
    CQ7Light* AddLight(const Vec3& at, float range, float r = 1, float g = 1, float b = 1) {
        const float colour[4] = {r, g, b, 1};
        return g_LightManager.AddLight(at, Vec3(0, 0, 1), range, 1, 1, 0, 3, kQ7LightPermanent, colour, colour);
    }

    // Declared first and so destroyed last, after the submeshes whose buffers need its context.
    std::unique_ptr<platform::GLWindow> window;
    testsupport::ScopedTempDir dir;
    std::vector<std::unique_ptr<CQ7SubMesh>> submeshes;
};

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(PassesGL, StandardPassFeatures) {
    testsupport::WriteFile("RED.tga", Solid(220, 30, 30));
    // The left half is red with alpha 0, the right half green and opaque. The alpha test can thus
    // cut away one side, and a shift of half the width brings green to the left.
    testsupport::WriteFile("HALF.tga", Picture(8, 8, [](int x, int) {
        return x < 4 ? fixtures::Rgba{230, 20, 20, 0} : fixtures::Rgba{20, 230, 20, 255};
    }));
    testsupport::WriteFile("FRAME01.tga", Solid(200, 0, 0));
    testsupport::WriteFile("FRAME02.tga", Solid(0, 0, 200));
    const char* unlit = "LIGHTING NO\n";
    Script(std::string("TEX\n{\nLOWDETAIL\n{\nPASS\n{\n") + unlit + "TXTR0\n{\nNAME RED\n}\n}\n}\n}\n" +
           "ADD\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "BLENDFUNC ONE ONE\nTXTR0\n{\nNAME RED\n}\n}\n}\n}\n" +
           "CUT\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "ALPHATEST GE 0.5\nTXTR0\n{\nNAME HALF\n}\n}\n}\n}\n" +
           "KONST\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "KCOLOR0 K 0.2 K 0.6 K 1 K 1\n}\n}\n}\n" +
           "WAVY\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "KCOLOR0 SIN 0 1 0 2 K 0 K 0 K 1\n}\n}\n}\n" +
           "SHIFT\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit +
           "TXTR0\n{\nNAME HALF\nTEXCOORDSHADER TCSHIFT K 0.5 K 0\n}\n}\n}\n}\n" +
           "FRAMES\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "TXTR0\n{\nNAME FRAME\nANIMATION 2 1\n}\n}\n}\n}\n" +
           "BIG\n{\nLOWDETAIL\n{\nPASS\n{\n" + unlit + "VERTEXSHADER VEXPAND K 2 K 1 K 1\nTXTR0\n{\nNAME RED\n}\n}\n}\n}\n");
    CQ7SubMesh* quad = Quad(20, 20);
    Draw("TEX", quad);
    ExpectNear(AtWorld(0, 0), {220, 30, 30}, 3, "texture");
    ExpectNear(AtWorld(35, 0), {0, 0, 0}, 0, "outside the quad");
    Draw("ADD", quad, {}, false, {30, 60, 90});
    // Source and frame simply add: 30 + 220, 60 + 30 and 90 + 30, all below 255 so that no clamp
    // hides an error.
    ExpectNear(AtWorld(0, 0), {250, 90, 120}, 3, "additive blend");
    Draw("CUT", quad);
    ExpectNear(AtWorld(-12, 0), {0, 0, 0}, 0, "alpha tested away");
    ExpectNear(AtWorld(12, 0), {20, 230, 20}, 4, "alpha test passed");
    Draw("KONST", quad);
    ExpectNear(AtWorld(0, 0), {51, 153, 255}, 2, "constant colour");
    // Red is sin(2t): at a quarter of pi it is 1, and at three quarters of pi it is -1, which is
    // clamped to black.
    g_fGameTime = 3.14159265f / 4;
    Draw("WAVY", quad);
    ExpectNear(AtWorld(0, 0), {255, 0, 0}, 2, "sine colour at its top");
    g_fGameTime = 3.14159265f * 3 / 4;
    Draw("WAVY", quad);
    ExpectNear(AtWorld(0, 0), {0, 0, 0}, 2, "sine colour at its bottom");
    Draw("SHIFT", quad);
    // x = -12 lies at u = 8 / 40 = 0.2 on the quad, and half a picture further is 0.7, in the
    // green half.
    ExpectNear(AtWorld(-12, 0), {20, 230, 20}, 4, "shifted by half");
    // Two frames at one a second: 0.5 s shows FRAME01 and 1.5 s FRAME02. The pass names only
    // FRAME, and the number is added to it.
    g_fGameTime = 0.5f;
    Draw("FRAMES", quad);
    ExpectNear(AtWorld(0, 0), {200, 0, 0}, 3, "frame 1");
    g_fGameTime = 1.5f;
    Draw("FRAMES", quad);
    ExpectNear(AtWorld(0, 0), {0, 0, 200}, 3, "frame 2");
    Draw("BIG", quad);
    // Doubling x takes the half width from 20 to 40, so 32 is covered, while 28 up is still
    // outside the unchanged 20.
    ExpectNear(AtWorld(32, 0), {220, 30, 30}, 3, "expanded along x");
    ExpectNear(AtWorld(0, 28), {0, 0, 0}, 0, "not along y");
}

TEST_F(PassesGL, CubeReflectionsLookUpTheWorldsFaces) {
    for (int face = 0; face < 6; ++face) {
        const char* names[6] = {"xp", "xn", "yp", "yn", "zp", "zn"};
        testsupport::WriteFile(std::string("SKY.") + names[face] + ".dds", fixtures::MakeSkyFaceDds(face, 8));
    }
    Script("MIRROR\n{\nLOWDETAIL\n{\nPASS\n{\nLIGHTING NO\nTXTR0\n{\nNAME SKY\nCUBEMAP\n"
           "TEXCOORDSHADER TCGENERATE REFLECTION\n}\n}\n}\n}\n");
    CQ7SubMesh* quad = Quad(20, 20);
    uint8_t rgb[3];
    // Faces are numbered in the order of the names above, so 4 is +z and 0 is +x. A ray going
    // straight down -z comes back along +z.
    fixtures::SkyFaceColour(4, rgb);
    Draw("MIRROR", quad);
    ExpectNear(AtWorld(0, 0), {rgb[0], rgb[1], rgb[2]}, 40, "a mirror facing the eye shows +z");
    // Seen from +x, the mirror turned to +x shows the +x face: reflections
    // are in world space, not the eye's.
    Camera(Vec3(100, 0, 0));
    fixtures::SkyFaceColour(0, rgb);
    CQ7Shader* s = Q7Shader_Find("MIRROR", false);
    CQ7Matrix world;
    // A quarter turn about y takes the quad's +z normal to +x, towards the moved camera.
    world.SetRotationY(3.14159265f / 2);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CQ7Matrix modelView;
    // The view comes first in the product: a vertex goes through the world matrix and then through
    // the view. The reflection needs the world matrix on its own as well, so both are handed over.
    Multiply(&modelView, g_mView, world);
    s->AddDrawItem(quad, modelView, world, 0, nullptr, 0, false);
    Q7Shader_RenderQueue();
    Q7Shader_ResetQueue();
    ExpectNear(At(kW / 2, kH / 2), {rgb[0], rgb[1], rgb[2]}, 40, "+x face");
}

TEST_F(PassesGL, BillboardsFaceTheCameraAtTheirPoints) {
    testsupport::WriteFile("WIDE.tga", Picture(16, 8, [](int, int) { return fixtures::Rgba{250, 200, 60, 255}; }));
    Script("BOARD\n{\nLOWDETAIL\n{\nPASS\n{\nBILLBOARD 5\nLIGHTING NO\nZWRITE NO\nTXTR0\n{\nNAME WIDE\n}\n}\n}\n}\n");
    submeshes.push_back(std::make_unique<CQ7SubMesh>());
    CQ7SubMesh* points = submeshes.back().get();
    points->Create(true, 0, 7);
    // One vertex is enough: the pass spreads it into a quad. Centred on x = 12 the board reaches
    // from 2 to 22 across and from -5 to 5 up, so 20 is covered while -2 and a height of 8 are
    // not.
    const float point[4] = {12, 0, 0, 5};
    points->vertices.SetData(sizeof point, point);
    points->vertices.count = 1;
    Draw("BOARD", points);
    // Aspect 2: ten units each side along x, five along y.
    ExpectNear(AtWorld(12, 0), {250, 200, 60}, 3, "centre");
    ExpectNear(AtWorld(20, 0), {250, 200, 60}, 3, "wide");
    ExpectNear(AtWorld(12, 8), {0, 0, 0}, 0, "short");
    ExpectNear(AtWorld(-2, 0), {0, 0, 0}, 0, "beside");
}

TEST_F(PassesGL, LightPassesAddLightWithinRangeAndScissor) {
    ASSERT_TRUE(g_bGL_ARB_shader_objects && g_bGL_ARB_fragment_shader);
    // Fresh programs with AltLighting on; this has to come before Script, which would lose its
    // shaders otherwise.
    Detail(3, 1, 0);
    ASSERT_EQ(g_iShaderDetail, 3);
    ASSERT_NE(g_Programs.altPlain.handle, 0u);
    ASSERT_NE(g_Programs.altBlend.handle, 0u);
    ASSERT_NE(g_Programs.altSpecular.handle, 0u);
    testsupport::WriteFile("WHITE.tga", Solid(255, 255, 255));
    testsupport::WriteFile("HALFA.tga", Solid(255, 255, 255, 128));
    Script("PLAIN\n{\nULTRADETAIL\n{\nPASS\n{\nTXTR0\n{\nNAME WHITE\n}\n}\n}\n}\n"
           "BLEND\n{\nULTRADETAIL\n{\nPASS\n{\nBLENDFUNC SRC_ALPHA ONE_MINUS_SRC_ALPHA\nTXTR0\n{\nNAME HALFA\n}\n}\n}\n}\n"
           "SHINY\n{\nULTRADETAIL\n{\nPASS\n{\nMATERIAL SHINYMETAL\nTXTR0\n{\nNAME WHITE\n}\n}\n}\n}\n");
    // The class of the pass shows that the light pass was chosen, and not a plain pass that
    // happens to draw something similar.
    ASSERT_NE(dynamic_cast<CQ7AltLightPass*>(Q7Shader_Find("PLAIN", false)->chosen->passes[0]), nullptr);
    // The quad nearly fills the view of 50 by 37.5, so light leaking past the range or the scissor
    // rectangle would show on it.
    CQ7SubMesh* quad = Quad(45, 34);
    // The fixed lights are dark, so what shows comes from this light. It is 6 from the quad at its
    // centre and about 15 from x = 6, inside its range of 20, but more than 32 from x = 24.
    CQ7Light* light = AddLight(Vec3(-8, 0, 6), 20);
    Draw("PLAIN", quad, {light});
    const Rgb centre = AtWorld(-8, 0), near = AtWorld(6, 0), beyond = AtWorld(24, 0), far = AtWorld(30, 0);
    EXPECT_GT(centre.r, 120);
    EXPECT_GT(near.r, 10);
    EXPECT_LT(near.r, centre.r);
    EXPECT_EQ(beyond.Sum(), 0);  // 32 away: past the range
    EXPECT_EQ(far.Sum(), 0);
    // Every lit pixel lies inside the light's scissor rectangle, which does
    // not cover the whole view.
    int box[4];
    // The box is x, y, width and height in window pixels, so its far edges are sums and are
    // themselves outside.
    Q7Light_ScissorOf(light->position, light->range, kW, kH, box);
    EXPECT_LT(box[2] * box[3], kW * kH / 2);
    std::vector<uint8_t> pixels(kW * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (pixels[(static_cast<size_t>(y) * kW + x) * 4] == 0) continue;
            ++lit;
            outside += x < box[0] || x >= box[0] + box[2] || y < box[1] || y >= box[1] + box[3];
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(outside, 0);

    Draw("BLEND", quad, {light});
    const Rgb half = AtWorld(-8, 0);
    EXPECT_GT(half.r, 30);
    // Alpha 128 over black keeps about half of the light; three quarters leaves room for rounding.
    EXPECT_LT(half.r, centre.r * 3 / 4);
    Draw("SHINY", quad, {light});
    // A highlight can push the sum past 255, where the frame stops, so the bound stops there too.
    EXPECT_GE(AtWorld(-8, 0).r, std::min(255, centre.r + 60));  // the highlight over the diffuse light
    EXPECT_EQ(AtWorld(24, 0).Sum(), 0);
    // Without lights the pass draws once, lit by the fixed pipeline only.
    Draw("PLAIN", quad);
    EXPECT_EQ(AtWorld(-8, 0).Sum(), 0);
}

TEST_F(PassesGL, BumpsShadeUnevenlyWhereAFlatMapShadesEvenly) {
    Detail(3, 1, 0);
    ASSERT_NE(g_Programs.bumpInfinite.handle, 0u);
    testsupport::WriteFile("WHITE.tga", Solid(255, 255, 255));
    testsupport::WriteFile("BUMPS.tga", fixtures::MakeBumpNormalTga());
    // This colour decodes to a normal almost straight along +z, the same in every pixel.
    testsupport::WriteFile("FLAT.tga", Picture(8, 8, [](int, int) { return fixtures::Rgba{128, 128, 255, 255}; }));
    Script("BUMPY\n{\nULTRADETAIL\n{\nPASS\n{\nSHADERMATERIAL BUMPDIFFUSE\nTXTR0\n{\nNAME BUMPS\nNORMALMAP\n}\n"
           "TXTR1\n{\nNAME WHITE\n}\n}\n}\n}\n"
           "EVEN\n{\nULTRADETAIL\n{\nPASS\n{\nSHADERMATERIAL BUMPDIFFUSE\nTXTR0\n{\nNAME FLAT\nNORMALMAP\n}\n"
           "TXTR1\n{\nNAME WHITE\n}\n}\n}\n}\n");
    ASSERT_NE(dynamic_cast<CQ7BumpPassARB*>(Q7Shader_Find("BUMPY", false)->chosen->passes[0]), nullptr);
    const float white[4] = {1, 1, 1, 1};
    // Detail has darkened light 0, and it is the light this test needs.
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // A w of 0 makes this a direction, not a place: along x and z equally, 45 degrees off the
    // quad's normal.
    Q7GL_SetLightPosition(0, 1, 0, 1, 0);
    // Bump mapping needs the 72-byte vertices with their tangents.
    CQ7SubMesh* quad = Quad(30, 22, 0, true);
    auto spread = [&](const char* shader) {
        Draw(shader, quad);
        int lo = 255, hi = 0;
        // Steps of 1.5 units from -24 to 24 take 33 samples, all well inside the half width of 30.
        for (float x = -24; x <= 24; x += 1.5f) {
            const int r = AtWorld(x, 3).r;
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        return std::make_pair(lo, hi);
    };
    const auto even = spread("EVEN");
    EXPECT_GT(even.first, 100);  // lit at 45 degrees
    // The flat map is the control: it shows that a wide spread under BUMPY comes from the normals
    // and not from the light or the quad.
    EXPECT_LE(even.second - even.first, 6);
    const auto bumpy = spread("BUMPY");
    EXPECT_GT(bumpy.second - bumpy.first, 60);
}

TEST_F(PassesGL, TheFogSubPassAndTheCountOfSubPasses) {
    Detail(3, 1, 0);
    ASSERT_NE(g_Programs.fpFogPass.name, 0u);
    testsupport::WriteFile("WHITE.tga", Solid(255, 255, 255));
    Script("PLAIN\n{\nULTRADETAIL\n{\nPASS\n{\nTXTR0\n{\nNAME WHITE\n}\n}\n}\n}\n");
    CQ7ShaderPass* pass = Q7Shader_Find("PLAIN", false)->chosen->passes[0];
    CQ7SubMesh* quad = Quad(20, 20);
    const float red[4] = {1, 0, 0, 1};
    Q7GL_SetFog(red, 0.001f, 10.0f, 150.0f);
    Q7GL_EnableFog(true);
    CQ7Light* lights[3] = {AddLight(Vec3(0, 0, 10), 20), AddLight(Vec3(5, 0, 10), 20), AddLight(Vec3(-5, 0, 10), 20)};
    // The sub-passes of one item, as the level draws them.
    auto draws = [&](int lightCount, bool fog) {
        CQ7DrawItem item;
        item.submesh = quad;
        item.modelView = g_mView;
        item.lightCount = lightCount;
        for (int i = 0; i < lightCount; ++i) item.lights[i] = lights[i];
        item.fog = fog;
        Q7Shader_RenderQueue();  // takes the scene's fog
        pass->Begin();
        int n = 0, i = 0;
        for (;; ++i) {
            bool draw = false;
            // A return of 1 asks for another round, while draw tells whether this round has
            // geometry. The two are counted apart because a round may have nothing to draw.
            const int again = pass->Draw(item, i, &draw);
            n += draw;
            if (draw) item.submesh->Draw();
            if (again != 1) break;
        }
        // DrawEnd gets the index of the last round, which is why i is declared outside the loop.
        pass->DrawEnd(item, i);
        pass->End();
        Q7GL_EnableFog(true);  // as the level does after its passes
        return n;
    };
    // One base drawing, one for each of the three lights and one for the fog make five. Without
    // fog there are four, and without lights the base drawing alone is enough even when fog is on.
    EXPECT_EQ(draws(3, true), 5);
    EXPECT_EQ(draws(3, false), 4);
    EXPECT_EQ(draws(0, true), 1);
    // The fog sub-pass blends the fog colour over the lit drawing.
    Draw("PLAIN", quad, {lights[0]}, false);
    const Rgb clear = AtWorld(0, 8);
    Draw("PLAIN", quad, {lights[0]}, true);
    const Rgb fogged = AtWorld(0, 8);
    EXPECT_GE(clear.g, 30);
    // The fog is pure red, so it takes green away from the white light and leaves red ahead of it.
    EXPECT_LT(fogged.g, clear.g - 10);
    EXPECT_GE(fogged.r, fogged.g + 20);
    Q7GL_EnableFog(false);
}

TEST_F(PassesGL, TheScreenCopyHoldsTheFrame) {
    ASSERT_TRUE(g_bGL_ARB_texture_rectangle);
    OGL_CreateScreenCopy(kW, kH, 4, GL_RGBA8);
    ASSERT_NE(g_ScreenCopy.texture, 0u);
    EXPECT_EQ(g_ScreenCopy.width, kW);
    glClearColor(0.1f, 0.5f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // A rectangle away from the centre makes the frame uneven both ways, so a flipped or shifted
    // copy could not pass as equal.
    glScissor(10, 5, 30, 20);
    glClearColor(0.9f, 0.2f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> frame(kW * kH * 4), copy(kW * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    ASSERT_TRUE(OGL_GrabScreen());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, g_ScreenCopy.texture);
    // The whole texture is read, with no size given, so copy must hold exactly kW x kH pixels.
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, GL_UNSIGNED_BYTE, copy.data());
    EXPECT_EQ(copy, frame);
    OGL_FreeScreenCopy();
    // Once the copy is freed there is no texture to fill, and the grab says so.
    EXPECT_FALSE(OGL_GrabScreen());
}

TEST_F(PassesGL, APostParticleDisplacesTheFrameInsideItsQuadOnly) {
    // With FXPostPerturb on, the set-up makes the offset program and the screen copy the particle
    // needs.
    Detail(1, 0, 1);
    ASSERT_NE(g_Programs.fpTextShadOffset2D.name, 0u);
    ASSERT_NE(g_ScreenCopy.texture, 0u);
    testsupport::WriteFile("perturb.tga", fixtures::MakePerturbationTga());
    testsupport::WriteFile("sheet.tga", fixtures::MakeParticleSheetTga());
    testsupport::WriteFile("gfx.info", quillondata::CrLf("perturb\nsheet.tga\n0,0,64,64\nEND\n"));
    g_ParticleManager.LoadGfx(nullptr, "gfx.info");
    ASSERT_NE(g_ParticleManager.perturbation, nullptr);
    CQ7ParticleParams params;
    // This system belongs to no effect, so the manager's updates do not see it. Its particle comes
    // from the manager's pool all the same and is filled in by hand.
    CQ7ParticleSystem system(false);
    system.params = &params;
    CQ7Particle* p = system.AllocParticle();
    ASSERT_NE(p, nullptr);
    p->position = Vec3(0, 0, 0);
    p->size = 12;
    p->colour = 0xFFFFFFFFu;
    p->postEffect = 1;
    // An update would normally count the live particles; none runs here, so the count is set
    // directly.
    g_ParticleManager.postLive = 1;
    // The engine's shared quad indices (made by its start-up).
    std::vector<uint16_t> quads(6 * 16);
    // Each quad uses four vertices and six indices: quad 1 gets 4, 5, 6, 4, 6, 7.
    for (uint16_t q = 0; q < 16; ++q)
        for (int k = 0; k < 6; ++k) quads[q * 6 + static_cast<size_t>(k)] = static_cast<uint16_t>(4 * q + (const int[]){0, 1, 2, 0, 2, 3}[k]);
    g_pQuadIndices = quads.data();
    // Vertical stripes three pixels wide.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // White for three pixels and black for the next three, so a small sideways displacement
    // already changes pixels.
    for (int x = 0; x < kW; x += 6) {
        glScissor(x, 0, 3, kH);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> before(kW * kH * 4), after(kW * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
    // The particle draws from the copy, so the stripes must be grabbed before it is rendered.
    ASSERT_TRUE(OGL_GrabScreen());
    g_ParticleManager.Render(1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ToPixel(Vec3(-12, -12, 0), &x0, &y0);
    ToPixel(Vec3(12, 12, 0), &x1, &y1);
    // Size 12 covers pixels 36 to 59 across and 24 to 47 up. One more pixel on each side is
    // allowed, since ToPixel cuts off fractions.
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t at = (static_cast<size_t>(y) * kW + x) * 4;
            if (after[at] == before[at]) continue;
            if (x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    // The slot returns to the pool before system and params leave scope, and the global index
    // pointer is cleared before its vector does.
    system.ClearRing();
    g_pQuadIndices = nullptr;
}

TEST_F(PassesGL, ParticlesDrawInRunsOfOneBlendPair) {
    testsupport::WriteFile("sheet.tga", fixtures::MakeParticleSheetTga());
    testsupport::WriteFile("gfx.info", quillondata::CrLf("none\nsheet.tga\n0,0,64,64\nEND\n"));
    g_ParticleManager.LoadGfx(nullptr, "gfx.info");
    ASSERT_NE(g_ParticleManager.sheet, nullptr);
    std::vector<uint16_t> quads(6 * 16);
    for (uint16_t q = 0; q < 16; ++q)
        for (int k = 0; k < 6; ++k) quads[q * 6 + static_cast<size_t>(k)] = static_cast<uint16_t>(4 * q + (const int[]){0, 1, 2, 0, 2, 3}[k]);
    g_pQuadIndices = quads.data();
    CQ7ParticleParams params;
    CQ7ParticleSystem system(false);
    system.params = &params;
    // Three particles at three depths; the pairs by depth order.
    auto run = [&](std::vector<uint32_t> blends) {
        // The previous call's particles would otherwise be drawn along with the new ones.
        system.ClearRing();
        for (size_t i = 0; i < blends.size(); ++i) {
            CQ7Particle* p = system.AllocParticle();
            p->position = Vec3(0, 0, -10.0f * static_cast<float>(i));
            p->size = 3;
            p->colour = 0xFFFFFFFFu;
            p->blend = blends[i];
        }
        // Set by hand, as no update has counted these particles.
        g_ParticleManager.normalLive = static_cast<uint32_t>(blends.size());
        // Counting starts only now and ends with the lambda, so just the calls of this Render are
        // in the numbers.
        countinggl::ScopedCountingTable table;
        g_ParticleManager.Render(0);
        return std::make_pair(countinggl::Count("DrawElements"), countinggl::Count("BlendFunc"));
    };
    // The source factor sits in the upper 16 bits and the destination factor in the lower 16.
    const uint32_t add = GL_SRC_ALPHA << 16 | GL_ONE, over = GL_SRC_ALPHA << 16 | GL_ONE_MINUS_SRC_ALPHA;
    // Depth order may not be given up to save draws: the two additive particles have another
    // between them, so they cannot share a call. Equal neighbours do, which gives one call for
    // three alike and two for a pair and a single.
    EXPECT_EQ(run({add, over, add}).first, 3);
    EXPECT_EQ(run({add, add, add}).first, 1);
    EXPECT_EQ(run({over, over, add}).first, 2);
    system.ClearRing();
    g_pQuadIndices = nullptr;
}

}  // namespace

// The benchmark's build on a real driver (Mesa under the test X server):
// texture kinds read back, the GPU path it settles, its default resources,
// its camera, and its screenshot numbering.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchTestSupport.h"
#include "quillon/BenchGL.h"
#include "quillon/BenchGLState.h"
#include "quillon/BenchResources.h"
#include "quillon/BenchScene.h"
#include "quillon/render/BenchTextures.h"
#include "quillon/render/ImageTransforms.h"
#include "quillon/scene/BenchMath.h"
#include "engine/app/Q7Screenshot.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/gui/Q7Cursor.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/BenchPictures.h"

namespace {

// Opens a small window with a real GL context, fills a temporary directory with generated
// pictures, and compares what the driver then holds with what the image functions compute from the
// same pictures. SetUp must have the context before it lists extensions or asks for limits, and it
// resets the state cache before any texture is loaded. Loaded textures go into a global list that
// TearDown destroys while the window still exists. Other tests use the same context to check
// texture modes, the chosen GPU path, default resources, the camera and screenshot files.
class BenchGLTest : public BenchBuildTest {
protected:
    void SetUp() override {
        window = platform::OpenTestGLWindow(64, 48);
        // The skip returns from SetUp at once, but gtest still calls TearDown, which is therefore
        // also reached with no window open.
        if (!window) GTEST_SKIP() << "no display";
        BenchBuildTest::SetUp();
        OGL_ListExtensions();
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g_GLState.maxTextureSize);
        g_bGLReady = 1;
        g_GLState.SetDefaults();
        testsupport::WriteFile("WAVES.TGA", fixtures::MakeWavesTga(16));
        testsupport::WriteFile("BUMPS_N.TGA", fixtures::MakeNormalMapTga(16));
        for (int face = 0; face < 6; ++face)
            testsupport::WriteFile(std::string("SKY.") + kFaces[face] + ".dds", fixtures::MakeSkyFaceDds(face, 8));
    }
    void TearDown() override {
        // Textures have to go before the context does. The window is a member, destroyed only with
        // the fixture after TearDown, so this is early enough.
        Sys_DestroyTxtrList();
        g_bGLReady = 0;
        BenchBuildTest::TearDown();
    }
    // Asks the driver for the size of the level, so the length of the result also tells whether
    // the level exists: a missing level gives an empty vector, and level 4 of a 16x16 RGBA texture
    // gives 4 bytes.
    static std::vector<uint8_t> Level(GLenum target, int level, GLenum format, int bytes) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * bytes);
        // GL pads rows to 4 bytes by default. A 2x2 BGR level has rows of 6 bytes that would be
        // written as 8, past the end of the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!pixels.empty()) glGetTexImage(target, level, format, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // Returns a copy of the pixels, since the bitmap that owns them ends with this function.
    // Through bpp it gives bytes per pixel, not bits.
    static std::vector<uint8_t> Picture(const char* name, int* bpp) {
        Bitmap b;
        EXPECT_TRUE(b.Load(name));
        *bpp = b.BytesPerPixel();
        return std::vector<uint8_t>(b.m_pPixels, b.m_pPixels + b.m_uDataSize);
    }
    // The minifying filter follows the mipmaps flag, because a mipmap filter on a texture with a
    // single level makes it incomplete and GL would not sample it. The kind is either one of the
    // Q7_TEXKIND values or a plain GL target.
    CQ7Textura* Load(const char* name, int kind, bool mipmaps = true) {
        return Q7Txtr_Load(name, GL_LINEAR, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, mipmaps, GL_REPEAT, kind);
    }

    // The same order as GL's cube face constants, so an index here can also be added to the
    // positive X target.
    static constexpr const char* kFaces[6] = {"xp", "xn", "yp", "yn", "zp", "zn"};
    testsupport::ScopedTempDir dir;
    std::unique_ptr<platform::GLWindow> window;
};

TEST_F(BenchGLTest, HeightMapBecomesANormalMapWithTheHeightsInAlpha) {
    CQ7Textura* t = Load("WAVES", Q7_TEXKIND_HEIGHTMAP);
    ASSERT_NE(t, nullptr);
    int bpp = 0;
    const std::vector<uint8_t> heights = Picture("WAVES.TGA", &bpp);
    ASSERT_EQ(bpp, 1);
    std::vector<uint8_t> expected(16 * 16 * 4);
    Q7Img_HeightToNormalMap(heights.data(), 16, 16, kQ7HeightMapScale, expected.data());
    EXPECT_EQ(Level(GL_TEXTURE_2D, 0, GL_RGBA, 4), expected);
    // Each level is made again from the heights reduced to it.
    uint8_t reduced[16], level2[64];
    // Level 2 of a 16x16 map is 16 >> 2 = 4 texels wide, which gives 16 heights and 64 bytes of
    // RGBA.
    Q7Img_ReduceHeights(heights.data(), 16, 16, 2, reduced);
    Q7Img_HeightToNormalMap(reduced, 4, 4, kQ7HeightMapScale, level2);
    EXPECT_EQ(Level(GL_TEXTURE_2D, 2, GL_RGBA, 4), std::vector<uint8_t>(level2, level2 + 64));
    EXPECT_EQ(Level(GL_TEXTURE_2D, 4, GL_RGBA, 4).size(), 4u);
}

TEST_F(BenchGLTest, PerturbationMapHoldsTheSlopesAsSignedBytes) {
    // The texels expected below are those of the route without this extension.
    ASSERT_FALSE(g_bGL_NV_texture_shader);
    CQ7Textura* t = Load("WAVES.TGA", Q7_TEXKIND_PERTURB, false);
    ASSERT_NE(t, nullptr);
    int bpp = 0;
    const std::vector<uint8_t> heights = Picture("WAVES.TGA", &bpp);
    std::vector<int8_t> slopes(16 * 16 * 3);
    Q7Img_Slopes(heights.data(), 16, 16, true, slopes.data());
    const std::vector<uint8_t> texels = Level(GL_TEXTURE_2D, 0, GL_RGB, 3);
    ASSERT_EQ(texels.size(), slopes.size());
    int positive = 0;
    for (size_t i = 0; i < texels.size(); ++i) {
        // A signed byte in an unsigned texel: negatives clamp to 0.
        const int wanted = slopes[i] > 0 ? slopes[i] * 255 / 127 : 0;
        // A slope of 64 is wanted as 64 * 255 / 127 = 128. The margin of 2 leaves room for the
        // driver's own rounding.
        EXPECT_NEAR(texels[i], wanted, 2) << i;
        positive += slopes[i] > 0;
    }
    // Without this, a map with no positive slope would expect 0 everywhere and an all-black
    // texture would pass.
    EXPECT_GT(positive, 100);
}

TEST_F(BenchGLTest, NormalMapLevelsAverageTheirNormalsAtEveryDepth) {
    CQ7Textura* t = Load("BUMPS_N.TGA", Q7_TEXKIND_NORMALMAP);
    ASSERT_NE(t, nullptr);
    int bpp = 0;
    const std::vector<uint8_t> normals = Picture("BUMPS_N.TGA", &bpp);
    ASSERT_EQ(bpp, 3);
    // Read as BGR because the picture's bytes are in that order, so the two can be compared
    // without swapping channels.
    const std::vector<uint8_t> level0 = Level(GL_TEXTURE_2D, 0, GL_BGR, 3);
    EXPECT_EQ(level0, normals);
    std::vector<uint8_t> expected(8 * 8 * 3);
    // Level 1 is expected to be the 16x16 normals reduced to 8x8, starting from the texels the
    // driver really holds.
    Q7Img_ReduceNormalMap(level0.data(), 16, 16, 3, expected.data(), 8, 8);
    EXPECT_EQ(Level(GL_TEXTURE_2D, 1, GL_BGR, 3), expected);

    // An 8-bit picture: its levels are block averages, not 24-bit normals.
    CQ7Textura* alpha = Load("WAVES.TGA", Q7_TEXKIND_NORMALMAP);
    ASSERT_NE(alpha, nullptr);
    Bitmap heights;
    ASSERT_TRUE(heights.Load("WAVES.TGA"));
    uint8_t* mean = nullptr;
    ASSERT_TRUE(Q7_BuildMipLevel(1, &mean, &heights));
    const std::vector<uint8_t> level1 = Level(GL_TEXTURE_2D, 1, GL_ALPHA, 1);
    EXPECT_EQ(level1, std::vector<uint8_t>(mean, mean + 64));
    // Q7_BuildMipLevel allocates the block and leaves it to the caller; here it holds 8 * 8 = 64
    // one-byte averages.
    delete[] mean;
}

TEST_F(BenchGLTest, CubeMapReadsItsSixFacesAndNeedsThemAll) {
    ASSERT_TRUE(g_bGL_ARB_texture_cube_map);
    CQ7Textura* sky = Load("SKY", GL_TEXTURE_CUBE_MAP_ARB, false);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->m_iWidth, 8);
    for (int face = 0; face < 6; ++face) {
        // The six face targets have consecutive values, so adding the index reaches each face in
        // turn.
        const std::vector<uint8_t> texels = Level(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGBA, 4);
        ASSERT_EQ(texels.size(), 8u * 8u * 4u);
        uint8_t rgb[3];
        fixtures::SkyFaceColour(face, rgb);
        // Row 4, column 4 of an 8x8 face with 4 bytes per texel, which is byte 144.
        const uint8_t* middle = &texels[(4 * 8 + 4) * 4];
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle[k], rgb[k], 40) << face << k;
    }
    ASSERT_TRUE(platform::RemoveFile("SKY.zn.dds"));
    EXPECT_EQ(Load("SKY2", GL_TEXTURE_CUBE_MAP_ARB, false), nullptr);
    // Only one of the six faces exists under this name, and the load must give null rather than a
    // partly filled cube.
    testsupport::WriteFile("SKY3.xp.dds", fixtures::MakeSkyFaceDds(0, 8));
    EXPECT_EQ(Load("SKY3", GL_TEXTURE_CUBE_MAP_ARB, false), nullptr);
    // A name of 300 characters must end in null like any other failed load.
    EXPECT_EQ(Load(std::string(300, 'S').c_str(), GL_TEXTURE_CUBE_MAP_ARB, false), nullptr);
    EXPECT_EQ(Load("MISSING", Q7_TEXKIND_HEIGHTMAP), nullptr);
}

// Texture modes as the driver reports them: the benchmark's rules, then the
// game's, from the same start (cube mapping on the unit).
TEST_F(BenchGLTest, TextureModesLeaveNormalizeAndTheTwoDTargetAsTheBuildSays) {
    struct Row {
        bool bench;
        int mode;
        bool normalize, twoD, rect;
    } rows[] = {
        {true, 2, false, true, false},  {true, 3, false, true, true},  {true, 1, true, false, false},
        {false, 2, true, true, false},  {false, 3, true, false, true},
    };
    // The builds differ in two results. Modes 2 and 3 end with GL_NORMALIZE off in the benchmark
    // and on in the game, and mode 3 ends with the 2D target enabled beside the rectangle target
    // only in the benchmark.
    for (const Row& r : rows) {
        // Driver and cache are both put back by hand, since the row before left its own state in
        // them and a stale cache could hold back calls.
        glDisable(GL_NORMALIZE);
        g_GLState.SetDefaults();
        if (r.bench) Bench_GLStateDefaults();
        g_GLState.benchTextureModes = r.bench;
        // Cube mode switches GL_NORMALIZE on, so a row that expects it off proves that the next
        // mode change cleared it.
        Q7GL_SetTextureMode(Q7_TEXTARGET_CUBE);
        ASSERT_TRUE(glIsEnabled(GL_NORMALIZE));
        Q7GL_SetTextureMode(r.mode);
        const std::string what = (r.bench ? "benchmark, mode " : "game, mode ") + std::to_string(r.mode);
        EXPECT_EQ(glIsEnabled(GL_NORMALIZE) != 0, r.normalize) << what;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) != 0, r.twoD) << what;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB) != 0, r.rect) << what;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP)) << what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
    }
    // g_GLState is global and outlives the fixture, so the flag is not left set for later tests.
    g_GLState.benchTextureModes = 0;
}

TEST_F(BenchGLTest, GpuPathOnThisDriver) {
    ASSERT_FALSE(g_bGL_NV_texture_shader);  // never the NV path here
    ASSERT_TRUE(g_bGL_ARB_fragment_shader && g_bGL_ARB_texture_cube_map && g_bGL_ARB_fragment_program);
    // Detail 1 is the forced one; 3 is what the test-mode option can ask for.
    const struct {
        int asked, detail, path, altLighting;
    } cases[] = {{1, 1, 2, 0}, {3, 3, 2, 1}, {2, 1, 2, 0}};
    for (const auto& c : cases) {
        g_iShaderDetail = c.asked;
        // Set again for each case because Bench_AfterGLInit writes to it: the first case leaves it
        // 0, which would spoil the second.
        g_Config.AltLighting = 1;
        g_Config.FXPostPerturb = 1;
        Bench_AfterGLInit();
        EXPECT_EQ(g_iShaderDetail, c.detail) << c.asked;
        EXPECT_EQ(g_iGpuPath, c.path) << c.asked;
        EXPECT_EQ(g_Config.AltLighting, c.altLighting) << c.asked;
        EXPECT_EQ(g_Config.FXPostPerturb, 1) << c.asked;  // ARB fragment programs are there
    }
    // GL guarantees at least eight lights.
    EXPECT_GE(g_iGLLights, 8);
}

// A texture released (or one that fails to load) leaves every unit's
// texturing as it was; the cache sends the next texture mode asked for.
TEST_F(BenchGLTest, AReleasedTextureLeavesTheUnitsAsTheyWere) {
    Q7GL_SetActiveTexture(0);
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    CQ7Textura* t = Load("WAVES.TGA", GL_TEXTURE_2D);
    ASSERT_NE(t, nullptr);
    Q7Txtr_Release(t);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // -1 is the cache's mark for a unit with no known texture.
    EXPECT_EQ(g_GLState.boundTexture[0], -1);
    glDisable(GL_TEXTURE_2D);  // behind the cache's back
    // The same mode as before is asked for. If the release had left it in the cache, no call would
    // be sent and the check below would find the target still disabled.
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Load("MISSING.TGA", GL_TEXTURE_2D), nullptr);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(BenchGLTest, DefaultResourcesAddTheAttenuationMapsOfTheARBPath) {
    ASSERT_TRUE(g_bGL_ARB_fragment_program);
    std::filesystem::create_directories("CurFont");
    // The cursor picture must be in place before the default resources load, since they read it
    // from this folder.
    testsupport::WriteFile("CurFont/cur_arrow2.tga", fixtures::MakeCursorTga());
    Bench_DefRes_Load();
    ASSERT_NE(g_Cursor.m_pTexture, nullptr);
    EXPECT_EQ(g_Cursor.m_pTexture->m_bMipmaps, 1);  // the game's cursor has none
    EXPECT_NE(Q7Txtr_Find("__2Dattnmap"), nullptr);
    EXPECT_NE(Q7Txtr_Find("__1Dattnmap"), nullptr);
    // The lookup texture under this name must not be made on the ARB path.
    EXPECT_EQ(Q7Txtr_Find("__q7plookup8.0"), nullptr);
    Bench_DefRes_Unload();
    EXPECT_EQ(Q7Txtr_Find("__2Dattnmap"), nullptr);
    EXPECT_EQ(Q7Txtr_Find("__1Dattnmap"), nullptr);
}

TEST_F(BenchGLTest, TheCameraLooksDownMinusZWithoutTheGamesFlip) {
    g_mProjection.SetIdentity();
    Bench_SetupScene();
    Bench_RenderScene();
    EXPECT_NEAR(g_CameraFrame.eye.z, 400.0f, 1e-3f);
    EXPECT_NEAR(g_CameraFrame.look.z, -1.0f, 1e-6f);
    EXPECT_NEAR(g_CameraFrame.up.y, 1.0f, 1e-6f);
    Vec3 origin;
    // Checks the view matrix as well as the camera record. With the eye at z = 400 looking towards
    // minus z, the world's origin lies 400 units ahead, which is -400 in view space.
    g_mView.TransformPoint(Vec3(0, 0, 0), &origin);
    EXPECT_NEAR(origin.z, -400.0f, 1e-3f);  // in front of the eye
    float light[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    EXPECT_FLOAT_EQ(light[0], 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    float clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_NEAR(clear[1], 0.25f, 1e-6f);
}

TEST_F(BenchGLTest, ScreenshotsStopAfterNumber98AndFillGaps) {
    // The screenshot takes its size from these two globals, and the file length at the end depends
    // on them.
    g_iScrWd = 64;
    g_iScrHg = 48;
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    // The planted names only collide with Screenshot's if they carry the stamp it forms itself
    // from the local time.
    const std::string stamp = Q7Shot_Stamp(local);
    ASSERT_TRUE(platform::MakeDirectory("screenshots"));
    // The name comes with a backslash; "screenshots" has 11 letters, so index 11 is the separator
    // to replace. Numbers 0 to 98 are then all taken.
    for (int n = 0; n <= 98; ++n) testsupport::WriteFile(Q7Shot_Name(stamp, n).replace(11, 1, "/"), "x");
    EXPECT_EQ(Q7Shot_Name(stamp, 7), "screenshots\\scr" + stamp + "_07.tga");
    Screenshot();
    EXPECT_FALSE(testsupport::FileExists("screenshots/scr" + stamp + "_99.tga"));
    ASSERT_TRUE(platform::RemoveFile(Q7Shot_Name(stamp, 42).c_str()));
    // With number 42 free again, the search from the start finds the gap and uses it.
    Screenshot();
    // An 18-byte TGA header and 64 * 48 pixels of 4 bytes make 12306 bytes.
    EXPECT_EQ(testsupport::ReadFile("screenshots/scr" + stamp + "_42.tga").size(), 18u + 64u * 48u * 4u);
}

}  // namespace

// The benchmark's "system.cfg": its keys and rules, the file it writes read
// back by both builds, the forced measuring configuration and the test-mode
// overrides.
#include <gtest/gtest.h>

#include <string>

#include "BenchTestSupport.h"
#include "quillon/BenchConfig.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes texts to system.cfg in a temporary directory, has LoadConfig read them, and checks the
// globals that come out: the g_Config record and the loose detail, depth-bound and scissor
// settings beside it. The base fixture selects the benchmark's build and resets these values
// before each test. The later tests chain the steps in the order a run would use them: save,
// switch build, load, force the measuring table, then apply overrides on top. Each step overwrites
// what the one before it left, so the order of the calls is part of what is tested.
class BenchConfigTest : public BenchBuildTest {
protected:
    // The name is relative, so this works only while the temporary directory is the current one.
    // The result is LoadConfig's own: true when the file could be opened, whatever its lines held.
    bool Load(const std::string& text) {
        testsupport::WriteFile("system.cfg", text);
        return LoadConfig();
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(BenchConfigTest, RulesOfTheBenchmarksKeys) {
    // Bad input has two outcomes. A width out of range, 319 or 4097, becomes 640, while a key with
    // no number leaves the default 800. Key names match in any case but must start in the first
    // column, and END stops the reading.
    const struct {
        const char* text;
        double expected;
        // Lambdas without captures convert to this plain function pointer; returning double lets
        // integer and float fields share one table.
        double (*read)();
    } cases[] = {
        {"ScrWd: 4096", 4096, [] { return double(g_Config.ScrWd); }},
        {"ScrWd: 4097", 640, [] { return double(g_Config.ScrWd); }},
        {"ScrWd: 319", 640, [] { return double(g_Config.ScrWd); }},
        {"ScrHg: 3000", 3000, [] { return double(g_Config.ScrHg); }},
        {"ShaderDetail: 7", 3, [] { return double(g_iShaderDetail); }},
        {"ShaderDetail: 2", 2, [] { return double(g_iShaderDetail); }},
        {"ShaderDetail: 0\nFXPostPerturb: 1\n", 0, [] { return double(g_Config.FXPostPerturb); }},
        {"ShaderDetail: 1\nFXPostPerturb: 1\n", 1, [] { return double(g_Config.FXPostPerturb); }},
        {"AltLighting: 0", 0, [] { return double(g_Config.AltLighting); }},
        {"UseDepthBoundTest: 0", 0, [] { return double(g_bUseDepthBoundTest); }},
        {"UseScissorInLights: 0", 0, [] { return double(g_bUseScissorInLights); }},
        {"UseHWLights: 4", 1, [] { return double(g_Config.UseHWLights); }},
        {"ModelLodLevel: -1", 0, [] { return double(g_Config.ModelLODLevel); }},
        {"ShadowMapSize: 300", 1024, [] { return double(g_Config.ShadowMapSize); }},
        {"MaxAnisotropic: 40", 0, [] { return double(g_Config.MaxAnisotropic); }},
        {"*UseARBVBO: 0", 1, [] { return double(g_Config.UseARBVBO); }},
        {" UseARBVBO: 0", 1, [] { return double(g_Config.UseARBVBO); }},
        {"END\nUseARBVBO: 0", 1, [] { return double(g_Config.UseARBVBO); }},
        {"usearbvbo: 0", 0, [] { return double(g_Config.UseARBVBO); }},
        // The game's keys that this build has not.
        {"UseTxtrRectangle: 0", 1, [] { return double(g_Config.UseTxtrRectangle); }},
        {"SndDevice: 0", 1, [] { return double(g_Config.SndDevice); }},
        // A key without a number keeps the field, even on the first line.
        {"ScrWd:\nScrHg: 700", 800, [] { return double(g_Config.ScrWd); }},
        {"ScrHg: 700\nScrWd:", 800, [] { return double(g_Config.ScrWd); }},
    };
    for (const auto& c : cases) {
        // Reading starts from the defaults, so a value set by one row does not reach the next
        // through the record.
        ASSERT_TRUE(Load(c.text));
        EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.text;
    }
}

TEST_F(BenchConfigTest, DefaultsWhenNoFileOpens) {
    // Both globals are moved off their starting values to show which of them a failed load resets:
    // the detail returns to 3, the scissor setting keeps its 0.
    g_iShaderDetail = 1;
    g_bUseScissorInLights = 0;
    EXPECT_FALSE(LoadConfig());
    EXPECT_EQ(g_iShaderDetail, 3);
    EXPECT_EQ(g_Config.FXPostPerturb, 1);
    EXPECT_EQ(g_Config.AltLighting, 1);
    EXPECT_EQ(g_bUseScissorInLights, 0);  // outside the record's defaults
}

TEST_F(BenchConfigTest, WrittenFileReadsBackTheSame) {
    g_Config.ScrWd = 4000;
    g_Config.ScrHg = 3000;
    g_Config.LocalViewer = 1;
    // The fraction is cut off on the way through the file, not rounded: 8.9 reads back as 8, where
    // rounding would give 9.
    g_Config.MaxAnisotropic = 8.9f;
    g_Config.AnisotropicFilter = 0;
    g_Config.UseARBVBO = 0;
    g_iShaderDetail = 2;
    g_Config.FXPostPerturb = 0;
    SaveConfig();
    const CQ7Config written = g_Config;
    // Wipes the record, so that the values checked below have to come from the file.
    g_Config.SetDefaults();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 4000);
    EXPECT_EQ(g_Config.ScrHg, 3000);
    EXPECT_EQ(g_Config.LocalViewer, 1);
    EXPECT_EQ(g_Config.MaxAnisotropic, 8.0f);
    EXPECT_EQ(g_Config.AnisotropicFilter, 0);
    EXPECT_EQ(g_Config.UseARBVBO, 0);
    EXPECT_EQ(g_Config.FXPostPerturb, 0);
    EXPECT_EQ(g_iShaderDetail, 2);
    EXPECT_EQ(g_Config.WaitVBlank, written.WaitVBlank);
}

TEST_F(BenchConfigTest, TheGamesReaderTakesTheBenchmarksFileAndTheOtherWay) {
    g_Config.ScrWd = 1024;
    g_Config.ScrHg = 768;
    g_Config.UseTxtrRectangle = 0;
    g_Config.SndDevice = 0;
    SaveConfig();
    // A default-constructed variant is the game's build, so the next load follows the game's rules
    // on the file the benchmark wrote.
    g_Q7Build = Q7BuildVariant();
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 1024);
    EXPECT_EQ(g_Config.ScrHg, 768);
    EXPECT_EQ(g_Config.UseTxtrRectangle, 1);  // never written: the game's default
    EXPECT_EQ(g_Config.SndDevice, 1);

    g_Config.ScrWd = 640;
    SaveConfig();  // the game's lines
    Bench_UseBuild();
    // Set to 1 so that the 3 expected after the load shows a restored default and not a leftover.
    g_iShaderDetail = 1;
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 640);
    EXPECT_EQ(g_iShaderDetail, 3);  // the game writes none
}

TEST_F(BenchConfigTest, ForcedTableWinsOverAContraryFile) {
    // The keys that the forced table covers are given the opposite or another value here, such as
    // 16 bits against the forced 32, so no check on them can pass merely because the file agreed.
    ASSERT_TRUE(Load("FullScreen: 0\nScrWd: 800\nScrHg: 600\nScrBPP: 16\nAntialising: 4\nWaitVBlank: 1\n"
                     "UseARBPixelFormat: 0\nUseARBVBO: 0\nUseTxtrCompression: 0\nTrilinearFilter: 0\n"
                     "AnisotropicFilter: 1\nUseSGISGenerateMipmap: 0\nUseDBGMipmaps: 1\nLocalViewer: 0\n"
                     "ModelLodLevel: 0\nUseLodDistance: 0\nFXPostPerturb: 1\nUseOcclFlares: 1\n"
                     "UseHWLights: 0\nShaderDetail: 3\nMaxAnisotropic: 16\nUseCubeMapping: 0\n"
                     "UseShadowMapping: 1\nShadowMapSize: 512\nAltLighting: 0\nUseDepthBoundTest: 0\n"
                     "UseScissorInLights: 0\n"));
    Bench_ForceConfiguration();
    const CQ7Config& c = g_Config;
    EXPECT_EQ(c.ScrWd, 1024);
    EXPECT_EQ(c.ScrHg, 768);
    EXPECT_EQ(c.ScrBPP, 32);
    EXPECT_EQ(c.FullScreen, 1);
    EXPECT_EQ(c.Antialising, 0);
    EXPECT_EQ(c.WaitVBlank, 0);
    EXPECT_EQ(c.UseARBPixelFormat, 1);
    EXPECT_EQ(c.UseARBVBO, 1);
    EXPECT_EQ(c.UseTxtrCompression, 1);
    EXPECT_EQ(c.TrilinearFilter, 1);
    EXPECT_EQ(c.AnisotropicFilter, 0);
    EXPECT_EQ(c.UseSGISGenerateMipmap, 1);
    EXPECT_EQ(c.UseDBGMipmaps, 0);
    EXPECT_EQ(c.LocalViewer, 1);
    EXPECT_EQ(c.ModelLODLevel, 3);
    EXPECT_EQ(c.UseLODDistance, 1);
    // Detail 1 by itself lets FXPostPerturb stay 1, as the key rules above show, so this 0 comes
    // from the table.
    EXPECT_EQ(c.FXPostPerturb, 0);
    EXPECT_EQ(c.UseOcclFlares, 0);
    EXPECT_EQ(c.UseHWLights, 3);
    EXPECT_EQ(g_iShaderDetail, 1);
    // Not in the table: the file's values stay.
    EXPECT_EQ(c.MaxAnisotropic, 16.0f);
    EXPECT_EQ(c.UseCubeMapping, 0);
    EXPECT_EQ(c.UseShadowMapping, 1);
    EXPECT_EQ(c.ShadowMapSize, 512);
    EXPECT_EQ(c.AltLighting, 0);
    EXPECT_EQ(g_bUseDepthBoundTest, 0);
    EXPECT_EQ(g_bUseScissorInLights, 0);
}

TEST_F(BenchConfigTest, TestModeOverridesAfterTheForcedTable) {
    Bench_ForceConfiguration();
    // Items are name=value pairs parted by commas, and the names match in any case. The detail
    // goes from the forced 1 to 3, which needs the table to have been applied first.
    EXPECT_TRUE(Bench_ApplyConfigOverrides("ShaderDetail=3,altlighting=1,FXPOSTPERTURB=1"));
    EXPECT_EQ(g_iShaderDetail, 3);
    EXPECT_EQ(g_Config.AltLighting, 1);
    EXPECT_EQ(g_Config.FXPostPerturb, 1);
    EXPECT_TRUE(Bench_ApplyConfigOverrides("SHADERDETAIL=0,FXPOSTPERTURB=1"));
    EXPECT_EQ(g_Config.FXPostPerturb, 0);  // the after-read rule
    // Null stands for no overrides and counts as success.
    EXPECT_TRUE(Bench_ApplyConfigOverrides(nullptr));
    // A malformed list changes nothing.
    EXPECT_FALSE(Bench_ApplyConfigOverrides("ShaderDetail=2,Bogus=1"));
    EXPECT_FALSE(Bench_ApplyConfigOverrides("ShaderDetail=2,AltLighting"));
    EXPECT_EQ(g_iShaderDetail, 0);
}

}  // namespace

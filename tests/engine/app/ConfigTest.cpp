/*
 * Tests how LoadConfig and SaveConfig move settings between system.cfg and the global g_Config.
 * The fixture gives each test a temporary current folder, so the relative file names stay inside
 * it. Because g_Config outlives a test, the tests depend on a load putting the settings back to
 * their defaults before it applies the file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    // The drive root is process-wide, and one test points it into its own temporary folder.
    // Clearing it keeps later tests from looking there.
    void TearDown() override { platform::SetDriveRootFolder(""); }

    // Loads a system.cfg of the current folder holding text.
    bool Load(const std::string& text) {
        testsupport::WriteFile("system.cfg", text);
        return LoadConfig();
    }
    // As a fixture member it exists before the test body runs and goes away after TearDown.
    testsupport::ScopedTempDir dir;
};

TEST_F(ConfigTest, NoFileLeavesTheDefaults) {
    // A value other than the default, so that 800 below proves the failed load has reset the
    // field.
    g_Config.ScrWd = 1;
    EXPECT_FALSE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 800);
    EXPECT_EQ(g_Config.ScrHg, 600);
    EXPECT_EQ(g_Config.MusicVolume, 0.5f);
    EXPECT_EQ(g_Config.SndDevice, 1);
    EXPECT_EQ(g_Config.AltLighting, 1);
    EXPECT_EQ(g_Config.Samples, 1);
    EXPECT_EQ(g_Config.MaxAnisotropic, 4.0f);
}

TEST_F(ConfigTest, MeasuredFactsSurviveLoading) {
    // These four fields are the exception to the reset: a load must leave them as they were, even
    // when it reads a file successfully.
    g_Config.Mem = 2048;
    g_Config.SupportSSE = 1;
    g_Config.CPUFamily = 6;
    g_Config.Mhz = 3000;
    ASSERT_TRUE(Load("SCRWD 1024\n"));
    EXPECT_EQ(g_Config.Mem, 2048);
    EXPECT_EQ(g_Config.SupportSSE, 1);
    EXPECT_EQ(g_Config.CPUFamily, 6);
    EXPECT_EQ(g_Config.Mhz, 3000);
}

// A value out of range is replaced by a fallback, which need not be the nearest limit or the
// default: SCRWD 4000 gives 640, while the upper limit is 2048 and the default 800. The volume of
// -4294967216 equals 80 modulo 2^32, so a parser that wrapped would yield 0.8 instead of the
// expected 0.5.
TEST_F(ConfigTest, RangeRules) {
    // Each line alone in a file; the value the field then holds.
    const struct {
        const char* line;
        double expected;
        // Lambdas without captures convert to plain function pointers, so each row can name the
        // field it checks.
        double (*read)();
    } cases[] = {
        {"SCRWD: 4000", 640, [] { return double(g_Config.ScrWd); }},
        {"SCRWD: 1024", 1024, [] { return double(g_Config.ScrWd); }},
        {"SCRWD: 320", 320, [] { return double(g_Config.ScrWd); }},
        {"SCRWD: 2049", 640, [] { return double(g_Config.ScrWd); }},
        {"SCRHG: 100", 480, [] { return double(g_Config.ScrHg); }},
        {"SCRHG: 2048", 2048, [] { return double(g_Config.ScrHg); }},
        {"SCRBPP: 24", 32, [] { return double(g_Config.ScrBPP); }},
        {"SCRBPP: 16", 16, [] { return double(g_Config.ScrBPP); }},
        {"MAXANISOTROPIC: 64", 0, [] { return double(g_Config.MaxAnisotropic); }},
        {"MAXANISOTROPIC: 16", 16, [] { return double(g_Config.MaxAnisotropic); }},
        {"USEHWLIGHTS: 7", 1, [] { return double(g_Config.UseHWLights); }},
        {"USEHWLIGHTS: 3", 3, [] { return double(g_Config.UseHWLights); }},
        {"MUSICVOLUME: 80", 0.8f, [] { return double(g_Config.MusicVolume); }},
        {"MUSICVOLUME: 150", 0.5f, [] { return double(g_Config.MusicVolume); }},
        {"ANTIALISING: -2", 0, [] { return double(g_Config.Antialising); }},
        {"ANTIALISING: 5", 5, [] { return double(g_Config.Antialising); }},
        {"SHADOWMAPSIZE: 300", 1024, [] { return double(g_Config.ShadowMapSize); }},
        {"SHADOWMAPSIZE: 512", 512, [] { return double(g_Config.ShadowMapSize); }},
        {"MODELLODLEVEL: 4", 0, [] { return double(g_Config.ModelLODLevel); }},
        {"FULLSCREEN: -1", 0, [] { return double(g_Config.FullScreen); }},
        {"FullScreen: 7", 1, [] { return double(g_Config.FullScreen); }},
        {"usearbvbo 0", 0, [] { return double(g_Config.UseARBVBO); }},
        {"SNDDEVICE -5", -5, [] { return double(g_Config.SndDevice); }},
        // Overflowing numbers are clamped before the rule applies.
        {"SCRWD 99999999999999999999", 640, [] { return double(g_Config.ScrWd); }},
        {"ANTIALISING 99999999999", INT_MAX, [] { return double(g_Config.Antialising); }},
        {"SNDDEVICE -99999999999", INT_MIN, [] { return double(g_Config.SndDevice); }},
        {"MUSICVOLUME -4294967216", 0.5f, [] { return double(g_Config.MusicVolume); }},
        // A key without a number keeps the field as it was.
        {"SCRHG: 700\nSCRWD\n", 800, [] { return double(g_Config.ScrWd); }},
        {"SCRHG: abc", 600, [] { return double(g_Config.ScrHg); }},
        // Comments and END.
        {"*SCRWD 1024", 800, [] { return double(g_Config.ScrWd); }},
        {"END\nSCRWD 1024", 800, [] { return double(g_Config.ScrWd); }},
        {"SCRWD 1024\nEND", 1024, [] { return double(g_Config.ScrWd); }},
        {"SCR 1024\nWD 1024", 800, [] { return double(g_Config.ScrWd); }},
        // The last line counts without a line break after it.
        {"ScrWd: 800\nSndDevice: 0", 0, [] { return double(g_Config.SndDevice); }},
        {"ScrWd: 800\r\nSndDevice: 0\r\n", 0, [] { return double(g_Config.SndDevice); }},
    };
    // The rows share g_Config and overwrite the same file. "SCRHG: abc" expects the default 600
    // although the row before it leaves 700, so each load has to start from the defaults.
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(c.line));
        // Compares at float precision, which lets 0.8f match after widening to double. The INT_MAX
        // and INT_MIN rows are rounded to float as well.
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.line;
    }
}

TEST_F(ConfigTest, LongLinesAreReadInPieces) {
    // The comment line is 401 characters long, so with pieces of 255 its second piece is 146 x
    // without a star in front. That piece must not disturb the setting on the next line.
    ASSERT_TRUE(Load("*" + std::string(400, 'x') + "\nSCRWD 1024\n" + std::string(255, ' ') +
                     "SCRHG 768\n"));
    EXPECT_EQ(g_Config.ScrWd, 1024);
    EXPECT_EQ(g_Config.ScrHg, 768);  // the piece after 255 blanks is a line of its own
}

TEST_F(ConfigTest, DriveRootFileIsReadFirst) {
    // The two files hold different widths, so the loaded value tells which one was read.
    testsupport::WriteFile("system.cfg", "SCRWD 1024\n");
    ASSERT_TRUE(platform::MakeDirectory("root"));
    testsupport::WriteFile("root/system.cfg", "SCRWD 1280\n");
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 1024);  // no drive root by default
    platform::SetDriveRootFolder(dir.Path() + "/root");
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.ScrWd, 1280);
}

// The whole file is compared byte for byte, so key order, the blanks after the colons and the star
// lines all count. A change to what SaveConfig writes has to be repeated here.
const char kGolden[] =
    "***********************************************\n"
    "** Config file\n"
    "** Velmora engine settings\n"
    "***********************************************\n"
    "** This game uses OpenGL for rendering\n"
    "FullScreen: 1\n"
    "ScrWd: 1024\n"
    "ScrHg: 768\n"
    "ScrBPP: 16\n"
    "Antialising: 3\n"
    "WaitVBlank: 0\n"
    "************\n"
    "UseHWLights:      2\n"
    "LocalViewer:      1\n"
    "AltLighting:      0\n"
    "UseOcclFlares:    0\n"
    "UseARBVBO:        1\n"
    "************\n"
    "UseCubeMapping:   0\n"
    "TrilinearFilter:  1\n"
    "AnisotropicFilter: 1\n"
    "MaxAnisotropic: 7\n"
    "UseTxtrCompression: 0\n"
    "UseSGISGenerateMipmap: 1\n"
    "UseDBGMipmaps:    1\n"
    "UseTxtrRectangle: 0\n"
    "************\n"
    "SndDevice: 0\n"
    "************\n"
    "END\n";

void SetChangedSettings() {
    // Starts from the defaults because the golden text also holds keys that are not set below,
    // such as UseARBVBO and TrilinearFilter.
    g_Config.SetDefaults();
    g_Config.FullScreen = 1;
    g_Config.ScrWd = 1024;
    g_Config.ScrHg = 768;
    g_Config.ScrBPP = 16;
    g_Config.Antialising = 3;
    g_Config.WaitVBlank = 0;
    g_Config.UseHWLights = 2;
    g_Config.LocalViewer = 1;
    g_Config.AltLighting = 0;
    g_Config.UseOcclFlares = 0;
    g_Config.UseCubeMapping = 0;
    // Written as 7: the fraction is cut off, where rounding would give 8.
    g_Config.MaxAnisotropic = 7.9f;
    g_Config.UseTxtrCompression = 0;
    g_Config.UseDBGMipmaps = 1;
    g_Config.UseTxtrRectangle = 0;
    g_Config.SndDevice = 0;
    g_Config.ModelLODLevel = 2;  // not written
}

TEST_F(ConfigTest, WritesTheExactFileAndReadsItBack) {
    SetChangedSettings();
    SaveConfig();
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile("system.cfg", &written));
    EXPECT_EQ(written, kGolden);

    // g_Config still holds the saved values here, so most checks below would pass without a load.
    // MaxAnisotropic going from 7.9 to 7, and AltLighting and ModelLODLevel returning to their
    // defaults, show that it took place.
    ASSERT_TRUE(LoadConfig());
    EXPECT_EQ(g_Config.FullScreen, 1);
    EXPECT_EQ(g_Config.ScrWd, 1024);
    EXPECT_EQ(g_Config.ScrHg, 768);
    EXPECT_EQ(g_Config.ScrBPP, 16);
    EXPECT_EQ(g_Config.Antialising, 3);
    EXPECT_EQ(g_Config.WaitVBlank, 0);
    EXPECT_EQ(g_Config.UseHWLights, 2);
    EXPECT_EQ(g_Config.LocalViewer, 1);
    EXPECT_EQ(g_Config.UseOcclFlares, 0);
    EXPECT_EQ(g_Config.UseCubeMapping, 0);
    EXPECT_EQ(g_Config.MaxAnisotropic, 7.0f);
    EXPECT_EQ(g_Config.UseTxtrCompression, 0);
    EXPECT_EQ(g_Config.UseDBGMipmaps, 1);
    EXPECT_EQ(g_Config.UseTxtrRectangle, 0);
    EXPECT_EQ(g_Config.SndDevice, 0);
    EXPECT_EQ(g_Config.AltLighting, 1);    // written, never read
    EXPECT_EQ(g_Config.ModelLODLevel, 0);  // not written: default again
}

}  // namespace

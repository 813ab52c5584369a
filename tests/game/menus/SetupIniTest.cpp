// "setup.ini": reading a benchmark-written file, a missing file and bad
// values, the writer's order and kept values, the resolution into
// "system.cfg", and the detail preset.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/SetupIni.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"

namespace {

// The lines the benchmark writes for a machine of its middle row.
fixtures::IniWriter BenchmarkFile() {
    fixtures::IniWriter w;
    w.Section("GLOBAL");
    // An array of pairs and not a map, so that the keys are written in this order.
    const std::pair<const char*, int> ints[] = {
        {"DETALLE", 1},  {"MUSICA", 1},    {"SONIDO", 1},   {"LOD", 1},      {"SOMBRAS", 1},
        {"SESTADIO", 1}, {"FIGURANTES", 1}, {"MOBILIARION", 0}, {"VOLUMEN", 100}, {"VMUSICA", 100},
        {"CONEXION", 1}, {"CONTROL", 1},   {"CORTINAS", 1}, {"VISIONADO", 0}, {"SILENCIO", 0}};
    for (const auto& kv : ints) w.Key(kv.first, kv.second);
    // Written as whole lines, to give the floats their six decimals exactly.
    w.Line("SHADLVL=750.000000").Line("LEVEL1=750.000000").Line("LEVEL2=1500.000000").Line("LEVEL3=3000.000000");
    const int one[] = {32, 34, 46, 48, 47}, two[] = {203, 205, 75, 77, 76};
    for (int i = 0; i < 5; ++i) w.Key("PONE" + std::to_string(i), one[i]);
    for (int i = 0; i < 5; ++i) w.Key("PTWO" + std::to_string(i), two[i]);
    return w;
}

class SetupIniTest : public ::testing::Test {
protected:
    // g_Config is global and saving the options also writes "system.cfg", so each test starts from
    // the default size.
    void SetUp() override { g_Config.SetDefaults(); }
    // The tests name their files without a path. A new folder for each means that no "setup.ini"
    // exists until the test writes one.
    testsupport::ScopedTempDir dir;
};

TEST_F(SetupIniTest, ReadsABenchmarkFile) {
    ASSERT_TRUE(BenchmarkFile().Save("setup.ini"));
    // A value the file does not hold, so the 1 expected below must have been read.
    g_iConexion = 7;
    Read_Configuracion();
    EXPECT_EQ(g_iDetalle, 1);
    EXPECT_EQ(g_iLod, 1);
    EXPECT_EQ(g_iFigurantes, 1);
    // The second variable has no key of its own in the file and takes the same value as the first.
    EXPECT_EQ(g_iFigurantesPrueba, 1);
    EXPECT_EQ(g_iMobiliarion, 0);
    EXPECT_EQ(g_iVMusica, 100);
    EXPECT_EQ(g_iConexion, 1);
    EXPECT_FLOAT_EQ(g_fLevel3, 3000.0f);
    EXPECT_EQ(g_aiTeclasOne[4], 47);
    EXPECT_EQ(g_aiTeclasTwo[0], 203);
}

// A first run has no file: every option takes the value that the benchmark
// gives the slowest machines, never -1.
TEST_F(SetupIniTest, AMissingFileGivesTheFirstRunValues) {
    // Impossible values are planted first, so an option that the reader leaves alone is noticed.
    g_iDetalle = g_iLod = g_iVolumen = g_aiTeclasOne[0] = -5;
    Read_Configuracion();
    // Walking the reader's own table covers each integer key in it. The literal values below then
    // check the table, which the loop alone would take at its word.
    const SetupIntKey* keys = nullptr;
    const int n = SetupIni_IntKeys(&keys);
    for (int i = 0; i < n; ++i) EXPECT_EQ(*keys[i].value, keys[i].firstRun) << keys[i].name;
    EXPECT_EQ(g_iDetalle, 0);
    EXPECT_EQ(g_iLod, 2);
    EXPECT_EQ(g_iVolumen, 100);
    EXPECT_EQ(g_iControl, 1);
    EXPECT_FLOAT_EQ(g_fShadLvl, 750.0f);
    EXPECT_FLOAT_EQ(g_fLevel2, 1500.0f);
    const int one[] = {32, 34, 46, 48, 47}, two[] = {203, 205, 75, 77, 76};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_aiTeclasOne[i], one[i]);
        EXPECT_EQ(g_aiTeclasTwo[i], two[i]);
    }
}

TEST_F(SetupIniTest, OutOfRangeValuesTakeTheFirstRunValueAndInRangeValuesStay) {
    struct Case {
        const char* key;
        const char* text;
        int* global;
        int expected;
    };
    // Bad values are replaced, not clamped: VMUSICA at -10 becomes 100 and not 0, and DETALLE at 3
    // becomes 0 and not 2. Values at the edge of a range stay, such as VOLUMEN 0. Key codes run
    // from 1 to 255, so both 0 and 256 fall back to 32, and text that is no number falls back too.
    const Case cases[] = {
        {"DETALLE", "3", &g_iDetalle, 0},      {"DETALLE", "2", &g_iDetalle, 2},
        {"LOD", "-1", &g_iLod, 2},             {"LOD", "0", &g_iLod, 0},
        {"MUSICA", "2", &g_iMusica, 1},        {"SOMBRAS", "1", &g_iSombras, 1},
        {"VOLUMEN", "101", &g_iVolumen, 100},  {"VOLUMEN", "0", &g_iVolumen, 0},
        {"VMUSICA", "-10", &g_iVMusica, 100},  {"VMUSICA", "40", &g_iVMusica, 40},
        {"CONTROL", "9", &g_iControl, 1},      {"CONTROL", "0", &g_iControl, 0},
        {"PONE0", "0", &g_aiTeclasOne[0], 32}, {"PONE0", "256", &g_aiTeclasOne[0], 32},
        {"PTWO2", "30", &g_aiTeclasTwo[2], 30}, {"PTWO4", "abc", &g_aiTeclasTwo[4], 76},
    };
    for (const Case& c : cases) {
        // Each file holds a single key, so cases with the same global do not depend on each other:
        // the reader sets it anew each time.
        fixtures::IniWriter w;
        w.Section("GLOBAL").Key(c.key, std::string(c.text));
        ASSERT_TRUE(w.Save("setup.ini"));
        Read_Configuracion();
        EXPECT_EQ(*c.global, c.expected) << c.key << "=" << c.text;
    }
}

// The distances are kept as read when they are sound; a value that is not a
// number, infinite, negative or past any venue takes the first-run value and
// is written back as that.
TEST_F(SetupIniTest, FloatKeysOutOfRangeOrNotFiniteTakeTheFirstRunValue) {
    struct Case {
        const char* key;
        const char* text;
        float* global;
        float expected;
        const char* written;
    };
    // The upper limit is 100000 and belongs to the range, while 100001 is refused. 1e40 is too
    // large for a float, whereas 1e30 fits in one and is refused by the limit alone. Zero is
    // allowed.
    const Case cases[] = {
        {"SHADLVL", "nan", &g_fShadLvl, 750.0f, "SHADLVL=750.000000"},
        {"SHADLVL", "1e40", &g_fShadLvl, 750.0f, "SHADLVL=750.000000"},
        {"SHADLVL", "-inf", &g_fShadLvl, 750.0f, "SHADLVL=750.000000"},
        {"SHADLVL", "0", &g_fShadLvl, 0.0f, "SHADLVL=0.000000"},
        {"LEVEL1", "inf", &g_fLevel1, 750.0f, "LEVEL1=750.000000"},
        {"LEVEL1", "-0.5", &g_fLevel1, 750.0f, "LEVEL1=750.000000"},
        {"LEVEL2", "1e30", &g_fLevel2, 1500.0f, "LEVEL2=1500.000000"},
        {"LEVEL2", "2250.5", &g_fLevel2, 2250.5f, "LEVEL2=2250.500000"},
        {"LEVEL3", "NaN", &g_fLevel3, 3000.0f, "LEVEL3=3000.000000"},
        {"LEVEL3", "100000", &g_fLevel3, 100000.0f, "LEVEL3=100000.000000"},
        {"LEVEL3", "100001", &g_fLevel3, 3000.0f, "LEVEL3=3000.000000"},
    };
    for (const Case& c : cases) {
        fixtures::IniWriter w;
        w.Section("GLOBAL").Key(c.key, std::string(c.text));
        ASSERT_TRUE(w.Save("setup.ini"));
        Read_Configuracion();
        EXPECT_FLOAT_EQ(*c.global, c.expected) << c.key << "=" << c.text;
        // Writing back checks that a bad value is also replaced in the file and would not be met
        // again at the next start.
        Write_Configuracion();
        CFileIni saved;
        saved.Load("setup.ini");
        EXPECT_EQ(c.key + std::string("=") + saved.get_value_char("GLOBAL", c.key), c.written) << c.text;
    }
}

TEST_F(SetupIniTest, WriterKeepsTheFloatsSetsEveryKeyInOrderAndConexionIsOne) {
    fixtures::IniWriter w;
    // The file starts with only two of the game's keys and one unknown to it, to show what the
    // writer does with lines already there.
    w.Section("GLOBAL").Key("DETALLE", 2).Line("SHADLVL=812.500000").Key("EXTRA", std::string("kept"));
    ASSERT_TRUE(w.Save("setup.ini"));
    Read_Configuracion();
    g_iVMusica = 80;
    // The writer ignores this global: the file must say 1 whatever it holds.
    g_iConexion = 0;
    g_aiTeclasTwo[3] = 99;
    Write_Configuracion();

    // Both temporaries last until the end of this statement, by which time the string has copied
    // the bytes.
    const std::string text(reinterpret_cast<const char*>(testsupport::ReadFile("setup.ini").data()),
                           testsupport::ReadFile("setup.ini").size());
    // Keys already in the file keep their places and the unknown one is kept as well. Missing keys
    // are added after them, starting with MUSICA, and each line ends in CR LF.
    EXPECT_EQ(text.find("[GLOBAL]\r\nDETALLE=2\r\nSHADLVL=812.500000\r\nEXTRA=kept\r\nMUSICA=1\r\n"), 0u) << text;
    const char* order[] = {"MUSICA=", "SONIDO=", "LOD=",     "SOMBRAS=", "SESTADIO=", "FIGURANTES=",
                           "MOBILIARION=", "VOLUMEN=", "VMUSICA=80\r\n", "CONEXION=1\r\n", "CONTROL=",
                           "CORTINAS=", "VISIONADO=", "SILENCIO=", "LEVEL1=750.000000", "LEVEL2=",
                           "LEVEL3=3000.000000\r\n", "PONE0=32\r\n", "PONE4=", "PTWO0=", "PTWO3=99\r\n", "PTWO4="};
    // Each search begins where the last key was found, so a key written too early is missed and
    // fails the test. DETALLE and SHADLVL are left out of the list because they keep their places
    // at the top.
    size_t at = 0;
    for (const char* key : order) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << text;
        at = found;
    }
}

TEST_F(SetupIniTest, TheChosenResolutionGoesToSystemCfgAndTheRunningSizeStays) {
    // Pairs of chosen index and expected width. An index outside 0 to 4, on either side, gives the
    // 1600 of the highest one.
    const int cases[][2] = {{0, 640}, {2, 1024}, {4, 1600}, {9, 1600}, {-1, 1600}};
    for (const auto& c : cases) {
        // Set again for each case, because the LoadConfig below overwrites it with the saved size.
        g_Config.ScrWd = 800;
        g_Config.ScrHg = 600;
        g_iResolucion = c[0];
        Write_Configuracion();
        // The new size is only for the next start: saving must leave the running one alone, as the
        // screen is still open at that size.
        EXPECT_EQ(g_Config.ScrWd, 800);
        EXPECT_EQ(g_Config.ScrHg, 600);
        // Reading the file back into the same globals is how the saved size is seen.
        ASSERT_TRUE(LoadConfig());
        EXPECT_EQ(g_Config.ScrWd, c[1]) << c[0];
    }
}

TEST_F(SetupIniTest, DetailPresetSetsLodShadowsExtrasAndFurniture) {
    struct Case {
        int detalle, lod, sombras, sestadio, figurantes, mobiliarion;
    };
    // g_iLod runs against the detail, 2 giving 0 and 0 giving 2. The middle level keeps both
    // shadows and drops FIGURANTES and the furniture. A detail of -1 is treated like 0.
    const Case cases[] = {{2, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0}, {0, 2, 0, 0, 0, 0}, {-1, 2, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        g_iDetalle = c.detalle;
        ApplyDetailPreset();
        EXPECT_EQ(g_iLod, c.lod) << c.detalle;
        EXPECT_EQ(g_iSombras, c.sombras) << c.detalle;
        EXPECT_EQ(g_iSEstadio, c.sestadio) << c.detalle;
        EXPECT_EQ(g_iFigurantes, c.figurantes) << c.detalle;
        // The two Prueba variables must follow the preset as well, or they would still hold the
        // values of the level before.
        EXPECT_EQ(g_iFigurantesPrueba, c.figurantes) << c.detalle;
        EXPECT_EQ(g_iMobiliarion, c.mobiliarion) << c.detalle;
        EXPECT_EQ(g_iMobiliarionPrueba, c.mobiliarion) << c.detalle;
    }
}

}  // namespace

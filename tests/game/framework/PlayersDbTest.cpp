/*
 * Generates athlete INI files, lets the player database build its global tables from them, and
 * checks the tables, the players.dat file and the country tuning. Build runs the usual path: write
 * the archive, open it as the global pack, then CreateDatFile. PlayersDb_Save and LoadDatFile
 * carry the tables to disk and back. As the tables are globals that the next build or
 * PlayersDb_Free replaces, tests copy them before comparing, and the base fixture frees them after
 * each test.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/framework/data/PlayersDb.h"
#include "platform/random.h"
#include "tests/game/framework/GameDataFixture.h"
#include "tools/fixtures/GameDataWriter.h"
#include "tools/fixtures/IniWriter.h"

namespace {

class PlayersDbTest : public GameDataTest {
protected:
    void Build(const fixtures::AthleteIniSet& set) {
        fixtures::PackWriter data;
        fixtures::AddAthleteInis(data, set);
        OpenData(data);
        // Takes no argument: it reads the global pack, which must therefore be open by now.
        CreateDatFile();
    }
};

std::vector<AthleteRecord> Copy(const AthleteRecord* t, int n) { return std::vector<AthleteRecord>(t, t + n); }

// Compares raw memory, so bytes behind a text's terminator count too: two builds are equal only if
// those bytes are filled the same way.
bool SameBytes(const std::vector<AthleteRecord>& a, const std::vector<AthleteRecord>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(AthleteRecord)) == 0;
}

TEST_F(PlayersDbTest, BuildsTablesByCountryAndAthlete) {
    fixtures::PackWriter data;
    fixtures::AddAthleteInis(data, fixtures::AthleteIniSet());
    data.AddText("HWRECO.INI", "[100M]\r\nMIN=0\r\nSEG=9\r\nDEC=79\r\n");
    OpenData(data);
    CreateDatFile();
    ASSERT_EQ(140, g_nAtletasH);
    ASSERT_EQ(140, g_nAtletasM);
    EXPECT_EQ(10, g_nPaises);
    EXPECT_EQ(14, g_nJugadoresPais);
    // Athletes lie country by country, 14 to each: country c, athlete k is at (c - 1) * 14 + k -
    // 1. Country 2, athlete 1 is at 14, and M10_14 below is at 9 * 14 + 13 = 139.
    const AthleteRecord& r = g_pAtletasH[14];  // first athlete of country 2
    EXPECT_EQ(2, r.nPais);
    EXPECT_STREQ("H2_1", r.szNombre);
    EXPECT_STREQ("GER", r.szIniciales);
    EXPECT_FLOAT_EQ(20.0f, r.afValores[B_FUERZA]);
    EXPECT_FLOAT_EQ(32.0f, r.afValores[E_FATIGA]);
    // Only the start of the model and skin names is compared, because the number behind it is
    // picked at random.
    EXPECT_EQ(0, std::strncmp("hmod", r.szModelo, 4));
    EXPECT_EQ(0, std::strncmp("piel2_", r.szPiel, 6));
    EXPECT_STREQ("M10_14", g_pAtletasM[139].szNombre);
    EXPECT_EQ(0, std::strncmp("mmod", g_pAtletasM[139].szModelo, 4));
    EXPECT_STREQ("hgordo1", g_pAtletasHGordos[14].szModelo);
    EXPECT_STREQ("piel2_1", g_pAtletasHGordos[14].szPiel);
    EXPECT_STREQ("mgorda1", g_pAtletasMGordas[0].szModelo);
    EXPECT_STREQ("PAIS3", g_aszNombrePais[2]);
    EXPECT_STREQ("JPN", g_aszInicialesPais[9]);
    EXPECT_EQ(2, g_ModelosHGordos.nModelos);
    // Marks are in milliseconds: SEG=9 and DEC=79 give 9 * 1000 + 79 * 10 = 9790. The women's
    // table has no file here and reads as -1.
    EXPECT_FLOAT_EQ(9790.0f, g_afHWRec[0]);
    EXPECT_FLOAT_EQ(-1.0f, g_afMWRec[5]);
}

TEST_F(PlayersDbTest, PairsAreUniquePerCountryAndReproducibleWithASeed) {
    fixtures::AthleteIniSet set;
    // The pairs are drawn inside CreateDatFile, so the seed must be set before Build.
    platform::SeedRand(7);
    Build(set);
    std::vector<AthleteRecord> men = Copy(g_pAtletasH, g_nAtletasH);
    for (int c = 0; c < 10; ++c) {
        std::set<std::string> pairs;
        for (int k = 0; k < 14; ++k) {
            const AthleteRecord& a = men[c * 14 + k];
            pairs.insert(std::string(a.szModelo) + "/" + a.szPiel);
        }
        EXPECT_EQ(14u, pairs.size()) << "country " << c + 1;
    }
    // The same seed on the same open pack must give the same tables to the byte; another seed must
    // change them.
    platform::SeedRand(7);
    CreateDatFile();
    EXPECT_TRUE(SameBytes(men, Copy(g_pAtletasH, g_nAtletasH)));
    platform::SeedRand(8);
    CreateDatFile();
    EXPECT_FALSE(SameBytes(men, Copy(g_pAtletasH, g_nAtletasH)));
}

TEST_F(PlayersDbTest, ScarceOrEmptyListsAndOversizedCountsEnd) {
    struct Case {
        int models, skins, athletes, countries;
        int expectAthletes, expectCountries;
    };
    // The first case has 2 * 3 = 6 pairs for 14 athletes, so pairs must repeat. The second has no
    // models or skins to draw from. The third asks for 100 athletes and 40 countries and is cut to
    // 63 and 32. The search for an unused pair has to end in all of them.
    const Case cases[] = {{2, 3, 14, 2, 14, 2}, {0, 0, 5, 1, 5, 1}, {1, 1, 100, 40, 63, 32}};
    for (const Case& c : cases) {
        fixtures::AthleteIniSet set;
        set.modelosH = set.modelosM = c.models;
        set.pieles = c.skins;
        set.jugadores = c.athletes;
        set.paises = c.countries;
        Build(set);
        EXPECT_EQ(c.expectAthletes, g_nJugadoresPais);
        EXPECT_EQ(c.expectCountries, g_nPaises);
        ASSERT_EQ(c.expectAthletes * c.expectCountries, g_nAtletasH);
        if (c.models == 0) {
            EXPECT_STREQ("", g_pAtletasH[0].szModelo);
        }
        if (c.skins == 0) {
            EXPECT_STREQ("", g_pAtletasH[0].szPiel);
        }
        std::set<std::string> firstPairs;
        // While unused pairs are left none may repeat: with 6 pairs the first 6 athletes all
        // differ, and from the seventh on nothing is checked.
        int pairs = c.models * c.skins;
        for (int k = 0; k < pairs && k < c.expectAthletes; ++k)
            firstPairs.insert(std::string(g_pAtletasH[k].szModelo) + "/" + g_pAtletasH[k].szPiel);
        if (pairs > 0) {
            EXPECT_EQ(static_cast<size_t>(std::min(pairs, c.expectAthletes)), firstPairs.size());
        }
    }
    // With no skins at all the pick must come back with 0 and not go on searching for a free one.
    ResetModelSkinPicks();
    SetCountrySkinCount(0);
    EXPECT_EQ(0, PickUnusedModelSkin(0));
}

TEST_F(PlayersDbTest, OverlongIniTextsAreCutToTheirFields) {
    const std::string longText(200, 'x');
    fixtures::IniWriter paises, models, names, skins;
    paises.Section("GLOBAL").Key("N_PAISES", 1).Key("N_JUGADORES", 1).Key("PAIS1", longText).Key("INICIALES1", "ESPANA");
    models.Section("HOMBRES").Key("N_MODELS", 1).Key("MODEL1", longText);
    models.Section("HOMBRES_GORDOS").Key("N_MODELS", 1).Key("MODEL1", longText);
    names.Section("1").Key("NOMBRE1", longText);
    skins.Section("1").Key("N_SKINS", 1).Key("PIEL1", longText);
    fixtures::PackWriter data;  // these come first, so they win over the defaults below
    data.AddText("PAISES.INI", paises.Text());
    data.AddText("MODELS.INI", models.Text());
    data.AddText("HNOMBRES.INI", names.Text());
    data.AddText("HSKINS.INI", skins.Text());
    fixtures::AddAthleteInis(data, fixtures::AthleteIniSet());
    OpenData(data);
    CreateDatFile();

    // One athlete instead of the default 140 shows that the short lists above were the ones read.
    ASSERT_EQ(1, g_nAtletasH);
    const AthleteRecord& r = g_pAtletasH[0];
    // Each text is cut one short of its field to leave room for the terminator: 63 of 64 here, 31
    // of 32 for model and skin, 15 of 16 for the country name.
    EXPECT_EQ(std::string(63, 'x'), r.szNombre);
    EXPECT_EQ(std::string(31, 'x'), r.szModelo);
    EXPECT_EQ(std::string(31, 'x'), r.szPiel);
    EXPECT_STREQ("ESP", r.szIniciales);
    EXPECT_EQ(std::string(31, 'x'), g_pAtletasHGordos[0].szModelo);
    EXPECT_EQ(std::string(15, 'x'), g_aszNombrePais[0]);
    EXPECT_STREQ("ESP", g_aszInicialesPais[0]);
}

TEST_F(PlayersDbTest, PlayersDatRoundTripsAndFillsTheCountryLists) {
    Build(fixtures::AthleteIniSet());
    std::vector<AthleteRecord> men = Copy(g_pAtletasH, g_nAtletasH);
    std::vector<AthleteRecord> women = Copy(g_pAtletasM, g_nAtletasM);
    ASSERT_TRUE(PlayersDb_Save());
    // A 12 byte header, then 140 men and 140 women at 188 bytes each: 12 + 280 * 188 = 52652.
    EXPECT_EQ(12u + 280 * 188, testsupport::ReadFile("players.dat").size());
    // Empties the globals first, so that the checks below can't pass on what the build left
    // behind.
    PlayersDb_Free();
    EXPECT_EQ(0, g_nPaises);
    ASSERT_TRUE(LoadDatFile());
    EXPECT_TRUE(SameBytes(men, Copy(g_pAtletasH, g_nAtletasH)));
    EXPECT_TRUE(SameBytes(women, Copy(g_pAtletasM, g_nAtletasM)));
    // The file has no room for the HGordos table, so it stays null after a load, while the country
    // and model lists are filled again.
    EXPECT_EQ(nullptr, g_pAtletasHGordos);
    EXPECT_EQ(10, g_nPaises);
    EXPECT_STREQ("PAIS1", g_aszNombrePais[0]);
    EXPECT_STREQ("hmod1", g_ModelosH.aszModelo[0]);
}

TEST_F(PlayersDbTest, DamagedPlayersDatIsRejected) {
    fixtures::AthleteFixture good;
    good.pais = 3;
    good.nombre = "Ana";
    good.iniciales = "CUB";
    fixtures::AthleteFixture longText = good;
    // 64 and 32 characters fill their fields to the last byte and leave no terminator in the file.
    // The record is still accepted, and the loader must end the texts itself.
    longText.nombre = std::string(64, 'n');
    longText.modelo = std::string(32, 'm');
    fixtures::AthleteFixture badCountry = good;
    badCountry.pais = 0;
    fixtures::AthleteFixture farCountry = good;
    farCountry.pais = 200;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    std::vector<uint8_t> badMagic = fixtures::BuildPlayersDat(1, 1, {good, good});
    badMagic[3] = 'X';
    // One byte less than the two records announced in the header need.
    std::vector<uint8_t> cut = fixtures::BuildPlayersDat(1, 1, {good, good});
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        {"valid", fixtures::BuildPlayersDat(1, 1, {good, good}), true},
        {"12 bytes, no men", fixtures::BuildPlayersDat(0, 0, {}), false},
        {"no women", fixtures::BuildPlayersDat(1, 0, {good}), false},
        {"negative count", fixtures::BuildPlayersDat(-1, 2, {good}), false},
        {"huge counts", fixtures::BuildPlayersDat(0x7FFFFFFF, 0x7FFFFFFF, {good, good}), false},
        {"cut short", cut, false},
        {"bad magic", badMagic, false},
        {"country 0", fixtures::BuildPlayersDat(1, 1, {good, badCountry}), false},
        {"country 200", fixtures::BuildPlayersDat(1, 1, {farCountry, good}), false},
        {"unterminated texts", fixtures::BuildPlayersDat(1, 1, {longText, good}), true},
        {"3 bytes", {'D', 'A', 'T'}, false},
    };
    // The huge counts are the case to watch when changing the size check: 0x7FFFFFFF * 188 does
    // not fit in 32 bits, so a wrapped product could look small enough for the file.
    for (const Case& c : cases) {
        testsupport::WriteFile("players.dat", c.bytes);
        EXPECT_EQ(c.accepted, LoadDatFile()) << c.what;
        if (c.accepted) {
            EXPECT_EQ(1, g_nAtletasH);
            EXPECT_LT(std::strlen(g_pAtletasH[0].szNombre), 64u);
            EXPECT_LT(std::strlen(g_pAtletasH[0].szModelo), 32u);
            // The woman's record follows the man's, so this also shows that the second table
            // starts at the right offset.
            EXPECT_STREQ("CUB", g_pAtletasM[0].szIniciales);
        }
        // Drops the tables of an accepted case before the next file is tried.
        PlayersDb_Free();
    }
    testsupport::WriteFile("players.dat", std::string());
    EXPECT_FALSE(LoadDatFile());
}

TEST_F(PlayersDbTest, CountryTuningKeepsValuesItDoesNotReadAndScalesTheMissPenalty) {
    fixtures::PackWriter data;
    fixtures::IniWriter esp;
    esp.Section("100M").Key("INC_TECLA_OK", 0.1).Key("INC_PULSA_VERDE", 0.2).Key("DEC_PULSA_ROJO", 0.4).Key(
        "DEC_TEMPORAL", 0.05);
    esp.Section("800M").Key("INC_TECLA_OK", 1).Key("DEC_PULSA_ROJO", 0.4).Key("RESISTENCIA", 0.7);
    data.AddText("ESP.INI", esp.Text());
    // The file is called JAP.INI although the country's initials are JPN; the call with JPN below
    // has to find it.
    data.AddText("JAP.INI", "[100M]\r\nINC_TECLA_OK=9\r\n");
    OpenData(data);

    // Set by hand to show that a sprint leaves it alone: if it were read, the missing key would
    // turn it into -1.
    g_fResistencia = 0.3f;
    ReadCountryTuning("ESP", "100M");
    EXPECT_FLOAT_EQ(0.1f, g_fIncTeclaOk);
    EXPECT_FLOAT_EQ(0.2f, g_fIncPulsaVerde);
    EXPECT_FLOAT_EQ(0.4f, g_fDecPulsaRojo);
    EXPECT_FLOAT_EQ(0.05f, g_fDecTemporal);
    EXPECT_FLOAT_EQ(0.3f, g_fResistencia) << "a sprint does not read RESISTENCIA";

    // No tuning file for these initials: every global keeps its value, so the
    // country's athletes still gain speed in the meters.
    ReadCountryTuning("POR", "100M");
    EXPECT_FLOAT_EQ(0.1f, g_fIncTeclaOk);
    EXPECT_FLOAT_EQ(0.2f, g_fIncPulsaVerde);
    EXPECT_FLOAT_EQ(0.4f, g_fDecPulsaRojo);
    EXPECT_FLOAT_EQ(0.05f, g_fDecTemporal);
    EXPECT_FLOAT_EQ(0.3f, g_fResistencia);

    ReadCountryTuning("JPN", "100M");
    EXPECT_FLOAT_EQ(9.0f, g_fIncTeclaOk);
    // A tuning file that exists but lacks a key gives -1, unlike a missing file, which leaves the
    // globals as they were.
    EXPECT_FLOAT_EQ(-1.0f, g_fDecPulsaRojo);

    struct Case {
        int modo, handicap;
        float rojo;
    };
    // In mode 0 the 0.4 from the file becomes 0.5 at handicap 1 and 0.6 at handicap 2; mode 1
    // ignores the handicap. Each call must start again from the file's value, or the increases
    // would add up from row to row.
    for (const Case& c : {Case{0, 0, 0.4f}, Case{0, 1, 0.5f}, Case{0, 2, 0.6f}, Case{1, 2, 0.4f}}) {
        g_iModoJuego = c.modo;
        g_iHandicap = c.handicap;
        ReadCountryTuning("ESP", "800M");
        EXPECT_FLOAT_EQ(c.rojo, g_fDecPulsaRojo) << c.modo << "/" << c.handicap;
        EXPECT_FLOAT_EQ(0.7f, g_fResistencia);
    }
}

}  // namespace

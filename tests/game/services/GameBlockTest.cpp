/*
 * Checks how a new game block is drawn from the athlete database, and how the arcade state is
 * saved and read back. Build writes the data files, opens g_pDataDat and fills the database from
 * it; a test then sets the player globals, calls Arcade_Genera_Partida and looks at MiVPartida.
 * Build and the globals must both come before the draw. The block, the pack pointer and the player
 * globals outlive a test, so a case that needs other values sets them itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/data/Records.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/GameDataWriter.h"
#include "tools/fixtures/IniWriter.h"

namespace {

// A data folder with the athlete files of `set` (plus edits) and the
// reference marks; the database built from it.
class GameBlock : public ::testing::Test {
protected:
    // Can run several times in one test: the old pack is deleted, the files are written again
    // under the same names and the database is rebuilt. An ASSERT in here returns from Build
    // alone, so the calling test goes on after a failure.
    void Build(const fixtures::AthleteIniSet& set, const std::string& extraEntry = "", const std::string& text = "") {
        fixtures::PackWriter data;
        if (!extraEntry.empty()) data.AddText(extraEntry, text);  // found before the set's own
        fixtures::AddAthleteInis(data, set);
        ASSERT_TRUE(data.Save("data.dat"));
        delete g_pDataDat;
        g_pDataDat = new CQ7Pack("data.dat");
        CreateDatFile();
        // Has to succeed for a folder that is already there, since a second Build in the same test
        // comes through here again.
        ASSERT_TRUE(platform::MakeDirectory("manager"));
        fixtures::RecordTable marks{};
        // Gives each event its own mark, so a mix-up shows: event 5 gets 1000 * 6 = 6000.
        for (int e = 0; e < 31; ++e) marks[e] = 1000.0f * static_cast<float>(e + 1);
        fixtures::PackWriter base;
        base.AddText("MARCATIO.INI", fixtures::RecordsIniText(marks));
        ASSERT_TRUE(base.Save("manager/base.dat"));
    }
    void TearDown() override {
        delete g_pDataDat;
        g_pDataDat = nullptr;
        PlayersDb_Free();
        g_iSexo = g_iPaisJugador = g_iTrucoAtletas = g_bSplit = 0;
        // Back to 1 and not 0, so that the two players' countries differ again.
        g_iPaisJugador2 = 1;
    }
    // The set keeps one copy of each name, so its size falls below the number of slots as soon as
    // a country is repeated.
    std::set<std::string> Countries() const {
        std::set<std::string> names;
        for (const CountryRecord& c : MiVPartida.e) names.insert(c.szPais);
        return names;
    }

    testsupport::ScopedTempDir dir;
};

TEST_F(GameBlock, ANewGameHasThePlayersCountryFirstAndEveryOtherOnce) {
    Build(fixtures::AthleteIniSet{});
    // The chosen countries count from 0 and the names from 1: 3 gives "PAIS4", 6 gives "PAIS7".
    // With g_bSplit set, the second player's country takes slot 1.
    g_iPaisJugador = 3;
    g_iPaisJugador2 = 6;
    g_bSplit = 1;
    Arcade_Genera_Partida();
    EXPECT_STREQ(MiVPartida.e[0].szPais, "PAIS4");
    EXPECT_STREQ(MiVPartida.e[1].szPais, "PAIS7");
    EXPECT_EQ(Countries().size(), 10u);
    const CountryRecord& c = MiVPartida.e[0];
    EXPECT_STREQ(c.szIniciales, "CUB");
    for (int j = 0; j < 14; ++j) {
        EXPECT_EQ(c.p[j].nPais, 4);
        EXPECT_EQ(std::memcmp(c.p[j].afValores, c.p[0].afValores, sizeof c.p[0].afValores), 0);
        EXPECT_EQ(std::string(c.p[j].szNombre), "H4_" + std::to_string(j + 1));
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        // Athletes 5 and 7 draw from the heavy models, the others from the normal ones.
        EXPECT_EQ(std::string(c.p[j].szModelo).rfind(j == 5 || j == 7 ? "hgordo" : "hmod", 0), 0u) << j;
        EXPECT_EQ(std::string(c.p[j].szPiel).rfind("piel4_", 0), 0u);
    }
    EXPECT_EQ(c.p[0].afValores[E_FUERZA], 48.0f);
    for (int e = 0; e < 31; ++e) {
        const bool first = e == 0 || e == 5 || e == 9 || e == 13 || e == 19 || e == 27 || e == 28;
        EXPECT_EQ(MiVPartida.bAbierta[e], first ? 1 : 0) << e;
        // One sum checks two fields: a set flag or a best mark above 0 would make it differ from
        // 0.
        EXPECT_EQ(MiVPartida.bMinimo[e] + MiVPartida.fMejor[e], 0) << e;
    }
    EXPECT_EQ(MiVPartida.fMinimo[5], 6000.0f);  // DIS
    EXPECT_EQ(MiVPartida.fMinimo[0], 1000.0f);  // MIN, SEG, DEC of 1000 ms
}

// With fewer countries than slots the draw cannot go on looking for unused ones, or it would never
// end. The three builds cover too few, more than enough and none.
TEST_F(GameBlock, ThreeOrTwelveCountriesEndTheDrawAndNoneLeavesTheBlockZeroed) {
    fixtures::AthleteIniSet three;
    three.paises = 3;
    Build(three);
    Arcade_Genera_Partida();
    EXPECT_EQ(Countries().size(), 3u);
    // Country numbers start at 1, so a 0 here would be a slot the draw left unfilled.
    for (const CountryRecord& c : MiVPartida.e) EXPECT_GE(c.p[0].nPais, 1);

    fixtures::AthleteIniSet twelve;
    twelve.paises = 12;
    Build(twelve);
    g_iPaisJugador = 11;
    Arcade_Genera_Partida();
    EXPECT_EQ(Countries().size(), 10u);
    EXPECT_STREQ(MiVPartida.e[0].szPais, "PAIS12");

    fixtures::AthleteIniSet none;
    none.paises = 0;
    // g_iPaisJugador still holds 11 from the case above, an index past the end of a database with
    // no countries. The names must stay empty, yet the opening events are still unlocked.
    Build(none);
    Arcade_Genera_Partida();
    EXPECT_STREQ(MiVPartida.e[0].szPais, "");
    EXPECT_EQ(MiVPartida.e[9].p[13].nPais, 0);
    EXPECT_EQ(MiVPartida.bAbierta[27], 1);
}

TEST_F(GameBlock, NoSkinsNoModelsAndLongNamesGiveEmptyOrCutTexts) {
    fixtures::AthleteIniSet set;
    set.pieles = 0;
    set.modelosH = 0;
    fixtures::IniWriter names;
    // Only NOMBRE1 is written for each country, so the first athlete gets an overlong name and the
    // second finds no key at all.
    for (int c = 1; c <= 10; ++c) names.Section(std::to_string(c)).Key("NOMBRE1", std::string(70, 'n'));
    Build(set, "HNOMBRES.INI", names.Text());
    Arcade_Genera_Partida();
    const AthleteRecord& a = MiVPartida.e[0].p[0];
    // 70 letters are cut to 63, which leaves room for the terminator in a 64-byte field.
    EXPECT_EQ(std::string(a.szNombre), std::string(63, 'n'));
    EXPECT_STREQ(a.szPiel, "");
    EXPECT_STREQ(a.szModelo, "");
    EXPECT_EQ(std::string(MiVPartida.e[0].p[5].szModelo).rfind("hgordo", 0), 0u);  // the heavy list is there
    EXPECT_STREQ(MiVPartida.e[0].p[1].szNombre, "");        // a missing key
}

TEST_F(GameBlock, TheChangedFieldModeLevelsTheSecondToEighthCountries) {
    Build(fixtures::AthleteIniSet{});
    g_iTrucoAtletas = 1;
    Arcade_Genera_Partida();
    for (const CountryRecord& c : MiVPartida.e) {
        // nPais counts from 1 and db from 0, so db 1 to 7 are the second to eighth countries.
        const int db = c.p[0].nPais - 1;
        const bool levelled = db >= 1 && db <= 7;
        // Compares two truth values, so it fails both when a levelled country lacks the 10 and
        // when another country has it.
        EXPECT_EQ(c.p[0].afValores[B_VELOCIDAD] == 10.0f, levelled) << db;
        EXPECT_EQ(c.p[0].afValores[B_RESISTENCIA] == 10.0f, levelled) << db;
        // This value keeps its database figure in the mode: db 3 gives 3 * 10 + 17 = 47, levelled
        // or not.
        EXPECT_EQ(c.p[0].afValores[B_FORTALEZA], static_cast<float>(db * 10 + 17)) << db;
    }
}

std::vector<uint8_t> FileBytes(FILE* f) {
    std::vector<uint8_t> bytes;
    std::rewind(f);
    // An int and not a byte, so that a 0xFF in the file is not taken for EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

// The caller closes the file, which also deletes it. It is handed over rewound, so a read starts
// at the first byte.
FILE* FileOf(const std::vector<uint8_t>& bytes) {
    FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

TEST_F(GameBlock, TheArcadeStateRoundTripsAndShortOrWildFilesChangeNothing) {
    Build(fixtures::AthleteIniSet{});
    g_iPaisJugador = 2;
    g_iSexo = 1;
    g_iHandicap = 2;
    Arcade_Genera_Partida();
    MiVPartida.e[3].fIntento[1] = 7.25f;
    FILE* f = std::tmpfile();
    ASSERT_TRUE(ArcadeState_Write(f));
    const std::vector<uint8_t> saved = FileBytes(f);
    std::fclose(f);
    // Pins the file layout: three 4-byte values, then 28320 bytes. A changed size means that older
    // saves no longer load.
    ASSERT_EQ(saved.size(), 28332u);
    const PartidaData before = MiVPartida;

    // Cleared so that the values checked below can only come from the file.
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    g_iSexo = g_iHandicap = g_iPaisJugador = 0;
    f = FileOf(saved);
    EXPECT_TRUE(ArcadeState_Read(f));
    std::fclose(f);
    EXPECT_EQ(std::memcmp(&MiVPartida, &before, sizeof before), 0);
    EXPECT_EQ(g_iSexo, 1);
    EXPECT_EQ(g_iHandicap, 2);
    EXPECT_EQ(g_iPaisJugador, 2);

    struct Wild {
        size_t offset;
        int32_t value;
    };
    // One bad value at a time in a fresh copy. The three offsets are the values ahead of the
    // block: 3 replaces a saved 2, 2 replaces the saved sex of 1, and 10 and -1 lie outside the
    // countries.
    for (const Wild& w : {Wild{0, 3}, Wild{4, 2}, Wild{8, 10}, Wild{8, -1}}) {
        std::vector<uint8_t> bytes = saved;
        std::memcpy(bytes.data() + w.offset, &w.value, 4);
        f = FileOf(bytes);
        EXPECT_FALSE(ArcadeState_Read(f)) << w.offset;
        std::fclose(f);
    }
    f = FileOf(std::vector<uint8_t>(saved.begin(), saved.end() - 1));
    EXPECT_FALSE(ArcadeState_Read(f));
    std::fclose(f);
    // Compared once after all five refused files: a reader that copied anything into the block
    // before finishing its checks would show here.
    EXPECT_EQ(std::memcmp(&MiVPartida, &before, sizeof before), 0);

    std::vector<uint8_t> unterminated = saved;
    // Fills the 32 bytes of the name and the 4 of the initials, terminators included. Such a file
    // is accepted, but the last byte of each text is set to zero, which leaves 31 and 3 letters.
    std::memset(unterminated.data() + 12 + 1240 + 40, 'x', 36);  // e[0]'s name and initials
    EXPECT_TRUE(ArcadeState_FromBytes(unterminated.data(), unterminated.size()));
    EXPECT_EQ(std::strlen(MiVPartida.e[0].szPais), 31u);
    EXPECT_EQ(std::strlen(MiVPartida.e[0].szIniciales), 3u);
    EXPECT_FALSE(ArcadeState_Write(nullptr));
}

}  // namespace

/*
 * Runs InitSys and FinalizeSys on a scratch folder, once with archives written beforehand and once
 * with nothing in it, and checks the globals they set up and clear. Each test must write its files
 * before InitSys, which reads them. TearDown calls FinalizeSys again even after a test that has
 * already done so, so a second call has to be harmless.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/Q7Pack.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/GameDataWriter.h"
#include "tools/fixtures/IniWriter.h"

namespace {

class GameDataLoadTest : public ::testing::Test {
protected:
    void TearDown() override { FinalizeSys(); }
    testsupport::ScopedTempDir dir;
};

TEST_F(GameDataLoadTest, LoadsArchivesAthletesRecordsAndTexts) {
    fixtures::PackWriter data;
    fixtures::AddAthleteInis(data, fixtures::AthleteIniSet());
    fixtures::RecordTable marks{};
    marks[0] = 9790.0f;
    for (const char* name : {"HWRECO.INI", "MWRECO.INI", "HORECO.INI", "MORECO.INI"})
        data.AddText(name, fixtures::RecordsIniText(marks));
    fixtures::IniWriter texts;
    texts.Section("MENU").Key("SALIR", "  Salir del juego ");
    data.AddText("SPANISH.INI", texts.Text());
    ASSERT_TRUE(data.Save("data.dat"));
    platform::MakeDirectory("sonidos");
    fixtures::PackWriter varios;
    varios.AddText("CLICK.WAV", "RIFF");
    ASSERT_TRUE(varios.Save("sonidos/varios.dat"));

    EXPECT_TRUE(InitSys());
    ASSERT_NE(nullptr, g_pDataDat);
    EXPECT_GT(g_pDataDat->GetCount(), 0);
    EXPECT_EQ(1, g_pVariosDat->GetCount());
    // No language archive was written, yet the pack object exists and simply has no entries.
    EXPECT_EQ(0, g_pLanguageDat->GetCount());
    EXPECT_EQ(140, g_nAtletasH);
    EXPECT_NE(nullptr, g_pAtletasHGordos);
    EXPECT_FLOAT_EQ(9790.0f, g_afMORec[0]);
    EXPECT_EQ(496u, testsupport::ReadFile("record.dat").size());
    // The blanks around the text are gone because it came from an archive; a loose file would keep
    // them.
    EXPECT_STREQ("Salir del juego", g_pIniIdioma->get_value_char("MENU", "SALIR"));

    FinalizeSys();
    EXPECT_EQ(nullptr, g_pDataDat);
    EXPECT_EQ(nullptr, g_pIniIdioma);
    EXPECT_EQ(nullptr, g_pAtletasH);
    EXPECT_EQ(0, g_nAtletasH);
}

TEST_F(GameDataLoadTest, AnEmptyFolderStillStarts) {
    EXPECT_TRUE(InitSys());
    ASSERT_NE(nullptr, g_pDataDat);
    EXPECT_EQ(0, g_nAtletasH);
    // The text reader exists even without a language file, so callers may query it and get
    // nullptr.
    EXPECT_EQ(nullptr, g_pIniIdioma->get_value_char("MENU", "SALIR"));
    EXPECT_FALSE(testsupport::FileExists("record.dat"));
}

}  // namespace

/*
 * Packs a small INI file into manager/base.dat inside a temporary folder, loads it with
 * LoadGameTables() and checks the global tables that result. Both tests call ResetGameTables()
 * first, because a load that follows an earlier one changes nothing and would leave the values of
 * a previous test in place. A country value without a key becomes -1, while an event name without
 * a key stays as it was.
 */
#include <gtest/gtest.h>

#include "game/framework/core/VelmApp.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

TEST(GameTables, CountryBaseValuesAreReadOncePerRunAndMissingKeysGiveMinusOne) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(platform::MakeDirectory("manager"));
    fixtures::IniWriter ini;
    ini.Section("PAIS0").Key("FUERZA", 70).Key("VELOCIDAD", 80).Key("SALTO", 60).Key("RESISTENCIA", 50);
    ini.Section("PAIS9").Key("SALTO", 99);
    fixtures::PackWriter pack;
    pack.AddText("MANAGER.INI", ini.Text());
    ASSERT_TRUE(pack.Save("manager/base.dat"));

    ResetGameTables();
    LoadGameTables();
    EXPECT_EQ(g_aPaisBase[0][0], 70);
    EXPECT_EQ(g_aPaisBase[0][3], 50);
    EXPECT_EQ(g_aPaisBase[9][2], 99);
    EXPECT_EQ(g_aPaisBase[9][0], -1);
    EXPECT_EQ(g_aPaisBase[5][1], -1);

    // A marker that the pack does not hold: had the second call read the file again, the cell
    // would be back at 70.
    g_aPaisBase[0][0] = 1;
    LoadGameTables();  // a second call changes nothing
    EXPECT_EQ(g_aPaisBase[0][0], 1);
}

TEST(GameTables, EventNamesComeFromPruebasIniAndAMissingKeyKeepsTheName) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(platform::MakeDirectory("manager"));
    fixtures::IniWriter ini;
    ini.Section("GLOBAL").Key("PRUEBA1", "100 metres").Key("PRUEBA4", "110 m hurdles");
    ini.Key("PRUEBA32", "100 m hurdles").Key("PRUEBA33", "3000 m steeplechase");
    fixtures::PackWriter pack;
    pack.AddText("PRUEBAS.INI", ini.Text());
    ASSERT_TRUE(pack.Save("manager/base.dat"));
    SetEventName("kept", 1);

    ResetGameTables();
    LoadGameTables();
    EXPECT_STREQ(GetEventName(0, 1), "100 metres");
    EXPECT_STREQ(GetEventName(3, 0), "110 m hurdles");
    // Event 3 has two names: PRUEBA4 is read for index 0 and PRUEBA32 for index 1.
    EXPECT_STREQ(GetEventName(3, 1), "100 m hurdles");
    EXPECT_STREQ(GetEventName(32, 1), "3000 m steeplechase");
    EXPECT_STREQ(GetEventName(1, 0), "kept");
}

}  // namespace

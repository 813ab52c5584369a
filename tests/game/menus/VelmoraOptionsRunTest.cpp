// The real program in test mode on the sample data kit, started on the
// options screen and played from an input script as a new user would: it
// changes volumes, detail and control, opens the help and message boxes,
// leaves through the curtain to the main menu, goes to free play, changes the
// curtain option in its options popup and redefines the keys, and quits
// through the exit dialog.
// Screenshots taken with Insert show what was on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/data/FileIni.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"

namespace {

using testsupport::Hex;
using testsupport::KitPixel;
using testsupport::ReadShot;
using testsupport::Shot;

TEST(VelmoraOptionsRun, ANewUserChangesTheOptionsRedefinesKeysAndQuits) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    fixtures::IniWriter setup;
    setup.Section("GLOBAL").Key("DETALLE", 2).Key("MUSICA", 1).Key("SONIDO", 1).Key("LOD", 0).Key("SOMBRAS", 1);
    setup.Key("SESTADIO", 1).Key("FIGURANTES", 1).Key("MOBILIARION", 1).Key("VOLUMEN", 100).Key("VMUSICA", 100);
    setup.Key("CONEXION", 1).Key("CONTROL", 1).Key("CORTINAS", 1).Key("VISIONADO", 0).Key("SILENCIO", 0);
    setup.Line("SHADLVL=812.500000").Line("LEVEL1=750.000000").Line("LEVEL2=1500.000000").Line("LEVEL3=3000.000000");
    ASSERT_TRUE(setup.Save("setup.ini"));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;

    testsupport::ScriptBuilder s;
    s.Idle(2);
    s.Click(317, 218);  // music volume left, twice
    s.Click(317, 218);
    s.Click(317, 176);  // detail left
    s.Click(479, 396);  // control: mouse
    s.Key("INSERT");    // shot 0
    s.Key("F1");
    s.Key("INSERT");  // shot 1: the help box
    s.Key("ESCAPE");
    s.Home();
    s.Click(354, 155);  // resolution right: message box, closed by a click
    s.Press();
    s.Home();
    s.Click(317, 155);  // resolution left: message box, closed by Escape
    s.Key("ESCAPE");
    s.Home();
    s.Key("ESCAPE,INSERT");  // to the main menu: shot 3, the curtain's first frame
    s.Idle(29);
    s.Key("INSERT");  // shot 4, the curtain gone
    s.Click(440, 251);  // the main menu's next arrow, twice: free play
    s.Click(440, 251);
    s.Click(328, 251);  // its ball
    s.Click(429, 439);  // the free play screen's options button opens the popup
    s.Click(410, 235);  // curtains off
    s.Click(320, 314);  // redefine
    for (const char* key : {"A", "S", "D", "F", "G", "A", "H", "J", "K", "L", "Z"}) {
        s.Key(key);
        s.Idle(38);
    }
    s.Key("ESCAPE");  // closes the popup
    s.Key("ESCAPE");  // back to the main menu
    s.Key("ESCAPE");  // exit dialog
    s.Key("INSERT");  // shot 5
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--start-screen", "options", "--input-script", "input.txt"},
                                  dir.Path(), {"VELMORA_TEST_MODE=1"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(150), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        game.Log(), {"screen: Init_Configuracion", "screen: Init_ConfiguracionHelp", "screen: Init_ConfiguracionMensaje",
                     "screen: Init_ConfiguracionMensaje", "screen: Init_MainMenu", "screen: Init_FreePlay1",
                     "screen: Init_MConfiguracion", "screen: Init_Redefinir", "screen: Init_MainMenu",
                     "screen: Init_Exit", "Q7App: shutdown"}))
        << game.Log();

    CFileIni saved;
    saved.Load("setup.ini");
    const std::pair<const char*, int> ints[] = {
        {"VMUSICA", 80}, {"DETALLE", 1}, {"LOD", 1},     {"SOMBRAS", 1},  {"FIGURANTES", 0}, {"CONTROL", 0},
        {"CORTINAS", 0}, {"CONEXION", 1}, {"PONE0", 30}, {"PONE4", 34},   {"PTWO0", 35},     {"PTWO4", 44}};
    for (const auto& kv : ints) EXPECT_EQ(saved.get_value_int("GLOBAL", kv.first), kv.second) << kv.first;
    EXPECT_STREQ(saved.get_value_char("GLOBAL", "SHADLVL"), "812.500000");
    EXPECT_STREQ(saved.get_value_char("GLOBAL", "LEVEL3"), "3000.000000");
    const std::vector<uint8_t> cfg = testsupport::ReadFile("system.cfg");
    EXPECT_NE(std::string(cfg.begin(), cfg.end()).find("ScrWd:"), std::string::npos);
    EXPECT_NE(std::string(cfg.begin(), cfg.end()).find("640"), std::string::npos);

    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    // The pass that changes screens presents twice (the end of the old
    // screen, then the new one under the curtain): shots 2 and 3.
    ASSERT_EQ(shots.size(), 6u);
    const char* kConfigu = "manager\\configu.dat";
    const char* kMenup = "manager\\menup.dat";
    const Shot options = ReadShot(shots[0]), help = ReadShot(shots[1]), curtain = ReadShot(shots[3]),
               menu = ReadShot(shots[4]), dialog = ReadShot(shots[5]);
    ASSERT_EQ(options.width, 640);
    // The music slider shows 80 %: its bar up to x 226 + 64, the screen after.
    EXPECT_EQ(Hex(options.Pixel(226 + 40, 216)), Hex(KitPixel(kConfigu, "barra.bmp", 40, 4)));
    EXPECT_EQ(Hex(options.Pixel(226 + 72, 216)), Hex(KitPixel(kConfigu, "base.bmp", 298, 216)));
    EXPECT_EQ(Hex(options.Pixel(415, 294)), Hex(KitPixel(kConfigu, "raton.bmp", 10, 10)));
    const uint32_t helpBox = KitPixel("manager\\base.dat", "ayuda.bmp", 20, 200);
    ASSERT_NE(helpBox, 0u);  // not keyed away
    EXPECT_EQ(Hex(help.Pixel(116 + 20, 115 + 200)), Hex(helpBox));
    const uint32_t exitBox = KitPixel("manager\\abort.dat", "exit.bmp", 30, 95);
    ASSERT_NE(exitBox, 0u);
    EXPECT_EQ(Hex(dialog.Pixel(181 + 30, 178 + 95)), Hex(exitBox));
    // The curtain's first frame is the options screen; 30 ticks on, the menu.
    int x = -1, y = -1;
    for (auto [cx, cy] : {std::pair{200, 200}, {200, 330}, {100, 180}, {320, 100}, {600, 80}}) {
        if (KitPixel(kConfigu, "base.bmp", cx, cy) != KitPixel(kMenup, "fondopri.bmp", cx, cy)) {
            x = cx;
            y = cy;
            break;
        }
    }
    ASSERT_GE(x, 0) << "the two backgrounds look alike";
    EXPECT_EQ(Hex(curtain.Pixel(x, y)), Hex(KitPixel(kConfigu, "base.bmp", x, y))) << x << "," << y;
    EXPECT_EQ(Hex(menu.Pixel(x, y)), Hex(KitPixel(kMenup, "fondopri.bmp", x, y))) << x << "," << y;
}

}  // namespace

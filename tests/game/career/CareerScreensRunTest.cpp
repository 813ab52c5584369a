// The career in the real program, in test mode on the sample data kit, as a
// new user plays it from an input script: an athlete created, a competition
// entered on the calendar, a few days run, training planned, a practice left
// with Escape, the career saved, the game left and the career loaded and
// saved again, then the competition day: the 100 m run to the finish, the
// standings, the long jump left with Escape, back on the athlete screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "game/career/CareerBody.h"
#include "game/framework/data/FileIni.h"
#include "platform/system_info.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Hex;
using testsupport::KitPictureSize;
using testsupport::KitPixel;
using testsupport::ReadShot;

constexpr const char* kCreador = "manager\\mcreador.dat";

// Waits (at most two minutes) for a log line; `keys` are pressed every other
// tick meanwhile.
void WaitFor(testsupport::ScriptBuilder& s, const std::string& line, const std::string& keys = "") {
    s.Raw((keys.empty() ? "" : "keys=" + keys + " ") + "wait=" + line);
}

// A slot's name typed over "Vuoto" in the save dialog, ended with Enter.
void NameSlot(testsupport::ScriptBuilder& s, const std::string& name) {
    s.Idle(2);
    for (int i = 0; i < 5; ++i) {
        s.Raw("char=#8");
        s.Idle(15);
    }
    for (char c : name) {  // a letter typed again is taken after the 200 ms repeat
        s.Type(std::string(1, c));
        s.Idle(14);
    }
    s.Raw("keys=RETURN char=#13");
    s.Idle(2);
}

// The options popup of a career screen (button at x, 433 or 427), its save or
// load button and career slot `slot`.
void Slot(testsupport::ScriptBuilder& s, int optionsX, int optionsY, bool save, int slot) {
    s.ClickButton(optionsX, optionsY);
    s.ClickButton(260, save ? 361 : 334);
    s.ClickButton(208, 151 + 24 * slot);
    s.ClickButton(231, 345);
}

// Yes in the abort dialog; the menus that follow have the whole screen.
void Yes(testsupport::ScriptBuilder& s) {
    s.Key("RETURN");
    s.Idle(3);
    s.Home();
}

std::string Script() {
    testsupport::ScriptBuilder s;
    s.Idle(30);
    s.Key("RETURN");  // the intro
    s.Idle(5);
    s.Click(440, 251);  // next mode: career
    s.Click(328, 251);  // the ball
    WaitFor(s, "screen: Init_Creador");
    // The creator: the name, three points in FUERZA, the throws, the next country.
    s.Click(300, 372);
    // A held Backspace empties the field: the coach is named after the user,
    // one letter gone every 200 ms.
    s.Raw("char=#8 x" + std::to_string(14 * (platform::UserName().size() + 1)));
    s.Type("ALBA");
    s.Raw("keys=RETURN char=#13");
    s.Idle(2);
    for (int i = 0; i < 3; ++i) s.ClickButton(177, 291);
    for (int i = 0; i < 2; ++i) s.ClickButton(546, 285);
    s.ClickButton(479, 194);
    s.Idle(3);
    s.Key("INSERT");  // shot 0: the creator
    s.ClickButton(580, 427);
    WaitFor(s, "screen: Init_Atletas");
    // The manager: the clock with nothing entered opens a bubble.
    s.ClickButton(355, 452);
    s.Click(561, 446);
    WaitFor(s, "bubble: manager 3");
    s.Idle(3);
    s.Key("INSERT");  // shot 1: the bubble
    s.Press();
    s.Home();
    s.Click(596, 189);  // January's first competition (the 4th)
    s.Click(598, 446);  // fast: a day in about 31 ticks
    s.Idle(40);
    s.Click(527, 446);  // stop
    // The trainer: two points of speed, then the 100 m practice left at once.
    s.ClickButton(265, 452);
    for (int i = 0; i < 2; ++i) s.Click(568, 145);
    s.Idle(3);
    s.Key("INSERT");  // shot 2: the trainer
    s.Click(67, 200);
    WaitFor(s, "screen: Initvelocidad");
    s.Idle(20);
    WaitFor(s, "screen: Init_Atletas", "ESCAPE");
    s.Home();
    // Saved in slot 2, the main menu, the career loaded from the creator, saved in slot 3.
    Slot(s, 400, 433, true, 2);
    NameSlot(s, "CAREER1");
    s.Key("ESCAPE");
    s.Home();
    s.ClickButton(444, 432);
    Yes(s);
    s.Click(328, 251);
    WaitFor(s, "screen: Init_Creador");
    Slot(s, 409, 427, false, 2);
    WaitFor(s, "screen: Init_Atletas");
    s.Home();
    Slot(s, 400, 433, true, 3);
    NameSlot(s, "CAREER2");
    s.Key("ESCAPE");
    s.Home();
    // The competition day: its bubble, the 100 m to the finish, the results
    // and standings, the long jump left with Escape.
    s.ClickButton(355, 452);
    s.Click(598, 446);
    WaitFor(s, "bubble: manager 1");
    s.Idle(3);
    s.Press();
    WaitFor(s, "screen: Initvelocidad");
    s.Idle(5);
    s.Key("RETURN");
    for (int i = 0; i < 12; ++i) {
        s.Idle(18);
        s.Key("V");
    }
    WaitFor(s, "race: gun after");
    for (int t = 0; t < 600; ++t) s.Raw(t % 2 ? "keys=B" : "keys=C");
    WaitFor(s, "screen: Init_ResCarreras", "C");
    s.Idle(10);
    s.Key("RETURN");
    WaitFor(s, "screen: Init_ResDecathlon");
    s.Idle(10);
    s.Key("RETURN");
    WaitFor(s, "InitSaltoL");
    s.Idle(20);
    WaitFor(s, "screen: Init_Atletas", "ESCAPE");
    s.Idle(5);
    s.Home();
    // Leave and quit.
    s.ClickButton(444, 432);
    Yes(s);
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
    return s.Text();
}

std::vector<uint8_t> SlotFile(int n) {
    char path[32];
    std::snprintf(path, sizeof path, "sav/manag%03d.sav", n);
    return testsupport::ReadFile(path);
}

constexpr size_t kSlotHeader = 36;

template <typename T>
T At(const std::vector<uint8_t>& file, size_t bodyOffset) {
    T v{};
    std::memcpy(&v, file.data() + kSlotHeader + bodyOffset, sizeof v);
    return v;
}

float KitValue(const char* section, const char* key) {
    CQ7Pack archive(kCreador);
    CFileIni ini;
    ini.LoadFromPack("manager.ini", &archive);
    return ini.get_value_float(section, key);
}

// The shot shows the kit picture's pixel at (px, py) of the picture drawn at (x, y).
bool Shows(const testsupport::Shot& shot, const char* archive, const char* picture, int x, int y, int px, int py) {
    return shot.Pixel(x + px, y + py) == KitPixel(archive, picture, px, py);
}

TEST(CareerScreensRun, ANewUserCreatesTrainsSavesLoadsAndCompetes) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile(
        "setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n")));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");
    ASSERT_TRUE(testsupport::WriteFile("input.txt", Script()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                  {"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(900), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        game.Log(),
        {"screen: Init_MainMenu", "screen: Init_Creador", "screen: Init_Atletas", "screen: Init_Manager",
         "bubble: manager 3", "screen: Init_Entrenador", "screen: Initvelocidad", "screen: Init_Atletas",
         "screen: Init_MConfiguracion", "screen: Init_Grabar", "screen: Init_Abort", "screen: Init_MainMenu",
         "screen: Init_Creador", "screen: Init_MConfiguracion", "screen: Init_Atletas", "screen: Init_Grabar",
         "screen: Init_Manager", "bubble: manager 1", "screen: Init_Competicion", "screen: Initvelocidad",
         "race: gun after", "screen: Init_ResCarreras", "screen: Init_ResDecathlon", "InitSaltoL",
         "screen: Init_Atletas", "screen: Init_Abort", "screen: Init_MainMenu", "screen: Init_Exit",
         "Q7App: shutdown"}))
        << game.Log();

    // Slot 2: the career as created, trained and entered; slot 3 the same.
    const std::vector<uint8_t> two = SlotFile(2), three = SlotFile(3);
    ASSERT_EQ(two.size(), 31597u);
    ASSERT_EQ(three.size(), two.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(two.data())), "CAREER1");
    for (size_t b = 7; b < 32; ++b) EXPECT_EQ(two[b], 0) << b;
    int32_t used = 0;
    std::memcpy(&used, two.data() + 32, 4);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(At<int32_t>(two, offsetof(CareerBody, iSexo)), 0);
    EXPECT_EQ(At<int32_t>(two, offsetof(CareerBody, iPaisJugador)), 9);
    EXPECT_EQ(std::memcmp(two.data() + kSlotHeader + offsetof(CareerBody, szEntrenador), "ALBA\0", 5), 0);
    EXPECT_EQ(At<int32_t>(two, offsetof(CareerBody, iEspecialidad)), 2);
    EXPECT_FLOAT_EQ(At<float>(two, offsetof(CareerBody, fFuerza)),
                    KitValue("CARACTERISTICAS", "FUERZA") + 3.0f + KitValue("BONUS_EXTRAS", "LANZAMIENTO"));
    EXPECT_FLOAT_EQ(At<float>(two, offsetof(CareerBody, afPlan) + 4), 2.0f);
    const Fecha hoy = At<Fecha>(two, offsetof(CareerBody, Hoy));
    EXPECT_EQ(hoy.mes, 1);
    EXPECT_GT(hoy.dia, 1);
    EXPECT_LT(hoy.dia, 4);
    EXPECT_EQ(At<int32_t>(two, offsetof(CareerBody, aiInscrito)), 1) << "January's first competition";
    EXPECT_TRUE(std::equal(two.begin() + kSlotHeader, two.end(), three.begin() + kSlotHeader));

    // The shots: the creator, the bubble, the trainer.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 3u);
    const testsupport::Shot creator = ReadShot(shots[0]), bubble = ReadShot(shots[1]), trainer = ReadShot(shots[2]);
    ASSERT_EQ(creator.width, 640);
    const auto [bw, bh] = KitPictureSize(kCreador, "10b.bmp");
    ASSERT_GT(bw, 0);
    EXPECT_TRUE(Shows(creator, kCreador, "10b.bmp", 5, 68, bw / 2, bh / 4))
        << Hex(creator.Pixel(5 + bw / 2, 68 + bh / 4));
    EXPECT_TRUE(Shows(creator, kCreador, "10.bmp", 295, 57, 40, 10));
    // FUERZA's bar (96 %) reaches further than VELOCIDAD's (80 %).
    EXPECT_TRUE(Shows(creator, kCreador, "barra.bmp", 133, 297, 36, 7));
    EXPECT_FALSE(Shows(creator, kCreador, "barra.bmp", 133, 320, 36, 7));
    EXPECT_TRUE(Shows(bubble, "manager\\mmanager.dat", "bocata.bmp", 4, 280, 6, 60))
        << Hex(bubble.Pixel(10, 340));
    // Two planning points of speed show a tenth of its bar, none of strength's.
    EXPECT_TRUE(Shows(trainer, "manager\\mentrena.dat", "barra.bmp", 498, 142, 2, 6));
    EXPECT_FALSE(Shows(trainer, "manager\\mentrena.dat", "barra.bmp", 498, 119, 2, 6));
}

}  // namespace

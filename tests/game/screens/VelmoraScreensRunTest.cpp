// The real program in test mode on the sample data kit, played from an input
// script as a new user would: the intro, free play and back, the career's
// creator and back, a competition from the team screen through the events
// menu and set-up screen, saving and loading it, and quitting; then the
// tutorial, credits and replays screens and back. The event these runs start
// is the 50 m freestyle, left at once with Escape; a damaged replay of it
// meets the launcher's refusal screen. A screen whose archive is missing says
// so and goes back; the help box without its pictures still says its words,
// and the intro without its archives gives way to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/framework/data/AthleteRecord.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/Records.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/screens/ScreenKit.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/Catalog.h"

namespace {

using testsupport::Hex;
using testsupport::KitPictureSize;
using testsupport::KitPixel;
using testsupport::ReadShot;

// The event the runs start (50 m freestyle): Escape leaves it at once, back
// to the screen that started it.
constexpr int kStandInEvent = 19;

// The run's screenshots ("screenshots/*.tga"), in the order they were taken.
std::vector<std::string> Shots() {
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots"))
        if (entry.path().extension() == ".tga") shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    return shots;
}
const std::string kStandInStarted = "screen: Initnatacion";
void StandInEvent(testsupport::ScriptBuilder& s) {
    s.Idle(5);
    s.Key("ESCAPE");
    s.Idle(3);
    s.Home();  // the menus reopen with the mouse in the middle
}

// The main menu's carousel: a point in each zone.
void NextMode(testsupport::ScriptBuilder& s) { s.Click(440, 251); }
void PreviousMode(testsupport::ScriptBuilder& s) { s.Click(215, 251); }
void Ball(testsupport::ScriptBuilder& s) { s.Click(328, 251); }

// A slot's name typed over "Vuoto" in the save dialog, ended with Enter.
void NameSlot(testsupport::ScriptBuilder& s, const std::string& name) { s.Retype(5, name); }

// Centre of a kit picture drawn with its top-left corner at (x, y), and
// whether the shot shows the picture's pixel there (or next to it).
bool ShowsPicture(const testsupport::Shot& shot, const char* archive, const char* picture, int x, int y) {
    const auto [w, h] = KitPictureSize(archive, picture);
    const int cx = x + w / 2, cy = y + h / 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.Pixel(cx, cy) == KitPixel(archive, picture, w / 2 + dx, h / 2 + dy)) return true;
    return false;
}

std::vector<uint8_t> Slot(int n) {
    char path[32];
    std::snprintf(path, sizeof path, "sav/arcad%03d.sav", n);
    return testsupport::ReadFile(path);
}

TEST(VelmoraScreensRun, ANewUserPlaysThroughTheMenusSavesLoadsAndQuits) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("screenshots");

    testsupport::ScriptBuilder s;
    // (1) The intro, its second caption on screen, then Enter.
    s.Idle(200);
    s.Key("INSERT");  // shot 0
    s.Key("RETURN");
    s.Idle(5);
    // (2) Free play: country 2's men, back over the wrap from event 0 to
    // event 19, start and back.
    NextMode(s);
    NextMode(s);
    Ball(s);
    s.ClickButton(528, 92);
    for (int e = 31; e > kStandInEvent; --e) s.ClickButton(161, 305);
    s.ClickButton(580, 427);
    StandInEvent(s);
    s.Idle(40);  // the curtain has gone
    s.Key("INSERT");  // shot 1: free play's second screen again
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    // (3) The career's creator and straight back.
    PreviousMode(s);
    Ball(s);
    s.Key("ESCAPE");
    // (4) Competition: women of the next country, a harder handicap, an event.
    PreviousMode(s);
    Ball(s);
    s.ClickButton(85, 280);
    s.ClickButton(450, 151);
    s.ClickButton(85, 175);
    s.ClickButton(581, 424);
    for (int i = 0; i < 4; ++i) s.ClickButton(449, 175);  // over the closed events to 5, 9, 13 and 19
    s.ClickButton(581, 424);  // start: the set-up screen
    s.Key("RETURN");
    StandInEvent(s);
    // (5) Save in slot 5.
    s.ClickButton(409, 423);
    s.ClickButton(260, 361);
    s.ClickButton(208, 151 + 24 * 5);
    s.ClickButton(231, 345);
    NameSlot(s, "GARA1");
    s.Key("ESCAPE");  // the popup closes
    // (6) Back to the team screen, load slot 5, save it again in slot 6.
    s.ClickButton(543, 424);
    s.Key("RETURN");
    s.Home();  // the dialog kept the mouse inside it
    s.ClickButton(409, 423);
    s.ClickButton(260, 334);
    s.ClickButton(208, 151 + 24 * 5);
    s.ClickButton(231, 345);
    s.Idle(3);
    s.ClickButton(409, 423);
    s.ClickButton(260, 361);
    s.ClickButton(208, 151 + 24 * 6);
    s.ClickButton(231, 345);
    NameSlot(s, "GARA2");
    s.Key("ESCAPE");
    // (7) Leave the competition and quit.
    s.ClickButton(462, 423);
    s.Key("RETURN");
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(), {"VELMORA_TEST_MODE=1"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(240), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        game.Log(),
        {"screen: InitVisor", "screen: Init_MainMenu", "screen: Init_FreePlay1", "screen: Init_FreePlay2",
         kStandInStarted, "screen: Init_FreePlay2",
         "screen: Init_FreePlay1", "screen: Init_MainMenu", "screen: Init_Creador", "screen: Init_MainMenu",
         "screen: Init_TeamMenu", "screen: Init_PruebaMenu", "screen: Init_CorrectoMenu",
         kStandInStarted,
         "screen: Init_PruebaMenu", "screen: Init_MConfiguracion", "screen: Init_Grabar", "screen: Init_Abort",
         "screen: Init_TeamMenu", "screen: Init_MConfiguracion", "screen: Init_Grabar", "screen: Init_PruebaMenu",
         "screen: Init_MConfiguracion", "screen: Init_Grabar", "screen: Init_Abort", "screen: Init_MainMenu",
         "screen: Init_Exit", "Q7App: shutdown"}))
        << game.Log();

    // The screenshots: the intro's second caption, then free play's event 19.
    const std::vector<std::string> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    const testsupport::Shot intro = ReadShot(shots[0]), freePlay = ReadShot(shots[1]);
    ASSERT_EQ(intro.width, 640);
    const auto [cw, ch] = KitPictureSize("data.dat", "pres2.bmp");
    ASSERT_GT(cw, 0);
    EXPECT_TRUE(ShowsPicture(intro, "data.dat", "pres2.bmp", 320 - cw / 2, 240 - ch / 2))
        << Hex(intro.Pixel(320, 240)) << " " << Hex(KitPixel("data.dat", "pres2.bmp", cw / 2, ch / 2));
    const char* kFreePlay2 = "manager\\freepla2.dat";
    char shown[16], first[16];
    std::snprintf(shown, sizeof shown, "opc%d.bmp", Screen_EventPictureNumber(kStandInEvent, 0));
    std::snprintf(first, sizeof first, "opc%d.bmp", Screen_EventPictureNumber(0, 0));
    const auto [ew, eh] = KitPictureSize(kFreePlay2, shown);
    int px = -1, py = -1;  // a point where the two events' pictures differ (black is keyed away)
    for (int y = eh / 4; y < eh && px < 0; y += 3)
        for (int x = ew / 4; x < ew && px < 0; x += 3) {
            const uint32_t two = KitPixel(kFreePlay2, shown, x, y);
            if (two != 0 && two != KitPixel(kFreePlay2, first, x, y)) {
                px = x;
                py = y;
            }
        }
    ASSERT_GE(px, 0);
    EXPECT_EQ(Hex(freePlay.Pixel(161 + px, 164 + py)), Hex(KitPixel(kFreePlay2, shown, px, py)));

    // Sixteen slot files; slot 5 holds the competition as it was saved.
    int slotFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator("sav")) slotFiles += entry.is_regular_file();
    EXPECT_EQ(slotFiles, 16);
    const std::vector<uint8_t> five = Slot(5), six = Slot(6);
    ASSERT_EQ(five.size(), 28368u);
    EXPECT_EQ(std::memcmp(five.data(), "GARA1\0\0\0", 8), 0);
    for (size_t b = 5; b < 32; ++b) EXPECT_EQ(five[b], 0) << b;
    const int32_t head[4] = {1, 1, 1, 9};  // used, handicap, sex, country
    EXPECT_EQ(std::memcmp(five.data() + 32, head, sizeof head), 0);
    PartidaData block;
    std::memcpy(&block, five.data() + 48, sizeof block);
    EXPECT_STREQ(block.e[0].szPais, datakit::kCountryTable[9].name);
    std::vector<int> open;
    for (int e = 0; e < 31; ++e)
        if (block.bAbierta[e]) open.push_back(e);
    EXPECT_EQ(open, (std::vector<int>{0, 5, 9, 13, 19, 27, 28}));
    float marks[31];
    {
        CQ7Pack base("manager\\base.dat");
        CFileIni ini;
        ini.LoadFromPack("marcatia.ini", &base);
        ReadEventMarks(ini, marks);
    }
    EXPECT_GT(marks[0], 0.0f);
    EXPECT_EQ(block.fMinimo[0], marks[0]);
    // Loaded and saved again, slot 6 holds the same game under its own name.
    ASSERT_EQ(six.size(), five.size());
    EXPECT_EQ(std::memcmp(six.data(), "GARA2", 6), 0);
    EXPECT_EQ(std::memcmp(six.data() + 36, five.data() + 36, five.size() - 36), 0);
}

// The tutorial picker, the credits and the replays screen, each left for the
// main menu; a damaged replay of the 50 m freestyle and one of an unknown event
// are refused (the second with a message box), and deleting the first of two replays moves the second down.
TEST(VelmoraScreensRun, TutorialCreditsAndReplaysGoBackToTheMainMenu) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    std::filesystem::create_directory("rep");
    auto replay = [](const char* text, int32_t event) {
        std::vector<uint8_t> bytes(64 + 32, 0);
        std::memcpy(bytes.data(), text, std::strlen(text));
        std::memcpy(bytes.data() + 52, &event, sizeof event);
        return bytes;
    };
    const std::vector<uint8_t> swim = replay("50 M FREESTYLE 22.10", kStandInEvent), unknown = replay("UNKNOWN", 99);
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", swim));
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00001.sav", unknown));

    testsupport::ScriptBuilder s;
    s.Idle(5);
    s.Key("RETURN");
    s.Idle(5);
    // Tutorial (mode 4): swimming, then back.
    for (int i = 0; i < 4; ++i) NextMode(s);
    Ball(s);
    s.ClickButton(514, 367);
    StandInEvent(s);
    s.Key("ESCAPE");
    // Credits (mode 5) for a moment.
    NextMode(s);
    Ball(s);
    s.Idle(30);
    s.Key("ESCAPE");
    // Replays (mode 7): play the first, try the second, delete the first.
    NextMode(s);
    NextMode(s);
    Ball(s);
    s.ClickButton(578, 424);
    StandInEvent(s);
    s.Click(380, 168 + 21 + 9);
    s.ClickButton(578, 424);
    s.Idle(3);
    s.Key("ESCAPE");  // the message box closes
    s.Home();
    s.Click(380, 168 + 9);
    s.ClickButton(232, 424);
    s.Idle(3);
    s.Key("ESCAPE");
    s.Key("ESCAPE");
    s.Key("RETURN");
    s.Idle(10);
    ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

    testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(), {"VELMORA_TEST_MODE=1"});
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(240), 1) << game.Log();
    EXPECT_TRUE(testsupport::InOrder(
        game.Log(),
        {"screen: InitVisor", "screen: Init_MainMenu", "screen: Init_TutorialMenu", kStandInStarted,
         "screen: Init_TutorialMenu", "screen: Init_MainMenu",
         "screen: Init_Creditos", "screen: Init_MainMenu", "screen: Init_Repeticiones",
         "#! Initnatacion: repeticion no valida", "screen: Init_PruebaNoDisponible", "screen: Init_Repeticiones",
         "#!replay rep00001.sav: event 99 cannot be played",
         "screen: Init_MessageBox: This replay cannot be played", "screen: Init_MainMenu", "screen: Init_Exit",
         "Q7App: shutdown"}))
        << game.Log();
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav"), unknown);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00001.sav"));
}

// The kit linked in with its "manager" folder made real, every archive of it
// linked but those named (lower case).
void LinkKitWithout(const std::vector<std::string>& missing) {
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    const std::filesystem::path kit = std::filesystem::path(testkit::SharedKit(&error)) / "manager";
    ASSERT_TRUE(std::filesystem::is_directory(kit)) << error;
    std::filesystem::remove("manager");
    std::filesystem::create_directory("manager");
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kit)) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) {
            ++left;
            continue;
        }
        std::filesystem::create_symlink(entry.path(), std::filesystem::path("manager") / entry.path().filename());
    }
    ASSERT_EQ(left, missing.size()) << "each archive left out is one of the kit's";
}

// The texts of a shot's text list (VELMORA_SHOT_TEXTS).
std::vector<std::string> ShotTexts(const std::string& shot) {
    std::vector<std::string> texts;
    std::ifstream in(shot.substr(0, shot.size() - 4) + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        int used = 0, x = 0;
        unsigned colour = 0;
        if (std::sscanf(line.c_str(), "%d %*d %*d %*d %*d %*d %*d %*d %x %*d %n", &x, &colour, &used) >= 2 && used > 0)
            texts.push_back(line.substr(static_cast<size_t>(used)));
    }
    return texts;
}

// A screen whose archive is missing names it in the message box (in the
// engine's font when the box's archive is missing too) at 800 x 600, and
// Escape goes back: from the main menu out of the game, from the career's
// creator and the options screen to the main menu.
TEST(VelmoraScreensRun, AScreenWhoseArchiveIsMissingSaysSoAndEscapeGoesBack) {
    struct Case {
        std::vector<std::string> missing;
        int modes;  // carousel turns before the ball; -1: the main menu itself
        const char* archive;
        const char* hint;
    };
    const Case cases[] = {
        {{"menup.dat"}, -1, "manager\\menup.dat", "Escape: quit"},
        {{"mcreador.dat"}, 1, "manager\\mcreador.dat", "Escape: back"},
        {{"configu.dat", "mensaje.dat"}, 6, "manager\\Configu.dat", "Escape: back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        testsupport::ScopedTempDir dir;
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 800\nScrHg: 600\nFullScreen: 0\nEND\n")));
        LinkKitWithout(c.missing);
        std::filesystem::create_directory("screenshots");
        // Mouse moves are screen pixels (layout points times 1.25) from the
        // top-left corner.
        testsupport::ScriptBuilder s;
        s.Idle(5);
        s.Key("RETURN");
        if (c.modes >= 0) {
            s.Raw("wait=screen: Init_MainMenu");
            s.Idle(3);
            s.Home();
            for (int i = 0; i < c.modes; ++i) s.Click(440 * 5 / 4, 251 * 5 / 4);
            s.Click(328 * 5 / 4, 251 * 5 / 4);
        }
        s.Raw("wait=screen: Init_MissingArchive");
        s.Idle(60);  // the curtain has gone
        s.Key("INSERT");
        s.Key("ESCAPE");
        s.Idle(5);
        if (c.modes >= 0) {  // the main menu, which asks
            s.Key("ESCAPE");
            s.Idle(3);
            s.Key("RETURN");
        }
        s.Idle(10);
        ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

        testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                      {"VELMORA_TEST_MODE=1", "VELMORA_SHOT_TEXTS=1"});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(240), 1) << game.Log();
        std::vector<std::string> order = {std::string("screen: Init_MissingArchive: ") + c.archive};
        if (c.modes >= 0) order.insert(order.end(), {"screen: Init_MainMenu", "screen: Init_Exit"});
        order.push_back("Q7App: shutdown");
        EXPECT_TRUE(testsupport::InOrder(game.Log(), order)) << game.Log();

        const std::vector<std::string> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(ReadShot(shots[0]).width, 800);
        const std::vector<std::string> texts = ShotTexts(shots[0]);
        for (const std::string& want : {std::string("Missing data file: ") + c.archive, std::string(c.hint)})
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
        for (const std::string& name : c.missing) EXPECT_FALSE(testsupport::FileExists("manager/" + name));
    }
}

// Without the help box's archive (manager\base.dat) F1 on free play's first
// screen still says the help, on a dark panel over the screen at 640 x 480;
// without the intro's archives (exterior.dat, data.dat) the game goes
// straight on to the main menu, where Escape and Enter quit.
TEST(VelmoraScreensRun, TheHelpBoxAndTheIntroWithoutTheirArchives) {
    for (const char* missing : {"manager/base.dat", "exterior.dat", "data.dat"}) {
        SCOPED_TRACE(missing);
        const bool help = std::strcmp(missing, "manager/base.dat") == 0;
        testsupport::ScopedTempDir dir;
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
        if (help) {
            LinkKitWithout({"base.dat"});
        } else {
            std::string error;
            ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
            std::filesystem::remove(missing);
        }
        std::filesystem::create_directory("screenshots");
        testsupport::ScriptBuilder s;
        if (help) {
            s.Idle(5);
            s.Key("RETURN");
            s.Raw("wait=screen: Init_MainMenu");
            s.Idle(3);
            s.Home();
            NextMode(s);
            NextMode(s);
            Ball(s);
            s.Raw("wait=screen: Init_FreePlay1");
            s.Idle(30);
            s.Key("F1");
            s.Idle(5);
            s.Key("INSERT");
            s.Key("ESCAPE");
            s.Idle(3);
            s.Key("ESCAPE");
            s.Raw("wait=screen: Init_MainMenu");
        }
        s.Idle(30);  // the intro would still be flying
        s.Key("ESCAPE");
        s.Idle(3);
        s.Key("RETURN");
        s.Idle(10);
        ASSERT_TRUE(testsupport::WriteFile("input.txt", s.Text()));

        testsupport::GameProcess game(VELMORA_BIN, {"--input-script", "input.txt"}, dir.Path(),
                                      {"VELMORA_TEST_MODE=1", "VELMORA_SHOT_TEXTS=1"});
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.Wait(240), 1) << game.Log();
        std::vector<std::string> order = {"screen: InitVisor"};
        if (help) {
            order.insert(order.end(), {"screen: Init_FreePlay1Help", "#!box: missing data file manager\\base.dat"});
        } else {
            order.push_back(std::string("#!intro: missing data file ") + missing + ", on to the main menu");
        }
        order.insert(order.end(), {"screen: Init_MainMenu", "screen: Init_Exit", "Q7App: shutdown"});
        EXPECT_TRUE(testsupport::InOrder(game.Log(), order)) << game.Log();
        if (!help) continue;

        const std::vector<std::string> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        // The help's first line is drawn.
        char text[kHelpTextSize];
        {
            CQ7Pack archive("manager\\freepla1.dat");
            CFileIni ini;
            ini.LoadFromPack("spanish.ini", &archive);
            HelpBox_Text(ini, text, sizeof text);
        }
        const std::string words(text);
        ASSERT_GT(words.size(), 20u);
        const std::vector<std::string> texts = ShotTexts(shots[0]);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& t) { return t.size() > 10 && words.rfind(t, 0) == 0; }))
            << words;
        // Under the words the screen is dark: none of its colours shows.
        const testsupport::Shot shot = ReadShot(shots[0]);
        ASSERT_EQ(shot.width, 640);
        int coloured = 0;
        for (int y = 130; y < 380; y += 2)
            for (int x = 130; x < 555; x += 2) {
                const uint32_t c = shot.Pixel(x, y);
                const int r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
                coloured += std::max({r, g, b}) - std::min({r, g, b}) > 48;
            }
        EXPECT_EQ(coloured, 0) << "the screen's colours show under the help's words";
    }
}

}  // namespace

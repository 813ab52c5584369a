// The menu screens on the sample data kit, driven through the game's frame
// with a fake mouse and keyboard (no display): the main menu's carousel and
// words, the credits' tick rate, the competition's load path from the team
// screen and the events menu, the events menu's rules and overlays (and its
// message without the message box's archive), and the save dialog's name
// entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7Bitmap.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/Credits.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/competition/CorrectoMenu.h"
#include "game/framework/screens/competition/PruebaMenu.h"
#include "game/framework/screens/competition/TeamMenu.h"
#include "game/framework/screens/saves/Grabar.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/TestKit.h"

namespace {

// Centres of buttons by their top-left corner and size.
struct At {
    int x, y;
};
// Takes a button's corner and size and gives the point to click: (409, 423) with 40 x 24 becomes
// (429, 435).
At Centre(int x, int y, int w, int h) { return {x + w / 2, y + h / 2}; }
const At kFooterOptions = Centre(409, 423, 40, 24);
const At kPopupLoad = Centre(260, 334, 80, 24);
const At kPopupSave = Centre(260, 361, 80, 24);
const At kDialogAction = Centre(231, 345, 80, 24);
// Rows are 24 pixels apart, but those from slot 4 on sit one pixel higher. Slot 5 starts at 151 +
// 120 = 271, so its centre is (323, 282).
At DialogSlot(int i) { return Centre(208, (i < 4 ? 152 : 151) + 24 * i, 230, 22); }

// Fixture that runs the real menu screens on the sample data. Tests open a screen with Start,
// drive it with clicks, keys and ticks, and read off from g_pfnLoop which screen is running.
class KitScreenTest : public MenuTest {
protected:
    void WriteData() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    }
    void SetUp() override {
        MenuTest::SetUp();
        ResetGameTables();
        g_pDataDat = new CQ7Pack("data.dat");
        CreateDatFile();
        // The mode, message and competition state are globals that outlive a test, so each test
        // starts by clearing them.
        g_iModoJuego = 0;
        g_iHandicap = 0;
        g_iMensaje = 0;
        g_iTipoCompeticion = 0;
        g_bPartidaCargada = 0;
    }
    void TearDown() override {
        // Overlays can lie on top of one another, such as the save dialog over the options popup,
        // so they are closed one at a time until none is running. End_Grabar and End_Mensaje must
        // change g_pfnLoop themselves for this to finish; after the others it is cleared here.
        while (g_pfnLoop == Loop_Grabar || g_pfnLoop == Loop_MConfiguracion || g_pfnLoop == Loop_Abort ||
               g_pfnLoop == Loop_Exit || g_pfnLoop == Loop_Medallero || g_pfnLoop == Loop_Mensaje) {
            if (g_pfnLoop == Loop_Grabar) End_Grabar();
            else if (g_pfnLoop == Loop_MConfiguracion) { End_MConfiguracion(); g_pfnLoop = nullptr; }
            else if (g_pfnLoop == Loop_Abort) { End_Abort(); g_pfnLoop = nullptr; }
            else if (g_pfnLoop == Loop_Exit) { End_Exit(); g_pfnLoop = nullptr; }
            else if (g_pfnLoop == Loop_Medallero) { End_Medallero(); g_pfnLoop = nullptr; }
            else End_Mensaje();
        }
        // Closes the screen underneath, once its overlays are gone and while the data archive is
        // still open.
        if (g_pfnEnd && !g_bSalir) g_pfnEnd();
        delete g_pDataDat;
        g_pDataDat = nullptr;
        PlayersDb_Free();
        g_iTrucoAtletas = g_iTrucoAnimales = g_iTrucoPruebas = g_iTrucoCarrera = 0;
        g_iTrucoCerdos = 0;
        MenuTest::TearDown();
    }
    // This overload hides the base class's two-number Click, which is why calls with plain
    // coordinates name MenuTest.
    void Click(At a) { MenuTest::Click(a.x, a.y); }
    // Runs the first screen's init directly, then one frame so that its first update is done. A
    // failed assertion leaves only this helper; the test itself goes on.
    void Start(PFNINIT init) {
        g_pfnInit = init;
        ASSERT_TRUE(init());
        Tick();
    }
    int HighlightedButtons() const {
        int n = 0;
        for (CMenuObject* child : MenuChildren())
            if (auto* b = dynamic_cast<CBitmapMenu*>(child); b && b->GetState() == BOTON_HIGHLIGHTED) ++n;
        return n;
    }
    // One character per frame, with -1 meaning that nothing is typed. Without the pause at the
    // end, the next word would run on from this one.
    void Type(const char* word) {
        for (const char* c = word; *c; ++c) {
            input->typed = *c;
            Tick();
        }
        input->typed = -1;
        Tick(40);  // a pause ends the word
    }
    // A competition saved in slot `slot`: a new block with a marked event.
    PartidaData SaveCompetition(int slot, const char* name) {
        g_iTipoSlots = 2;
        g_iSexo = 1;
        g_iPaisJugador = 9;
        g_iHandicap = 1;
        Arcade_Genera_Partida();
        // The marked event makes this block differ from a freshly generated one, so a load can be
        // told apart from a new game.
        MiVPartida.bAbierta[13] = 1;
        MiVPartida.fMejor[13] = 123456.0f;
        LeeNombresSlots();
        std::strcpy(g_aszNombresSlots[slot], name);
        EXPECT_TRUE(GrabaSlot(slot));
        // The globals go back to zero after the save, so the saved values 1, 9 and 1 can only
        // return through a load.
        g_iSexo = g_iPaisJugador = g_iHandicap = 0;
        return MiVPartida;
    }
};

TEST_F(KitScreenTest, CarouselTurnsBothWaysAndTheBallStartsTheMode) {
    Start(Init_MainMenu);
    MoveTo(200, 251);  // the previous arrow's half
    // The carousel wraps round: from mode 0 the previous arrow leads to 7, and two clicks on the
    // next arrow then go through 0 to 1.
    MenuTest::Click(200, 251);
    EXPECT_EQ(g_iModoJuego, 7);
    MenuTest::Click(460, 251);  // straight to the other half, past the ball
    MenuTest::Click(460, 251);
    EXPECT_EQ(g_iModoJuego, 1);
    MenuTest::Click(600, 60);  // outside every zone
    EXPECT_EQ(g_iModoJuego, 1);
    MenuTest::Click(328, 251);  // the ball: the career's creator
    EXPECT_EQ(g_pfnLoop, Loop_Creador);
    // Leaving the creator comes back to the main menu with the chosen mode kept.
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    EXPECT_EQ(g_iModoJuego, 1);
}

TEST_F(KitScreenTest, HiddenWordsRevealPicturesAndSwitchModes) {
    Start(Init_MainMenu);
    // Moves the pointer away from every zone, so that hovering does not add to the highlighted
    // count.
    MoveTo(600, 60);
    const int shown = HighlightedButtons();  // the mode's text and picture
    Type("MELVUK");
    EXPECT_EQ(g_iTrucoAtletas, 1);
    EXPECT_EQ(HighlightedButtons(), shown + 1);
    // A word that is already active changes nothing when typed again.
    Type("MELVUK");
    EXPECT_EQ(HighlightedButtons(), shown + 1);
    // The word must start right after a pause. A stray letter in front spoils it even though the
    // rest is right.
    Type("XKASPILN");  // not the word
    EXPECT_EQ(HighlightedButtons(), shown + 1);
    Type("KASPILN");  // after a pause: all eight ...
    EXPECT_EQ(HighlightedButtons(), shown + 8);
    EXPECT_EQ(g_iTrucoAnimales + g_iTrucoPruebas + g_iTrucoCarrera + g_iTrucoCerdos, 0);  // ... and sets nothing
}

TEST_F(KitScreenTest, CreditsRunSlowerWhileAButtonIsHeld) {
    Start(Init_Creditos);
    EXPECT_EQ(g_iTickMs, 16);
    input->mouse.buttons = 1;
    Tick(3);
    EXPECT_EQ(g_iTickMs, 33);
    input->mouse.buttons = 0;
    Tick(2);
    EXPECT_EQ(g_iTickMs, 16);
    input->mouse.buttons = 1;
    // Escape is pressed while the button still holds the slow rate. Leaving the credits must bring
    // back 16 ms, or the main menu would run slowly.
    Tick(2);
    input->keys[KEY_ESCAPE] = 0x80;
    Tick();
    input->keys[KEY_ESCAPE] = 0;
    input->mouse.buttons = 0;
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    EXPECT_EQ(g_iTickMs, 16);
}

TEST_F(KitScreenTest, ALoadOnTheTeamScreenGoesOnWithTheLoadedCompetition) {
    const PartidaData saved = SaveCompetition(3, "SAVED");
    Start(Init_TeamMenu);
    // The team screen starts on country 8 and the saved game has 9, so the later check shows that
    // the load changed it.
    EXPECT_EQ(g_iPaisJugador, 8);
    EXPECT_EQ(g_iLoadSaveOptions, 1);
    Click(kFooterOptions);
    ASSERT_EQ(g_pfnLoop, Loop_MConfiguracion);
    Click(kPopupLoad);
    ASSERT_EQ(g_pfnLoop, Loop_Grabar);
    Click(kDialogAction);  // no slot chosen: nothing
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);
    Click(DialogSlot(2));
    // Slot 2 was never saved. The dialog stays open, so the player can pick another slot.
    Click(kDialogAction);  // an empty slot stays open
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);
    Click(DialogSlot(3));
    Click(kDialogAction);
    Tick(2);
    // The load goes past the rest of the team screen to the events menu. The flag is already back
    // at 0, so it cannot act a second time.
    EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
    EXPECT_EQ(g_bPartidaCargada, 0);
    EXPECT_EQ(g_iPaisJugador, 9);
    EXPECT_EQ(g_iSexo, 1);
    EXPECT_EQ(g_iHandicap, 1);
    EXPECT_EQ(std::memcmp(&MiVPartida, &saved, sizeof saved), 0);
}

TEST_F(KitScreenTest, ALoadOnTheEventsMenuShowsTheLoadedGame) {
    const PartidaData saved = SaveCompetition(5, "LATER");
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);  // next screen: a new block
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    // The new block must differ from the saved one, otherwise the comparison after the load would
    // prove nothing.
    EXPECT_NE(std::memcmp(&MiVPartida, &saved, sizeof saved), 0);
    Click(kFooterOptions);
    Click(kPopupLoad);
    Click(DialogSlot(5));
    Click(kDialogAction);
    Tick(3);
    EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
    EXPECT_EQ(g_bPartidaCargada, 0);  // the next team screen starts afresh
    EXPECT_EQ(std::memcmp(&MiVPartida, &saved, sizeof saved), 0);
    // The selected event must be one that is open in the loaded game, not a leftover from the
    // block it replaced.
    EXPECT_TRUE(MiVPartida.bAbierta[g_iPrueba]);
}

TEST_F(KitScreenTest, CompetitionHidesStartOnUnqualifiedEvents) {
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    EXPECT_EQ(g_iTipoCompeticion, 0);
    // Finds the start button by its top-left corner, looking through the menu afresh on each call
    // rather than keeping a pointer across clicks.
    auto startButton = [] {
        for (CMenuObject* child : MenuChildren())
            if (child->m_iX0 == 581 && child->m_iY0 == 424) return child;
        return static_cast<CMenuObject*>(nullptr);
    };
    ASSERT_NE(startButton(), nullptr);
    EXPECT_TRUE(startButton()->m_bVisible);
    MenuTest::Click(87 + 18, 177 + 16);  // competition mode
    EXPECT_EQ(g_iTipoCompeticion, 1);
    EXPECT_FALSE(startButton()->m_bVisible);
    EXPECT_STREQ(PruebaMenu_ModeText(), "Compete");
    // A hidden button must not react either: a click where it stood leaves the events menu
    // running.
    MenuTest::Click(581 + 20, 424 + 12);
    EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
    MenuTest::Click(47 + 18, 177 + 16);  // qualify mode
    EXPECT_TRUE(startButton()->m_bVisible);
    MenuTest::Click(581 + 20, 424 + 12);
    EXPECT_EQ(g_pfnInit, Init_CorrectoMenu);
}

// The ready-to-compete screen's four values stand inside their framed
// boxes, clear of the frames' lines (they sat in the boxes' top-right
// corners across the frames).
TEST_F(KitScreenTest, TheReadyScreensValuesStandInsideTheirFrames) {
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    Tick();
    ASSERT_EQ(g_pfnLoop, Loop_CorrectoMenu);
    Bitmap background;
    CQ7Pack archive("manager\\mcorrect.dat");
    ASSERT_TRUE(archive.ReadBMP("fondocor.bmp", &background));
    // The screen's own background picture is the reference. The count of 4 makes sure that all
    // four values were found and checked, as a check over no labels would pass unnoticed.
    EXPECT_EQ(CheckLabelsOnPlainGround(background), 4u);
}

// The medal table: events 0-18 on the left, 19-30 on the right, 16 apart
// from y 120, gold, silver and bronze in their own columns.
TEST_F(KitScreenTest, TheMedalTableShowsEachEventsMedalsInTheirColumns) {
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    std::memset(MiVPartida.nMedallas, 0, sizeof MiVPartida.nMedallas);
    MiVPartida.nMedallas[0][0] = 1;
    MiVPartida.nMedallas[5][1] = 1;
    MiVPartida.nMedallas[20][2] = 1;
    // Event 30 gets all three medals, so one row shows that each column reads its own entry.
    for (int m = 0; m < 3; ++m) MiVPartida.nMedallas[30][m] = 1;
    ASSERT_TRUE(Init_Medallero());
    ASSERT_EQ(g_pfnLoop, Loop_Medallero);
    // Rows follow from the event number: event 5 is at 120 + 5 x 16 = 200, and event 20, the
    // second on the right, at 120 + 16 = 136. Events 18 and 19 check the last row on the left and
    // the first on the right.
    const struct {
        int x, y;
        const char* text;
    } cells[] = {
        {211, 120, "01"}, {261, 120, "00"}, {317, 120, "00"},  // event 0
        {211, 200, "00"}, {261, 200, "01"}, {317, 200, "00"},  // event 5
        {444, 136, "00"}, {487, 136, "00"}, {542, 136, "01"},  // event 20
        {444, 296, "01"}, {487, 296, "01"}, {542, 296, "01"},  // event 30
        {211, 408, "00"}, {542, 120, "00"},                    // events 18 and 19
    };
    for (const auto& c : cells) EXPECT_EQ(LabelTextAt(c.x, c.y), c.text) << c.x << "," << c.y;
    MenuTest::Click(320, 240);  // any press closes it
    EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
}

TEST_F(KitScreenTest, MessageBoxShowsTheMedalMessageOnce) {
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    // Message 9 has no text of its own. The box must still open, with an empty label, and close
    // like the other.
    for (const auto& [message, text] : {std::pair<int, std::string>{1, "Gold medal! Well done."}, {9, ""}}) {
        g_iMensaje = message;
        Tick();
        ASSERT_EQ(g_pfnLoop, Loop_Mensaje);
        // The request is cleared as the box opens; otherwise the events menu would open it again
        // after every click.
        EXPECT_EQ(g_iMensaje, 0);
        const std::vector<CTextMenu*> labels = Labels();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(std::string(labels.back()->m_pszBound), text);
        // While the box is open the pointer is kept to its area. Closing must give back the full
        // width of 640.
        EXPECT_EQ(g_iMouseAreaX0, 96);
        MenuTest::Click(200, 230);
        EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
        EXPECT_EQ(g_bHelpBoxOpen, 0);
        EXPECT_EQ(g_iMouseAreaX1, 640);
    }
}

// The kit without the message box's archive (its "manager" folder made
// real, every other archive linked).
class NoMessageArchiveTest : public KitScreenTest {
protected:
    void WriteData() override {
        KitScreenTest::WriteData();
        const std::filesystem::path kit = std::filesystem::path(testkit::SharedKit()) / "manager";
        // The folder is a link into the shared kit. Removing it takes away only the link, so the
        // kit's own files stay for the other tests.
        std::filesystem::remove("manager");
        std::filesystem::create_directory("manager");
        for (const auto& entry : std::filesystem::directory_iterator(kit)) {
            std::string name = entry.path().filename().string();
            // Names are compared in lower case, so the archive is left out however the kit spells
            // it. The cast is needed because tolower is undefined for negative char values.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::filesystem::path link = std::filesystem::path("manager") / entry.path().filename();
            if (name != "mensaje.dat") std::filesystem::create_symlink(entry.path(), link);
        }
    }
};

TEST_F(NoMessageArchiveTest, TheEventsMenusMessageNamesItsMissingArchive) {
    Start(Init_TeamMenu);
    MenuTest::Click(581 + 20, 424 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_PruebaMenu);
    g_iMensaje = 1;
    Tick();
    // The request is used up even though the box could not open, so the error is not raised again
    // on each frame.
    EXPECT_EQ(g_iMensaje, 0);
    EXPECT_EQ(g_pfnLoop, MessageBox_Loop);
    EXPECT_STREQ(MessageBox_Text(), "Missing data file: manager\\mensaje.dat");
    MenuTest::Click(200, 230);
    EXPECT_EQ(g_pfnLoop, Loop_PruebaMenu);
    EXPECT_STREQ(MessageBox_Text(), "");
}

class SaveDialogTest : public KitScreenTest {
protected:
    void OpenToSave() {
        g_iTipoSlots = 2;
        LeeNombresSlots();
        // The name is changed in memory only. The file for slot 5 is still an empty header, which
        // the tests use to tell whether a save took place.
        std::strcpy(g_aszNombresSlots[5], "OLD");
        Start(Init_MainMenu);
        g_iLoadSaveOptions = 3;
        // Tells the options popup which loop to return to, as it is opened here directly rather
        // than from a footer button.
        g_pfnLoopOpciones = Loop_MainMenu;
        ASSERT_TRUE(Init_MConfiguracion());
        Tick();
        Click(kPopupSave);
        ASSERT_EQ(g_pfnLoop, Loop_Grabar);
        Click(DialogSlot(5));
    }
    void HoldEnter(int ticks) {
        input->keys[KEY_ENTER] = 0x80;
        // Enter arrives both as a key state and as a typed character, and the name entry has to
        // cope with both in the same frames.
        input->typed = 13;  // the window's last character while Enter is down
        Tick(ticks);
        input->keys[KEY_ENTER] = 0;
        input->typed = -1;
        Tick();
    }
};

TEST_F(SaveDialogTest, EscapeInAnEntryKeepsTheNameAndGivesTheCursorBack) {
    OpenToSave();
    Click(kDialogAction);
    EXPECT_EQ(g_bCursor, 0);
    Type("NEW");
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    EXPECT_EQ(g_bCursor, 1);
    EXPECT_STREQ(g_aszNombresSlots[5], "OLD");
    // The file is still a bare 36-byte header, so giving up the entry wrote nothing.
    EXPECT_EQ(testsupport::ReadFile("sav/arcad005.sav").size(), 36u);
}

TEST_F(SaveDialogTest, AnEntryBegunWithEnterWaitsForTheKeysReleaseThenSaves) {
    OpenToSave();
    // Enter starts the entry and stays down for five frames. The same press must not also confirm
    // the name; that takes a release and a new press.
    HoldEnter(5);
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);  // still asking for the name
    EXPECT_EQ(g_bCursor, 0);
    Type("GARA1");
    HoldEnter(1);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    EXPECT_EQ(g_bCursor, 1);
    const std::vector<uint8_t> bytes = testsupport::ReadFile("sav/arcad005.sav");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kSlotHeaderSize + kArcadeStateSize));
    // Typing goes on from the slot's present name instead of replacing it, hence OLD followed by
    // GARA1.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "OLDGARA1");
}

}  // namespace

namespace {

TEST_F(SaveDialogTest, ASaveThatCannotBeWrittenAndADamagedSlotEachSayItInAMessageBox) {
    OpenToSave();
    ASSERT_EQ(std::remove("sav/arcad005.sav"), 0);
    ASSERT_EQ(mkdir("sav/arcad005.sav", 0755), 0);  // the new file cannot take its place
    Click(kDialogAction);
    Type("X");
    HoldEnter(1);
    ASSERT_EQ(g_pfnLoop, MessageBox_Loop);
    EXPECT_NE(std::string(MessageBox_Text()).find("Not saved"), std::string::npos);
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);

    std::vector<uint8_t> damaged(kSlotHeaderSize + kArcadeStateSize, 0x7F);
    // A readable name on a file of full length, 17 characters and the terminator, so only the
    // values after the name show that it is no game.
    std::memcpy(damaged.data(), "LOOKS LIKE A GAME", 18);
    ASSERT_TRUE(testsupport::WriteFile("sav/arcad002.sav", damaged));
    Click(kPopupLoad);
    ASSERT_EQ(g_pfnLoop, Loop_Grabar);
    Click(DialogSlot(2));
    Click(kDialogAction);
    ASSERT_EQ(g_pfnLoop, MessageBox_Loop);
    EXPECT_STREQ(g_aszNombresSlots[2], kSlotDamagedName);
    EXPECT_NE(std::string(MessageBox_Text()).find("damaged"), std::string::npos);
    MenuTest::Click(320, 230);  // a click closes it
    // Closing the message returns to the slot list rather than to the popup, so another slot can
    // be chosen.
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);
    EXPECT_EQ(testsupport::ReadFile("sav/arcad002.sav"), damaged);
    rmdir("sav/arcad005.sav");
}

}  // namespace

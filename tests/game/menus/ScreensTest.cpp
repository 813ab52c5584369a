// The options screen, its help and message boxes, the options popup, the key
// redefinition and the dialogs, driven through the game's frame with a fake
// mouse and keyboard (no display).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/saves/Grabar.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/MenuKit.h"

namespace {

// Centres of the options screen's controls.
constexpr int kLeftX = 317, kRightX = 354;
// The rows stand 21 pixels apart in two groups of five, with a wider gap between 231 and 302. The
// 8 added moves the point from a row's top edge into its arrows.
int RowY(int row) {
    const int ys[10] = {147, 168, 189, 210, 231, 302, 323, 344, 365, 386};
    return ys[row] + 8;
}
// Indexes into RowY's table, so the order must match the rows on the screen: COMPLEX is 5 and
// gives 302 + 8 = 310.
enum { RESOLUCION, DETALLE, SONIDO, VMUSICA, VSONIDO, COMPLEX, SOMATLE, SOMESTA, FIGURANTES, MOBILIAR };

// A missing label or text yields a marker, so that a comparison fails with a readable message
// instead of a crash.
std::string Text(const CTextMenu* label) { return label && label->m_pszBound ? label->m_pszBound : "<none>"; }

// Ends whatever screen, box or popup a test leaves running, as a screen
// change would.
class ScreenTest : public MenuTest {
protected:
    // The checks go from the inside out. The key redefinition opens over the options popup, so it
    // is ended first, and the popup's check comes after it. The screen's own End follows the boxes
    // lying over it, and the base class closes up last.
    void TearDown() override {
        if (g_pfnLoop == Loop_Redefinir) End_Redefinir();
        if (g_pfnLoop == Loop_MConfiguracion) End_MConfiguracion();
        if (g_pfnLoop == Loop_ConfiguracionHelp) End_ConfiguracionHelp();
        if (g_pfnLoop == Loop_ConfiguracionMensaje) End_ConfiguracionMensaje();
        if (g_pfnLoop == Loop_Exit) End_Exit();
        if (g_pfnLoop == Loop_Abort) End_Abort();
        // Not called once the game is quitting: after a Yes in the exit dialog g_pfnEnd still
        // names the screen's End, although the widgets are already gone.
        if (g_pfnEnd && !g_bSalir) g_pfnEnd();
        MenuTest::TearDown();
    }
};

class OptionsScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        fixtures::IniWriter w;
        w.Section("GLOBAL").Key("DETALLE", 2).Key("LOD", 0).Key("VMUSICA", 100).Key("VOLUMEN", 100).Key("CORTINAS", 1);
        // SHADLVL is not the first-run 750, so a test can tell whether leaving the screen keeps
        // the value from the file.
        w.Key("MUSICA", 1).Key("CONTROL", 1).Line("SHADLVL=812.500000");
        ASSERT_TRUE(w.Save("setup.ini"));
        // The resolution is not among the keys written above, so it is set by hand before the
        // screen builds its labels.
        g_iResolucion = 0;
        g_pfnInit = Init_Configuracion;
        ASSERT_TRUE(Init_Configuracion());
        Tick();
    }
    // Finds a button by its top-left corner, provided it has a picture for the given state.
    // Returns null when none matches.
    CBitmapMenu* ButtonAt(int x, int y, int picture) {
        for (CMenuObject* child : MenuChildren()) {
            auto* b = dynamic_cast<CBitmapMenu*>(child);
            if (b && b->m_iX0 == x && b->m_iY0 == y && b->Picture(picture)) return b;
        }
        return nullptr;
    }
};

TEST_F(OptionsScreenTest, RowsChangeTheOptionsAndTheirLabels) {
    std::vector<CTextMenu*> labels = Labels();
    // Ten rows but eight labels: the two volume rows have none. After row 2 a label's index is
    // therefore its row less two, so COMPLEX is labels[3]. The pointers are kept for the whole
    // test, since a click changes the text and not the label object.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(Text(labels[0]), "640x480");
    EXPECT_EQ(Text(labels[1]), "ALTO");
    EXPECT_EQ(Text(labels[2]), "ACTIVO");

    // Each click moves the volume by 10, so two clicks take 100 to 80.
    Click(kLeftX, RowY(VMUSICA));
    Click(kLeftX, RowY(VMUSICA));
    EXPECT_EQ(g_iVMusica, 80);
    // Changing the detail applies its whole preset, so the rows below change with it: level 1
    // brings g_iLod to 1 and turns FIGURANTES off.
    Click(kLeftX, RowY(DETALLE));
    EXPECT_EQ(g_iDetalle, 1);
    EXPECT_EQ(g_iLod, 1);
    EXPECT_EQ(g_iFigurantes, 0);
    EXPECT_EQ(Text(labels[1]), "MEDIO");
    EXPECT_EQ(Text(labels[3]), "MEDIO");
    EXPECT_EQ(Text(labels[6]), "NO");
    // g_iLod goes down as the detail goes up, so the right arrow takes it from 1 to 0.
    Click(kRightX, RowY(COMPLEX));  // more detail, the preset stays
    EXPECT_EQ(g_iLod, 0);
    EXPECT_EQ(g_iDetalle, 1);
    Click(kLeftX, RowY(SOMESTA));
    EXPECT_EQ(g_iSEstadio, 0);
    EXPECT_EQ(Text(labels[5]), "NO");
    Click(464 + 15, 388 + 8);  // control: mouse
    EXPECT_EQ(g_iControl, 0);
    EXPECT_EQ(ButtonAt(405, 284, BOTON_HIGHLIGHTED)->GetState(), BOTON_HIGHLIGHTED);

    // Already at 100, so the extra clicks must not push it higher.
    for (int i = 0; i < 3; ++i) Click(kRightX, RowY(VSONIDO));
    EXPECT_EQ(g_iVolumen, 100);
    // Eight clicks bring 80 down to 0 and the other four test the floor. Reaching 0 also turns the
    // music off.
    for (int i = 0; i < 12; ++i) Click(kLeftX, RowY(VMUSICA));
    EXPECT_EQ(g_iVMusica, 0);
    EXPECT_EQ(g_iMusica, 0);
    // The first step up from 0 turns the music on again and leaves the volume at 10, the value
    // looked for in the saved file below.
    Click(kRightX, RowY(VMUSICA));
    EXPECT_EQ(g_iMusica, 1);
    Click(kLeftX, RowY(SONIDO));  // silence
    EXPECT_EQ(g_iMusica, 0);
    EXPECT_EQ(g_iSonido, 0);
    EXPECT_EQ(Text(labels[2]), "SILENCIO");
    Click(kRightX, RowY(SONIDO));
    EXPECT_EQ(g_iMusica, 1);
    EXPECT_EQ(g_iSonido, 1);

    // Leaving the screen writes the options, so the file is read back through a fresh CFileIni and
    // not judged by the globals.
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    CFileIni saved;
    saved.Load("setup.ini");
    EXPECT_EQ(saved.get_value_int("GLOBAL", "VMUSICA"), 10);
    EXPECT_EQ(saved.get_value_int("GLOBAL", "DETALLE"), 1);
    EXPECT_EQ(saved.get_value_int("GLOBAL", "CONTROL"), 0);
    EXPECT_EQ(saved.get_value_int("GLOBAL", "CONEXION"), 1);
    // Compared as text, to show that the float is written back with the same digits.
    EXPECT_STREQ(saved.get_value_char("GLOBAL", "SHADLVL"), "812.500000");
}

TEST_F(OptionsScreenTest, OnlyAnActualResolutionChangeOpensTheMessageBox) {
    // At the lowest resolution the left arrow has nothing to change, so no box may open.
    Click(kLeftX, RowY(RESOLUCION));
    EXPECT_EQ(g_iResolucion, 0);
    EXPECT_EQ(g_pfnLoop, Loop_Configuracion);
    Click(kRightX, RowY(RESOLUCION));
    EXPECT_EQ(g_iResolucion, 1);
    EXPECT_EQ(g_pfnLoop, Loop_ConfiguracionMensaje);
    EXPECT_EQ(g_bHelpBoxOpen, 1);
    EXPECT_EQ(Text(Labels()[0]), "800x600");
    // The press that closes the box does not click the arrow under it.
    input->mouse.buttons = 1;
    // The button stays down for several ticks with the mouse still on the arrow, so the press is
    // also present on ticks after the one that closes the box.
    Tick(3);
    input->mouse.buttons = 0;
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_Configuracion);
    EXPECT_EQ(g_bHelpBoxOpen, 0);
    // A press that got through to the arrow would have made this 2.
    EXPECT_EQ(g_iResolucion, 1);
    Click(kRightX, RowY(RESOLUCION));
    // Escape closes only the box. The options screen under it must not take the same key and leave
    // for the main menu.
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_Configuracion);
    // 4 is the highest resolution, so the right arrow does nothing here and opens no box.
    g_iResolucion = 4;
    Click(kRightX, RowY(RESOLUCION));
    EXPECT_EQ(g_iResolucion, 4);
    EXPECT_EQ(g_pfnLoop, Loop_Configuracion);
}

TEST_F(OptionsScreenTest, HelpBoxShowsTheArchiveTextAndItsClosingPressClicksNothing) {
    // The mouse rests on the arrow that lowers the music volume, so a closing press that got
    // through would show as 90 instead of 100.
    MoveTo(kLeftX, RowY(VMUSICA));
    Press(KEY_F1);
    EXPECT_EQ(g_pfnLoop, Loop_ConfiguracionHelp);
    EXPECT_EQ(g_bHelpBoxOpen, 1);
    const CTextBoxMenu* text = nullptr;
    for (CMenuObject* child : MenuChildren())
        if (auto* box = dynamic_cast<CTextBoxMenu*>(child)) text = box;
    ASSERT_NE(text, nullptr);
    ASSERT_GE(text->LineCount(), 3);
    input->mouse.buttons = 1;
    Tick(4);
    input->mouse.buttons = 0;
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_Configuracion);
    EXPECT_EQ(g_bHelpBoxOpen, 0);
    EXPECT_EQ(g_iVMusica, 100);
}

TEST(HelpText, LinesAreJoinedCountedAndCut) {
    testsupport::ScopedTempDir dir;
    // Writes the given text as a file, loads it and returns the joined help text, so each case
    // runs through the real parser. The lines of these files end in a carriage return alone.
    auto text = [](const std::string& ini) {
        testsupport::WriteFile("h.ini", ini);
        CFileIni file;
        file.Load("h.ini");
        // Static, so the buffer stays off the stack. The returned string is a copy, which the next
        // call cannot overwrite.
        static char out[kHelpTextSize];
        HelpBox_Text(file, out, kHelpTextSize);
        return std::string(out);
    };
    EXPECT_EQ(text("[AYUDA]\rLINEAS=2\rL1=Uno@\rL2=Dos\r"), "Uno@ Dos ");
    // Each counted line is followed by a space, even one that is absent: the missing L2 adds only
    // its space, hence the two between the words.
    EXPECT_EQ(text("[AYUDA]\rLINEAS=3\rL1=Uno\rL3=Tres\r"), "Uno  Tres ");
    // LINEAS decides how many lines are read. With 0, or without the key, the text is empty
    // although L1 exists.
    EXPECT_EQ(text("[AYUDA]\rLINEAS=0\rL1=Uno\r"), "");
    EXPECT_EQ(text("[AYUDA]\rL1=Uno\r"), "");
    std::string many = "[AYUDA]\rLINEAS=300\r";
    for (int i = 1; i <= 300; ++i) many += "L" + std::to_string(i) + "=" + std::string(i == 257 ? 5 : 60, 'x') + "\r";
    const std::string joined = text(many);
    // The long text fills the buffer up to the last byte, which is left for the terminator.
    EXPECT_EQ(joined.size(), static_cast<size_t>(kHelpTextSize - 1));
    // L257 lies past the last line taken, even though LINEAS announces 300.
    EXPECT_EQ(text("[AYUDA]\rLINEAS=300\rL257=late\r").find("late"), std::string::npos);
}

class PopupTest : public ScreenTest {
protected:
    // The popup over the main menu, as a screen's options button opens it.
    void Open() {
        ASSERT_TRUE(Init_MainMenu());
        Tick();
        // Must be set before the popup opens, as it names the loop that the popup returns to when
        // it closes.
        g_pfnLoopOpciones = Loop_MainMenu;
        ASSERT_TRUE(Init_MConfiguracion());
        ASSERT_EQ(g_pfnLoop, Loop_MConfiguracion);
    }
    // Hides the options screen's function of the same name, because the popup's rows start at 158
    // and stand 23 apart: row 5 gives 158 + 115 + 8 = 281.
    static int RowY(int row) { return 158 + 23 * row + 8; }
    bool HasButtonAt(int x, int y) {
        for (CMenuObject* child : MenuChildren())
            if (dynamic_cast<CBitmapMenu*>(child) && child->m_iX0 == x && child->m_iY0 == y) return true;
        return false;
    }
};

TEST_F(PopupTest, ParticipantsStayWithin4And8AndEscapeWritesTheOptions) {
    g_iParticipantes = 8;
    Open();
    // The popup is a second menu level over the main menu's. Labels() reads the current level, so
    // the four labels are the popup's own.
    EXPECT_EQ(g_iNMenu, 2);
    const std::vector<CTextMenu*> labels = Labels();
    ASSERT_EQ(labels.size(), 4u);
    Click(446, RowY(5));
    EXPECT_EQ(g_iParticipantes, 8);
    // Four clicks bring 8 down to 4 and the other two test the lower bound.
    for (int i = 0; i < 6; ++i) Click(410, RowY(5));
    EXPECT_EQ(g_iParticipantes, 4);
    EXPECT_EQ(Text(labels[3]), "4");
    Click(446, RowY(5));
    EXPECT_EQ(Text(labels[3]), "5");
    Click(410, RowY(4));  // detail down, with its preset
    EXPECT_EQ(g_iDetalle, 0);
    EXPECT_EQ(g_iLod, 2);
    EXPECT_EQ(Text(labels[2]), "BAJO");
    Click(410, RowY(3));  // no curtain on this machine: the row is inert
    EXPECT_EQ(g_iCortinas, 1);
    EXPECT_EQ(Text(labels[1]), "Non disponibile");
    // Without g_iLoadSaveOptions set, the popup has neither the load nor the save button.
    EXPECT_FALSE(HasButtonAt(260, 334));
    EXPECT_FALSE(HasButtonAt(260, 361));
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    EXPECT_EQ(g_iNMenu, 1);
    CFileIni saved;
    saved.Load("setup.ini");
    EXPECT_EQ(saved.get_value_int("GLOBAL", "DETALLE"), 0);
}

TEST_F(PopupTest, CurtainsLoadSaveAndALoadedGameClosesThePopup) {
    // Tells the game that this machine can show the curtain. Without it the row answers no click,
    // as in the test above.
    g_bCortina = 1;
    ASSERT_TRUE(Init_MainMenu());
    // Set before the popup is built, since it decides which buttons the popup gets: 3 gives both
    // load and save.
    g_iLoadSaveOptions = 3;
    Tick();
    g_pfnLoopOpciones = Loop_MainMenu;
    ASSERT_TRUE(Init_MConfiguracion());
    Click(410, RowY(3));
    EXPECT_EQ(g_iCortinas, 0);
    EXPECT_EQ(Text(Labels()[1]), "NO");
    EXPECT_TRUE(HasButtonAt(260, 334));
    EXPECT_TRUE(HasButtonAt(260, 361));
    Click(300, 345);  // the save and load dialog, to load
    EXPECT_EQ(g_bModoCargar, 1);
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);
    // Escape leaves the save dialog for the popup it was opened from, not for the main menu.
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    Click(300, 372);  // to save
    EXPECT_EQ(g_bModoCargar, 0);
    EXPECT_EQ(g_pfnLoop, Loop_Grabar);
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    // Stands in for a game loaded through the dialog. The popup closes by itself on the next tick,
    // with no key or click.
    g_bPartidaCargada = 1;
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    g_bPartidaCargada = 0;
}

TEST_F(PopupTest, RedefinitionTakesTenKeysAndRefusesTakenOnes) {
    Open();
    Click(255 + 60, 302 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_Redefinir);
    const std::vector<CTextMenu*> lines = Labels();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Text(lines[2]), "Scegli un pulsante per SINISTRA");
    // Holds the codes for one tick, then leaves them up for 39, so that at 16 ms each key takes
    // 640 ms in all. A refusal's message is still there after that, which lets the tests read it.
    auto hold = [this](std::initializer_list<int> codes) {
        for (int c : codes) input->keys[c] = 0x80;
        Tick();
        for (int c : codes) input->keys[c] = 0;
        Tick(39);
    };
    hold({50, 45});  // the lowest code held is taken
    // A refused key leaves the prompt where it is, so DESTRA is still being asked for.
    hold({45});      // refused: already player one's
    EXPECT_EQ(Text(lines[0]), "TASTO GI\xC0 UTILIZZATO");
    EXPECT_EQ(Text(lines[2]), "Scegli un pulsante per DESTRA");
    // Keys are compared with those chosen so far and not with the old set, as all ten are being
    // replaced.
    hold({205});  // player two's old key: player one may take it
    hold({30});
    hold({31});
    hold({32});
    // Five accepted keys finish player one, and the prompts start again from the first for player
    // two.
    EXPECT_EQ(Text(lines[0]), "GIOCATORE DUE TASTIERA");
    EXPECT_EQ(Text(lines[2]), "Scegli un pulsante per SINISTRA");
    hold({205});  // player one's now: refused for player two
    // The refused 205 used up no place, so five more keys are needed to finish player two.
    for (int c : {16, 17, 18, 19, 20}) hold({c});
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    const int one[5] = {45, 205, 30, 31, 32}, two[5] = {16, 17, 18, 19, 20};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_aiTeclasOne[i], one[i]);
        EXPECT_EQ(g_aiTeclasTwo[i], two[i]);
    }
    CFileIni saved;
    saved.Load("setup.ini");
    EXPECT_EQ(saved.get_value_int("GLOBAL", "PONE1"), 205);
    EXPECT_EQ(saved.get_value_int("GLOBAL", "PTWO4"), 20);
}

TEST_F(PopupTest, RedefinitionRefusesTheGamesOwnKeysAndEscapeKeepsEveryOldKey) {
    Open();
    int one[5], two[5];  // as the popup read them
    // Kept aside because the redefinition writes into the same arrays.
    std::copy(g_aiTeclasOne, g_aiTeclasOne + 5, one);
    std::copy(g_aiTeclasTwo, g_aiTeclasTwo + 5, two);
    Click(255 + 60, 302 + 12);
    ASSERT_EQ(g_pfnLoop, Loop_Redefinir);
    const std::vector<CTextMenu*> lines = Labels();
    ASSERT_EQ(lines.size(), 3u);
    auto hold = [this](int code) {
        input->keys[code] = 0x80;
        Tick();
        input->keys[code] = 0;
        Tick(39);
    };
    // Neither player uses these codes, so the refusal comes from the game's own claim on them. The
    // prompt must not move on.
    for (int reserved : {210, 59, 66, 68}) {  // Insert, F1, F8, F10
        hold(reserved);
        EXPECT_EQ(Text(lines[0]), "TASTO GI\xC0 UTILIZZATO") << reserved;
        EXPECT_EQ(Text(lines[2]), "Scegli un pulsante per SINISTRA") << reserved;
    }
    hold(67);  // F9 is free
    hold(one[0] == 44 ? 45 : 44);
    // An accepted key is in the array at once, so Escape has to put the old ones back and not
    // merely drop the new ones.
    EXPECT_EQ(g_aiTeclasOne[0], 67);
    EXPECT_EQ(Text(lines[2]), "Scegli un pulsante per AZIONE 1");
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_aiTeclasOne[i], one[i]);
        EXPECT_EQ(g_aiTeclasTwo[i], two[i]);
    }
    CFileIni saved;
    saved.Load("setup.ini");
    // The file must hold the old key too, or the next start would bring back a half-finished
    // choice.
    EXPECT_EQ(saved.get_value_int("GLOBAL", "PONE0"), one[0]);
    Tick();
    EXPECT_EQ(g_pfnLoop, Loop_MConfiguracion) << "the cancelling press does not close the popup too";
}

TEST_F(PopupTest, ExitDialogNoReturnsYesQuits) {
    ASSERT_TRUE(Init_MainMenu());
    Tick();
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_Exit);
    // The dialog confines the mouse to its own box while it is open. Its left limit is checked
    // here and the return to the full 640 after it closes.
    EXPECT_EQ(g_iMouseAreaX0, 186);
    Press(KEY_ESCAPE);
    EXPECT_EQ(g_pfnLoop, Loop_MainMenu);
    EXPECT_EQ(g_iMouseAreaX1, 640);
    // Opens the dialog once more, this time to answer Yes with Enter.
    Press(KEY_ESCAPE);
    input->keys[KEY_ENTER] = 0x80;
    Tick();
    EXPECT_EQ(g_bSalir, 1);
    // Quitting leaves g_pfnEnd pointing at the main menu's End, though its widgets have been
    // removed.
    EXPECT_EQ(g_pfnEnd, End_MainMenu);
    EXPECT_TRUE(MenuChildren().empty());
}

// Global because a screen's loop and End are plain functions without arguments. Menu_Delete gets
// the pointer's address and leaves it null, so a test can see that the End ran.
CBitmapMenu* g_pScreenWidget = nullptr;
void End_TestScreen() { Menu_Delete(&g_pScreenWidget); }
bool Loop_TestScreen() {
    GUpdateMenu();
    return true;
}

// Yes with no next screen closes the menu system before the screen's End
// runs; the End's calls on the root window then do nothing.
TEST_F(PopupTest, AbortYesWithoutANextScreenClosesTheMenusFirst) {
    GInitMenu();
    CQ7Pack archive("manager\\configu.dat");
    g_pScreenWidget = Menu_AddButton(0, 0, 0, BOTON_IDLE, "base.bmp", &archive, 0xffffffffu);
    g_pfnLoop = Loop_TestScreen;
    g_pfnLoopRestore = Loop_TestScreen;
    g_pfnEndYes = End_TestScreen;
    // Having no next screen is what makes Yes quit the game.
    g_pfnInitYes = nullptr;
    ASSERT_TRUE(Init_Abort());
    MoveTo(240 + 30, 258 + 10);
    // Yes acts on the press itself, so no release tick follows. By then the menu window is gone.
    input->mouse.buttons = 1;
    Tick();
    EXPECT_EQ(g_bSalir, 1);
    EXPECT_EQ(g_pMenuWindow, nullptr);
    EXPECT_EQ(g_pScreenWidget, nullptr);
    // Opens the menus again, so that the fixture's TearDown finds them as SetUp left them.
    GOpenMenu();
}

// The screen's widgets lie under a dialog's box: resting on the box shows
// none of their tooltips.
TEST_F(PopupTest, ADialogHidesTheTooltipsOfTheScreenBeneath) {
    GInitMenu();
    CQ7Pack archive("manager\\configu.dat");
    g_pScreenWidget = Menu_AddButton(0, 0, 0, BOTON_IDLE, "base.bmp", &archive, 0xffffffffu, false, "Screen help");
    g_pfnLoop = Loop_TestScreen;
    g_pfnLoopRestore = Loop_TestScreen;
    MoveTo(300, 200);
    // The tooltip must be wanted first, or the 0 expected later would prove nothing.
    ASSERT_EQ(g_pAutoHelp->m_bWanted, 1) << "the screen's own tooltip is asked for";
    ASSERT_TRUE(Init_Abort());
    Tick();
    EXPECT_EQ(g_pAutoHelp->m_bWanted, 0);
    End_Abort();
    End_TestScreen();
    // The dialog and the widget have been ended by hand, so the loop is cleared and matches none
    // of TearDown's checks.
    g_pfnLoop = nullptr;
}

}  // namespace

/*
 * Shows a summary of the event about to be played and starts it or goes back. Init_CorrectoMenu
 * copies the country and event names into its own buffers, while the mode and qualifying mark are
 * read straight from the buffers the events menu filled. The loop only decides how the screen is
 * left: it either names the next Init, or raises startFlag and lets End_CorrectoMenu launch the
 * event once the widgets are gone.
 */
#include "game/framework/screens/competition/CorrectoMenu.h"

#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/competition/PruebaMenu.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

const char* const kArchive = "manager\\mcorrect.dat";
constexpr int kFieldText = 32;

// The text fields keep pointers to the font and the two buffers in here, so the struct must
// outlive them; End_CorrectoMenu deletes the fields first.
struct CorrectoMenu {
    CMenuFont font;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;  // its next icon starts the event
    CTextMenu* field[4] = {};
    char country[kFieldText] = {};
    char event[kFieldText] = {};
    int startFlag = 0;
};

CorrectoMenu* g_pCorrecto = nullptr;

void Build(CorrectoMenu* c, CQ7Pack* archive, const CFileIni* texts) {
    c->background = Screen_Background("fondocor.bmp", archive);
    Screen_AddFooter(&c->footer, {{369, 423}, {409, 423}, {462, 423}, {543, 424}, {581, 424}}, archive, texts);
    // The first and last texts belong to the events menu's code and outlive that menu. They hold
    // what SetPruebaMenuLabels last wrote, so that must have run for the current event and mode.
    char* bound[4] = {PruebaMenu_ModeText(), c->country, c->event, PruebaMenu_ReferenceText()};
    const int ys[4] = {152, 214, 278, 340};
    const char* tips[4] = {"OPC_MODODEJUEGO", "OPC_EQUIPO", "OPC_PRUEBA", "OPC_MARCAMINIMA"};
    // Each value stands in the middle of its framed box (310 x 60 from y),
    // clear of the frame's lines.
    for (int i = 0; i < 4; ++i) {
        c->field[i] =
            new (std::nothrow) CTextMenu(1, 268, ys[i], 306, 54, bound[i], &c->font, TEXT_BOTTOM_RIGHT, kMenuWhite);
        if (c->field[i]) c->field[i]->set_autohelp(Menu_Text(texts, tips[i]));
        Menu_Add(c->field[i]);
    }
}

}  // namespace

bool Init_CorrectoMenu() {
    if (Screen_MissingArchive(kArchive, Init_PruebaMenu)) return true;
    Screen_Begin("Init_CorrectoMenu", "musica\\menus.ogg", Loop_CorrectoMenu, End_CorrectoMenu);
    g_pCorrecto = new (std::nothrow) CorrectoMenu;
    if (CorrectoMenu* c = g_pCorrecto) {
        CQ7Pack archive(kArchive);
        c->font.Load("arroyo32.bmp", &archive, kOrderArroyo, 0);
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        // A country number out of range leaves the name empty rather than reading outside the
        // table.
        if (g_iPaisJugador >= 0 && g_iPaisJugador < kMaxPaises)
            Menu_CopyText(c->country, kFieldText, g_aszNombrePais[g_iPaisJugador]);
        Menu_CopyText(c->event, kFieldText, GetEventName(g_iPrueba, g_iSexo));
        Build(c, &archive, &texts);
    }
    GCloseMenu();
    return true;
}

bool Loop_CorrectoMenu() {
    GUpdateMenu();
    CorrectoMenu* c = g_pCorrecto;
    // Without the struct there are no buttons to test; the screen stays up and does nothing.
    if (!c) return true;
    if (Menu_Clicked(c->footer.help)) return Init_CorrectoMenuHelp();
    if (Menu_Clicked(c->footer.options)) {
        g_pfnLoopOpciones = Loop_CorrectoMenu;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(c->footer.exit)) {
        // The abort dialog works from these three: the loop to resume if the player stays, the End
        // to run and the Init to go to if the player leaves. They must be set before Init_Abort.
        g_pfnLoopRestore = Loop_CorrectoMenu;
        g_pfnEndYes = End_CorrectoMenu;
        g_pfnInitYes = Init_MainMenu;
        return Init_Abort();
    }
    if (Menu_Clicked(c->footer.back)) {
        g_pfnInit = Init_PruebaMenu;
        return false;
    }
    if (Menu_Clicked(c->footer.next)) {
        // Tells End_CorrectoMenu to launch the event. The back button and Escape leave it at 0 and
        // set g_pfnInit instead.
        c->startFlag = 1;
        return false;
    }
    if (Screen_HelpKey()) return Init_CorrectoMenuHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_PruebaMenu;
        return false;
    }
    if (Menu_KeyPressed(KEY_ENTER)) {
        c->startFlag = 1;
        return false;
    }
    return true;
}

void End_CorrectoMenu() {
    GDeleteMenu();
    CorrectoMenu* c = g_pCorrecto;
    g_pCorrecto = nullptr;
    if (!c) return;
    // Read before the struct is deleted, since the launch comes after.
    const bool start = c->startFlag != 0;
    Menu_Delete(&c->background);
    Screen_DeleteFooter(&c->footer);
    for (CTextMenu*& f : c->field) Menu_Delete(&f);
    delete c;
    // Launches only once the menu is freed. It is given the events menu's Init, not this screen's,
    // as the place to go on from.
    if (start) PonPrueba(Init_PruebaMenu);
}

bool Init_CorrectoMenuHelp() { return Screen_OpenHelp("Init_CorrectoMenuHelp", kArchive, Loop_CorrectoMenuHelp); }
bool Loop_CorrectoMenuHelp() { return HelpBox_Loop(End_CorrectoMenuHelp, Loop_CorrectoMenu); }
void End_CorrectoMenuHelp() { HelpBox_End(); }

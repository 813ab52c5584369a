// The player-mode selection: two players on one computer (split screen) or
// a network game, chosen with the arrows and started with the next button
// or Enter.
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

// Lets the player pick split screen or network play and opens the matching set-up screen. The
// choice lives in g_iTipoMultijugador, outside the screen's own data, and ShowKind makes the two
// pictures follow it. Init builds the items, Loop reacts to clicks and keys, and End releases
// everything. Help and options return to Loop_SelectPlayers, so the screen does not have to be
// built again after them.
const char* const kArchive = "manager\\selectp.dat";

struct Selection {
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* split = nullptr;
    CBitmapMenu* network = nullptr;
    CBitmapMenu* left = nullptr;
    CBitmapMenu* right = nullptr;
};

Selection* g_pSelection = nullptr;

void ShowKind(Selection* s) {
    // Any value but 0 or 1 falls back to split screen, so one of the two pictures is highlighted.
    if (g_iTipoMultijugador != 0 && g_iTipoMultijugador != 1) g_iTipoMultijugador = 0;
    Screen_SetHighlight(s->split, g_iTipoMultijugador == 0);
    Screen_SetHighlight(s->network, g_iTipoMultijugador == 1);
}

// Names the next screen and gives the false that the loop returns to end this one.
bool Leave(PFNINIT next) {
    g_pfnInit = next;
    return false;
}

}  // namespace

bool Init_SelectPlayers() {
    // Leaves before anything is allocated, so there is nothing of this screen to release on that
    // path.
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    Screen_Begin("Init_SelectPlayers", "musica\\menus.ogg", Loop_SelectPlayers, End_SelectPlayers);
    g_iSexo = 0;
    // A failed allocation leaves null; Init still finishes, and the first Loop_SelectPlayers goes
    // to the main menu.
    g_pSelection = new (std::nothrow) Selection;
    if (Selection* s = g_pSelection) {
        CQ7Pack archive(kArchive);
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        s->background = Screen_Background("base.bmp", &archive);
        Screen_AddFooter(&s->footer, {{371, 426}, {409, 426}, {462, 426}, {-1, -1}, {579, 426}}, &archive, &texts);
        s->split = Screen_Highlight(104, 198, "sscreen.bmp", &archive);
        s->network = Screen_Highlight(371, 198, "mplayer.bmp", &archive);
        if (s->split) s->split->set_autohelp(Menu_Text(&texts, "OPC_LEFT"));
        if (s->network) s->network->set_autohelp(Menu_Text(&texts, "OPC_RIGHT"));
        s->left = Screen_Button(173, 305, "izq.bmp", &archive, &texts, "OPC_LEFT");
        s->right = Screen_Button(337, 305, "der.bmp", &archive, &texts, "OPC_RIGHT");
        ShowKind(s);
    }
    GCloseMenu();
    return true;
}

bool Loop_SelectPlayers() {
    GUpdateMenu();
    Selection* s = g_pSelection;
    if (!s) return Leave(Init_MainMenu);
    if (const int step = Menu_ArrowClick(s->left, s->right)) {
        // The arrows choose rather than toggle: left is split screen and right is network, however
        // often they are clicked.
        g_iTipoMultijugador = step < 0 ? 0 : 1;
        ShowKind(s);
    }
    if (Menu_Clicked(s->footer.help)) return Init_SelectPlayersHelp();
    if (Menu_Clicked(s->footer.options)) {
        // Tells the options screen which loop to go back to, so it must be set before
        // Init_MConfiguracion.
        g_pfnLoopOpciones = Loop_SelectPlayers;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(s->footer.exit)) return Leave(Init_MainMenu);
    if (Menu_Clicked(s->footer.next) || Menu_KeyPressed(KEY_ENTER))
        return Leave(g_iTipoMultijugador == 1 ? Init_MultiMenu : Init_Split);
    if (Screen_HelpKey()) return Init_SelectPlayersHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) return Leave(Init_MainMenu);
    return true;
}

void End_SelectPlayers() {
    Selection* s = g_pSelection;
    // The global is cleared before the items go, so nothing can reach the selection through it
    // while it is being taken apart.
    g_pSelection = nullptr;
    GDeleteMenu();
    if (!s) return;
    for (CBitmapMenu** b : {&s->background, &s->split, &s->network, &s->left, &s->right}) Menu_Delete(b);
    Screen_DeleteFooter(&s->footer);
    delete s;
}

bool Init_SelectPlayersHelp() {
    return Screen_OpenHelp("Init_SelectPlayersHelp", kArchive, Loop_SelectPlayersHelp);
}
bool Loop_SelectPlayersHelp() { return HelpBox_Loop(End_SelectPlayersHelp, Loop_SelectPlayers); }
void End_SelectPlayersHelp() { HelpBox_End(); }

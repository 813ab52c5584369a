/*
 * Shows one game mode at a time, lets the mouse turn to its neighbours or start it, and watches
 * for typed words that reveal pictures. Each Loop pass first has Carousel turn the mouse position
 * into button states, and a press is then judged by those states alone, so Carousel must run
 * before the press is looked at. g_iModoJuego is the mode on show and indexes the picture arrays.
 * A mode is started by setting g_pfnInit and returning false, while leaving the game goes through
 * a dialog that finds its callbacks in globals.
 */
#include "game/framework/screens/MainMenu.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MissingArchive.h"
#include "platform/random.h"

// HiddenWords sets this to 1 when its word is typed and never sets it back.
int g_iTrucoAnimales = 0;
int g_iTrucoPruebas = 0;
int g_bCreadorEnCurso = 0;

namespace {

constexpr int kModes = 8;
constexpr int kHidden = 8;
constexpr uint32_t kOpaque = 0xffffffffu;

struct HiddenWord {
    const char* word;
    int picture;  // 1-8; 0 reveals all
    int* flag;
};
// A null flag means that the word only reveals its picture, except for picture 8, whose switch
// HiddenWords sets separately. The last word reveals all eight pictures but switches nothing on.
const HiddenWord kWords[] = {
    {"MELVUK", 1, &g_iTrucoAtletas}, {"PRASTEIN", 2, &g_iTrucoAnimales}, {"QUIDEL", 3, nullptr},
    {"ZEV", 4, nullptr},             {"NOLK", 5, &g_iTrucoPruebas},      {"DRUMBEX", 6, &g_iTrucoCarrera},
    {"GRUV", 7, nullptr},            {"WOLPE", 8, nullptr},              {"KASPILN", 0, nullptr},
};

char g_szVersion[] = "v1.7";

struct MainMenu {
    CBitmapMenu* background = nullptr;
    CBitmapMenu* previous = nullptr;
    CBitmapMenu* next = nullptr;
    CBitmapMenu* ball = nullptr;
    CBitmapMenu* exit = nullptr;
    CBitmapMenu* text[kModes] = {};
    CBitmapMenu* picture[kModes] = {};
    CBitmapMenu* hidden[kHidden] = {};
    CTextMenu* version = nullptr;
    CMenuFont font;
};

MainMenu* g_pMainMenu = nullptr;

void SetState(CBitmapMenu* button, int state) {
    if (button) button->SetState(state);
}

// The 0 for a null button differs from BOTON_HIGHLIGHTED, so such a button never counts as
// pressed.
int StateOf(const CBitmapMenu* button) { return button ? button->GetState() : 0; }

// State 3 with the hover sound when it was not 3 already.
void Highlight(CBitmapMenu* button) {
    if (!button) return;
    if (button->GetState() != BOTON_HIGHLIGHTED) Menu_PlaySound(g_iSndBoton);
    button->SetState(BOTON_HIGHLIGHTED);
}

// Indexes both arrays without a check, so g_iModoJuego must be 0 to 7 here. Init_MainMenu makes
// sure of that before the menu is built, and Turn keeps it so.
void ShowMode(MainMenu* m, int state) {
    SetState(m->text[g_iModoJuego], state);
    SetState(m->picture[g_iModoJuego], state);
}

void Reveal(MainMenu* m, int picture) {
    // Pictures count from 1 and the array from 0, so picture 3 is hidden[2].
    for (int i = 0; i < kHidden; ++i)
        if (picture == 0 || picture == i + 1) SetState(m->hidden[i], BOTON_HIGHLIGHTED);
}

void HiddenWords(MainMenu* m) {
    // The loop does not stop at a match; every word is tested on every pass.
    for (const HiddenWord& w : kWords) {
        if (!CheckTypedWord(w.word)) continue;
        Reveal(m, w.picture);
        if (w.flag) *w.flag = 1;
        if (w.picture == 8) g_iTrucoCerdos = 1;
    }
}

// Leaves at most one of the three buttons highlighted, which is how Loop_MainMenu can tell where a
// press fell.
void Carousel(MainMenu* m) {
    switch (MainMenu_Zone(g_iMouseX, g_iMouseY)) {
    case ZONE_BALL:
        SetState(m->previous, BOTON_IDLE);
        SetState(m->next, BOTON_IDLE);
        Highlight(m->ball);
        break;
    case ZONE_PREVIOUS:
        SetState(m->ball, BOTON_IDLE);
        SetState(m->next, BOTON_IDLE);  // a mouse that jumped halves turns one way only
        Highlight(m->previous);
        break;
    case ZONE_NEXT:
        SetState(m->ball, BOTON_IDLE);
        SetState(m->previous, BOTON_IDLE);
        Highlight(m->next);
        break;
    case ZONE_NONE:
        SetState(m->ball, BOTON_IDLE);
        SetState(m->previous, BOTON_IDLE);
        SetState(m->next, BOTON_IDLE);
        break;
    }
}

void Turn(MainMenu* m, int step) {
    Menu_PlaySound(g_iSndBeep);
    // The old mode has to go dark before the index changes, because ShowMode reads g_iModoJuego;
    // otherwise its picture would stay on show.
    ShowMode(m, BOTON_IDLE);
    // Adding kModes keeps the sum from going negative: from mode 0 a step of -1 gives (0 - 1 + 8)
    // % 8 = 7, and from mode 7 a step of 1 gives 16 % 8 = 0.
    g_iModoJuego = (g_iModoJuego + step + kModes) % kModes;
    ShowMode(m, BOTON_HIGHLIGHTED);
}

void BuildMainMenu(MainMenu* m, CQ7Pack* archive) {
    m->background = Menu_AddButton(2, 0, 0, BOTON_IDLE, "fondopri.bmp", archive, kOpaque);
    m->previous = Menu_AddButton(3, 163, 150, BOTON_HIGHLIGHTED, "opc_izq.bmp", archive, kOpaque);
    m->next = Menu_AddButton(3, 328, 149, BOTON_HIGHLIGHTED, "opc_der.bmp", archive, kOpaque);
    m->ball = Menu_AddButton(3, 228, 150, BOTON_HIGHLIGHTED, "bola.bmp", archive, kOpaque);
    m->exit = Menu_AddButton(1, 571, 421, BOTON_HOVER, "xsalir.bmp", archive, 0, true);
    CFileIni ini;
    ini.LoadFromPack("spanish.ini", archive);
    const std::pair<CBitmapMenu*, const char*> tips[] = {
        {m->previous, "OPC_ANTERIOR"}, {m->next, "OPC_SIGUIENTE"}, {m->ball, "OPC_SELECCION"}, {m->exit, "OPC_SALIR"}};
    for (const auto& [button, key] : tips)
        if (button) button->set_autohelp(Menu_Text(&ini, key));
    // The eight captions share one position and so do the eight pictures, so only the current
    // mode's pair may be lit.
    for (int i = 0; i < kModes; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "txt%d.bmp", i + 1);
        m->text[i] = Menu_AddButton(1, 163, 381, BOTON_HIGHLIGHTED, name, archive, kOpaque);
        std::snprintf(name, sizeof name, "opc%d.bmp", i + 1);
        m->picture[i] = Menu_AddButton(1, 147, 46, BOTON_HIGHLIGHTED, name, archive, 0);
    }
    ShowMode(m, BOTON_HIGHLIGHTED);
    for (int i = 0; i < kHidden; ++i) {
        // The pictures get new places each time the menu is built, with x from 0 to 499 and y from
        // 0 to 399.
        const int y = platform::Rand() % 400;
        const int x = platform::Rand() % 500;
        char name[16], key[16];
        std::snprintf(name, sizeof name, "oculta%d.bmp", i + 1);
        std::snprintf(key, sizeof key, "OPC_OCULTA%d", i + 1);
        m->hidden[i] = Menu_AddButton(1, x, y, BOTON_HIGHLIGHTED, name, archive, 0, false, Menu_Text(&ini, key));
    }
    m->font.Attach(&g_fntTahoma0875);
    m->version = new (std::nothrow) CTextMenu(1, 2, 465, 40, 15, g_szVersion, &m->font, TEXT_VCENTRE_LEFT, kMenuWhite);
    Menu_Add(m->version);
}

}  // namespace

// The ball is a disc of radius 104 round (328, 251), as 104 * 104 = 10816, and it is tested first,
// so it wins where the shapes overlap. The ellipse reaches 159 to each side (159 * 159 = 25281)
// but only about 95 up and down, because dy is stretched by 5/3. At (450, 251) dx is 122 and the
// sum 14884: outside the disc, inside the ellipse, so the next arrow.
MainMenuZone MainMenu_Zone(int x, int y) {
    const int dx = x - 328, dy = y - 251;
    if (dx * dx + dy * dy < 10816) return ZONE_BALL;
    const int dyScaled = static_cast<int>(static_cast<double>(dy) * 1.6666666);
    if (dx * dx + dyScaled * dyScaled < 25281) return dx < 0 ? ZONE_PREVIOUS : ZONE_NEXT;
    return ZONE_NONE;
}

bool Init_MainMenu() {
    g_iLoadSaveOptions = 0;
    g_iTipoSlots = 0;
    g_bPartidaCargada = 0;
    LoadGameTables();
    Read_Configuracion();
    if (Screen_MissingArchive("manager\\menup.dat", nullptr)) return true;
    Screen_Begin("Init_MainMenu", "musica\\menus.ogg", Loop_MainMenu, End_MainMenu);
    // Any other value would send ShowMode past the ends of its arrays while the menu is built.
    if (g_iModoJuego < 0 || g_iModoJuego >= kModes) g_iModoJuego = 0;
    CQ7Pack archive("manager\\menup.dat");
    g_pMainMenu = new (std::nothrow) MainMenu;
    if (g_pMainMenu) BuildMainMenu(g_pMainMenu, &archive);
    GCloseMenu();
    g_bSplit = 0;
    // Starting a replay sets this to 1; coming back to the main menu clears it.
    g_bRepeticion = 0;
    return true;
}

bool Loop_MainMenu() {
    GUpdateMenu();
    MainMenu* m = g_pMainMenu;
    if (!m) return true;
    HiddenWords(m);
    Carousel(m);
    // Handled before the carousel, so a press on the exit button cannot also turn it or start a
    // mode.
    if (Menu_Clicked(m->exit) || Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnLoopRestore = Loop_MainMenu;
        g_pfnEndYes = End_MainMenu;
        g_pfnInitYes = nullptr;
        return Init_Exit();
    }
    // Without a new press and a visible cursor nothing below runs, so holding the button down
    // turns the carousel by one mode only.
    if (!Menu_NewPress() || !g_bCursor) return true;
    if (StateOf(m->ball) == BOTON_HIGHLIGHTED) {
        g_pfnInit = MainMenu_ModeInit(g_iModoJuego);
        Menu_PlaySound(g_iSndBeep);
        return false;
    }
    if (StateOf(m->previous) == BOTON_HIGHLIGHTED)
        Turn(m, -1);
    else if (StateOf(m->next) == BOTON_HIGHLIGHTED)
        Turn(m, 1);
    return true;
}

void End_MainMenu() {
    // Done before the null test below, so it is cleared even when the menu was never allocated.
    g_bCreadorEnCurso = 0;
    GDeleteMenu();
    MainMenu* m = g_pMainMenu;
    g_pMainMenu = nullptr;
    if (!m) return;
    for (int i = 0; i < kModes; ++i) {
        Menu_Delete(&m->picture[i]);
        Menu_Delete(&m->text[i]);
    }
    for (CBitmapMenu** b : {&m->exit, &m->ball, &m->next, &m->previous, &m->background}) Menu_Delete(b);
    Menu_Delete(&m->version);
    for (CBitmapMenu*& h : m->hidden) Menu_Delete(&h);
    delete m;
}


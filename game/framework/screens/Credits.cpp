/*
 * Scrolls one tall picture upwards by moving it each tick to a height computed from game time
 * since c->start. Once it has left the top, the loop resets start and the scroll begins again.
 * Init builds the widgets and takes the start time, Loop moves the picture and watches for the
 * exit, and End frees everything and restores the tick rate.
 */
#include "game/framework/screens/Credits.h"

#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/HWBitmap2D.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

struct Credits {
    CBitmapMenu* background = nullptr;
    CBitmapMenu* picture = nullptr;
    CBitmapMenu* exit = nullptr;
    int y = 480;
    float start = 0.0f;
    int slow = 0;  // 30 ticks a second while a button is held
};

Credits* g_pCredits = nullptr;

// Without a widget or picture the height counts as 0, so the scroll restarts as soon as y falls
// below 0.
int PictureHeight(const CBitmapMenu* picture) {
    const CHWBitmap2D* p = picture ? picture->Picture(BOTON_HIGHLIGHTED) : nullptr;
    return p ? p->m_iHeight : 0;
}

}  // namespace

// 0 s gives 480, the bottom edge, and 2 s gives 380; a picture 1000 high has gone after 29.6 s, at
// -1000.
int Creditos_Y(float elapsed) { return static_cast<int>(480.0f - elapsed * 50.0f); }

bool Init_Creditos() {
    if (Screen_MissingArchive("manager\\creditos.dat", Init_MainMenu)) return true;
    Screen_Begin("Init_Creditos", "musica\\creditos.ogg", Loop_Creditos, End_Creditos);
    g_pCredits = new (std::nothrow) Credits;
    if (Credits* c = g_pCredits) {
        CQ7Pack archive("manager\\creditos.dat");
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        c->background = Screen_Background("base.bmp", &archive);
        c->picture = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, 136, 480, BOTON_HIGHLIGHTED, "creditos.bmp", &archive, 0);
        Screen_SetHighlight(c->picture, true);
        c->exit = Screen_Button(571, 421, "xsalir.bmp", &archive, &texts, "OPC_SALIR");
    }
    GCloseMenu();
    if (g_pCredits) g_pCredits->start = g_fGameTime;
    return true;
}

bool Loop_Creditos() {
    Credits* c = g_pCredits;
    const bool held = g_iMouseButtons != 0;
    // The rate is set only when the button changes state, not on each tick.
    if (c && held != (c->slow != 0)) {
        c->slow = held ? 1 : 0;
        SetTickRate(held ? 30 : 60);
    }
    GUpdateMenu();
    if (!c) return true;
    if (c->picture) c->picture->MoveTo(136, c->y);
    c->y = Creditos_Y(g_fGameTime - c->start);
    const int height = PictureHeight(c->picture);
    if (c->y < -height) c->start = g_fGameTime;
    // Reached only if game time lies before start; the picture is then placed just above the top.
    if (c->y > 480) c->y = -height;
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_Clicked(c->exit)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_Creditos() {
    // The screen may close with the button still held, at 30 ticks.
    SetTickRate(60);
    GDeleteMenu();
    Credits* c = g_pCredits;
    g_pCredits = nullptr;
    if (!c) return;
    Menu_Delete(&c->exit);
    Menu_Delete(&c->picture);
    Menu_Delete(&c->background);
    delete c;
}

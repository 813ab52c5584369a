/*
 * Common building blocks for the menu screens: starting a screen, making its background, hover
 * buttons and highlight pictures, and turning an event number into what a menu shows. A screen's
 * Init calls Screen_Begin first, then creates its widgets from its own archive and closes the menu
 * level with GCloseMenu. The functions keep no state of their own; they work on the globals
 * g_pfnLoop, g_pfnEnd, g_iPrueba and on pointers the caller holds and later deletes.
 */
#include "game/framework/screens/ScreenKit.h"

#include <cstdio>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"

const char kOrderArroyo[] =
    "0123456789@\xA1,.-;:_!'$%&/()=?\xBF+`\xE7\xBA\xAA<>"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1"
    "\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC\xC7";
// Differs from kOrderArroyo in two places: \xB4 stands where that has the @, and the @ stands
// where that has the apostrophe. A strip read with the other order would show wrong glyphs for
// these.
const char kOrderAccents[] =
    "0123456789\xB4\xA1,.-;:_!@$%&/()=?\xBF+`\xE7\xBA\xAA<>"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1"
    "\xE4\xEB\xEF\xF6\xFC\xC4\xCB\xCF\xD6\xDC\xC7";
const char kOrderBrod28[] = "0123456789.:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char kOrderSwis16[] = "0123456789.";

void Screen_Begin(const char* name, const char* music, PFNLOOP loop, PFNEND end) {
    Q7_Log("screen: %s\n", name);
    CMWindow::ScreenStarted();
    if (music) CMWindow::SetMusic(music);
    GInitMenu();
    g_pfnLoop = loop;
    g_pfnEnd = end;
}

void Screen_AddFooter(ScreenFooter* footer, const int (&places)[5][2], CQ7Pack* archive, const CFileIni* texts) {
    static const char* const kTips[5] = {"OPC_AYUDA", "OPC_OPCIONES", "OPC_SALIDA", "OPC_PANTERIOR",
                                         "OPC_PSIGUIENTE"};
    CBitmapMenu** icons[5] = {&footer->help, &footer->options, &footer->exit, &footer->back, &footer->next};
    for (int i = 0; i < 5; ++i) {
        // A skipped icon leaves its pointer as it was, null in a fresh ScreenFooter.
        if (places[i][0] < 0) continue;
        char picture[16];
        // places, kTips and icons share the index i, while the pictures count from 1: i = 0 is
        // help with "ico1.bmp", i = 4 is next with "ico5.bmp".
        std::snprintf(picture, sizeof picture, "ico%d.bmp", i + 1);
        *icons[i] = Screen_Button(places[i][0], places[i][1], picture, archive, texts, kTips[i]);
    }
}

void Screen_DeleteFooter(ScreenFooter* footer) {
    for (CBitmapMenu** icon : {&footer->help, &footer->options, &footer->exit, &footer->back, &footer->next})
        Menu_Delete(icon);
}

CBitmapMenu* Screen_Background(const char* picture, CQ7Pack* archive) {
    return Menu_AddButton(2, 0, 0, BOTON_IDLE, picture, archive, 0xffffffffu);
}

CBitmapMenu* Screen_Button(int x, int y, const char* picture, CQ7Pack* archive, const CFileIni* texts,
                           const char* tip) {
    return Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, x, y, BOTON_HOVER, picture, archive, 0, true,
                          tip ? Menu_Text(texts, tip) : nullptr);
}

CBitmapMenu* Screen_Highlight(int x, int y, const char* picture, CQ7Pack* archive) {
    return Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, x, y, BOTON_HIGHLIGHTED, picture, archive, 0);
}

// A null button is ignored, so callers can pass a widget that could not be created.
void Screen_SetHighlight(CBitmapMenu* button, bool on) {
    if (button) button->SetState(on ? BOTON_HIGHLIGHTED : BOTON_IDLE);
}

int Screen_EventPictureNumber(int event, int sex) {
    if (sex == 1 && event == 3) return 32;
    if (sex == 1 && event == 15) return 33;
    return event + 1;
}

int Screen_MenuEvent() {
    // Tested before the range check, which would otherwise turn 32 into event 0.
    if (g_iPrueba == 32) return 15;
    return g_iPrueba >= 0 && g_iPrueba <= 30 ? g_iPrueba : 0;
}

bool Screen_OpenHelp(const char* name, const char* archive, bool (*loop)()) {
    Q7_Log("screen: %s\n", name);
    return HelpBox_Init(archive, loop);
}

bool Screen_HelpKey() { return Menu_KeyPressed(KEY_F1); }

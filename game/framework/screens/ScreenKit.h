#pragma once
// What the menu screens build alike: their background, the buttons that show
// a picture only under the mouse (pressed shows the hover picture), tooltips
// from the GLOBAL section of the screen archive's texts, and the character
// orders of the screens' glyph strips.
#include "game/framework/VelmGlobals.h"

class CBitmapMenu;
class CFileIni;
class CQ7Pack;

// The start of a menu screen's Init: logged as `name`, the music (null:
// unchanged), a new menu level, the screen's Loop and End installed.
void Screen_Begin(const char* name, const char* music, PFNLOOP loop, PFNEND end);

// The footer's icons: help, options, exit, previous screen and next screen
// ("ico1" to "ico5", tooltips OPC_AYUDA, OPC_OPCIONES, OPC_SALIDA,
// OPC_PANTERIOR, OPC_PSIGUIENTE). A place with x below 0 has no icon.
struct ScreenFooter {
    CBitmapMenu* help = nullptr;
    CBitmapMenu* options = nullptr;
    CBitmapMenu* exit = nullptr;
    CBitmapMenu* back = nullptr;
    CBitmapMenu* next = nullptr;
};
void Screen_AddFooter(ScreenFooter* footer, const int (&places)[5][2], CQ7Pack* archive, const CFileIni* texts);
void Screen_DeleteFooter(ScreenFooter* footer);

// Order A then the umlauts and cedilla ("arroyo32").
extern const char kOrderArroyo[];
// Order B then the accented letters ("ARIALB", "swis9").
extern const char kOrderAccents[];
// The marks' and medal counts' strips.
extern const char kOrderBrod28[];
extern const char kOrderSwis16[];

// Background (flags 2, idle slot, no key).
CBitmapMenu* Screen_Background(const char* picture, CQ7Pack* archive);
// A button of flags 1 with its picture in the hover slot shared to pressed,
// black keyed, with the tooltip `tip` of the texts (none when tip is null).
CBitmapMenu* Screen_Button(int x, int y, const char* picture, CQ7Pack* archive, const CFileIni* texts,
                           const char* tip);
// A picture shown only while highlighted (flags 1, slot 3, black keyed).
CBitmapMenu* Screen_Highlight(int x, int y, const char* picture, CQ7Pack* archive);
// The button's state to 3 or 0.
void Screen_SetHighlight(CBitmapMenu* button, bool on);
// Number in the name of event e's picture: e + 1, and for women 32 for
// event 3 and 33 for event 15.
int Screen_EventPictureNumber(int event, int sex);
// The event of g_iPrueba a menu shows: 32 (the women's steeplechase while
// it ran) is 15, anything outside 0-30 is 0.
int Screen_MenuEvent();
// A screen's help box over it (logged as the screen `name`), with `loop`
// as its Loop.
bool Screen_OpenHelp(const char* name, const char* archive, bool (*loop)());
// F1 pressed this tick.
bool Screen_HelpKey();

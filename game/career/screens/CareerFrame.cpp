/*
 * Builds the widgets that the career screens have in common and turns clicks and pending career
 * flags into the next screen or clock speed. CareerScreen_Begin opens the menu level first, then
 * CareerFrame_Build fills it. The polling functions answer through return values and shared
 * globals: g_pfnInit names the screen to go to, and g_Manager.iAvance holds the clock speed.
 * Labels are bound straight to text in g_CareerTexts and g_Manager, so the frame has no refresh
 * step of its own.
 */
#include "game/career/screens/CareerFrame.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "game/career/CareerState.h"
#include "game/career/DailySim.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"

// A const at namespace scope is normally private to its source file; the extern declaration in the
// included header is what lets the other screens link to this one.
const char kCareerOrderDigits[] = "0123456789";

namespace {

// Tips, columns, counters and the Init table in CareerFrame_Section are all indexed in
// CareerSection order, so a change of order must be made in all of them.
const char* const kSectionTips[4] = {"OPC_ATLETA", "OPC_MEDICO", "OPC_ENTRENADOR", "OPC_MANAGER"};
const int kColumnX[4] = {85, 175, 265, 355};
const int kCounterX[4] = {76, 166, 256, 346};
const int kDateX[3] = {517, 549, 581};
const int kClockX[3] = {512, 546, 583};

CTextMenu* Label(int x, int y, int w, int h, char* text, CMenuFont* font) {
    return CareerScreen_Label(x, y, w, h, text, font, nullptr, nullptr);
}

}  // namespace

void CareerScreen_Begin(const char* name, PFNLOOP loop, PFNEND end) {
    Q7_Log("screen: %s\n", name);
    CMWindow::ScreenStarted();
    CMWindow::SetMusic("musica\\manager.ogg");
    GInitMenu();
    g_pfnLoop = loop;
    g_pfnEnd = end;
}

CTextMenu* CareerScreen_Label(int x, int y, int w, int h, char* text, CMenuFont* font, const CFileIni* texts,
                              const char* tip, int alignment, int flags) {
    CTextMenu* label = new (std::nothrow) CTextMenu(flags, x, y, w, h, text, font, alignment, kMenuWhite);
    // The texts are consulted only when there is a tip, which is why Label can pass null for both.
    if (label && tip) label->set_autohelp(Menu_Text(texts, tip));
    Menu_Add(label);
    return label;
}

CTextMenu* CareerScreen_Value(int x, int y, int h, char* text, CMenuFont* font, const CFileIni* texts,
                              const char* tip) {
    return CareerScreen_Label(x, y, 90, h, text, font, texts, tip, TEXT_BOTTOM_CENTRE);
}

bool CareerScreen_DayOrLeave() {
    // The competition is tested first, so it wins when both flags are set. Neither flag is cleared
    // here.
    if (g_Manager.bCompeticionHoy) {
        g_pfnInit = Init_Manager;
        return true;
    }
    if (g_Manager.bBajaMedica) {
        g_pfnInit = Init_Medico;
        return true;
    }
    return false;
}

void CareerFrame_Build(CareerFrame* f, CQ7Pack* archive, const CFileIni* texts, int own) {
    f->own = own;
    // The fonts are loaded before the labels below are given their addresses. The two digit fonts
    // can draw only figures; the competition's name needs the full glyph set.
    f->counterFont.Load("arial14.bmp", archive, kCareerOrderDigits, 0);
    f->dateFont.Load("swis12.bmp", archive, kCareerOrderDigits, 0);
    f->nameFont.Load("arroyo14.bmp", archive, kOrderAccents, 0);
    f->options = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, 400, 433, BOTON_HOVER, "ico1.bmp", archive, 0,
                                true, Menu_Text(texts, "OPC_AYUDA"));
    f->mainMenu = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, 444, 432, BOTON_HOVER, "ico2.bmp", archive, 0,
                                 true, "Torna al menu principale.");
    for (int i = 0; i < 4; ++i) {
        char picture[16];
        // Pictures are numbered from 1 while the arrays start at 0: section[0] shows "brojo1.bmp"
        // and section[3] "brojo4.bmp".
        std::snprintf(picture, sizeof picture, "brojo%d.bmp", i + 1);
        f->section[i] = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, kColumnX[i], 452, BOTON_HOVER, picture,
                                       archive, 0, true, Menu_Text(texts, kSectionTips[i]));
    }
    for (int i = 0; i < 3; ++i) {
        char picture[16];
        std::snprintf(picture, sizeof picture, "btn%d.bmp", i + 1);
        f->clock[i] = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, kClockX[i], 435, BOTON_HOVER, picture,
                                     archive, 0, true);
    }
    CareerTexts& t = g_CareerTexts;
    char* counters[4] = {t.szMsgAtleta, t.szMsgMedico, t.szMsgEntrenador, t.szMsgManager};
    for (int i = 0; i < 4; ++i)
        f->counter[i] = Label(kCounterX[i], 428, 30, 17, counters[i], &f->counterFont);
    char* today[3] = {t.szHoyDia, t.szHoyMes, t.szHoyAnyo};
    char* next[3] = {t.szProxDia, t.szProxMes, t.szProxAnyo};
    for (int i = 0; i < 3; ++i) {
        f->today[i] = Label(kDateX[i], 369, 30, 14, today[i], &f->dateFont);
        f->next[i] = Label(kDateX[i], 408, 30, 14, next[i], &f->dateFont);
    }
    // The next competition's name stands in the title band, on every screen
    // (from y 0 its line began above the screen's top).
    f->nextName = CareerScreen_Label(430, 14, 200, 21, g_Manager.szProxNombre, &f->nameFont, nullptr, nullptr,
                                     TEXT_BOTTOM_CENTRE);
}

// Deletes the widgets only; the fonts are held by value and go with the CareerFrame itself.
void CareerFrame_Delete(CareerFrame* f) {
    for (CBitmapMenu** b : {&f->options, &f->mainMenu}) Menu_Delete(b);
    for (CBitmapMenu*& b : f->section) Menu_Delete(&b);
    for (CBitmapMenu*& b : f->clock) Menu_Delete(&b);
    for (CTextMenu*& l : f->counter) Menu_Delete(&l);
    for (CTextMenu*& l : f->today) Menu_Delete(&l);
    for (CTextMenu*& l : f->next) Menu_Delete(&l);
    Menu_Delete(&f->nextName);
}

void CareerFrame_Clock(const CareerFrame& f) {
    CareerState& g = g_Manager;
    if (Menu_Clicked(f.clock[0])) g.iAvance = 0;
    for (int speed = 1; speed <= 2; ++speed) {
        if (!Menu_Clicked(f.clock[speed])) continue;
        // A date of all zeros means that no competition is scheduled. Clicking clock[2] then shows
        // the message and leaves iAvance at 0; with a date set it makes iAvance 2.
        if (g.Prox.dia == 0 && g.Prox.mes == 0 && g.Prox.anyo == 0) {
            PonMensajeManager(3);
            g.iAvance = 0;
        } else {
            g.iAvance = speed;
        }
    }
}

PFNINIT CareerFrame_Section(const CareerFrame& f) {
    static const PFNINIT kInits[4] = {Init_Atletas, Init_Medico, Init_Entrenador, Init_Manager};
    for (int i = 0; i < 4; ++i)
        if (i != f.own && Menu_Clicked(f.section[i])) return kInits[i];
    return nullptr;
}

bool CareerFrame_Dialogs(const CareerFrame& f, PFNLOOP loop, PFNEND end, PFNINIT help) {
    if (Menu_Clicked(f.options)) {
        // Cleared before the popup opens, so that a flag found set later comes from a load made
        // after this point.
        g_bPartidaCargada = 0;
        g_pfnLoopOpciones = loop;
        Init_MConfiguracion();
        return true;
    }
    if (Menu_KeyPressed(KEY_F1)) {
        help();
        return true;
    }
    if (Menu_Clicked(f.mainMenu) || Menu_KeyPressed(KEY_ESCAPE)) {
        // Both ways out of the dialog are stored before it opens: the loop to resume, and the End
        // and Init to run on Yes.
        g_pfnLoopRestore = loop;
        g_pfnEndYes = end;
        g_pfnInitYes = Init_MainMenu;
        Init_Abort();
        return true;
    }
    return false;
}

bool CareerScreen_Loaded() {
    if (!g_bPartidaCargada) return false;
    CareerState& g = g_Manager;
    // Clearing the flag makes the load count once; a second call returns false.
    g_bPartidaCargada = 0;
    g.iAvance = 0;
    g.iAcumTiempo = 0;
    // If either of these two flags stayed set, CareerScreen_DayOrLeave could replace the athlete
    // screen with the manager's or the doctor's.
    g.bCompeticionHoy = 0;
    g.bBajaMedica = 0;
    g.bDeEntrenamiento = 0;
    g_pfnInit = Init_Atletas;
    return true;
}

bool CareerBubble_Open(const char* archive, const char* queue, int id, PFNLOOP loop) {
    Q7_Log("bubble: %s %d\n", queue, id);
    char section[16];
    // Even the longest int fits: "M-2147483648" is 12 characters plus the terminator. The layout
    // points at this local buffer, so the section name is valid only until this function returns.
    std::snprintf(section, sizeof section, "M%d", id);
    const HelpBoxLayout layout = {
        archive, "mensajes.ini", section, archive, "bocata.bmp", 4, 280, 19, 310, 422, 9, 285, 443, 373};
    return HelpBox_Open(layout, loop);
}

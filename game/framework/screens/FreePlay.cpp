/*
 * Two screens in a row lead to a practice event. The first stores the chosen country and sex in
 * g_iPaisJugador and g_iSexo, and its End builds the game block from there; the second pages
 * g_iPrueba through the event pictures, and its End starts the event. Both leave by setting
 * g_pfnInit and returning false from Loop, with the heavier work left to End, after GDeleteMenu
 * and the freeing of the widgets. Help and options open over a screen without ending it.
 */
#include "game/framework/screens/FreePlay.h"

#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

constexpr int kCountries = 10;
const char* const kArchive1 = "manager\\freepla1.dat";
const char* const kArchive2 = "manager\\freepla2.dat";
const char* const kMusic = "musica\\freeplay.ogg";

// The x and y of each country's button, indexed by country as in kWomen. Entry 0 goes with picture
// 1, so men use h1.bmp to h10.bmp and women m1.bmp to m10.bmp.
const int kMen[kCountries][2] = {{480, 64}, {553, 64}, {528, 92},  {568, 124}, {484, 119},
                                 {523, 148}, {477, 171}, {559, 176}, {517, 199}, {568, 229}};
const int kWomen[kCountries][2] = {{24, 270}, {92, 267}, {67, 300}, {109, 329}, {24, 321},
                                   {63, 352}, {17, 374}, {99, 381}, {56, 400}, {112, 427}};

struct Screen1 {
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* men[kCountries] = {};
    CBitmapMenu* women[kCountries] = {};
};

struct Screen2 {
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;  // its next icon starts the event
    CBitmapMenu* event[kNumEventos] = {};
    CBitmapMenu* previous = nullptr;
    CBitmapMenu* next = nullptr;
    // Carries the decision to start from Loop_FreePlay2 to End_FreePlay2, since g_pfnInit is the
    // main menu both for a start and for the exit icon.
    int startFlag = 0;
};

Screen1* g_pFreePlay1 = nullptr;
Screen2* g_pFreePlay2 = nullptr;

CBitmapMenu* CountryButton(const char* prefix, int country, const int (&place)[2], CQ7Pack* archive) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%d.bmp", prefix, country + 1);
    CBitmapMenu* b = Screen_Button(place[0], place[1], name, archive, nullptr, nullptr);
    if (b) b->SetMargins(0, 14, 8);
    return b;
}

// Only records the choice and the next screen; the caller must return false for the change to
// happen. Sex is 0 for men and 1 for women.
void ChooseCountry(int country, int sex) {
    g_iPaisJugador = country;
    g_iSexo = sex;
    g_pfnInit = Init_FreePlay2;
}

int CurrentEvent() { return Screen_MenuEvent(); }

}  // namespace

// The remainder in C++ keeps the sign of the dividend, so it is taken twice. With 31 events, 0 and
// -1 give -1, then 30; 30 and +1 give 31, then 0.
int FreePlay_Page(int event, int step) { return ((event + step) % kNumEventos + kNumEventos) % kNumEventos; }

bool Init_FreePlay1() {
    if (Screen_MissingArchive(kArchive1, Init_MainMenu)) return true;
    Screen_Begin("Init_FreePlay1", kMusic, Loop_FreePlay1, End_FreePlay1);
    g_iPrueba = 0;
    g_iTipoCompeticion = 0;
    g_pFreePlay1 = new (std::nothrow) Screen1;
    if (Screen1* s = g_pFreePlay1) {
        CQ7Pack archive(kArchive1);
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        s->background = Screen_Background("base.bmp", &archive);
        // Choosing a country is what leads on from here, so the fifth place, used for the next
        // icon on the second screen, is given as -1, -1.
        Screen_AddFooter(&s->footer, {{367, 427}, {409, 427}, {459, 427}, {543, 427}, {-1, -1}}, &archive, &texts);
        for (int i = 0; i < kCountries; ++i) {
            s->men[i] = CountryButton("h", i, kMen[i], &archive);
            s->women[i] = CountryButton("m", i, kWomen[i], &archive);
        }
    }
    GCloseMenu();
    return true;
}

bool Loop_FreePlay1() {
    GUpdateMenu();
    Screen1* s = g_pFreePlay1;
    if (!s) return true;
    const ScreenFooter& f = s->footer;
    if (Menu_Clicked(f.help)) return Init_FreePlay1Help();
    if (Menu_Clicked(f.options)) {
        // The popup returns to the loop in this slot, so it has to be set before the popup opens.
        g_pfnLoopOpciones = Loop_FreePlay1;
        return Init_MConfiguracion();
    }
    // The first button found clicked wins, the men's before the women's of the same country, and
    // it ends the screen at once.
    for (int i = 0; i < kCountries; ++i) {
        if (Menu_Clicked(s->men[i])) {
            ChooseCountry(i, 0);
            return false;
        }
        if (Menu_Clicked(s->women[i])) {
            ChooseCountry(i, 1);
            return false;
        }
    }
    if (Menu_Clicked(f.exit) || Menu_Clicked(f.back) || Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Screen_HelpKey()) return Init_FreePlay1Help();
    if (Menu_KeyPressed(KEY_ENTER)) {
        g_pfnInit = Init_FreePlay1;
        return false;
    }
    return true;
}

void End_FreePlay1() {
    GDeleteMenu();
    Screen1* s = g_pFreePlay1;
    g_pFreePlay1 = nullptr;
    if (s) {
        Menu_Delete(&s->background);
        Screen_DeleteFooter(&s->footer);
        for (int i = 0; i < kCountries; ++i) {
            Menu_Delete(&s->men[i]);
            Menu_Delete(&s->women[i]);
        }
        delete s;
    }
    // The game block is made only when going on to the events, not on the way back to the main
    // menu. By now ChooseCountry has stored the country and sex.
    if (g_pfnInit == Init_FreePlay2) Arcade_Genera_Partida();
}

bool Init_FreePlay1Help() { return Screen_OpenHelp("Init_FreePlay1Help", kArchive1, Loop_FreePlay1Help); }
bool Loop_FreePlay1Help() { return HelpBox_Loop(End_FreePlay1Help, Loop_FreePlay1); }
void End_FreePlay1Help() { HelpBox_End(); }

bool Init_FreePlay2() {
    if (Screen_MissingArchive(kArchive2, Init_FreePlay1)) return true;
    Screen_Begin("Init_FreePlay2", kMusic, Loop_FreePlay2, End_FreePlay2);
    // Taken from CurrentEvent before the pictures are built, as it then picks which of them starts
    // highlighted.
    g_iPrueba = CurrentEvent();
    g_pFreePlay2 = new (std::nothrow) Screen2;
    if (Screen2* s = g_pFreePlay2) {
        CQ7Pack archive(kArchive2);
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        s->background = Screen_Background("base.bmp", &archive);
        Screen_AddFooter(&s->footer, {{372, 427}, {409, 427}, {463, 427}, {545, 427}, {580, 427}}, &archive, &texts);
        // All the pictures lie on the same spot and paging only moves the highlight between them.
        // The picture number depends on the sex as well as the event.
        for (int e = 0; e < kNumEventos; ++e) {
            char name[16];
            std::snprintf(name, sizeof name, "opc%d.bmp", Screen_EventPictureNumber(e, g_iSexo));
            s->event[e] = Screen_Highlight(161, 164, name, &archive);
        }
        Screen_SetHighlight(s->event[g_iPrueba], true);
        s->previous = Screen_Button(161, 305, "izq.bmp", &archive, &texts, "OPC_LEFT");
        s->next = Screen_Button(333, 305, "der.bmp", &archive, &texts, "OPC_RIGTH");
    }
    GCloseMenu();
    return true;
}

bool Loop_FreePlay2() {
    GUpdateMenu();
    Screen2* s = g_pFreePlay2;
    if (!s) return true;
    for (int step : {-1, 1}) {
        if (!Menu_Clicked(step < 0 ? s->previous : s->next)) continue;
        // The old picture is turned off before g_iPrueba moves on; otherwise its highlight could
        // stay on under the new one.
        Screen_SetHighlight(s->event[CurrentEvent()], false);
        g_iPrueba = FreePlay_Page(CurrentEvent(), step);
        Screen_SetHighlight(s->event[g_iPrueba], true);
        CMWindow::PageChanged();
        GRedrawMenu();
    }
    const ScreenFooter& f = s->footer;
    if (Menu_Clicked(f.help)) return Init_FreePlay2Help();
    if (Menu_Clicked(f.options)) {
        g_pfnLoopOpciones = Loop_FreePlay2;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(f.exit)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_Clicked(f.back)) {
        g_pfnInit = Init_FreePlay1;
        return false;
    }
    if (Menu_Clicked(f.next)) {
        // The main menu set here is not the real destination: End_FreePlay2 sees the flag and
        // starts the event through PonPrueba.
        s->startFlag = 1;
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Screen_HelpKey()) return Init_FreePlay2Help();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_FreePlay1;
        return false;
    }
    if (Menu_KeyPressed(KEY_ENTER)) {
        s->startFlag = 1;
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_FreePlay2() {
    GDeleteMenu();
    Screen2* s = g_pFreePlay2;
    g_pFreePlay2 = nullptr;
    if (!s) return;
    // Copied out because the struct is deleted before the flag is used.
    const bool start = s->startFlag != 0;
    Screen_DeleteFooter(&s->footer);
    for (CBitmapMenu** b : {&s->background, &s->previous, &s->next}) Menu_Delete(b);
    for (CBitmapMenu*& e : s->event) Menu_Delete(&e);
    delete s;
    if (start) {
        g_iTipoCompeticion = 0;
        // Called last, when the screen's widgets are gone. Init_FreePlay2 is passed as the place
        // to come back to.
        PonPrueba(Init_FreePlay2);
    }
}

bool Init_FreePlay2Help() { return Screen_OpenHelp("Init_FreePlay2Help", kArchive2, Loop_FreePlay2Help); }
bool Loop_FreePlay2Help() { return HelpBox_Loop(End_FreePlay2Help, Loop_FreePlay2); }
void End_FreePlay2Help() { HelpBox_End(); }

// The trainer: planning points over the seven planning values, the form
// window's two handles on the preparation period, today's arrow on it, the
// trainer's messages, and the practice events.
#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/career/Calendar.h"
#include "game/career/CareerState.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/career/screens/CareerFrame.h"
#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/MissingArchive.h"

namespace {

constexpr const char* kArchive = "manager\\mentrena.dat";
constexpr int kPlan = 7;
// A row holds at most 20 points, and refresca_entrenador feeds the slider five times the row's
// value, so a full row reads 100.
constexpr int kPlanTope = 20;
constexpr int kBarLeft = 54;
constexpr int kHandleY = 335;
constexpr int kArrowY = 357;
const int kBarY[kPlan] = {119, 142, 167, 191, 217, 241, 266};
const int kButtonY[kPlan] = {111, 135, 160, 184, 209, 234, 259};

// Each entry gives picture, x, y and the number that goes into g_iPrueba when the button is
// clicked. An event found in both lists has the same number in each, as jabalina has 10.
const BotonPractica kMen[] = {{"100m.bmp", 22, 188, 0},       {"400m.bmp", 22, 215, 2},
                              {"110mv.bmp", 22, 239, 3},      {"1500m.bmp", 118, 188, 14},
                              {"jabalina.bmp", 213, 188, 10}, {"peso.bmp", 213, 215, 9},
                              {"disco.bmp", 213, 239, 11},    {"longitud.bmp", 309, 188, 5},
                              {"altura.bmp", 309, 215, 7},    {"pertiga.bmp", 309, 239, 8}};
const BotonPractica kWomen[] = {{"200m.bmp", 22, 188, 1},   {"100mv.bmp", 22, 215, 3},
                                {"800m.bmp", 118, 188, 13}, {"jabalina.bmp", 213, 188, 10},
                                {"peso.bmp", 213, 215, 9},  {"longitud.bmp", 309, 188, 5},
                                {"altura.bmp", 309, 215, 7}};
// Sized for the longer list, the men's ten. With the women's seven, the last three buttons stay
// null.
constexpr int kPracticas = 10;

// Exists from CareerScreen_Build to End_Entrenador. The labels are handed the text buffers in
// Build, and later refreshes only rewrite those buffers, so the struct must stay in place while
// the menu is up. The drag member works in screen x, whereas CareerState keeps the same two
// handles as offsets from the bar's left edge.
struct Entrenador {
    CFileIni* texts = nullptr;
    CareerFrame frame;
    CMenuFont swis32;
    CBitmapMenu* background = nullptr;
    CSliderMenu* bar[kPlan] = {};
    CBitmapMenu* plus[kPlan] = {};
    CBitmapMenu* minus[kPlan] = {};
    CTextMenu* points = nullptr;
    CTextMenu* passed = nullptr;
    CTextMenu* left = nullptr;
    CBarMenu* form = nullptr;
    CBitmapMenu* handle[2] = {};
    CBitmapMenu* arrow = nullptr;
    CBitmapMenu* practice[kPracticas] = {};
    int practiceEvent[kPracticas] = {};
    EntrenadorArrastre drag = {};
    char pointsText[8] = {};
    char passedText[16] = {};
    char leftText[16] = {};
};

Entrenador* g_pEntrenador = nullptr;
// Set by a practice click in the loop and read in End_Entrenador, which is where the practice is
// actually prepared.
bool g_bPracticaElegida = false;
int g_iFlecha = 0;  // the arrow's smoothed position, kept between visits

void Build(Entrenador* e, CQ7Pack* archive) {
    const CFileIni* t = e->texts;
    e->swis32.Load("swis32.bmp", archive, kCareerOrderDigits, 0);
    e->background = Screen_Background(g_iSexo == 1 ? "base2.bmp" : "base.bmp", archive);
    CareerFrame_Build(&e->frame, archive, t, SECCION_ENTRENADOR);
    for (int i = 0; i < kPlan; ++i) {
        e->bar[i] = Menu_AddSlider(MENU_NO_MOUSE | 1, 498, kBarY[i], "barra.bmp", archive,
                                   Menu_Text(t, "OPC_NPLANIFICA"));
        e->plus[i] = Screen_Button(553, kButtonY[i], "mas.bmp", archive, t, "OPC_SPLANIFICA");
        e->minus[i] = Screen_Button(590, kButtonY[i], "menos.bmp", archive, t, "OPC_BPLANIFICA");
    }
    e->points = CareerScreen_Value(315, 130, 48, e->pointsText, &e->swis32, t, "OPC_PPLANIFICA");
    e->passed = CareerScreen_Value(216, 96, 18, e->passedText, &e->frame.dateFont, t, "OPC_DPASADOS");
    e->left = CareerScreen_Value(216, 149, 18, e->leftText, &e->frame.dateFont, t, "OPC_DQUEDAN");
    e->form = new (std::nothrow) CBarMenu(1, kBarLeft, 336, 386, 11);
    Menu_Add(e->form);
    const CareerState& g = g_Manager;
    // Offsets become screen positions here: a saved iFormaIni of 100 puts the first handle at x
    // 154. Entrenador_Arrastre subtracts the same kBarLeft when it stores them.
    e->drag.x[0] = g.iFormaIni + kBarLeft;
    e->drag.x[1] = g.iFormaFin + kBarLeft;
    const char* tips[2] = {"OPC_VARIAI", "OPC_VARIAF"};
    for (int h = 0; h < 2; ++h)
        e->handle[h] = Menu_AddButton(0, e->drag.x[h], kHandleY, BOTON_IDLE, "maneja.bmp", archive, 0, false,
                                      Menu_Text(t, tips[h]));
    e->arrow = Menu_AddButton(MENU_NO_MOUSE, kBarLeft, kArrowY, BOTON_IDLE, "flecha.bmp", archive, 0);
    const BotonPractica* list = nullptr;
    const int n = Entrenador_Practicas(g_iSexo, &list);
    for (int i = 0; i < n; ++i) {
        e->practice[i] = Screen_Button(list[i].x, list[i].y, list[i].picture, archive, t, "OPC_COMPETIR");
        e->practiceEvent[i] = list[i].event;
    }
}

// Counts from g.Ref, the zero point for both the arrow and the days-passed text. An empty date on
// either side gives 0 instead of reaching DiasEntreFechas.
int DaysFromRef(const Fecha& to) {
    const CareerState& g = g_Manager;
    if (Calendar_FechaVacia(to) || Calendar_FechaVacia(g.Ref)) return 0;
    return DiasEntreFechas(&g.Ref, &to);
}

// Turns this pass's clicks into one handle index, or -1 for none; if both handles report a click,
// the second wins. The real g_iMouseY is passed by address because a held handle pins it.
void Drags(Entrenador* e) {
    int pressed = -1;
    for (int h = 0; h < 2; ++h)
        if (Menu_Clicked(e->handle[h])) pressed = h;
    Entrenador_Arrastre(&e->drag, pressed, g_iMouseButtons != 0, g_iMouseX, &g_iMouseY);
    for (int h = 0; h < 2; ++h)
        if (e->handle[h]) e->handle[h]->SetPosition(e->drag.x[h], kHandleY);
}

// Moves the arrow towards today's place between g.Ref and g.Prox. With no day between them the
// arrow is drawn at the bar's left edge, while g_iFlecha keeps its old value for later.
void Arrow(Entrenador* e) {
    const CareerState& g = g_Manager;
    const int h = DaysFromRef(g.Prox);
    g_iFlecha = Entrenador_Flecha(g_iFlecha, DaysFromRef(g.Hoy), h);
    if (e->arrow) e->arrow->SetPosition(kBarLeft + (h < 1 ? 0 : g_iFlecha), kArrowY);
}

// Gives the bar two percentages of its 386 pixels: the part left of the first handle and the part
// right of the second. Handles at 54 and 430 give 400/386 = 1 and 100 - 98 = 2; both at 243 would
// give 50 and 50.
void FormBar(Entrenador* e) {
    if (!e->form) return;
    e->form->SetValues((e->drag.x[0] - 50) * 100 / 386, 100 + (50 - e->drag.x[1]) * 100 / 386);
}

// Moves whole points between the free pool and a row, so their sum stays the same. A plus needs a
// row below kPlanTope and something in the pool; a minus needs a row above zero and a pool below
// fTopePlan. The refresh follows at once because the loop's own refresh has already run in this
// pass.
void Planning(Entrenador* e) {
    CareerState& g = g_Manager;
    for (int i = 0; i < kPlan; ++i) {
        if (Menu_Clicked(e->plus[i]) && g.afPlan[i] < kPlanTope && g.fPuntosPlan > 0.0f) {
            g.fPuntosPlan -= 1.0f;
            g.afPlan[i] += 1.0f;
            refresca_entrenador();
        }
        if (Menu_Clicked(e->minus[i]) && g.afPlan[i] > 0.0f && g.fPuntosPlan < g.fTopePlan) {
            g.fPuntosPlan += 1.0f;
            g.afPlan[i] -= 1.0f;
            refresca_entrenador();
        }
    }
}

}  // namespace

// A non-zero ancla marks the held handle and stores the mouse y at the moment of the press. The
// handle then follows mx, with *my put back to that y, until the button is up. Only one handle can
// be held: a press counts only while both anchors are zero.
void Entrenador_Arrastre(EntrenadorArrastre* a, int pulsado, bool boton, int mx, int* my) {
    // Stored before the drag moves anything, so a move made in this call reaches g_Manager on the
    // next one.
    g_Manager.iFormaIni = a->x[0] - kBarLeft;
    g_Manager.iFormaFin = a->x[1] - kBarLeft;
    // A press at y 0 is stored as 1, since a zero anchor means the handle is free.
    if (pulsado >= 0 && pulsado < 2 && a->ancla[0] == 0 && a->ancla[1] == 0)
        a->ancla[pulsado] = *my != 0 ? *my : 1;
    if (!boton) {
        a->ancla[0] = a->ancla[1] = 0;
        return;
    }
    if (a->ancla[0] != 0) {
        *my = a->ancla[0];
        // The first handle stays 11 pixels short of the second, and the left limit is applied
        // last. With the second at 200, a mouse at 195 gives 189 and a mouse at 30 gives 54.
        a->x[0] = mx > a->x[1] - 11 ? a->x[1] - 11 : mx;
        if (a->x[0] < kBarLeft) a->x[0] = kBarLeft;
    } else if (a->ancla[1] != 0) {
        *my = a->ancla[1];
        // The mirror case: with the first handle at 200, a mouse at 205 gives 211 and a mouse at
        // 500 stops at 430.
        a->x[1] = mx < a->x[0] + 11 ? a->x[0] + 11 : mx;
        if (a->x[1] > 430) a->x[1] = 430;
    }
}

// Eases the arrow by a quarter of the way per call towards m/h of 375 pixels. From p 0 with m 10
// and h 20 the target is 187, and successive calls give 46, then 81. Rounding down makes it rest
// at 184 when it comes from below. The product is taken in long long so that a large m cannot
// overflow.
int Entrenador_Flecha(int p, int m, int h) {
    if (h < 1) return p;
    return (static_cast<int>(static_cast<long long>(m) * 375 / h) + 3 * p) >> 2;
}

// Returns the length of the list it hands out; any sex other than 1 gets the men's.
int Entrenador_Practicas(int sex, const BotonPractica** list) {
    *list = sex == 1 ? kWomen : kMen;
    return sex == 1 ? static_cast<int>(sizeof kWomen / sizeof kWomen[0])
                    : static_cast<int>(sizeof kMen / sizeof kMen[0]);
}

// Copies the career state into the bars and text buffers. Without an open screen it does nothing,
// so it may be called at any time.
void refresca_entrenador() {
    Entrenador* e = g_pEntrenador;
    if (!e) return;
    const CareerState& g = g_Manager;
    for (int i = 0; i < kPlan; ++i)
        if (e->bar[i]) e->bar[i]->SetValue(static_cast<int>(g.afPlan[i] * 5.0f));
    std::snprintf(e->pointsText, sizeof e->pointsText, "%02d", static_cast<int>(g.fPuntosPlan));
    // A day before g.Ref would count as negative and is shown as 0.
    const int passed = DaysFromRef(g.Hoy);
    std::snprintf(e->passedText, sizeof e->passedText, "%d", passed < 0 ? 0 : passed);
    std::snprintf(e->leftText, sizeof e->leftText, "%d", g.nDiasRestantes);
}

bool Init_Entrenador() {
    // Cleared before anything can fail, so a choice from an earlier visit cannot start a practice
    // in End_Entrenador.
    g_bPracticaElegida = false;
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    CareerScreen_Begin("Init_Entrenador", Loop_Entrenador, End_Entrenador);
    g_pEntrenador = CareerScreen_Build(kArchive, Build);
    // Has to follow the assignment of g_pEntrenador, or the refresh would return without filling
    // anything.
    refresca_entrenador();
    GCloseMenu();
    return true;
}

// One pass: the days advance, the texts are refreshed, and only then are the ways out tested, with
// waiting messages ahead of the player's clicks. A pass that changes screen sets g_pfnInit and
// returns false.
bool Loop_Entrenador() {
    GUpdateMenu();
    if (CareerScreen_Loaded()) return false;
    SuperManagerLoop();
    refresca_entrenador();
    if (CareerScreen_DayOrLeave()) return false;
    if (g_Manager.nMsgEntrenador > 0) return Init_EntrenadorMsg();
    Entrenador* e = g_pEntrenador;
    if (!e) return true;
    CareerFrame_Clock(e->frame);
    for (int i = 0; i < kPracticas; ++i) {
        if (!Menu_Clicked(e->practice[i])) continue;
        // Only the choice is recorded here; the fatigue and equipment are dealt with in
        // End_Entrenador.
        g_iPrueba = e->practiceEvent[i];
        g_bPracticaElegida = true;
        g_pfnInit = Init_Atletas;
        return false;
    }
    // Drags comes before FormBar, which computes its percentages from the handle positions just
    // moved.
    Drags(e);
    Arrow(e);
    FormBar(e);
    if (PFNINIT next = CareerFrame_Section(e->frame)) {
        g_pfnInit = next;
        return false;
    }
    Planning(e);
    CareerFrame_Dialogs(e->frame, Loop_Entrenador, End_Entrenador, Init_EntrenadorHelp);
    return true;
}

void End_Entrenador() {
    GDeleteMenu();
    if (Entrenador* e = g_pEntrenador) {
        // Cleared before the delete, so a later refresca_entrenador finds no screen instead of
        // freed memory.
        g_pEntrenador = nullptr;
        delete e->texts;
        CareerFrame_Delete(&e->frame);
        Menu_Delete(&e->background);
        for (int i = 0; i < kPlan; ++i) {
            Menu_Delete(&e->bar[i]);
            Menu_Delete(&e->plus[i]);
            Menu_Delete(&e->minus[i]);
        }
        for (CTextMenu** l : {&e->points, &e->passed, &e->left}) Menu_Delete(l);
        Menu_Delete(&e->form);
        for (CBitmapMenu*& h : e->handle) Menu_Delete(&h);
        Menu_Delete(&e->arrow);
        for (CBitmapMenu*& p : e->practice) Menu_Delete(&p);
        delete e;
    }
    if (!g_bPracticaElegida) return;
    // Reset at once, so that a second call of this End cannot add the training fatigue again.
    g_bPracticaElegida = false;
    CareerState& g = g_Manager;
    g_iTipoCompeticion = 0;
    PonPrueba(Init_Atletas);
    g.fFatiga += g.fFatigaEntrena;
    pon_equipamiento(2);
    g.bDeEntrenamiento = 1;
}

// Help and message boxes go back to Loop_Entrenador, not to Init_Entrenador, so the screen is
// resumed and not built again.
bool Init_EntrenadorHelp() {
    return Screen_OpenHelp("Init_EntrenadorHelp", kArchive, Loop_EntrenadorHelp);
}
bool Loop_EntrenadorHelp() {
    return HelpBox_Loop(End_EntrenadorHelp, Loop_Entrenador);
}
void End_EntrenadorHelp() {
    HelpBox_End();
}

bool Init_EntrenadorMsg() {
    return CareerBubble_Open(kArchive, "entrenador", Career_PopEntrenador(), Loop_EntrenadorMsg);
}
bool Loop_EntrenadorMsg() {
    return HelpBox_Loop(End_EntrenadorMsg, Loop_Entrenador);
}
void End_EntrenadorMsg() {
    HelpBox_End();
}

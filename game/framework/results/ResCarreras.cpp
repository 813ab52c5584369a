// The race results: place, lane, athlete, country, time and, for the
// sprints, hurdles and swimming, the reaction bar and percentage.
#include <cstdio>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/results/Results.h"
#include "game/framework/results/ResultsScreen.h"
#include "game/framework/results/ResultsText.h"
#include "game/framework/services/EventTables.h"

namespace {

// Lanes go by country index, not by finishing place: country 0 gets lane 4, country 1 lane 5 and
// country 7 lane 8.
const int kLanes[8] = {4, 5, 3, 6, 2, 7, 1, 8};

// The text widgets are given these character buffers, so a row has to outlive its widgets. The bar
// and texts[5] stay null for events without a reaction, and a row that no country fills keeps null
// in every slot.
struct RaceRow {
    char place[16], lane[16], name[72], initials[8], time[32], percent[16];
    CTextMenu* texts[6] = {};
    CSliderMenu* bar = nullptr;
};

struct RaceResults {
    CMenuFont font;
    CFileIni ini;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* help = nullptr;
    CBitmapMenu* next = nullptr;
    RaceRow rows[8];
};
RaceResults* g_pRes = nullptr;

bool ShowsReaction(int event) { return (event >= 0 && event <= 4) || IsSwimmingEvent(event); }

// With a shared place the lowest country index is taken; -1 makes BuildRows leave that row without
// widgets.
int FirstWithPlace(int place, int n) {
    for (int c = 0; c < n; ++c)
        if (MiVPartida.e[c].nPuesto == place) return c;
    return -1;
}

CTextMenu* AddText(int x, int y, int width, int height, char* text, CMenuFont* font, int alignment, uint32_t colour,
                   const char* tooltip) {
    CTextMenu* t = new (std::nothrow) CTextMenu(0, x, y, width, height, text, font, alignment, colour);
    if (t) {
        t->set_autohelp(tooltip);
        t->UseOwnColour(true);
    }
    Menu_Add(t);
    return t;
}

// Row r is the line on the screen and c the country shown in it; they need not be equal, since
// rows follow the places.
void FillRow(RaceResults* s, int r, int c, CQ7Pack* archive) {
    RaceRow& row = s->rows[r];
    const CountryRecord& country = MiVPartida.e[c];
    const AthleteRecord& athlete = country.p[EventSpecialistSlot(g_iPrueba)];
    std::snprintf(row.place, sizeof row.place, "%d", country.nPuesto);
    std::snprintf(row.lane, sizeof row.lane, "%d", country.nCalle);
    CopyText(row.name, athlete.szNombre);
    CopyText(row.initials, athlete.szIniciales);
    Results_TimeText(row.time, sizeof row.time, country.fResultado);
    // One figure serves the text and the bar: a reaction of 187 ms gives 100 - 18 = 82. From 1010
    // ms on it is negative.
    const int percent = Results_ReactionPercent(country.fReaccion);
    std::snprintf(row.percent, sizeof row.percent, "%d%%", percent);
    // Rows start at 104 and stand 36 apart, so the eighth is at 356.
    const int y = kResultsRowY + kResultsRowStep * r;
    // The colour goes by country index, so country 0 is green whatever its place.
    const uint32_t colour = c == 0 ? kResultsGreen : kResultsWhite;
    const CFileIni* ini = &s->ini;
    row.texts[0] = AddText(45, y, 30, 25, row.place, &s->font, 4, colour, Results_Tooltip(ini, "OPC_POSICION"));
    row.texts[1] = AddText(82, y, 30, 25, row.lane, &s->font, 4, colour, Results_Tooltip(ini, "OPC_CALLE"));
    row.texts[2] = AddText(130, y, 200, 25, row.name, &s->font, 4, colour, Results_Tooltip(ini, "OPC_NOMBRE"));
    row.texts[3] = AddText(340, y, 55, 25, row.initials, &s->font, 4, colour, Results_Tooltip(ini, "OPC_PAIS"));
    row.texts[4] = AddText(435, y, 90, 25, row.time, &s->font, 4, colour, Results_Tooltip(ini, "OPC_TIEMPO"));
    if (!ShowsReaction(g_iPrueba)) return;
    row.bar = Menu_AddSlider(4, 524, y + kResultsReactionBarDown, "barratr.bmp", archive,
                             Results_Tooltip(ini, "OPC_BARRA"));
    if (row.bar) row.bar->SetValue(percent);
    // The percentage has a box 19 high, against 25 for the other texts, and takes the auto-help
    // font; without that object the screen's own font stands in.
    CMenuFont* small = g_pAutoHelp ? &g_pAutoHelp->m_Font : &s->font;
    row.texts[5] = AddText(522, y + 1, 85, 19, row.percent, small, 8, colour, Results_Tooltip(ini, "OPC_PORCENTAJE"));
}

void BuildRows(RaceResults* s, CQ7Pack* archive) {
    const int n = g_iNumJugadores < 0 ? 0 : g_iNumJugadores > 8 ? 8 : g_iNumJugadores;
    // Lanes are given out before the first row is filled, because row 0 may show country 5, whose
    // lane would not be set yet in a single loop.
    for (int r = 0; r < n; ++r) MiVPartida.e[r].nCalle = kLanes[r];
    for (int r = 0; r < n; ++r) {
        const int c = FirstWithPlace(r + 1, n);
        if (c >= 0) FillRow(s, r, c, archive);
    }
}

bool Leave() {
    RestoreReturnScreen();
    return false;
}

// Limits how long a client waits for the host to go on; the host's branch does not test it.
ResultsWait g_ContinueWait;

}  // namespace

// The handlers are set before the allocation, so a failed one still gives a screen that runs: an
// empty menu level is opened for End to delete, and offline Enter or Escape leads away.
bool Init_ResCarreras() {
    Q7_Log("screen: Init_ResCarreras\n");
    g_pfnLoop = Loop_ResCarreras;
    g_pfnEnd = End_ResCarreras;
    g_pRes = new (std::nothrow) RaceResults;
    CQ7Pack archive(kResultsArchive);
    if (!g_pRes) {
        GInitMenu();
        GCloseMenu();
        return true;
    }
    // This comes before the rows and buttons because it opens their menu level and loads the font
    // and tooltips they take.
    g_pRes->background = Results_Begin(&archive, &g_pRes->font, "veloci1.bmp", &g_pRes->ini);
    BuildRows(g_pRes, &archive);
    g_pRes->help = Results_Button(365, 426, "ico1.bmp", &archive, &g_pRes->ini, "OPC_AYUDA");
    g_pRes->next = Results_Button(578, 426, "ico5.bmp", &archive, &g_pRes->ini, "OPC_PSIGUIENTE");
    if (g_bRed) {
        pon_rec_info_menus();
        g_ContinueWait.Start();
    }
    GCloseMenu();
    return true;
}

// Offline the player's own key or click ends the screen. In a match the host's does: a client
// ignores its own "next" and waits for g_bContinuar.
bool Loop_ResCarreras() {
    if (g_bRed && (juego_abortado || NetWaitBroken())) {
        juego_abortado = 1;
        return Leave();
    }
    GUpdateMenu();
    RaceResults* s = g_pRes;
    const bool next = (s && Menu_Clicked(s->next)) || Menu_KeyPressed(KEY_ENTER);
    if (!g_bRed) {
        if (Menu_KeyPressed(KEY_F1) || (s && Menu_Clicked(s->help))) return Init_ResCarrerasHelp();
        return next || Menu_KeyPressed(KEY_ESCAPE) ? Leave() : true;
    }
    if (g_pRed && g_pRed->m_bHost) {
        if (!next) return true;
        // The barrier's result is not used: the screen is left whether or not it was passed.
        Results_HostContinues();
        return Leave();
    }
    if (g_bContinuar) {
        Results_ClientContinues();
        return Leave();
    }
    if (g_ContinueWait.Broken()) {
        juego_abortado = 1;
        return Leave();
    }
    return true;
}

// The menu level goes first, then the widgets, and the state last, because it holds the buffers
// and the font given to them. The level is deleted even with a null state, since Init opens one in
// that case too.
void End_ResCarreras() {
    GDeleteMenu();
    RaceResults* s = g_pRes;
    g_pRes = nullptr;
    if (!s) return;
    for (RaceRow& row : s->rows) {
        for (CTextMenu*& t : row.texts) Menu_Delete(&t);
        Menu_Delete(&row.bar);
    }
    Menu_Delete(&s->help);
    Menu_Delete(&s->next);
    Menu_Delete(&s->background);
    delete s;
}

bool Init_ResCarrerasHelp() {
    Q7_Log("screen: Init_ResCarrerasHelp\n");
    return HelpBox_Init(kResultsArchive, Loop_ResCarrerasHelp);
}

// The way back is the Loop and not the Init, so the results already built in g_pRes are shown
// again without a second build.
bool Loop_ResCarrerasHelp() { return HelpBox_Loop(End_ResCarrerasHelp, Loop_ResCarreras); }

void End_ResCarrerasHelp() { HelpBox_End(); }

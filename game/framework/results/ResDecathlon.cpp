// The combined-events standings: the event just played scored for every
// competitor, added to the career points and the competition's totals, and
// the competitors listed by total.
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/results/Results.h"
#include "game/framework/results/ResultsScreen.h"
#include "game/framework/results/ResultsText.h"
#include "game/framework/screens/MainMenu.h"

namespace {

constexpr char kArchive[] = "manager\\deca.dat";

// Position is a fixed row label, while the other four buffers belong to a competitor and move
// together when the rows are sorted.
struct StandingRow {
    char position[16], name[72], initials[8], points[16], total[16];
    CTextMenu* texts[5] = {};
};

struct Standings {
    CMenuFont font;
    CFileIni ini;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* next = nullptr;
    StandingRow rows[8];
    // The totals as numbers, in step with the rows, for the sort to compare: as text "980" would
    // come after "1020".
    int totals[8] = {};
};
Standings* g_pStandings = nullptr;

int Competitors() { return g_iNumJugadores < 0 ? 0 : g_iNumJugadores > 8 ? 8 : g_iNumJugadores; }

// This changes the game block and not just the screen: the points are added to nPuntos and
// nPuntosCombinada on each call, so it must run once per event. Init_ResDecathlon is its one
// caller here. With 1800 points so far and 850 for this event, the row shows 850 and 2650.
void Score(Standings* s) {
    for (int c = 0; c < Competitors(); ++c) {
        CountryRecord& country = MiVPartida.e[c];
        // Races are scored from fResultado, jumps and throws from the best of fIntento; both are
        // passed and the event decides.
        const int points = Combined_Points(g_iSexo, g_iPrueba, country.fResultado, country.fIntento);
        country.nPuntosPrueba = points;
        country.nPuntos += points;
        country.nPuntosCombinada += points;
        StandingRow& row = s->rows[c];
        // The label counts rows, not merit, at this stage; it becomes the true position once
        // SortByTotal has moved the competitors under it.
        std::snprintf(row.position, sizeof row.position, "%d", c + 1);
        CopyText(row.name, country.p[0].szNombre);
        CopyText(row.initials, country.p[0].szIniciales);
        std::snprintf(row.points, sizeof row.points, "%d", points);
        std::snprintf(row.total, sizeof row.total, "%d", country.nPuntosCombinada);
        s->totals[c] = country.nPuntosCombinada;
    }
}

// Highest total first; rows change places only for a strictly lower upper
// total, so equal totals keep their country order. Positions stay.
void SortByTotal(Standings* s) {
    const int n = Competitors();
    // Each pass brings the lowest total left down to its place, so n - 1 passes are enough; with
    // no competitor or one, nothing runs.
    for (int pass = 0; pass + 1 < n; ++pass)
        for (int r = 0; r + 1 < n; ++r) {
            if (s->totals[r] >= s->totals[r + 1]) continue;
            StandingRow& a = s->rows[r];
            StandingRow& b = s->rows[r + 1];
            // The members are swapped one by one to leave position where it is. Totals of 2400 and
            // 2650 change places, and the row labelled 1 then holds the 2650. The widget pointers
            // need no swap, being still null until BuildRows.
            std::swap(a.name, b.name);
            std::swap(a.initials, b.initials);
            std::swap(a.points, b.points);
            std::swap(a.total, b.total);
            // The number must move with its texts, or the next comparison would judge the wrong
            // row.
            std::swap(s->totals[r], s->totals[r + 1]);
        }
}
CTextMenu* AddText(int x, int y, int width, char* text, Standings* s, const char* tooltip) {
    CTextMenu* t = new (std::nothrow) CTextMenu(0, x, y, width, 25, text, &s->font, 4, kResultsWhite);
    if (t) t->set_autohelp(Results_Tooltip(&s->ini, tooltip));
    Menu_Add(t);
    return t;
}

// Runs after the sort, so row r already holds the competitor for position r + 1.
void BuildRows(Standings* s) {
    for (int r = 0; r < Competitors(); ++r) {
        StandingRow& row = s->rows[r];
        const int y = kResultsRowY + kResultsRowStep * r;
        row.texts[0] = AddText(45, y, 30, row.position, s, "OPC_POSICION");
        row.texts[1] = AddText(94, y, 200, row.name, s, "OPC_NOMBRE");
        row.texts[2] = AddText(300, y, 55, row.initials, s, "OPC_PAIS");
        row.texts[3] = AddText(384, y, 90, row.points, s, "OPC_TIEMPO");
        row.texts[4] = AddText(515, y, 90, row.total, s, "OPC_TIEMPO");
    }
}

// A career screen, or the refusal screen (and then the main menu) while the
// career does not exist.
bool GoTo(PFNINIT next) {
    if (next) {
        g_pfnInit = next;
    } else {
        g_pfnRetorno = Init_MainMenu;
        g_pfnInit = Init_PruebaNoDisponible;
    }
    return false;
}

}  // namespace

bool Init_ResDecathlon() {
    Q7_Log("screen: Init_ResDecathlon\n");
    g_pfnLoop = Loop_ResDecathlon;
    g_pfnEnd = End_ResDecathlon;
    // When the event is being quit nothing is scored or built. The handlers are already set, so
    // the Loop goes on to the competition at its first tick and End finds no state to free.
    if (g_bSalirPrueba) return true;
    CMWindow::ScreenStarted();
    GInitMenu();
    CQ7Pack archive(kArchive);
    g_pStandings = new (std::nothrow) Standings;
    Standings* s = g_pStandings;
    if (s) {
        s->font.Load("hf16mw.bmp", &archive, MenuFontOrder(1), -3);
        s->background = Menu_AddButton(2, 0, 0, BOTON_IDLE, "base.bmp", &archive, 0xffffffffu);
        s->ini.LoadFromPack("spanish.ini", &archive);
        // The order matters: Score fills the texts and totals, SortByTotal rearranges them, and
        // BuildRows makes the widgets from the result. The font and the language file are loaded
        // above because the widgets take both.
        Score(s);
        SortByTotal(s);
        BuildRows(s);
        s->next = Results_Button(581, 427, "ico5.bmp", &archive, &s->ini, "OPC_PSIGUIENTE");
    }
    GCloseMenu();
    return true;
}

bool Loop_ResDecathlon() {
    if (g_bSalirPrueba) return GoTo(g_pfnInitCompeticion);
    GUpdateMenu();
    const Standings* s = g_pStandings;
    // Both keys work without the state, so the screen can be left even if it was not allocated.
    // Competition type 0 leads to the athlete screen, other types to the competition runner.
    if ((s && Menu_Clicked(s->next)) || Menu_KeyPressed(KEY_ESCAPE) || Menu_KeyPressed(KEY_ENTER))
        return GoTo(g_iTipoCompeticion == 0 ? g_pfnInitAtletas : g_pfnInitCompeticion);
    return true;
}

// A null state returns before GDeleteMenu, because on the quitting path Init opened no menu level.
// Otherwise the widgets go before the state that holds their buffers and font.
void End_ResDecathlon() {
    Standings* s = g_pStandings;
    g_pStandings = nullptr;
    if (!s) return;
    GDeleteMenu();
    for (StandingRow& row : s->rows)
        for (CTextMenu*& t : row.texts) Menu_Delete(&t);
    Menu_Delete(&s->next);
    Menu_Delete(&s->background);
    delete s;
}

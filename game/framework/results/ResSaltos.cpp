// The attempt results: place, athlete, country and the three marks; in a
// split-screen game after both players' turns, in a network match once
// every human's marks have arrived.
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/results/Results.h"
#include "game/framework/results/ResultsScreen.h"
#include "game/framework/results/ResultsText.h"
#include "game/framework/services/EventTables.h"

namespace {

// The three mark columns must stay consecutive: CreateRow reaches them as COL_MARK1 + k.
enum { COL_PLACE, COL_NAME, COL_COUNTRY, COL_MARK1, COL_MARK2, COL_MARK3, COL_COUNT };

// The widgets are given these buffers when the row is created. WriteRow later changes the buffers
// alone, so they must stay in place as long as the widgets do.
struct AttemptRow {
    char place[16], name[72], initials[8], marks[3][48];
    CTextMenu* texts[COL_COUNT] = {};
};

struct AttemptResults {
    CMenuFont font;
    CFileIni ini;
    CBitmapMenu* background = nullptr;
    CBitmapMenu* help = nullptr;
    CBitmapMenu* next = nullptr;
    AttemptRow rows[8];
    // Network matches only: set once every human's marks are in and the table has been written in
    // its final form.
    bool filled = false;
};
AttemptResults* g_pRes = nullptr;
// Kept outside AttemptResults because no such object exists between the two turns.
float g_afTurnoUno[3];  // player one's marks kept over player two's turn
// Serves two waits one after the other: first for the marks, then for the host to go on.
ResultsWait g_Wait;

int Competitors() { return g_iNumJugadores < 0 ? 0 : g_iNumJugadores > 8 ? 8 : g_iNumJugadores; }

CTextMenu* AddText(int x, int y, int width, char* text, CMenuFont* font, uint32_t colour, const char* tooltip) {
    CTextMenu* t = new (std::nothrow) CTextMenu(0, x, y, width, 25, text, font, 4, colour);
    if (t) {
        t->set_autohelp(tooltip);
        t->UseOwnColour(true);
    }
    Menu_Add(t);
    return t;
}

// The row's widgets, empty but for the place.
void CreateRow(AttemptResults* s, int r, uint32_t colour) {
    AttemptRow& row = s->rows[r];
    const int y = kResultsRowY + kResultsRowStep * r;
    std::snprintf(row.place, sizeof row.place, "%d", r + 1);
    const CFileIni* ini = &s->ini;
    row.texts[COL_PLACE] = AddText(45, y, 30, row.place, &s->font, colour, Results_Tooltip(ini, "OPC_POSICION"));
    row.texts[COL_NAME] = AddText(100, y, 200, row.name, &s->font, colour, Results_Tooltip(ini, "OPC_NOMBRE"));
    row.texts[COL_COUNTRY] = AddText(310, y, 55, row.initials, &s->font, colour, Results_Tooltip(ini, "OPC_PAIS"));
    const int markX[3] = {378, 463, 548};
    // Marks 0, 1 and 2 land in texts[3], texts[4] and texts[5].
    for (int k = 0; k < 3; ++k)
        row.texts[COL_MARK1 + k] =
            AddText(markX[k], y, 60, row.marks[k], &s->font, colour, Results_Tooltip(ini, "OPC_DISTANCIA"));
}

// Puts country c's names and marks into row r without touching a widget, so it can be repeated as
// network marks arrive.
void WriteRow(AttemptResults* s, int r, int c, const float marks[3]) {
    AttemptRow& row = s->rows[r];
    const AthleteRecord& athlete = MiVPartida.e[c].p[EventSpecialistSlot(g_iPrueba)];
    CopyText(row.name, athlete.szNombre);
    CopyText(row.initials, athlete.szIniciales);
    // The lookup also serves for plain words: this one is printed in the row in place of a mark
    // that does not count.
    const char* foul = Results_Tooltip(&s->ini, "NULO");
    for (int k = 0; k < 3; ++k) Results_MarkText(row.marks[k], sizeof row.marks[k], g_iPrueba, marks[k], foul);
}

void BuildLocalRows(AttemptResults* s) {
    const int n = Competitors();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (MiVPartida.e[c].nPuesto != r + 1) continue;
            // The row is created once, by the first country found with that place, and keeps that
            // country's colour. A place nobody holds leaves its row without widgets.
            if (!s->rows[r].texts[COL_PLACE]) CreateRow(s, r, c == 0 ? kResultsGreen : kResultsWhite);
            WriteRow(s, r, c, MiVPartida.e[c].fIntento);  // with a shared place the last one shows
        }
}

// The network table: empty rows now, the marks as they arrive.
void BuildNetworkRows(AttemptResults* s) {
    // Rows are white here because which country each will show is not known until the marks are
    // in.
    for (int r = 0; r < Competitors(); ++r) CreateRow(s, r, kResultsWhite);
    // Competitors from g_iNumHum up are not human; the host supplies their marks from its own game
    // block.
    if (g_pRed && g_pRed->m_bHost)
        for (int c = g_iNumHum; c < Competitors(); ++c) std::memcpy(g_afMarcas[c], MiVPartida.e[c].fIntento, sizeof g_afMarcas[c]);
    const int self = g_iJugadorActual;
    if (self >= 0 && self < 8) {
        // A first mark of -1 means "not arrived". This must be tested before the copy below
        // overwrites it, so that the player's own marks are counted once.
        if (g_afMarcas[self][0] == -1.0f) ++g_iMarcasRecibidas;
        // Negative attempts become 0, so a mark of the player's own can't be taken for the -1 that
        // stands for "not arrived".
        for (int k = 0; k < 3; ++k) g_afMarcas[self][k] = MiVPartida.e[self].fIntento[k] < 0.0f ? 0.0f : MiVPartida.e[self].fIntento[k];
    }
    FillResSaltosTable();
}

// After player two's turn of a split-screen game: player two's marks go to
// country 1, player one's back to country 0, and both are placed again.
void MergeSplitTurns() {
    // Player two also played as country 0, so that record holds the second turn's marks. They must
    // be moved to country 1 first, or restoring player one's marks would destroy them.
    std::memcpy(MiVPartida.e[1].fIntento, MiVPartida.e[0].fIntento, sizeof g_afTurnoUno);
    std::memcpy(MiVPartida.e[0].fIntento, g_afTurnoUno, sizeof g_afTurnoUno);
    Results_PlaceByBest(g_iNumJugadores);
    // Turn 2 means both turns are merged; End_ResSaltos sets it back to 0 for the next event.
    g_iTurnoSplit = 2;
}

bool Leave() {
    RestoreReturnScreen();
    return false;
}

bool Abort() {
    juego_abortado = 1;
    return Leave();
}

// Network steps of the Loop; true while the screen stays.
bool NetworkTick(AttemptResults* s, bool next) {
    // First phase: until each human's marks are in, "next" has no effect and only a broken wait
    // ends the screen. The expression returns true while the wait holds; otherwise Abort runs and
    // its false is returned.
    if (s && !s->filled) {
        if (!AllMarksIn()) return !g_Wait.Broken() || Abort();
        FillResSaltosTable();
        s->filled = true;
        // The second phase gets the full time limit again, whatever the marks took.
        g_Wait.Start();
    }
    if (g_pRed && g_pRed->m_bHost) {
        if (!next) return true;
        Results_HostContinues();
    } else if (g_bContinuar) {
        Results_ClientContinues();
    } else {
        return !g_Wait.Broken() || Abort();
    }
    // Reached by host and client once the step on has been taken; the aborting paths return before
    // it.
    Match_ResetMarks();
    return Leave();
}

}  // namespace

// Looks at the first mark of the human rows alone; with no humans it is true at once.
bool AllMarksIn() {
    for (int r = 0; r < g_iNumHum && r < 8; ++r)
        if (g_afMarcas[r][0] == -1.0f) return false;
    return true;
}

void coloca_tabla_res() { Results_PlaceReceived(g_iNumJugadores); }

void FillResSaltosTable() {
    AttemptResults* s = g_pRes;
    // Places come first, since the rows below are found by place. k is how many places were given
    // out.
    const int k = Results_PlaceReceived(g_iNumJugadores);
    // The block keeps every competitor's marks as the table shows them (the
    // same on every computer).
    for (int c = 0; c < Competitors(); ++c)
        if (g_afMarcas[c][0] != -1.0f) std::memcpy(MiVPartida.e[c].fIntento, g_afMarcas[c], sizeof g_afMarcas[c]);
    // The marks are in the game block by now, so a call with no screen built still updates it.
    if (!s) return;
    // The place alone is not enough: a country whose marks have not arrived may still carry an
    // older place, so its first mark is checked as well.
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < Competitors(); ++c)
            if (MiVPartida.e[c].nPuesto == r + 1 && g_afMarcas[c][0] != -1.0f) WriteRow(s, r, c, g_afMarcas[c]);
}

// In a split-screen game g_iTurnoSplit goes 0, 1, 2 and back to 0. The first visit stores player
// one's marks and builds nothing, the second merges both turns and shows the table. Network
// matches skip these steps.
bool Init_ResSaltos() {
    Q7_Log("screen: Init_ResSaltos\n");
    g_pfnLoop = Loop_ResSaltos;
    g_pfnEnd = End_ResSaltos;
    if (!g_bRed && g_bSplit && g_iTurnoSplit == 0) {
        std::memcpy(g_afTurnoUno, MiVPartida.e[0].fIntento, sizeof g_afTurnoUno);
        g_iTurnoSplit = 1;
        return true;  // player two's turn follows; nothing is built
    }
    if (!g_bRed && g_bSplit && g_iTurnoSplit == 1) MergeSplitTurns();
    g_pRes = new (std::nothrow) AttemptResults;
    CQ7Pack archive(kResultsArchive);
    if (!g_pRes) {
        GInitMenu();
        GCloseMenu();
        return true;
    }
    g_pRes->background = Results_Begin(&archive, &g_pRes->font, "resalto.bmp", &g_pRes->ini);
    if (g_bRed) {
        pon_rec_info_menus();
        g_Wait.Start();
        // g_pRes must be set by now: the table is filled through FillResSaltosTable, which reads
        // the global.
        BuildNetworkRows(g_pRes);
    } else {
        BuildLocalRows(g_pRes);
    }
    g_pRes->help = Results_Button(371, 423, "ico1a.bmp", &archive, &g_pRes->ini, "OPC_AYUDA");
    g_pRes->next = Results_Button(579, 423, "ico5a.bmp", &archive, &g_pRes->ini, "OPC_PSIGUIENTE");
    GCloseMenu();
    return true;
}

bool Loop_ResSaltos() {
    if (g_bRed && (juego_abortado || NetWaitBroken())) return Abort();
    // After player one's turn there is no screen to show, so the Loop leaves at its first tick.
    if (!g_pRes && g_iTurnoSplit == 1) return Leave();
    GUpdateMenu();
    AttemptResults* s = g_pRes;
    const bool next = (s && Menu_Clicked(s->next)) || Menu_KeyPressed(KEY_ENTER);
    // Help and Escape are handled below this line, so they have no effect on this screen in a
    // match.
    if (g_bRed) return NetworkTick(s, next);
    if (Menu_KeyPressed(KEY_F1) || (s && Menu_Clicked(s->help))) return Init_ResSaltosHelp();
    return next || Menu_KeyPressed(KEY_ESCAPE) ? Leave() : true;
}

void End_ResSaltos() {
    AttemptResults* s = g_pRes;
    g_pRes = nullptr;
    if (!s) return;  // player one's split-screen turn built nothing
    // Placed after the null test on purpose: player one's visit returns above it and keeps turn 1
    // for player two.
    if (g_iTurnoSplit == 2) g_iTurnoSplit = 0;
    GDeleteMenu();
    for (AttemptRow& row : s->rows)
        for (CTextMenu*& t : row.texts) Menu_Delete(&t);
    Menu_Delete(&s->help);
    Menu_Delete(&s->next);
    Menu_Delete(&s->background);
    delete s;
}

bool Init_ResSaltosHelp() {
    Q7_Log("screen: Init_ResSaltosHelp\n");
    return HelpBox_Init(kResultsArchive, Loop_ResSaltosHelp);
}

// Closing the help resumes the Loop, so the table is not built again and the split-screen steps of
// Init do not run twice.
bool Loop_ResSaltosHelp() { return HelpBox_Loop(End_ResSaltosHelp, Loop_ResSaltos); }

void End_ResSaltosHelp() { HelpBox_End(); }

// The field events' heads-up display, results board and the viewer's bar.
#include "game/events/field/FieldHud.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Text2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/AttemptBoard.h"

namespace {

constexpr unsigned kBlackKey = 0x00000000u;
constexpr unsigned kNoKey = 0xFF000000u;
constexpr unsigned kBarFlags = 0xFFFFFFFFu;
constexpr float kMaxShown = 9999.99f;
constexpr int kCentre = 64;

const char kWR[] = "WR";
const char kOR[] = "OR";

// Set once the title texts are in the 2D list, by the full set or by the tutorial's lone title,
// and cleared only by FieldEvent_DeleteAllTexts. It lets FieldEvent_ShowTitles run again without
// adding a second copy.
bool g_bTextosCreados = false;
// The dark bands under the record values, shown while the texts are.
Marcador g_MarcadorRecords;

// The event has a tutorial branch (discus, triple jump, high jump) and runs
// in tutorial mode.
bool TutorialBranch() { return g_bTutorial && g_pCampo && g_pCampo->tutorialBranch; }

// A picture that failed to load gives a null sprite, which Show skips later, so a missing file
// costs only that picture.
CBitmap2D* Add(CQ7Image* image, int x, int y, int anchor) {
    return image ? g_RenderList2D.AddBMP(image, x, y, anchor) : nullptr;
}

void Show(CBitmap2D* sprite, bool visible) {
    if (sprite) sprite->m_bVisible = visible ? 1 : 0;
}

// Returns a reference to the global pointer, so the loader can assign through it. Any attempt
// other than 1 or 2 selects the third.
CBitmap2D*& Banner(int attempt) {
    return attempt == 1 ? g_pBmpIntento1 : attempt == 2 ? g_pBmpIntento2 : g_pBmpIntento3;
}

CBitmap2D*& Cell(int attempt) { return attempt == 1 ? g_pBmpCelda1 : attempt == 2 ? g_pBmpCelda2 : g_pBmpCelda3; }

void ShowCells(bool visible) {
    for (int n = 1; n <= 3; ++n) Show(Cell(n), visible);
}

// Two triangles share the diagonal b-c. The left colour sits on both x0 corners and the right
// colour on both x1 corners, which makes a horizontal blend.
void Rectangle(Marcador* panel, float x0, float y0, float x1, float y1, int left, int right) {
    const Q7MarcadorCorner a{x0, y0, left}, b{x1, y0, right}, c{x0, y1, left}, d{x1, y1, right};
    panel->AddTriangle(&a, &b, &c);
    panel->AddTriangle(&d, &b, &c);
}

void LoadHudPictures(CQ7Pack* eventArchive) {
    const AthleteRecord* athlete = g_pJugadores[0];
    char flag[16];
    // The flag's file name comes from the country number: 12 gives "f12.bmp", and a missing
    // athlete gives "f0.bmp".
    std::snprintf(flag, sizeof flag, "f%d.bmp", athlete ? athlete->nPais : 0);
    g_pBmpBandera = Add(g_RenderList2D.LoadImage(flag, g_pMarcadorDat, kNoKey), 16, 406, 0);
    g_RenderList2D.LoadImage("barrita.bmp", eventArchive, kBarFlags);
    CQ7Image* bar = g_RenderList2D.LoadImage("barrita.bmp", eventArchive, kBarFlags);
    CQ7Image* foul = g_RenderList2D.LoadImage("falta.bmp", g_pLanguageDat, kBlackKey);
    CQ7Image* replayBar = g_RenderList2D.LoadImage("moviola.bmp", eventArchive, kBlackKey);
    CQ7Image* cursor = g_RenderList2D.LoadImage("cursor.bmp", eventArchive, kBlackKey);
    CQ7Image* r = g_RenderList2D.LoadImage("r.bmp", eventArchive, kBlackKey);
    CQ7Image* pause = g_RenderList2D.LoadImage("Pause.bmp", eventArchive, kBlackKey);
    CQ7Image* banners[3];
    for (int n = 0; n < 3; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%dintento.bmp", n + 1);
        banners[n] = g_RenderList2D.LoadImage(name, g_pLanguageDat, kBlackKey);
    }
    g_pBmpGauge1 = Add(g_RenderList2D.LoadImage("angulo1.bmp", eventArchive, kBlackKey), 590, 220, 0);
    g_pBmpMarcoAngulo = Add(g_RenderList2D.LoadImage("angulo2.bmp", eventArchive, kBlackKey), 557, 408, 0);
    g_pBmpBarraFuerza = Add(bar, 602, 258, 0);
    g_pBmpFaltaIntento = Add(foul, 320, 100, kCentre);
    g_pBmpR = Add(r, 0, 0, 0);
    // The three banners and the foul picture share one position, so at most one should be visible
    // at a time.
    for (int n = 1; n <= 3; ++n) Banner(n) = Add(banners[n - 1], 320, 100, kCentre);
    g_pImgValido = g_RenderList2D.LoadImage("valido.bmp", g_pPackCeldas, kNoKey);
    g_pImgInvalido = g_RenderList2D.LoadImage("invalido.bmp", g_pPackCeldas, kNoKey);
    g_pImgVacio = g_RenderList2D.LoadImage("vacio.bmp", g_pPackCeldas, kNoKey);
    // The cells start out empty at y 52, 74 and 96; FieldEvent_SetCell swaps the picture later and
    // keeps the sprite.
    for (int n = 1; n <= 3; ++n) Cell(n) = Add(g_pImgVacio, 2, 52 + 22 * (n - 1), 4);
    g_pBmpMoviola = Add(replayBar, 140, 408, 0);
    g_pBmpPause = Add(pause, 257, 434, 0);
    g_pBmpCursor = Add(cursor, 320, 440, 0);
    g_pImgResultados = g_RenderList2D.LoadImage("rinter.bmp", g_pMarcadorDat, kNoKey);
}

// The text objects show the global buffers themselves. A later change of mark or title only
// rewrites the buffer, and the buffers must outlive the texts.
void AddTitleTexts() {
    if (g_bTextosCreados) return;
    g_bTextosCreados = true;
    g_MarcadorRecords.Clear();
    Hud_AddRecordBands(&g_MarcadorRecords);
    g_RenderList2D.Append(&g_MarcadorRecords);
    g_RenderList2D.AddText(16, 15, g_szTitulo, 0, 0);
    g_RenderList2D.AddText(80, 412, g_szNombre1, 2, 0);
    g_RenderList2D.AddText(16, 444, g_szLineaIntento, 0, 0);
    g_RenderList2D.AddText(590, 15, kWR, 0, 0);
    g_RenderList2D.AddText(510, 40, g_szRecordWR, 1, 0);
    g_RenderList2D.AddText(590, 65, kOR, 0, 0);
    g_RenderList2D.AddText(510, 90, g_szRecordOR, 1, 0);
    g_RenderList2D.AddText(25, 50, g_szIntento1, 0, 0);
    g_RenderList2D.AddText(25, 70, g_szIntento2, 0, 0);
    g_RenderList2D.AddText(25, 90, g_szIntento3, 0, 0);
}

// Places by best mark, greatest first, ties by the lower slot; every place
// of 1 .. n is held once.
void Rank(const float* best, int n, int* place) {
    // A place is 1 plus the number of slots ahead. Marks 7.10, 7.50, 7.10 give places 2, 1, 3: the
    // equal marks are split by slot. FieldEvent_ShowResults relies on no place being shared.
    for (int i = 0; i < n; ++i) {
        place[i] = 1;
        for (int j = 0; j < n; ++j)
            if (best[j] > best[i] || (best[j] == best[i] && j < i)) ++place[i];
    }
}

// Returns the array by reference, so the row size of 10 stays part of the type and sizeof works on
// a cell.
char (&MarkCells(int attempt))[8][10] {
    return attempt == 1 ? g_aszMarcaRes1 : attempt == 2 ? g_aszMarcaRes2 : g_aszMarcaRes3;
}

// Row 0 is the leader, while slot is the competitor's index. Rows are 22 apart, from y 148 down to
// 302 for the eighth. Each row and attempt needs its own buffer, because the texts show the
// buffers.
void ResultsRow(int row, int slot, int attempts) {
    const float y = 148.0f + 22.0f * static_cast<float>(row);
    const AthleteRecord* a = g_pJugadores[slot];
    FieldEvent_Print(g_aszNombreRes[row], sizeof g_aszNombreRes[row], "%s %s", a ? a->szNombre : "",
                  a ? a->szIniciales : "");
    CRenderList& list = g_MarcadorResultados.m_List;
    list.AddText(130, static_cast<int>(y), g_aszNombreRes[row], 2, 0);
    static const int kX[3] = {290, 375, 460};
    for (int n = 1; n <= attempts; ++n) {
        char(&cell)[10] = MarkCells(n)[row];
        const float m = FieldEvent_Mark(slot, n);
        // A mark of practically zero counts as a foul and shows the language file's foul word; the
        // board has no separate foul flag for each attempt.
        if (m < 0.001f)
            CopyText(cell, FieldEvent_Text(g_pCampo ? g_pCampo->langSection : "", "FALTA"));
        else
            FieldEvent_FormatMark(cell, sizeof cell, m, "");
        list.AddText(kX[n - 1], static_cast<int>(y), cell, 2, 0);
    }
}

}  // namespace

// Returns what vsnprintf returns: the length the full text would have, which can exceed size when
// the output was cut, or a negative value on an error.
int FieldEvent_Print(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}

void FieldEvent_FormatMark(char* out, size_t size, float mark, const char* suffix) {
    // A NaN would pass both range comparisons, so it is caught here first. An infinite mark also
    // becomes 0, not the upper limit.
    if (!std::isfinite(mark) || mark < 0.0f) mark = 0.0f;
    // Limits the number to seven characters, "9999.99", which fits the ten-byte cells of the
    // results board.
    if (mark > kMaxShown) mark = kMaxShown;
    std::snprintf(out, size, "%.2f%s", static_cast<double>(mark), suffix ? suffix : "");
}

// The result is never null, so callers can copy or print it directly; without a language file or
// an entry it is an empty string.
const char* FieldEvent_Text(const char* section, const char* key) {
    const char* text = g_pIniIdioma ? g_pIniIdioma->get_value_char(section, key) : nullptr;
    return text ? text : "";
}

// Run at the Init, after g_pPackCeldas is opened, since the cell pictures come from it. It creates
// every sprite first and then sets which are visible, because the visibility calls need the
// sprites to exist.
void FieldEvent_SetupHud(CQ7Pack* eventArchive) {
    LoadHudPictures(eventArchive);
    const char* empty = g_pCampo ? g_pCampo->emptyMark : "";
    for (int n = 1; n <= 3; ++n) std::snprintf(FieldEvent_MarkLine(n), sizeof g_szIntento1, "%s", empty);
    ShowCells(!TutorialBranch());
    Show(g_pBmpBandera, !TutorialBranch());
    g_iCursorX = 320;
    g_iCursorY = 444;
    for (CBitmap2D* s : {g_pBmpMoviola, g_pBmpCursor, g_pBmpR, g_pBmpPause, g_pBmpIntento1, g_pBmpIntento2,
                         g_pBmpIntento3, g_pBmpFaltaIntento})
        Show(s, false);
    // A tutorial branch shows the gauge regardless; otherwise it needs g_bControl off and a human
    // playing.
    if (g_pRadar) g_pRadar->Show(TutorialBranch() || (!g_bControl && !g_bUseCpu));
    if (g_bUseCpu) FieldEvent_ShowMeters(false);
}

// Only adds triangles and does not clear the panel, so call it once per event; FieldEvent_FreeHud
// empties it again.
void FieldEvent_BuildHudPanel() {
    const int green = Hud_Shade(0.0f, 0.3f, 0.0f, 1.0f), white = Hud_Shade(1.0f, 1.0f, 1.0f, 1.0f);
    const int grey = Hud_Shade(0.3f, 0.3f, 0.3f, 1.0f), red = Hud_Shade(0.3f, 0.0f, 0.0f, 1.0f);
    const int olive = Hud_Shade(0.3f, 0.3f, 0.0f, 1.0f);
    Marcador* p = &g_MarcadorHud;
    Rectangle(p, 0, 16, 432, 40, green, white);
    Rectangle(p, 0, 413, 432, 437, grey, white);
    Rectangle(p, 0, 445, 432, 469, green, white);
    Rectangle(p, 511, 16, 640, 40, white, red);
    Rectangle(p, 511, 66, 640, 90, white, olive);
    Rectangle(p, 0, 50, 200, 118, red, white);
}

// Refills the buffers on each call but adds the text objects only when they are not there yet. It
// also loads g_szFalta, so it has to run before FieldEvent_MarkFoul can write the foul word.
void FieldEvent_ShowTitles() {
    const char* section = g_pCampo ? g_pCampo->langSection : "";
    if (TutorialBranch()) {
        // The tutorial shows only the captions' title.
        CopyText(g_szTitulo, g_szTituloTutorial);
        // Shares the flag with the full set, so the other texts cannot be added until
        // FieldEvent_DeleteAllTexts has cleared it.
        if (!g_bTextosCreados) g_RenderList2D.AddText(16, 15, g_szTitulo, 0, 0);
        g_bTextosCreados = true;
        return;
    }
    CopyText(g_szTitulo, FieldEvent_Text(section, "TITULO"));
    CopyText(g_szFalta, FieldEvent_Text(section, "FALTA"));
    const AthleteRecord* a = g_pJugadores[0];
    FieldEvent_Print(g_szNombre1, sizeof g_szNombre1, "%s   %s", a ? a->szIniciales : "", a ? a->szNombre : "");
    const int event = g_pCampo ? g_pCampo->event : 0;
    FieldEvent_FormatMark(g_szRecordWR, sizeof g_szRecordWR, g_fRecordPrueba, "");
    // The record tables are indexed by the event number itself (5-12), not by the row of the
    // constants table.
    FieldEvent_FormatMark(g_szRecordOR, sizeof g_szRecordOR, g_iSexo == 0 ? g_afHORec[event] : g_afMORec[event], "");
    AddTitleTexts();
}

// Besides drawing the board, this ranks the competitors and stores their places in MiVPartida, so
// a call changes the match state.
void FieldEvent_ShowResults() {
    g_MarcadorResultados.Clear();
    // The foul picture must not stay up together with the board.
    if (g_bFalta == 1) FieldEvent_ShowFoulBanner(false);
    const int grey = Hud_Shade(0.5f, 0.5f, 0.5f, 1.0f);
    Rectangle(&g_MarcadorResultados, 106, 136, 534, 344, grey, grey);
    g_pBmpResultados =
        g_pImgResultados ? g_MarcadorResultados.m_List.AddBMP(g_pImgResultados, 320, 240, kCentre) : nullptr;
    // Both counts are clamped to the array sizes: best and place hold 8 entries, and an attempt
    // counter of 4 still means three columns.
    const int n = g_iNumJugadores < 1 ? 1 : (g_iNumJugadores > 8 ? 8 : g_iNumJugadores);
    const int attempts = g_iIntento < 1 ? 1 : (g_iIntento > 3 ? 3 : g_iIntento);
    float best[8];
    int place[8];
    for (int i = 0; i < n; ++i) best[i] = FieldEvent_Best(i, attempts);
    Rank(best, n, place);
    for (int i = 0; i < n; ++i) MiVPartida.e[i].nPuesto = place[i];
    for (int row = 0; row < n; ++row)
        for (int i = 0; i < n; ++i)
            if (place[i] == row + 1) {
                // Places are unique, so the first slot that matches is the only one for this row.
                ResultsRow(row, i, attempts);
                break;
            }
}

// Blanks the text buffers as well as the list. The limit of 10 is the size of the mark cells, the
// smallest buffers here.
void FieldEvent_ClearResults() {
    const int n = g_iNumJugadores < 0 ? 0 : (g_iNumJugadores > 8 ? 8 : g_iNumJugadores);
    for (int row = 0; row < n; ++row)
        for (char* text : {g_aszNombreRes[row], g_aszMarcaRes1[row], g_aszMarcaRes2[row], g_aszMarcaRes3[row]})
            std::snprintf(text, 10, " ");
    g_MarcadorResultados.Clear();
    // FieldEvent_EnterViewer hides this sprite through Show, which skips a null; a pointer kept
    // from the emptied board would be used there.
    g_pBmpResultados = nullptr;
}

// Changes visibility only; the contents of both panels are kept.
void FieldEvent_ShowPanels(bool visible) {
    g_MarcadorHud.m_bVisible = visible ? 1 : 0;
    g_MarcadorResultados.m_bVisible = visible ? 1 : 0;
}

void FieldEvent_ShowBanner(int attempt, bool visible) { Show(Banner(attempt), visible); }

void FieldEvent_ShowFoulBanner(bool visible) { Show(g_pBmpFaltaIntento, visible); }

// Swaps the picture on the existing sprite. If either is missing, the cell stays as it was.
void FieldEvent_SetCell(int attempt, bool valid) {
    CBitmap2D* cell = Cell(attempt);
    CQ7Image* image = valid ? g_pImgValido : g_pImgInvalido;
    if (cell && image) g_RenderList2D.ChangeBMP(cell, image);
}

char* FieldEvent_MarkLine(int attempt) {
    return attempt == 1 ? g_szIntento1 : attempt == 2 ? g_szIntento2 : g_szIntento3;
}

// Updates the flag, the mark line, the banner and the cell together, so the display agrees with
// g_bFalta. FieldEvent_ShowResults takes the banner down again but leaves the flag set.
void FieldEvent_MarkFoul(int attempt) {
    g_bFalta = 1;
    FieldEvent_Print(FieldEvent_MarkLine(attempt), sizeof g_szIntento1, "%s", g_szFalta);
    FieldEvent_ShowFoulBanner(true);
    FieldEvent_SetCell(attempt, false);
}

void FieldEvent_ShowMeters(bool visible) {
    Show(g_pBmpBarraFuerza, visible);
    Show(g_pBmpGauge1, visible);
    Show(g_pBmpMarcoAngulo, visible);
}

void FieldEvent_AddAngleText() {
    // The null test keeps repeated calls from stacking texts; after FieldEvent_DeleteAllTexts the
    // pointer is null and the text can be added again.
    if (!g_pTxtAngulo) g_pTxtAngulo = g_RenderList2D.AddText(564, 424, g_szAngulo, 3, 0);
}

// The pointers and the flag are reset along with the list. Otherwise FieldEvent_AddAngleText and
// FieldEvent_ShowTitles would take the deleted texts for present and not add them again.
void FieldEvent_DeleteAllTexts() {
    g_RenderList2D.DeleteAllTexts();
    g_RenderList2D.Remove(&g_MarcadorRecords);
    g_MarcadorRecords.Clear();
    g_pTxtAngulo = nullptr;
    g_pTxtRecord = nullptr;
    g_bTextosCreados = false;
}

// Switches from live play to the recorded frames, paused at the event's first viewer frame (1 for
// triple jump and pole vault, else 0). All texts are deleted here, so a record text has to be
// added after this call.
void FieldEvent_EnterViewer() {
    g_bEnJuego = 0;
    g_iCuadroRepe = static_cast<int16_t>(g_pCampo ? g_pCampo->firstViewerFrame : 0);
    FieldEvent_DeleteAllTexts();
    for (CBitmap2D* s : {g_pBmpMoviola, g_pBmpPause, g_pBmpCursor, g_pBmpR}) Show(s, true);
    for (CBitmap2D* s : {g_pBmpBandera, g_pBmpResultados, g_pBmpFaltaIntento, g_pBmpIntento1, g_pBmpIntento2,
                         g_pBmpIntento3})
        Show(s, false);
    ShowCells(false);
    FieldEvent_ShowMeters(false);
    if (g_pRadar) g_pRadar->Show(false);
    g_bReproduciendo = 0;
    g_iParpadeo = 0;
    g_bParpadeo = 0;
    // A left button already held on entry must be released first, so the same press does not also
    // work a viewer button.
    g_iBotonSoltar = g_pInput && (g_pInput->m_iMouseButtons & 1) != 0 ? 1 : 0;
    if (g_pBmpCursor) g_pBmpCursor->SetPos(g_iCursorX, g_iCursorY, 0);
}

// Brings back only the flag and the cells. The titles, meters and gauge that
// FieldEvent_EnterViewer removed or hid are left to the event.
void FieldEvent_LeaveViewerHud() {
    for (CBitmap2D* s : {g_pBmpMoviola, g_pBmpPause, g_pBmpCursor, g_pBmpR}) Show(s, false);
    Show(g_pBmpBandera, true);
    ShowCells(true);
    g_RenderList2D.DeleteText(&g_pTxtRecord);
}

// Copies the text into the global buffer the text object shows, so the caller's string need not
// last. The previous record text is deleted first, which leaves one at a time.
void FieldEvent_ShowRecordText(const char* text) {
    CopyText(g_szRecordTexto, text ? text : "");
    g_RenderList2D.DeleteText(&g_pTxtRecord);
    g_pTxtRecord = g_RenderList2D.AddText(292, 30, g_szRecordTexto, 1, 8);
}

// Empties the shared 2D list completely, not just the pictures loaded here. The panels and texts
// go first, then the sprites, and the images last, because sprites refer to them.
void FieldEvent_FreeHud() {
    g_MarcadorHud.Clear();
    g_MarcadorResultados.Clear();
    g_RenderList2D.Remove(&g_MarcadorHud);
    g_RenderList2D.Remove(&g_MarcadorResultados);
    FieldEvent_DeleteAllTexts();
    g_RenderList2D.DeleteAllBMPs();
    g_RenderList2D.FreeImages();
    // The sprites are gone, so each global is set to null; a later Show then does nothing instead
    // of touching freed memory.
    for (CBitmap2D** s : {&g_pBmpBandera, &g_pBmpGauge1, &g_pBmpMarcoAngulo, &g_pBmpBarraFuerza, &g_pBmpFaltaIntento,
                          &g_pBmpR, &g_pBmpIntento1, &g_pBmpIntento2, &g_pBmpIntento3, &g_pBmpCelda1, &g_pBmpCelda2,
                          &g_pBmpCelda3, &g_pBmpMoviola, &g_pBmpPause, &g_pBmpCursor, &g_pBmpResultados})
        *s = nullptr;
    for (CQ7Image** i : {&g_pImgResultados, &g_pImgValido, &g_pImgInvalido, &g_pImgVacio}) *i = nullptr;
    // The cell archive and the gauge are owned through these pointers. Deleting null does nothing,
    // so an event that never created them can still call this.
    delete g_pPackCeldas;
    g_pPackCeldas = nullptr;
    delete g_pRadar;
    g_pRadar = nullptr;
}

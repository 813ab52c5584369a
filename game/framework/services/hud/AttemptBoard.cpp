/*
 * Builds and updates a 2D score panel with coloured bands, lines of text, three attempt lamps and
 * a country flag. Create empties the old panel, loads the pictures, adds the bands and texts, and
 * then puts the panel on the global 2D list. Later calls change the text buffers, swap a lamp's
 * picture or switch visibility without rebuilding anything. Because Create blanks the buffers and
 * makes new lamps, texts and attempt results have to be set after it, whereas m_bShowRecords must
 * be decided before.
 */
#include "game/framework/services/hud/AttemptBoard.h"

#include <cstdio>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/TextField.h"

namespace {

constexpr unsigned kNoKey = 0xFF000000u;

// A null text changes nothing.
template <size_t N>
void SetIfGiven(char (&buffer)[N], const char* text) {
    if (text) CopyText(buffer, text);
}

}  // namespace

int Hud_Shade(float r, float g, float b, float a) { return static_cast<int>(Q7_PackColor(r, g, b, a)); }

// The two left corners have their own colours and the right ones share a colour, which gives a
// fade from left to right. Both triangles use the diagonal from top left to bottom right and turn
// the same way round.
void Hud_AddRectangle(Marcador* panel, float x0, float y0, float x1, float y1, int topLeft, int bottomLeft,
                      int right) {
    const Q7MarcadorCorner tl{x0, y0, topLeft}, bl{x0, y1, bottomLeft}, tr{x1, y0, right}, br{x1, y1, right};
    panel->AddTriangle(&tl, &tr, &br);
    panel->AddTriangle(&tl, &br, &bl);
}

void Hud_AddRecordBands(Marcador* panel) {
    constexpr int kDark = 40;
    // The bands cover 38 to 62 and 88 to 112, behind the record texts that CreateTexts puts at 40
    // and 90.
    for (float top : {38.0f, 88.0f}) Hud_AddRectangle(panel, 500, top, 640, top + 24, kDark, kDark, kDark);
}

CAttemptBoard::CAttemptBoard() = default;

void CAttemptBoard::Create() {
    // Takes the panel off the 2D list first, so a repeated Create does not leave it there twice.
    Clear();
    LoadBitmaps();
    BuildPanel();
    CreateTexts(true);
    g_RenderList2D.Append(&m_Panel);
}

void CAttemptBoard::Clear() {
    for (char* text : {m_szTitle, m_szAthlete, m_szClock, m_aszNames[0], m_aszNames[1], m_aszNames[2],
                       m_szWorldRecord, m_szOlympicRecord})
        text[0] = '\0';
    m_Panel.Clear();
    g_RenderList2D.Remove(&m_Panel);
    // These pointers came from the list inside the panel just cleared. Nulling them lets SetLamp
    // and ShowAttempts skip lamps that are gone.
    m_pValid = m_pInvalid = m_pEmpty = m_pFlagPicture = nullptr;
    m_apLamps[0] = m_apLamps[1] = m_apLamps[2] = nullptr;
    m_pFlag = nullptr;
}

void CAttemptBoard::LoadBitmaps() {
    CQ7Pack archive("marcador.dat");
    CRenderList& list = m_Panel.m_List;
    m_pValid = list.LoadImage("Valido.bmp", &archive, kNoKey);
    m_pInvalid = list.LoadImage("Invalido.bmp", &archive, kNoKey);
    m_pEmpty = list.LoadImage("Vacio.bmp", &archive, kNoKey);
    // All three lamps start as empty attempts, at 52, 74 and 96, next to the name rows at 50, 70
    // and 90.
    for (int i = 0; i < 3; ++i) m_apLamps[i] = list.AddBMP(m_pEmpty, 2, 52 + 22 * i, 4);
    // Without a first player the panel keeps its lamps but gets no flag.
    if (!g_pJugadores[0]) return;
    char name[16];
    // The country number is printed as a signed byte, so 7 gives "f7.bmp", and the longest name,
    // "f-128.bmp", fits the 16 characters with room to spare.
    std::snprintf(name, sizeof name, "f%d.bmp", static_cast<int>(static_cast<int8_t>(g_pJugadores[0]->nPais)));
    m_pFlagPicture = list.LoadImage(name, &archive, kNoKey);
    m_pFlag = list.AddBMP(m_pFlagPicture, 16, 406, 0);
}

void CAttemptBoard::BuildPanel() {
    const int white = Hud_Shade(1, 1, 1, 1);
    // The bands on the left fade from a colour to white; the two boxes at 511 run the opposite
    // way, from white to a colour.
    Hud_AddRectangle(&m_Panel, 0, 16, 432, 40, Hud_Shade(0, 0.3f, 0, 1), Hud_Shade(0, 1, 0, 1), white);
    Hud_AddRectangle(&m_Panel, 0, 413, 432, 437, Hud_Shade(0.3f, 0.3f, 0.3f, 1), Hud_Shade(0.3f, 0.3f, 0.3f, 1),
                     white);
    Hud_AddRectangle(&m_Panel, 0, 445, 432, 469, Hud_Shade(0, 0.3f, 0, 1), Hud_Shade(0, 0.3f, 0, 1), white);
    Hud_AddRectangle(&m_Panel, 0, 50, 200, 118, Hud_Shade(0.3f, 0, 0, 1), Hud_Shade(0.3f, 0, 1, 1), white);
    Hud_AddRectangle(&m_Panel, 511, 16, 640, 40, white, white, Hud_Shade(0.3f, 0, 0, 1));
    Hud_AddRectangle(&m_Panel, 511, 66, 640, 90, white, white, Hud_Shade(0.3f, 0.3f, 0, 1));
    // This flag is read again in CreateTexts, so it must not change between the two calls, or
    // bands and record texts would not match.
    if (m_bShowRecords) Hud_AddRecordBands(&m_Panel);
}

void CAttemptBoard::CreateTexts(bool flag) {
    if (!flag) return;
    CRenderList& list = m_Panel.m_List;
    list.AddText(16, 15, m_szTitle, 0, 0);
    list.AddText(80, 412, m_szAthlete, 2, 0);
    list.AddText(16, 444, m_szClock, 0, 0);
    if (m_bShowRecords) {
        list.AddText(590, 15, "WR", 0, 0);
        list.AddText(520, 40, m_szWorldRecord, 1, 0);
        list.AddText(590, 65, "OR", 0, 0);
        list.AddText(520, 90, m_szOlympicRecord, 1, 0);
    }
    for (int i = 0; i < 3; ++i) list.AddText(25, 50 + 20 * i, m_aszNames[i], 0, 0);
}


void CAttemptBoard::SetTitle(const char* text) { SetIfGiven(m_szTitle, text); }
void CAttemptBoard::SetAthleteName(const char* text) { SetIfGiven(m_szAthlete, text); }
void CAttemptBoard::SetClock(const char* text) { SetIfGiven(m_szClock, text); }
void CAttemptBoard::SetWorldRecord(const char* text) { SetIfGiven(m_szWorldRecord, text); }
void CAttemptBoard::SetOlympicRecord(const char* text) { SetIfGiven(m_szOlympicRecord, text); }

void CAttemptBoard::SetName(int i, const char* text) {
    if (i >= 0 && i < 3) SetIfGiven(m_aszNames[i], text);
}

void CAttemptBoard::SetLamp(int i, CQ7Image* picture) {
    // An index outside 0-2, or a call before Create, changes nothing.
    if (i >= 0 && i < 3 && m_apLamps[i]) m_Panel.m_List.ChangeBMP(m_apLamps[i], picture);
}

void CAttemptBoard::SetAttemptValid(int i) { SetLamp(i, m_pValid); }
void CAttemptBoard::SetAttemptInvalid(int i) { SetLamp(i, m_pInvalid); }
void CAttemptBoard::SetAttemptEmpty(int i) { SetLamp(i, m_pEmpty); }

void CAttemptBoard::SetVisible(bool flag) {
    m_bVisible = flag;
    // Hides the whole panel, lamps included, while ShowAttempts switches the lamps alone and
    // leaves the names in view.
    m_Panel.m_bVisible = flag ? 1 : 0;
}

void CAttemptBoard::ShowAttempts(bool flag) {
    m_bAttemptsVisible = flag;
    // Reaches just the lamps that exist now; those made by a later Create need another call.
    for (CBitmap2D* lamp : m_apLamps)
        if (lamp) lamp->m_bVisible = flag ? 1 : 0;
}

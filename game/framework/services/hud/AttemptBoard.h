#pragma once
// The attempt board of the weightlifting and target events: title, athlete,
// clock, three attempt lamps, three name lines, the records and the first
// competitor's flag on shaded bands. Everything it shows lives in the
// panel's own list; the panel joins the 2D overlay list on Create and must
// leave it (Clear) before the board is destroyed.
#include "engine/draw2d/Marcador.h"

class CBitmap2D;
class CQ7Image;

class CAttemptBoard {
public:
    static constexpr int kTextSize = 32;

    CAttemptBoard();
    CAttemptBoard(const CAttemptBoard&) = delete;
    CAttemptBoard& operator=(const CAttemptBoard&) = delete;

    // Clear, then pictures from "marcador.dat", bands and texts.
    void Create();
    // Empty texts, nothing in the panel, the panel out of the overlay list.
    void Clear();
    void Update() {}

    // Texts are copied (cut to 31 characters); a null text changes nothing.
    void SetTitle(const char* text);
    void SetAthleteName(const char* text);
    void SetClock(const char* text);
    void SetWorldRecord(const char* text);
    void SetOlympicRecord(const char* text);
    void SetName(int i, const char* text);  // i 0-2
    // Lamp i (0-2) shows "Valido.bmp", "Invalido.bmp" or "Vacio.bmp".
    void SetAttemptValid(int i);
    void SetAttemptInvalid(int i);
    void SetAttemptEmpty(int i);
    // Whether the next Create adds the record lines.
    void ShowRecords(bool flag) { m_bShowRecords = flag; }
    void SetVisible(bool flag);
    void ShowAttempts(bool flag);

    bool IsVisible() const { return m_bVisible; }
    const char* Title() const { return m_szTitle; }
    const Marcador& Panel() const { return m_Panel; }

private:
    void LoadBitmaps();
    void BuildPanel();
    void CreateTexts(bool flag);
    void SetLamp(int i, CQ7Image* picture);

    bool m_bVisible = true;
    bool m_bAttemptsVisible = true;
    bool m_bShowRecords = true;
    Marcador m_Panel;
    char m_szTitle[kTextSize] = {};
    char m_szAthlete[kTextSize] = {};
    char m_szClock[kTextSize] = {};
    char m_aszNames[3][kTextSize] = {};
    char m_szWorldRecord[kTextSize] = {};
    char m_szOlympicRecord[kTextSize] = {};
    CQ7Image* m_pValid = nullptr;
    CQ7Image* m_pInvalid = nullptr;
    CQ7Image* m_pEmpty = nullptr;
    CQ7Image* m_pFlagPicture = nullptr;
    CBitmap2D* m_apLamps[3] = {};
    CBitmap2D* m_pFlag = nullptr;
};

// Two shaded triangles over a layout rectangle: left corners top-left and
// bottom-left, right corners both `right` (colours packed by Q7_PackColor;
// the panel keeps the low byte, the red, as the grey).
void Hud_AddRectangle(Marcador* panel, float x0, float y0, float x1, float y1, int topLeft, int bottomLeft,
                      int right);
// Shade of an (r, g, b, a) colour for a panel corner.
int Hud_Shade(float r, float g, float b, float a);
// Dark bands under the world and Olympic record values (drawn at y 40 and
// 90, below their labels' bands), so that they read on sky and stands.
void Hud_AddRecordBands(Marcador* panel);

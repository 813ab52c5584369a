#pragma once
// The attempts window: a table between attempts that ranks the competitors
// by their best attempt so far, on a halving backdrop with "rinter.bmp"
// (from the venue's scoreboard archive). The panel joins the 2D overlay
// list on Open and leaves it on Close, which must come before it is
// destroyed.
#include "engine/draw2d/Marcador.h"

class CBitmap2D;
class CQ7Image;
class CText2D;

class CAttemptsWindow : public Marcador {
public:
    static constexpr int kRows = 8;
    static constexpr int kCellSize = 40;

    // `section` of the language texts holds the "FALTA" text (cut to 167).
    void Open(const char* section);
    // Texts are created when shown and deleted when hidden.
    void Show(bool flag);
    // While shown: the table for attempts 0 .. lastAttempt (clamped to 0-2).
    void Update(int lastAttempt);
    using Marcador::Update;  // the render list's per-frame step
    // Ranks by best of attempts 0 .. lastAttempt (non-finite marks count 0;
    // equal bests by lower slot), writes each place to its country record
    // and fills one row per place.
    void Fill(int lastAttempt);
    void Close();

    bool m_bIntegerMarks = false;  // marks as "%d"
    bool m_bMissedAsText = true;   // a mark below 0.001 as the "FALTA" text
    bool IsShown() const { return m_bShown; }
    const char* Label(int row) const { return m_aszLabels[row]; }
    const char* Cell(int row, int n) const { return m_aszCells[row][n]; }

private:
    int Rows() const;
    void CreateTexts();
    void DeleteTexts();
    void EmptyTexts();

    char m_aszLabels[kRows][kCellSize] = {};
    char m_aszCells[kRows][3][kCellSize] = {};
    char m_szSection[168] = {};
    bool m_bTextsCreated = false;
    bool m_bShown = false;
    CQ7Image* m_pBackdropPicture = nullptr;
    CBitmap2D* m_pBackdrop = nullptr;
    CText2D* m_apLabels[kRows] = {};
    CText2D* m_apCells[kRows][3] = {};
};

/*
 * Ranks the competitors by best mark and prints one row per place into fixed character cells that
 * back the panel's texts. Open builds the band and backdrop and joins the overlay list but adds no
 * texts; Show(true) creates them and lets Update work. Update blanks the cells, then Fill ranks,
 * stores nPuesto in MiVPartida and formats the rows. After Close, Update does nothing until the
 * next Show(true).
 */
#include "game/framework/services/hud/AttemptsWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Text2D.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/hud/AttemptBoard.h"

namespace {

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// The text, cut to the cell.
void CopyCut(char (&cell)[CAttemptsWindow::kCellSize], const char* text) {
    const size_t n = strnlen(text, sizeof cell - 1);
    std::memcpy(cell, text, n);
    cell[n] = '\0';
}

// The mark as the table shows it.
void FormatMark(char* out, size_t size, float mark, bool integer, const char* missed) {
    // A non-finite mark becomes 0, so it prints as the missed text when there is one; with
    // `missed` null it prints as a number.
    mark = Finite(mark);
    if (missed && mark < 0.001f) {
        std::snprintf(out, size, "%s", missed);
    } else if (integer) {
        // Casting a float beyond the int range is undefined, so the value is held within 2.0e9
        // first. The cast drops the fraction: 8.9 prints as 8.
        const float clamped = mark > 2.0e9f ? 2.0e9f : mark < -2.0e9f ? -2.0e9f : mark;
        std::snprintf(out, size, "%d", static_cast<int>(clamped));
    } else {
        std::snprintf(out, size, "%.2f", mark);
    }
}

}  // namespace

void CAttemptsWindow::Open(const char* section) {
    g_RenderList2D.Remove(this);
    DeleteTexts();
    Clear();
    m_pBackdrop = nullptr;
    m_pBackdropPicture = nullptr;
    const int grey = Hud_Shade(0.5f, 0.5f, 0.5f, 1.0f);
    Hud_AddRectangle(this, 106, 136, 534, 344, grey, grey, grey);
    if (g_pMarcadorDat) {
        m_pBackdropPicture = m_List.LoadImage("rinter.bmp", g_pMarcadorDat, 0xFF000000u);
        m_pBackdrop = m_List.AddBMP(m_pBackdropPicture, 320, 240, Q7_ANCHOR_CENTER);
    }
    std::snprintf(m_szSection, sizeof m_szSection, "%s", section ? section : "");
    m_bTextsCreated = false;
    // Both format flags return to their defaults here, so a caller must set them after Open.
    m_bIntegerMarks = false;
    m_bMissedAsText = true;
    g_RenderList2D.Append(this);
}

void CAttemptsWindow::Show(bool flag) {
    m_bShown = flag;
    m_bVisible = flag ? 1 : 0;
    if (m_pBackdrop) m_pBackdrop->m_bVisible = flag ? 1 : 0;
    if (flag)
        CreateTexts();
    else
        DeleteTexts();
}

int CAttemptsWindow::Rows() const {
    return g_iNumJugadores < 0 ? 0 : g_iNumJugadores > kRows ? kRows : g_iNumJugadores;
}

void CAttemptsWindow::CreateTexts() {
    // Without this test a second Show(true) would add another set of texts and lose the pointers
    // to the first.
    if (m_bTextsCreated) return;
    for (int r = 0; r < Rows(); ++r) {
        const int y = 148 + 22 * r;
        m_apLabels[r] = m_List.AddText(130, y, m_aszLabels[r], 2, 0);
        for (int n = 0; n < 3; ++n) m_apCells[r][n] = m_List.AddText(290 + 85 * n, y, m_aszCells[r][n], 2, 0);
    }
    m_bTextsCreated = true;
}

void CAttemptsWindow::DeleteTexts() {
    for (int r = 0; r < kRows; ++r) {
        m_List.DeleteText(&m_apLabels[r]);
        for (CText2D*& cell : m_apCells[r]) m_List.DeleteText(&cell);
    }
    m_bTextsCreated = false;
}

void CAttemptsWindow::EmptyTexts() {
    for (int r = 0; r < kRows; ++r) {
        m_aszLabels[r][0] = '\0';
        for (char* cell : m_aszCells[r]) cell[0] = '\0';
    }
}

void CAttemptsWindow::Update(int lastAttempt) {
    if (!m_bShown) return;
    // Fill writes just the rows and attempts in play, so older text in the other cells has to go
    // first.
    EmptyTexts();
    Fill(lastAttempt);
}

void CAttemptsWindow::Fill(int lastAttempt) {
    const int a = lastAttempt < 0 ? 0 : lastAttempt > 2 ? 2 : lastAttempt;
    const int count = Rows();
    float best[kRows] = {};
    for (int k = 0; k < count; ++k)
        for (int n = 0; n <= a; ++n) best[k] = std::fmax(best[k], Finite(MiVPartida.e[k].fIntento[n]));
    int slotOfPlace[kRows] = {};
    for (int k = 0; k < count; ++k) {
        // Place is 1 plus the number of competitors ahead, a tie going to the lower slot. Bests of
        // 5, 7, 7 and 0 give places 3, 1, 2 and 4, so slotOfPlace becomes 1, 2, 0, 3. No place is
        // shared, so no row is left without a slot.
        int place = 1;
        for (int j = 0; j < count; ++j)
            if (best[j] > best[k] || (best[j] == best[k] && j < k)) ++place;
        MiVPartida.e[k].nPuesto = place;
        slotOfPlace[place - 1] = k;
    }
    const char* missed = nullptr;
    if (m_bMissedAsText) {
        missed = g_pIniIdioma ? g_pIniIdioma->get_value_char(m_szSection, "FALTA") : nullptr;
        // Null would make FormatMark print the number, so an absent text becomes an empty cell
        // instead.
        if (!missed) missed = "";
    }
    for (int row = 0; row < count; ++row) {
        const int k = slotOfPlace[row];
        const AthleteRecord* athlete = g_pJugadores[k];
        char label[72];
        // At most 63 + 1 + 3 characters and the terminator fit the 72 bytes. CopyCut then keeps
        // 39, so a name that long leaves no room for the initials.
        std::snprintf(label, sizeof label, "%.63s %.3s", athlete ? athlete->szNombre : "",
                      athlete ? athlete->szIniciales : "");
        CopyCut(m_aszLabels[row], label);
        for (int n = 0; n <= a; ++n)
            FormatMark(m_aszCells[row][n], kCellSize, MiVPartida.e[k].fIntento[n], m_bIntegerMarks, missed);
    }
}

void CAttemptsWindow::Close() {
    g_RenderList2D.Remove(this);
    DeleteTexts();
    Clear();
    m_pBackdrop = nullptr;
    m_pBackdropPicture = nullptr;
    m_bShown = false;
}

/*
 * Checks the 2D overlays: attempts window, attempt board, bar gauge and loading bar, plus the text
 * that names the choice keys. The fixture writes small archives, loads the language texts and
 * points the competitor slots into a zeroed MiVPartida; tests fill in names and marks there and
 * read back labels, cells, ranks and picture cuts. Windows and boards enter g_RenderList2D while
 * open. Several are local variables, so they must be closed before TearDown, which deletes
 * whatever the list still holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "game/framework/services/hud/ChoicePrompt.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/hud/BarGauge.h"
#include "game/framework/services/hud/LoadBar.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/HudWriter.h"
#include "tools/fixtures/IniWriter.h"

namespace {

// "marcador.dat", an event archive with the gauge and the language texts.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::HudLook look;
        fixtures::PackWriter scoreboard, event, data;
        fixtures::AddScoreboardEntries(scoreboard, look);
        fixtures::AddGaugeEntries(event, look);
        data.AddText("SPANISH.INI", fixtures::IniWriter().Section("LONGITUD").Key("FALTA", "FOUL").Text());
        ASSERT_TRUE(scoreboard.Save("marcador.dat"));
        ASSERT_TRUE(event.Save("longjump.dat"));
        ASSERT_TRUE(data.Save("data.dat"));
        // The pack lasts only until SetUp returns, so the texts have to be loaded in full here.
        // The entry was written in capitals and is asked for in small letters: names are matched
        // without regard to case.
        CQ7Pack pack("data.dat");
        g_pIniIdioma = new CFileIni;
        g_pIniIdioma->LoadFromPack("spanish.ini", &pack);
        std::memset(&MiVPartida, 0, sizeof MiVPartida);
        // Slot i is athlete 2 of country i, the same record that Name writes to. Clearing the
        // block first is fine, as the pointers lead to its fixed storage.
        for (int i = 0; i < 8; ++i) g_pJugadores[i] = &MiVPartida.e[i].p[2];
    }
    void TearDown() override {
        delete g_pIniIdioma;
        g_pIniIdioma = nullptr;
        delete g_pMarcadorDat;
        g_pMarcadorDat = nullptr;
        // The objects go before the pictures they draw.
        g_RenderList2D.RemoveAndDeleteAllObjects();
        g_RenderList2D.FreeImages();
        g_iNumJugadores = 1;
    }
    // Cuts to the field sizes: 63 letters for the name and 3 for the initials.
    void Name(int slot, const std::string& name, const char* initials) {
        std::snprintf(MiVPartida.e[slot].p[2].szNombre, 64, "%s", name.c_str());
        std::snprintf(MiVPartida.e[slot].p[2].szIniciales, 4, "%s", initials);
    }
    testsupport::ScopedTempDir dir;
};

// Rows are in order of rank, not of slot. The bests are 5.0, 5.0 and 5.5, so slot 2 leads, and
// slots 0 and 1 tie and keep their order.
TEST_F(Hud, TheAttemptsWindowRanksEqualBestsByLowerSlotAndShowsFoulsAndWholeMarks) {
    g_pMarcadorDat = new CQ7Pack("marcador.dat");
    g_iNumJugadores = 3;
    Name(0, "Ana", "ESP");
    Name(1, "Bea", "GER");
    Name(2, "Cia", "BRA");
    const float marks[3][3] = {{5.0f, 0.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {5.5f, 0.0f, 0.0f}};
    for (int k = 0; k < 3; ++k) std::memcpy(MiVPartida.e[k].fIntento, marks[k], sizeof marks[k]);
    CAttemptsWindow window;
    window.Open("LONGITUD");
    EXPECT_TRUE(g_RenderList2D.Contains(&window));
    window.Show(true);
    // Attempts count from 0, so 1 fills the first two columns and leaves the third blank. A mark
    // of 0 in a shown column is a foul.
    window.Update(1);
    EXPECT_STREQ(window.Label(0), "Cia BRA");
    EXPECT_STREQ(window.Label(1), "Ana ESP");
    EXPECT_STREQ(window.Label(2), "Bea GER");
    EXPECT_EQ(MiVPartida.e[2].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 2);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 3);
    EXPECT_STREQ(window.Cell(1, 0), "5.00");
    EXPECT_STREQ(window.Cell(1, 1), "FOUL");
    EXPECT_STREQ(window.Cell(1, 2), "");  // attempt 2 not yet shown
    window.m_bIntegerMarks = true;
    window.m_bMissedAsText = false;
    window.Update(7);  // clamped to the third attempt
    // 5.5 is cut to 5, not rounded to 6.
    EXPECT_STREQ(window.Cell(0, 0), "5");
    EXPECT_STREQ(window.Cell(0, 2), "0");
    window.Show(false);
    window.Update(0);  // hidden: nothing changes
    EXPECT_STREQ(window.Cell(0, 0), "5");
    // The window is on the stack, so it has to leave the list before the list deletes its objects.
    window.Close();
    EXPECT_FALSE(g_RenderList2D.Contains(&window));
}

// Twelve competitors are asked for, but there are eight slots. The table must hold to its own
// limits for texts, numbers and attempts.
TEST_F(Hud, LongNamesHugeAndWildMarksAndTooManyCompetitorsStayInsideTheTable) {
    g_iNumJugadores = 12;
    Name(0, std::string(63, 'n'), "XYZ");
    MiVPartida.e[0].fIntento[0] = 3.0e38f;
    MiVPartida.e[1].fIntento[0] = NAN;
    MiVPartida.e[2].fIntento[0] = 1.0f;
    // The empty slot still takes a place in the ranking, which is why slot 7 ends eighth below.
    g_pJugadores[3] = nullptr;
    CAttemptsWindow window;
    window.Open("LONGITUD");  // no venue: no backdrop picture, no crash
    window.Show(true);
    window.m_bIntegerMarks = true;
    // A negative attempt is raised to the first one, so column 0 is filled.
    window.Update(-4);
    // 63 letters, a space and 3 initials make 67 characters, cut to 39.
    EXPECT_EQ(std::strlen(window.Label(0)), 39u);
    // The value is held to 2000000000 before it becomes an int, since converting a float beyond
    // the int range is undefined in C++.
    EXPECT_STREQ(window.Cell(0, 0), "2000000000");
    // Row 1 is slot 2 with its mark of 1.0; the slot that holds NAN comes after it.
    EXPECT_STREQ(window.Cell(1, 0), "1");
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 3);  // not a number ranks as 0
    EXPECT_EQ(MiVPartida.e[7].nPuesto, 8);
    window.m_bIntegerMarks = false;
    window.Update(0);
    // 3.0e38 has 39 digits before its decimal point, so the cut leaves digits only.
    EXPECT_EQ(std::strlen(window.Cell(0, 0)), 39u);
    window.Close();
}

TEST_F(Hud, TheAttemptBoardCutsItsTextsAndBuildsWithoutAFirstCompetitor) {
    CAttemptBoard board;
    g_pJugadores[0] = nullptr;
    board.Create();
    EXPECT_TRUE(g_RenderList2D.Contains(&board.Panel()));
    // Each band is two triangles, so 6 vertices: 8 bands make 48. Without the two for the records
    // it is 6 * 6 = 36.
    EXPECT_EQ(board.Panel().m_Vertices.size(), 48u) << "six shaded bands, two dark ones under the records";
    const std::string title31(31, 't');
    board.SetTitle(title31.c_str());
    EXPECT_EQ(board.Title(), title31);
    // The 32nd character is dropped; the title holds 31.
    board.SetTitle((title31 + "u").c_str());
    EXPECT_EQ(board.Title(), title31);
    board.SetTitle(nullptr);
    EXPECT_EQ(board.Title(), title31);
    board.SetAttemptValid(0);
    board.SetAttemptInvalid(5);
    board.SetVisible(false);
    EXPECT_EQ(board.Panel().m_bVisible, 0);
    board.Clear();
    EXPECT_FALSE(g_RenderList2D.Contains(&board.Panel()));
    EXPECT_STREQ(board.Title(), "");
    // Set before Create, because the bands are built there.
    board.ShowRecords(false);
    board.Create();
    EXPECT_EQ(board.Panel().m_Vertices.size(), 36u) << "no records, no bands for them";
    board.Clear();
}

// The cut is the hidden part of a bar 150 high: 0.5 hides 75, 1 hides nothing. Values outside 0 to
// 1 are brought back to the nearer end, and NAN counts as 0.
TEST_F(Hud, TheBarGaugeIsHiddenUntilItsFirstUpdateAndItsValueIsClamped) {
    CQ7Pack event("longjump.dat");
    CBarGauge gauge;
    gauge.Create(500, 100, &event);
    EXPECT_EQ(g_RenderList2D.ImageCount(), 2);
    EXPECT_EQ(gauge.Bar()->m_bVisible, 0);
    struct Row {
        float value;
        int cut;
    };
    for (const Row& r : {Row{0.5f, 75}, Row{0.0f, 150}, Row{1.0f, 0}, Row{7.0f, 0}, Row{-2.0f, 150}, Row{NAN, 150}}) {
        gauge.SetValue(r.value);
        gauge.Update();
        EXPECT_EQ(gauge.Bar()->m_iCutTop, r.cut) << r.value;
    }
    EXPECT_EQ(gauge.Bar()->m_bVisible, 1);
    gauge.Destroy();
    EXPECT_EQ(g_RenderList2D.ImageCount(), 0);
    EXPECT_EQ(g_RenderList2D.ObjectCount(), 0);
    gauge.Create(0, 0, &event);
    // The list has already deleted the gauge's objects, so Destroy must not delete them again, yet
    // it still has to give back the pictures.
    g_RenderList2D.RemoveAndDeleteAllObjects();  // the screen ended first
    gauge.Destroy();
    EXPECT_EQ(g_RenderList2D.ImageCount(), 0);
}

// Here the cut comes from the right of a bar 200 wide: 0.25 shows 50 and hides 150.
TEST_F(Hud, TheLoadingBarShowsItsLeftFractionAndLeavesNoPictureBehind) {
    LoadBar_Create();
    ASSERT_NE(g_pLoadBar, nullptr);
    struct Row {
        float p;
        int cut;
    };
    for (const Row& r : {Row{1.0f, 0}, Row{0.0f, 200}, Row{0.25f, 150}, Row{-3.0f, 200}, Row{9.0f, 0}}) {
        LoadBar_Progress(r.p);
        EXPECT_EQ(g_pLoadBar->m_iCutRight, r.cut) << r.p;
    }
    LoadBar_Remove();
    EXPECT_EQ(g_pLoadBar, nullptr);
    EXPECT_EQ(g_RenderListLoading.ImageCount(), 0);
    EXPECT_EQ(g_RenderListLoading.ObjectCount(), 0);
    // Removing a bar that is already gone, and a notice without texts, just have to return.
    LoadBar_Remove();
    Hud_NotifyText(nullptr, nullptr);
}

}  // namespace

TEST(ChoicePrompt, NamesTheKeysThatChangeAndConfirmOrTheMouse) {
    // The first key is up, the second down and the fourth confirm; the third and fifth do not
    // appear in the text. 250 has no name and 300 is no key code, so both print as "?".
    const int one[5] = {32, 34, 46, 48, 47}, two[5] = {75, 77, 71, 76, 0}, odd[5] = {250, 34, 0, 300, 0};
    const struct {
        const int* keys;
        bool mouse;
        const char* text;
    } rows[] = {
        {one, false, "D: UP   G: DOWN   HOLD B: CONFIRM"},
        {two, false, "NUMPAD4: UP   NUMPAD6: DOWN   HOLD NUMPAD5: CONFIRM"},
        {odd, false, "?: UP   G: DOWN   HOLD ?: CONFIRM"},
        {one, true, "MOUSE: UP/DOWN   HOLD RIGHT BUTTON: OK"},
    };
    for (const auto& r : rows) {
        char text[96];
        ChoicePrompt_Controls(text, sizeof text, r.keys, r.mouse);
        EXPECT_STREQ(text, r.text);
    }
    char small[8];
    ChoicePrompt_Controls(small, sizeof small, one, false);
    // Eight bytes hold seven characters and the terminator, so the text is cut but still ends
    // properly.
    EXPECT_STREQ(small, "D: UP  ");
}

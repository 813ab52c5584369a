// The results screens and the combined-events standings without a display:
// their texts, rows, placings and points, driven through the menu system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/career/screens/CareerScreens.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/results/Results.h"
#include "game/framework/results/ResultsScreen.h"
#include "game/framework/results/ResultsText.h"
#include "game/framework/screens/MainMenu.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tools/fixtures/LauncherKit.h"

namespace {

// Times cut rather than round: 9876.9 ms reads 09.87, not 09.88. The minutes field appears once
// there is a whole minute, so 65430 ms gives 01:05.43 and 9870 ms just 09.87. Zero, negative and
// NaN times share the text 00.00.
TEST(ResultsText, TimesReactionsAndMarksReadAsOnTheScreen) {
    char t[32];
    const struct {
        float ms;
        const char* text;
    } times[] = {{65430.0f, "01:05.43"}, {9870.0f, "09.87"}, {9876.9f, "09.87"},
                 {0.0f, "00.00"},       {-5.0f, "00.00"},   {std::nanf(""), "00.00"}};
    for (const auto& c : times) {
        Results_TimeText(t, sizeof t, c.ms);
        EXPECT_STREQ(t, c.text) << c.ms;
    }
    // A time far beyond the range of an int has no fixed text here; the check is that the result
    // still ends inside the 32-byte buffer.
    Results_TimeText(t, sizeof t, 1.0e30f);
    EXPECT_LT(std::strlen(t), sizeof t);
    EXPECT_EQ(Results_ReactionPercent(150.0f), 85);
    // The percentage falls as the reaction grows, and a huge reaction stops at a fixed floor of
    // -2000000000 instead of overflowing the int.
    EXPECT_EQ(Results_ReactionPercent(1.0e30f), -2000000000);
    // Event 5 is written with two decimals, rounded (8.127 gives 8.13), while events 27, 29 and 30
    // are written as whole numbers, cut (142.6 gives 142). Zero is a real mark in event 30, but in
    // event 5 zero and 0.001 both give the no-result word, as do negative and NaN marks.
    const struct {
        int event;
        float mark;
        const char* text;
    } marks[] = {{5, 0.0f, "NULO"},  {5, 0.001f, "NULO"}, {5, 8.127f, "8.13"}, {30, 0.0f, "0"},
                 {27, 142.6f, "142"}, {29, 17.0f, "17"},   {27, -1.0f, "NULO"}, {10, std::nanf(""), "NULO"}};
    for (const auto& c : marks) {
        Results_MarkText(t, sizeof t, c.event, c.mark, "NULO");
        EXPECT_STREQ(t, c.text) << c.event << " " << c.mark;
    }
    Results_MarkText(t, sizeof t, 5, 3.0e38f, "NULO");
    EXPECT_LT(std::strlen(t), sizeof t);
}

TEST(ResultsText, CombinedPointsFollowTheTableAndGiveNothingForNoResult) {
    const float none[3] = {0, 0, 0};
    const float high[3] = {2.05f, 2.10f, 0.0f};
    const float fouls[3] = {0.0f, -1.0f, 0.0f};
    // The race time comes in milliseconds and is scored in seconds: 18 - 10.39 leaves 7.61 as the
    // base of the power. The attempts array plays no part for a race.
    EXPECT_EQ(Combined_Points(0, 0, 10390.0f, none),
              static_cast<int>(25.43f * std::pow(18.0f - 10.39f, 1.81f)));
    // The best attempt counts, and jumps are scored in centimetres: 2.10 m is 210, less 75 leaves
    // the 135 in the expected value.
    EXPECT_EQ(Combined_Points(0, 7, 0.0f, high), static_cast<int>(0.84f * std::pow(135.0f, 1.42f)));
    // Zero and negative attempts are both no result, so a set made only of them scores nothing.
    EXPECT_EQ(Combined_Points(0, 11, 0.0f, fouls), 0);
    EXPECT_EQ(Combined_Points(0, 0, 0.0f, none), 0) << "a race without a time";
    // 51.39 x (200 - 1.5)^1.05 is roughly 13,290, past the limit. The answer is then 0, not the
    // limit itself.
    const float far[3] = {200.0f, 0, 0};
    EXPECT_EQ(Combined_Points(0, 9, 0.0f, far), 0) << "a throw that would score past 10,000";
    EXPECT_EQ(Combined_Points(1, 13, 130000.0f, none),
              static_cast<int>(0.11f * std::pow(254.0f - 130.0f, 1.88f)));
    // A pair without a row in the table still gets constants, which add up to 3. The last row of
    // the next test works with 1, 1 and 1.
    const CombinedConstants other = Combined_Constants(0, 1);
    EXPECT_EQ(other.a + other.b + other.c, 3.0f);
}

// One worked result per row of the table, with its working: points =
// trunc(A x^C); races x = B - seconds, jumps x = best in cm - B, throws
// x = best in m - B.
TEST(ResultsText, CombinedPointsOfEveryRowOfTheTable) {
    const struct {
        int sex, event;
        float result, best;  // the time in ms for a race, else the best attempt
        int points;
    } rows[] = {
        {0, 0, 10390.0f, 0, 1001},    // 25.43 x (18 - 10.39)^1.81 = 1001.50
        {0, 2, 46500.0f, 0, 978},     // 1.53 x (82 - 46.5)^1.81 = 978.60
        {0, 3, 14200.0f, 0, 948},     // 5.74 x (28.5 - 14.2)^1.92 = 948.76
        {0, 5, 0, 7.50f, 912},        // 0.14 x (750 - 220)^1.4 = 912.25
        {0, 7, 0, 2.10f, 889},        // 0.84 x (210 - 75)^1.42 = 889.92
        {0, 8, 0, 5.00f, 879},        // 0.27 x (500 - 100)^1.35 = 879.32
        {0, 9, 0, 15.0f, 790},        // 51.39 x (15 - 1.5)^1.05 = 790.19
        {0, 10, 0, 65.0f, 813},       // 10.14 x (65 - 7)^1.08 = 813.84
        {0, 11, 0, 45.0f, 767},       // 12.91 x (45 - 4)^1.1 = 767.34
        {0, 14, 270000.0f, 0, 593},   // 0.03 x (480 - 270)^1.85 = 593.24
        {1, 1, 24000.0f, 0, 981},     // 4.99 x (42.5 - 24)^1.81 = 981.03
        {1, 3, 13500.0f, 0, 1037},    // 9.23 x (26.7 - 13.5)^1.83 = 1037.17
        {1, 5, 0, 6.50f, 960},        // 0.18 x (650 - 210)^1.41 = 960.60
        {1, 7, 0, 1.80f, 940},        // 1.84 x (180 - 75)^1.34 = 940.18
        {1, 9, 0, 15.0f, 861},        // 56.02 x (15 - 1.5)^1.05 = 861.38
        {1, 10, 0, 50.0f, 860},       // 15.98 x (50 - 3.8)^1.04 = 860.61
        {1, 13, 130000.0f, 0, 948},   // 0.11 x (254 - 130)^1.88 = 948.47
        {1, 0, 0, 9.0f, 0},           // no row: x = 0 for a race without a time
        {1, 11, 0, 9.0f, 8},          // no row for women: 1 x (9 - 1)^1 = 8
    };
    for (const auto& r : rows) {
        // The best attempt sits between two zeros, so code that took the first or the last attempt
        // would score nothing here.
        const float attempts[3] = {0.0f, r.best, 0.0f};
        EXPECT_EQ(Combined_Points(r.sex, r.event, r.result, attempts), r.points) << r.sex << "/" << r.event;
    }
}

// Fixture for the results screens: eight countries with known names, no marks, and a return hook
// that the tests can recognise. Each test fills in marks or places, sets g_pfnEnd to the screen's
// closing function and calls the screen's Init function directly.
class ResultsScreens : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(fixtures::WriteResultsArchives(""));
        // Clearing the whole block makes every attempt zero, and leaves zero bytes behind each
        // name, which the longest-name test depends on.
        memset(&MiVPartida, 0, sizeof MiVPartida);
        for (int c = 0; c < 8; ++c) {
            // All athletes of a country get the same name, so the expected texts hold whichever
            // athlete the screen picks for the event.
            for (AthleteRecord& a : MiVPartida.e[c].p) {
                std::snprintf(a.szNombre, sizeof a.szNombre, "ATLETA %d", c);
                std::snprintf(a.szIniciales, sizeof a.szIniciales, "C%d", c);
            }
        }
        g_bRed = g_bSplit = g_iTurnoSplit = 0;
        g_iModoJuego = 3;  // keep the music as it is
        // Screens leave through g_pfnRetorno, so a test sees that a screen has been left when
        // g_pfnInit equals Back.
        g_pfnRetorno = Back;
        g_bSalirPrueba = 0;
    }
    void TearDown() override {
        // The open screen is closed before the base fixture is torn down. A test that has already
        // closed its screen must clear g_pfnEnd, or the screen would be closed a second time here.
        if (g_pfnEnd) g_pfnEnd();
        g_pfnEnd = nullptr;
        MenuTest::TearDown();
    }
    // Stands in for the screen that follows. It installs a loop that does nothing and clears
    // g_pfnEnd, so TearDown has nothing left to close.
    static bool Back() {
        g_pfnLoop = [] { return true; };
        g_pfnEnd = nullptr;
        return true;
    }
    // Copies the bound text of each label in label order. The tests index this list by row times
    // texts per row, plus the column.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (CTextMenu* label : Labels()) out.push_back(label->m_pszBound);
        return out;
    }
    static void Marks(int c, float a, float b, float d) {
        MiVPartida.e[c].fIntento[0] = a;
        MiVPartida.e[c].fIntento[1] = b;
        MiVPartida.e[c].fIntento[2] = d;
    }
};

TEST_F(ResultsScreens, RaceRowsFollowThePlacesWithLanesTimesAndReactions) {
    g_iNumJugadores = 4;
    g_iPrueba = 0;
    // The places are indexed by country: country 1 won, then countries 0, 3 and 2. The rows must
    // follow the places, not the country numbers.
    const int places[4] = {2, 1, 4, 3};
    for (int c = 0; c < 4; ++c) {
        MiVPartida.e[c].nPuesto = places[c];
        MiVPartida.e[c].fResultado = 9870.0f + 100.0f * c;
        MiVPartida.e[c].fReaccion = 150.0f;
    }
    // Only 63 bytes are filled; the byte after them is still zero from SetUp and ends the string.
    for (AthleteRecord& a : MiVPartida.e[0].p) memset(a.szNombre, 'N', 63);  // a name at its longest
    g_pfnEnd = End_ResCarreras;
    ASSERT_TRUE(Init_ResCarreras());
    const std::vector<std::string> t = Texts();
    ASSERT_EQ(t.size(), 24u) << "four rows of six texts";
    // Lanes are handed out by place: first gets 5, second 4, third 6 and fourth 3. Country 0 came
    // second, hence lane 4 at index 0.
    const int lanes[4] = {4, 5, 3, 6};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(MiVPartida.e[c].nCalle, lanes[c]);
    EXPECT_EQ(t[0], "1");
    EXPECT_EQ(t[1], "5") << "row 1 is country 1's, in lane 5";
    EXPECT_EQ(t[2], "ATLETA 1");
    // Country 1 ran 9870 + 100 = 9970 ms.
    EXPECT_EQ(t[4], "09.97");
    EXPECT_EQ(t[5], "85%");
    // Row 2 starts at index 6, and its name is the third text, so index 8 is the long name of
    // country 0, which came through uncut.
    EXPECT_EQ(t[8], std::string(63, 'N'));
    EXPECT_EQ(Labels()[6]->m_uColour, kResultsGreen);
    EXPECT_EQ(Labels()[0]->m_uColour, kResultsWhite);
    int bars = 0;
    // Each row also has a bar with the reaction percentage. All four countries reacted in 150 ms,
    // so four bars must stand at 85.
    for (CMenuObject* w : MenuChildren())
        if (auto* bar = dynamic_cast<CSliderMenu*>(w)) bars += bar->m_iValue == 85;
    EXPECT_EQ(bars, 4);
    Press(28);
    EXPECT_EQ(g_pfnInit, Back);
}

TEST_F(ResultsScreens, DistanceRacesShowNoReactionAndAnEmptyPlaceLeavesItsRowOut) {
    g_iNumJugadores = 3;
    g_iPrueba = 16;
    MiVPartida.e[0].nPuesto = 1;
    MiVPartida.e[1].nPuesto = 3;
    // Two countries hold place 3 and nobody place 2. The shared place yields a single row, so the
    // total is 2 x 5 texts rather than 3 x 5.
    MiVPartida.e[2].nPuesto = 3;
    g_pfnEnd = End_ResCarreras;
    ASSERT_TRUE(Init_ResCarreras());
    EXPECT_EQ(Texts().size(), 10u) << "rows 1 and 3 of five texts; no second place";
}

TEST_F(ResultsScreens, SplitScreenAttemptsShowOnceAfterPlayerTwoWithBothPlayersMarks) {
    g_bSplit = 1;
    g_iNumJugadores = 2;
    g_iPrueba = 5;
    // In split screen both players compete in country slot 0, one after the other. The first visit
    // to the screen puts player one's marks aside and shows nothing.
    Marks(0, 8.00f, 0.0f, 7.5f);  // player one
    g_pfnEnd = End_ResSaltos;
    ASSERT_TRUE(Init_ResSaltos());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(g_iTurnoSplit, 1);
    Tick();
    EXPECT_EQ(g_pfnInit, Back) << "player two's turn follows";
    End_ResSaltos();
    Marks(0, 0.0f, 8.00f, std::nanf(""));  // player two, tied on 8.00
    // The second visit moves the marks now in slot 0 to slot 1 and puts player one's back in slot
    // 0, so 7.5 is expected in slot 0 again. The tie on 8.00 goes to player one.
    ASSERT_TRUE(Init_ResSaltos());
    EXPECT_EQ(g_iTurnoSplit, 2);
    EXPECT_EQ(MiVPartida.e[0].fIntento[2], 7.5f);
    EXPECT_EQ(MiVPartida.e[1].fIntento[1], 8.00f);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 2);
    const std::vector<std::string> t = Texts();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[1], "ATLETA 0");
    // Rows have six texts, with the three attempts at columns 3 to 5. Index 4 is player one's
    // second attempt, a zero, and index 11 is player two's third, the NaN.
    EXPECT_EQ(t[4], "NULO");
    EXPECT_EQ(t[11], "NULO");
    End_ResSaltos();
    // The screen is already closed, so TearDown must not close it again. Closing after the second
    // visit also sets the turn back to 0.
    g_pfnEnd = nullptr;
    EXPECT_EQ(g_iTurnoSplit, 0);
}

TEST_F(ResultsScreens, InfiniteTiesStillEndAndNetworkRowsArePlacedLowerRowFirst) {
    // Infinite marks rank below any finite one, so country 2 wins with 1.0e30. The two infinite
    // marks must still get different places, and the placing must finish.
    Marks(0, INFINITY, 0, 0);
    Marks(1, INFINITY, 0, 0);
    Marks(2, 1.0e30f, 0, 0);
    Results_PlaceByBest(3);
    EXPECT_EQ(MiVPartida.e[2].nPuesto, 1);
    EXPECT_NE(MiVPartida.e[0].nPuesto, MiVPartida.e[1].nPuesto);

    g_iNumHum = 2;
    g_iJugadorActual = 1;
    const float rows[4][3] = {{7.0f, 0, 0}, {0, 7.0f, 0}, {6.5f, 0, 0}, {5.0f, 0, 0}};
    memcpy(g_afMarcas, rows, sizeof rows);
    // A first mark of -1 means that the row has not arrived.
    for (int r = 4; r < 8; ++r) g_afMarcas[r][0] = -1.0f;
    g_iMarcasRecibidas = 5;  // a repeated message counted twice
    // The number of places comes from the rows that are in, not from the message counter of 5.
    // Rows 0 and 1 tie on 7.0, and the lower row is placed first.
    EXPECT_EQ(Results_PlaceReceived(4), 4);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 2);
    EXPECT_EQ(MiVPartida.e[3].nPuesto, 4);
    g_afMarcas[1][0] = -1.0f;  // a human not in yet: three places
    EXPECT_EQ(Results_PlaceReceived(4), 3);
    EXPECT_FALSE(AllMarksIn());
    // Only the rows of the human players are waited for. With one human, row 0 is enough, although
    // row 1 is still missing.
    g_iNumHum = 1;
    EXPECT_TRUE(AllMarksIn());
}

TEST_F(ResultsScreens, StandingsAddTheEventsPointsAndListEqualTotalsInCountryOrder) {
    g_iNumJugadores = 3;
    g_iPrueba = 11;
    g_iSexo = 0;
    Marks(0, 40.0f, 0, 0);
    Marks(1, 50.0f, 0, 0);
    Marks(2, 40.0f, 0, 0);
    // Points from earlier events: the new points must be added to nPuntos, not replace it, while
    // nPuntosCombinada starts from zero.
    MiVPartida.e[0].nPuntos = 100;
    g_pfnEnd = End_ResDecathlon;
    ASSERT_TRUE(Init_ResDecathlon());
    const int low = Combined_Points(0, 11, 0, MiVPartida.e[0].fIntento);
    const int high = Combined_Points(0, 11, 0, MiVPartida.e[1].fIntento);
    EXPECT_EQ(MiVPartida.e[0].nPuntos, 100 + low);
    EXPECT_EQ(MiVPartida.e[2].nPuntosCombinada, low);
    const std::vector<std::string> t = Texts();
    // Three rows of five texts. Country 1 leads with 50 m, then countries 0 and 2 with 40 m each.
    // The third row is numbered 3 despite the equal totals.
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t[0], "1");
    EXPECT_EQ(t[1], "ATLETA 1");
    EXPECT_EQ(t[4], std::to_string(high));
    EXPECT_EQ(t[6], "ATLETA 0") << "equal totals keep their country order";
    EXPECT_EQ(t[11], "ATLETA 2");
    EXPECT_EQ(t[10], "3");
    g_iTipoCompeticion = 0;
    EXPECT_EQ(g_pfnInitAtletas, Init_Atletas) << "the career's athlete screen";
    // With no athlete screen hooked in, leaving the standings leads to the not-available screen,
    // which returns to the main menu. The hook is a global shared with other tests, so it is put
    // back straight after the key press.
    g_pfnInitAtletas = nullptr;
    Press(28);
    g_pfnInitAtletas = Init_Atletas;
    EXPECT_EQ(g_pfnInit, Init_PruebaNoDisponible) << "without an athlete screen";
    EXPECT_EQ(g_pfnRetorno, Init_MainMenu);
}

TEST_F(ResultsScreens, StandingsAfterEscapeScoreNothing) {
    g_iNumJugadores = 2;
    g_iPrueba = 9;
    Marks(0, 16.0f, 0, 0);
    // After Escape the standings build no labels and go on to the competition's screen at the next
    // tick. The 16 m throw would otherwise have scored.
    g_bSalirPrueba = 1;
    g_pfnInitCompeticion = Back;
    g_pfnEnd = End_ResDecathlon;
    ASSERT_TRUE(Init_ResDecathlon());
    EXPECT_TRUE(Texts().empty());
    Tick();
    EXPECT_EQ(g_pfnInit, g_pfnInitCompeticion);
    EXPECT_EQ(MiVPartida.e[0].nPuntosCombinada, 0);
    g_pfnInitCompeticion = nullptr;
}

}  // namespace

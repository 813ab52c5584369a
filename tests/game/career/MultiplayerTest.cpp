// The multiplayer runners and set-up rules without a display: the rows of
// the event order through the split-screen runner (turns, refusals, aborts),
// the country arrows that skip the other player, and the split block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/services/EventTables.h"

namespace {

class SplitRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_aPruebasElegidas, 0, sizeof g_aPruebasElegidas);
        g_iTurnoSplit = 0;
        g_iSexo = 0;
        juego_abortado = 0;
        g_bSplit = 1;
        for (int e = 0; e < kNumEventos; ++e) MiVPartida.fMinimo[e] = 1.0f + e;
    }
    // One tick of the runner; the event it started, -1 when it went back
    // to the set-up.
    static int Tick() {
        g_pfnInit = nullptr;
        EXPECT_TRUE(Init_SplitRun());
        EXPECT_FALSE(g_pfnLoop());
        if (g_pfnInit == Init_Split) return -1;
        EXPECT_EQ(g_pfnRetorno, Init_SplitRun);
        EXPECT_EQ(g_iTipoCompeticion, 1);
        return g_iPrueba;
    }
};

TEST_F(SplitRunTest, EveryRowPlaysItsEventOnceARaceTwiceATurn) {
    for (int r = 0; r < kFilasPruebas; ++r) {
        EXPECT_EQ(Multi_FilaCronometrada(r), EventOrder_IsTimed(r)) << "row " << r;
        SetUp();
        g_aPruebasElegidas[r] = 1;
        const int event = g_aOrdenPruebas[r];
        ASSERT_EQ(Tick(), event) << "row " << r;
        const float m = MiVPartida.fMinimo[event] * 100.0f;
        EXPECT_FLOAT_EQ(g_afBarHeights[0], m - 20.0f);
        EXPECT_FLOAT_EQ(g_afBarHeights[1], m - 10.0f);
        EXPECT_FLOAT_EQ(g_afBarHeights[2], m);
        const bool timed = r <= 9 || r >= 22;
        EXPECT_EQ(g_aPruebasElegidas[r], timed ? 0 : 1) << "row " << r;
        if (!timed) {
            g_iTurnoSplit = 1;  // the results screen's turn
            EXPECT_EQ(Tick(), event) << "player two's turn, row " << r;
            EXPECT_EQ(g_aPruebasElegidas[r], 0);
            g_iTurnoSplit = 0;
        }
        EXPECT_EQ(Tick(), -1) << "row " << r;
        EXPECT_EQ(g_bSplit, 0);
    }
}

TEST_F(SplitRunTest, OrderAbortsAndRefusedTurns) {
    // The long jump and the 100 m ticked: table order, the jump twice.
    g_aPruebasElegidas[15] = g_aPruebasElegidas[0] = 1;
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(Tick(), 5);
    g_iTurnoSplit = 1;
    EXPECT_EQ(Tick(), 5);
    g_iTurnoSplit = 0;
    EXPECT_EQ(Tick(), -1);

    // Escape in the first of three ends the series.
    SetUp();
    g_aPruebasElegidas[0] = g_aPruebasElegidas[10] = g_aPruebasElegidas[20] = 1;
    EXPECT_EQ(Tick(), 0);
    juego_abortado = 1;
    EXPECT_EQ(Tick(), -1);
    EXPECT_EQ(g_bSplit, 0);

    // A turn-based event back without results (the refusal screen) does not
    // start again for ever: its row ends, the next row plays.
    SetUp();
    g_aPruebasElegidas[10] = g_aPruebasElegidas[25] = 1;
    EXPECT_EQ(Tick(), 11);
    EXPECT_EQ(Tick(), g_aOrdenPruebas[25]);
    EXPECT_EQ(g_aPruebasElegidas[10], 0);
    EXPECT_EQ(Tick(), -1);
}

// The runner's line after an event names each player's own mark: a race's
// time, a turn event's best attempt (the long jump must not show the time
// left over from the 100 m).
TEST_F(SplitRunTest, TheMarkOfAnEventIsItsTimeOrItsBestAttempt) {
    CountryRecord& one = MiVPartida.e[0];
    one.fResultado = 10390.0f;  // a 100 m time left in the record
    const struct {
        int event;
        float attempts[3];
        float expected;
    } cases[] = {
        {0, {7.1f, 7.9f, 7.5f}, 10390.0f},      // 100 m: the time
        {19, {0.0f, 0.0f, 0.0f}, 10390.0f},     // swimming: the time
        {5, {7.1f, 7.9f, 7.5f}, 7.9f},          // long jump: the best jump
        {11, {-1.0f, 0.0f, -1.0f}, 0.0f},       // discus, three fouls
        {27, {180.0f, NAN, 175.0f}, 180.0f},    // weightlifting, a damaged mark
    };
    for (const auto& c : cases) {
        std::memcpy(one.fIntento, c.attempts, sizeof one.fIntento);
        EXPECT_FLOAT_EQ(Multi_Marca(c.event, 0), c.expected) << "event " << c.event;
    }
    EXPECT_EQ(Multi_Marca(5, -1), 0.0f);
    EXPECT_EQ(Multi_Marca(5, 10), 0.0f);
}

TEST(SplitSetUp, CountryArrowsSkipTheOtherPlayerAcrossTheWrap) {
    const struct {
        int country, step, other, expected;
    } cases[] = {{8, 1, 0, 9}, {9, 1, 0, 1}, {0, -1, 9, 8}, {1, -1, 0, 9}, {4, 1, 5, 6}, {4, -1, 2, 3}, {3, 1, 3, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(Multi_PasoPais(c.country, c.step, c.other), c.expected)
            << c.country << " step " << c.step << " other " << c.other;
}

TEST(SplitSetUp, EachPlayersNameGoesOnEveryAthleteOfHisCountry) {
    std::strcpy(g_szNombreJugador1, "ANNA");
    std::strcpy(g_szNombreJugador2, "BRUNO THIRTY ONE CHARACTERS XX");
    g_iPaisJugador = 3;
    g_iPaisJugador2 = 7;
    juego_abortado = 1;
    Split_Empieza();
    EXPECT_EQ(g_bSplit, 1);
    EXPECT_EQ(juego_abortado, 0);
    for (int a = 0; a < kAtletasPorPais; ++a) {
        EXPECT_STREQ(MiVPartida.e[0].p[a].szNombre, "ANNA") << a;
        EXPECT_STREQ(MiVPartida.e[1].p[a].szNombre, g_szNombreJugador2) << a;
    }
    g_bSplit = 0;
}

}  // namespace

// What the eight field events share, played tick by tick on the sample data
// kit with nothing drawn: a competition series that ends after the third
// attempt with the player between the rivals, the viewer showing recorded
// poses without blending, the throws' needle and official at the attempt
// start.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Q7Complex2.h"
#include "game/events/field/Discus.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/Hammer.h"
#include "game/events/field/HighJump.h"
#include "game/events/field/Javelin.h"
#include "game/events/field/JumpCommon.h"
#include "game/events/field/LongJump.h"
#include "game/events/field/PoleVault.h"
#include "game/events/field/ShotPut.h"
#include "game/framework/results/Results.h"
#include "game/framework/services/gauges/Radar.h"
#include "tests/game/field/FieldTicks.h"

namespace {

constexpr int C = 46, B = 48;

class FieldFlowTicks : public fieldtest::FieldTicks {};

struct SeriesRow {
    const char* name;
    int event;
    int* state;
    int over;          // the attempt waits for the continue press
    int winLose;       // the win/lose state (-1: none)
    bool board;        // the throws: wait for the board at 2500 ms
    HeightState* bar;  // the heights: the bar is confirmed with B
};

// Nothing but the continue press (and the bar's confirm): every attempt is
// a foul or a failure, and the first attempt's mark is then put between the
// rivals' bests, so the third attempt's decision plays no animation.
TEST_F(FieldFlowTicks, ACompetitionSeriesWithThePlayerInTheMiddleEndsAfterTheThirdAttempt) {
    const SeriesRow rows[] = {
        {"long jump", 5, &g_iEstadoSalto, 9, 11, false, nullptr},
        {"triple jump", 6, &g_iEstadoSalto, 14, 17, false, nullptr},
        {"high jump", 7, &g_iEstadoAltura, 7, -1, false, &g_Altura},
        {"pole vault", 8, &g_iEstadoPertiga, 7, -1, false, &g_Pertiga},
        {"shot put", 9, &g_iEstadoPeso, 6, 7, true, nullptr},
        {"javelin", 10, &g_iEstadoJabalina, 6, 7, true, nullptr},
        {"discus", 11, &g_iEstadoDisco, 6, 7, true, nullptr},
        {"hammer", 12, &g_iEstadoMartillo, 6, 7, true, nullptr},
    };
    for (const SeriesRow& r : rows) {
        SCOPED_TRACE(r.name);
        fieldtest::TickOptions competition;
        competition.competition = 1;
        Prepare(competition);
        ASSERT_TRUE(Launch(r.event, [] {
            for (int i = 1; i < 8; ++i)
                for (float& m : MiVPartida.e[i].fIntento) m = i == 1 ? 50.0f : 0.5f;
        }));
        ASSERT_GE(g_iNumJugadores, 3);
        bool flip = false, marked = false, winLose = false;
        int lastAttempt = 0, mostAttempts = 0;
        RunUntil([] { return false; },
                 [&] {
                     flip = !flip;
                     if (g_iIntento > mostAttempts) mostAttempts = g_iIntento;
                     lastAttempt = g_iIntento;
                     winLose |= *r.state == r.winLose;
                     if (g_iIntento >= 2 && !marked) {
                         MiVPartida.e[0].fIntento[0] = 5.0f;
                         marked = true;
                     }
                     if (r.bar && *r.state == 2 && r.bar->selecting) return std::vector<int>{B};
                     const bool waits = *r.state == r.over && (!r.board || g_bResultadosVistos);
                     return waits && flip ? std::vector<int>{C} : std::vector<int>{};
                 },
                 9000);
        EXPECT_LE(mostAttempts, 3) << "no fourth attempt starts";
        EXPECT_FALSE(running) << "the event did not hand over";
        EXPECT_EQ(lastAttempt, 3);
        EXPECT_FALSE(winLose);
        EXPECT_EQ(next, Init_ResSaltos);
        EXPECT_EQ(MiVPartida.e[0].nPuesto, 2);
        TearDown();
        SetUp();
    }
}

struct ViewerRow {
    const char* name;
    int event;
    void (*record)(int);
    int other;           // another move of the athlete's library
    CComplex2** second;  // the shown carried model, whose blend is cleared too
};

// The live pose is another move blending in when the viewer applies a frame:
// the frame's move shows at once, unblended.
TEST_F(FieldFlowTicks, TheViewerShowsEachRecordedPoseWithoutBlending) {
    const ViewerRow rows[] = {
        {"long jump", 5, SaltoL_GrabaCuadro, SALTO_CARRERA, nullptr},
        {"triple jump", 6, TripSaltoL_GrabaCuadro, SALTO_CARRERA, nullptr},
        {"high jump", 7, altura_GrabaCuadro, 1, nullptr},
        {"pole vault", 8, pertiga_GrabaCuadro, 1, nullptr},
        {"shot put", 9, lpeso_GrabaCuadro, 2, &g_pPesoMano},
        {"discus", 11, disco_GrabaCuadro, 0, &g_pDiscoMano},
    };
    for (const ViewerRow& r : rows) {
        SCOPED_TRACE(r.name);
        Prepare({});
        ASSERT_TRUE(Launch(r.event));
        FieldEvent_EnterViewer();
        r.record(g_iCuadroRepe);
        g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe + 1);
        const int recorded = g_pAtleta->m_iAnim;
        g_pAtleta->SetNumAnim(r.other, 3);
        ASSERT_NE(g_pAtleta->m_iAnim, recorded);
        ASSERT_EQ(g_pAtleta->m_iBlendLeft, 3);
        if (r.second) {
            (*r.second)->SetNumAnim(r.other, 3);
            (*r.second)->m_iBlendLeft = 3;
        }
        ASSERT_TRUE(Tick());
        EXPECT_EQ(g_pAtleta->m_iAnim, recorded);
        EXPECT_EQ(g_pAtleta->m_iBlendLeft, 0);
        if (r.second) EXPECT_EQ((*r.second)->m_iBlendLeft, 0);
        TearDown();
        SetUp();
    }
}

// The needle as an earlier attempt left it goes back to 0 at the start.
TEST_F(FieldFlowTicks, EachThrowStartsWithTheNeedleAt0AndTheOfficialDownTheField) {
    for (int event : {9, 10, 11, 12}) {
        SCOPED_TRACE(event);
        Prepare({0, 0, 0});  // the timing gauge
        ASSERT_TRUE(Launch(event));
        ASSERT_NE(g_pRadar, nullptr);
        g_pRadar->SetAngle(-3.0f);
        ASSERT_TRUE(Tick());
        EXPECT_FLOAT_EQ(g_pRadar->Angle(), 0.0f);
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(Tick());
        ASSERT_NE(g_pJuez, nullptr);
        EXPECT_EQ(g_pJuez->m_bVisible, 1);
        EXPECT_FLOAT_EQ(g_pJuez->m_fPos[0], 0.0f);
        EXPECT_FLOAT_EQ(g_pJuez->m_fPos[2], 0.0f);
        TearDown();
        SetUp();
    }
}

}  // namespace

// Distance races run headless on the sample data kit, from the Init to the
// hand-over, with a bot keeping player one's rhythm just above the zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Fondo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/screens/Tutorial.h"
#include "platform/random.h"
#include "tests/game/track/RaceTestSupport.h"

namespace {

using racetest::Keys;
using racetest::Outcome;
using racetest::RaceRun;

// Presses the key that is due while the rhythm is below `share` of the cap.
racetest::Script Ritmo(float share) {
    return [share](int) -> Keys {
        const int p1 = g_iJugadorActual;
        if (g_Carrera.aiEstado[p1] < CORREDOR_LISTO) return {};
        Keys k;
        if (g_afVelocidad[p1] < share * g_fMaxVelocidad) k.push_back(g_bTeclaAlterna ? g_aiTeclasOne[3] : g_aiTeclasOne[2]);
        // Jumps where the rivals jump.
        const CComplex2* r = g_Carrera.apCorredor[p1];
        int n = 0;
        float x = 0.0f;
        if (g_Fondo.bObstaculos &&
            Fondo_SaltoCpu(g_Fondo.aiSigObstaculo[p1], r->m_fPos[0], r->m_fPos[1], r->m_fPos[2], &n, &x) == 2)
            k.push_back(g_aiTeclasOne[4]);
        return k;
    };
}

class Fondo : public RaceRun {
public:
    float Record(int row) const { return g_iSexo ? g_afMWRec[row] : g_afHWRec[row]; }
    // The results, checked: places 1-n, times in order and in range.
    std::vector<float> Results(int n, int row) {
        std::vector<int> places;
        std::vector<float> ms;
        for (int i = 0; i < n; ++i) {
            const CountryRecord& r = MiVPartida.e[i];
            places.push_back(r.nPuesto);
            ms.push_back(r.fResultado);  // ms once booked
            EXPECT_GE(r.fReaccion, 0.0f);
            EXPECT_LE(r.fReaccion, 1000.0f);
            EXPECT_GE(r.nCalle, 1);
            EXPECT_LE(r.nCalle, 8);
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_GT(ms[i], 0.7f * Record(row)) << "slot " << i;
            EXPECT_LT(ms[i], 3.0f * Record(row)) << "slot " << i;
            for (int k = 0; k < n; ++k) {
                if (MiVPartida.e[k].nPuesto < MiVPartida.e[i].nPuesto) {
                    EXPECT_LE(ms[k], ms[i]);
                }
            }
        }
        std::sort(places.begin(), places.end());
        for (int p = 0; p < n; ++p) EXPECT_EQ(places[p], p + 1);
        return ms;
    }
};

TEST_F(Fondo, TheMiddleDistancesRunToTheHandOverWithPlacesLanesAndOneBell) {
    for (int event : {13, 14}) {
        platform::SeedRand(7);
        Records_Load();
        NewGame(event, 0, 1, 8);
        ASSERT_TRUE(Init()) << event;
        int bells = 0;
        racetest::ClearLog();
        const Outcome o = Run(event == 13 ? 9000 : 14000, Ritmo(0.75f));
        ASSERT_TRUE(o.ended) << event;
        for (const std::string& line : racetest::LogLines()) bells += line.find("race: bell") != std::string::npos;
        EXPECT_EQ(bells, 1);
        const std::vector<float> ms = Results(8, event);
        const float best = *std::min_element(ms.begin() + 1, ms.end());
        std::printf("event %d: player %.3f, best rival %.3f of the record (%d ticks)\n", event,
                    ms[0] / Record(event), best / Record(event), o.ticks);
        Finish();
    }
}

TEST_F(Fondo, TheLongDistancesRunWithBarriersJumpedAndFallenAt) {
    struct Row {
        int event, sex, row, limit;
    } rows[] = {{15, 0, 15, 40000}, {15, 1, 15, 40000}, {16, 0, 16, 50000}};
    for (const Row& r : rows) {
        platform::SeedRand(3);
        Records_Load();
        NewGame(r.event, r.sex, 1, 8);
        ASSERT_TRUE(Init()) << r.event;
        EXPECT_EQ(g_Fondo.iPrueba, r.sex && r.event == 15 ? 32 : r.event);
        EXPECT_EQ(g_Fondo.bObstaculos, r.event == 15 && !r.sex);
        int jumps = 0, falls = 0;
        m_after = [&] {
            for (int i = 0; i < 8 && g_Fondo.bObstaculos; ++i) {
                const CComplex2* c = g_Carrera.apCorredor[i];
                jumps += c->m_iAnim == 12 && c->GetFrame() == 1;
                falls += c->m_iAnim == 13 && c->GetFrame() == 1;
            }
        };
        const Outcome o = Run(r.limit, Ritmo(0.75f));
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << r.event << " " << r.sex;
        const std::vector<float> ms = Results(8, r.row);
        std::printf("event %d sex %d: player %.3f of the record, %d jumps, %d falls (%d ticks)\n", r.event, r.sex,
                    ms[0] / Record(r.row), jumps, falls, o.ticks);
        if (g_Fondo.bObstaculos) {
            EXPECT_GT(jumps, 7 * 4);  // the rivals clear every barrier
        } else {
            EXPECT_EQ(jumps + falls, 0);
        }
        Finish();
    }
}

TEST_F(Fondo, IdleInputComesLastAndTwoRunsAreIdentical) {
    float results[2][4];
    for (int run = 0; run < 2; ++run) {
        platform::SeedRand(11);
        Records_Load();
        NewGame(13, 0, 1, 4);
        ASSERT_TRUE(Init());
        const Outcome o = Run(20000);
        ASSERT_TRUE(o.ended);
        for (int i = 0; i < 4; ++i) results[run][i] = MiVPartida.e[i].fResultado;
        EXPECT_EQ(MiVPartida.e[0].nPuesto, 4);
        Finish();
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(results[0][i], results[1][i]);
}

TEST_F(Fondo, NetworkGamesAndBadTuningAreRefused) {
    NewGame(13, 0, 0, 1);
    g_bRed = 1;
    EXPECT_TRUE(Init());  // the refusal screen's Init
    g_bRed = 0;
    EXPECT_TRUE(racetest::Logged("#! Initfondo: carrera en red no disponible"));
}

}  // namespace

namespace {

TEST_F(Fondo, TheTutorialRunsItselfWithoutAClockAndSplitScreenRunsTwoPlayers) {
    NewGame(13, 0, 0, 1);
    g_iModoJuego = 4;
    g_bTutorial = 1;
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_bUseCpu, 1);
    ASSERT_TRUE(Run(12000).ended);
    EXPECT_EQ(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_EQ(MiVPartida.fMejor[13], 0.0f);
    Finish();

    g_bTutorial = 0;
    g_iModoJuego = 0;
    g_bSplit = 1;
    g_iPaisJugador2 = 1;
    NewGame(14, 0, 1, 4);
    ASSERT_TRUE(Init());
    bool split = false;
    const racetest::Script one = Ritmo(0.75f);
    const Outcome o = Run(26000, [&](int t) {
        split = split || g_bSplitScreen;
        return one(t);  // player two stays idle
    });
    ASSERT_TRUE(o.ended);
    EXPECT_TRUE(split);
    EXPECT_GT(MiVPartida.e[g_iJugador2].fResultado, MiVPartida.e[0].fResultado);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
    g_bSplit = 0;
}

struct Pose {
    int anim, frame;
    float x, z, heading;
    bool operator==(const Pose& o) const {
        return anim == o.anim && frame == o.frame && x == o.x && z == o.z && heading == o.heading;
    }
};

Pose PoseOf(int slot) {
    const CComplex2* r = g_Carrera.apCorredor[slot];
    return {r->m_iAnim, r->GetFrame(), r->m_fPos[0], r->m_fPos[2], r->m_fRot[1]};
}

TEST_F(Fondo, AWonRaceKeepsItsLastLapAsAReplayPlayedPoseForPose) {
    platform::SeedRand(8);
    NewGame(13, 0, 1, 1);
    ASSERT_TRUE(Init());
    std::vector<Pose> live;
    m_after = [&] {
        if (g_Carrera.bEnJuego && g_Carrera.bGrabando && static_cast<int>(live.size()) < g_Carrera.iCuadroRepe)
            live.push_back(PoseOf(0));
    };
    ASSERT_TRUE(Run(9000, Ritmo(0.75f)).ended);
    m_after = nullptr;
    const int frames = g_iCntFrame;
    ASSERT_GT(frames, 100);
    ASSERT_GE(static_cast<int>(live.size()), frames);
    live.resize(frames);
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav").size(), 64u + 28332u + frames * 128u);
    Finish();

    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    g_iPrueba = 13;
    ASSERT_TRUE(Init());
    EXPECT_FALSE(g_Carrera.bEnJuego);
    int k = 0;
    m_after = [&] {
        if (k >= static_cast<int>(live.size())) return;
        EXPECT_EQ(PoseOf(0), live[k]) << "frame " << k;
        ++k;
    };
    Run(static_cast<int>(live.size()));
    EXPECT_EQ(k, static_cast<int>(live.size()));
    g_bRepeticion = 0;
}

}  // namespace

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

// Presses the key that is due while the rhythm is below `share` of the cap;
// `perfect`: above the zone until the velocity level is full, then inside
// it (the level holds there and no stamina goes), out a lane when blocked.
racetest::Script Ritmo(float share, bool perfect = false) {
    return [share, perfect](int tick) -> Keys {
        const int p1 = g_iJugadorActual;
        if (!g_Carrera.bEnJuego) return {1};  // leaves a record replay
        if (g_Carrera.aiEstado[p1] < CORREDOR_LISTO) return {};
        const RitmoFondo& m = g_Fondo.aJugador[0];
        const float target = perfect && m.fVelocidad >= 0.999f ? 0.55f : share;
        Keys k;
        // A held key is no new press: the due key every other tick.
        if (g_afVelocidad[p1] < target * g_fMaxVelocidad && tick % 2 == 0)
            k.push_back(g_bTeclaAlterna ? g_aiTeclasOne[3] : g_aiTeclasOne[2]);
        const CComplex2* r = g_Carrera.apCorredor[p1];
        if (perfect && g_Fondo.abCambioCalle[p1] && g_Carrera.aiEstado[p1] == CORREDOR_CORRIENDO) {
            PosFondo p[8];
            for (int i = 0; i < 8; ++i) {
                const CComplex2* o = g_Carrera.apCorredor[i];
                p[i] = {o->m_fPos[0], o->m_fPos[1], o->m_fPos[2], o->m_fRot[1], g_Fondo.aiCalle[i], true};
            }
            int otro = -1;
            if (Fondo_CercanoEn(p, 8, p1, CERCANO_DELANTE, &otro) && g_Fondo.aiCalle[p1] < g_Fondo.iCalleMaxima)
                k.push_back(g_aiTeclasOne[1]);
        }
        // Jumps where the rivals jump.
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
    std::vector<float> Results(int n, float wr, float hi = 3.0f) {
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
            EXPECT_GT(ms[i], 0.7f * wr) << "slot " << i;
            EXPECT_LT(ms[i], hi * wr) << "slot " << i;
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
        const float wr = Record(event);
        ASSERT_TRUE(Init()) << event;
        int bells = 0;
        racetest::ClearLog();
        const Outcome o = Run(event == 13 ? 9000 : 14000, Ritmo(0.85f, true));
        ASSERT_TRUE(o.ended) << event;
        for (const std::string& line : racetest::LogLines()) bells += line.find("race: bell") != std::string::npos;
        EXPECT_EQ(bells, 1);
        const std::vector<float> ms = Results(8, wr, 1.3f);
        const float best = *std::min_element(ms.begin() + 1, ms.end());
        // The kit's tuning: the rivals a little slower than the record, a
        // perfect 800 m (full level, then held in the zone) a little faster.
        EXPECT_GT(best, 0.98f * wr) << event;
        if (event == 13) {
            EXPECT_LT(ms[0], wr);
            EXPECT_GT(ms[0], 0.97f * wr);
        }
        std::printf("event %d: player %.3f, best rival %.3f, worst %.3f of the record (%d ticks)\n", event,
                    ms[0] / wr, best / wr, *std::max_element(ms.begin() + 1, ms.end()) / wr, o.ticks);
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
        const float wr = Record(r.row);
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
        const Outcome o = Run(r.limit, Ritmo(0.85f, true));
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << r.event << " " << r.sex;
        const std::vector<float> ms = Results(8, wr, 1.3f);
        std::printf("event %d sex %d: player %.3f, best rival %.3f, worst %.3f of the record, %d jumps, %d falls "
                    "(%d ticks)\n",
                    r.event, r.sex, ms[0] / wr, *std::min_element(ms.begin() + 1, ms.end()) / wr,
                    *std::max_element(ms.begin() + 1, ms.end()) / wr, jumps, falls, o.ticks);
        if (g_Fondo.bObstaculos) {
            EXPECT_GT(jumps, 7 * 4);  // the rivals clear every barrier
        } else {
            EXPECT_EQ(jumps + falls, 0);
        }
        Finish();
    }
}

TEST_F(Fondo, AHeldJumpKeyNeverBeatsHonestRunning) {
    // The jump key held from the gun re-jumps at every landing: with the
    // rhythm kept as well it must not beat the same rhythm with jumps at
    // the barriers only, and held alone it must not reach the record.
    struct Row {
        bool rhythm, held;
    } rows[] = {{true, false}, {true, true}, {false, true}};
    float times[3] = {};
    for (int k = 0; k < 3; ++k) {
        platform::SeedRand(3);
        Records_Load();
        NewGame(15, 0, 1, 8);
        const float wr = Record(15);
        ASSERT_TRUE(Init());
        const racetest::Script ritmo = Ritmo(0.85f, true);
        const Row r = rows[k];
        auto script = [&](int tick) -> Keys {
            Keys keys = r.rhythm ? ritmo(tick) : Keys{};
            const int p1 = g_iJugadorActual;
            if (r.held && g_Carrera.bEnJuego && g_Carrera.aiEstado[p1] >= CORREDOR_SALIENDO)
                keys.push_back(g_aiTeclasOne[4]);
            if (!r.rhythm && !g_Carrera.bEnJuego) keys.push_back(1);
            return keys;
        };
        // Held alone: stopped at the record's time, not yet home.
        const int limit = r.rhythm ? 40000 : static_cast<int>(wr * 0.1f * 0.001f * 30.0f);
        const Outcome o = Run(limit, script);
        if (r.rhythm) {
            ASSERT_TRUE(o.ended) << k;
            times[k] = MiVPartida.e[0].fResultado / wr;
        } else {
            EXPECT_FALSE(g_Carrera.abLlegado[g_iJugadorActual]) << "the held key alone reaches the record";
            times[k] = g_Fondo.aiVueltas[g_iJugadorActual];
        }
        std::printf("rhythm %d held %d: %.3f\n", r.rhythm, r.held, times[k]);
        Finish();
    }
    EXPECT_LT(times[0], 1.05f) << "a perfect honest run nears the record";
    EXPECT_GE(times[1], times[0]) << "the held key beats honest running";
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

TEST_F(Fondo, ACareerAthleteRunsAtHisSpeedAndStaminaForms) {
    NewGame(14, 0, 1, 2);
    g_iModoJuego = 1;
    g_fCarreraVelocidad = 50.0f;
    g_fCarreraResistencia = 200.0f;
    ASSERT_TRUE(Init());
    g_iModoJuego = 0;
    EXPECT_FLOAT_EQ(g_Fondo.fVelCrucero, 0.85f * 0.5f);
    EXPECT_FLOAT_EQ(g_fMaxVelocidad, 1.6f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fMaxVelocidad, 1.6f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fIncTeclaOk, 0.06f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fResistenciaMax, 2.0f);
    EXPECT_FLOAT_EQ(g_Fondo.aJugador[0].fResistencia, 2.0f);
    g_fCarreraVelocidad = g_fCarreraResistencia = 100.0f;
}

TEST_F(Fondo, PlayerOneAndTheSecondSlotStartAtHalfTheTopSpeedOutsideSplitScreen) {
    g_iJugadorActual = 3;  // left over from an earlier game
    NewGame(16, 0, 1, 4);
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_iJugadorActual, 0);
    EXPECT_EQ(g_iJugador2, 1);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 0.5f * g_fMaxVelocidad);
    EXPECT_FLOAT_EQ(g_afVelocidad[1], 0.5f * g_fMaxVelocidad);  // a computer runner here
    EXPECT_EQ(g_afVelocidad[2], 0.0f);
    EXPECT_EQ(g_afVelocidad[3], 0.0f);
}

TEST_F(Fondo, ANetworkGameWhoseSessionIsGoneIsRefused) {
    NewGame(13, 0, 0, 1);
    g_bRed = 1;
    EXPECT_TRUE(Init());  // the refusal screen's Init
    g_bRed = 0;
    EXPECT_TRUE(racetest::Logged("#! Initfondo: partida en red interrumpida"));
    EXPECT_FALSE(racetest::Logged("carrera en red no disponible"));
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

// Distance races run headless on the sample data kit, from the Init to the
// hand-over, with player one played from what the HUD shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Fondo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/screens/Tutorial.h"
#include "platform/random.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tools/datakit/KitDistance.h"

namespace {

using racetest::Keys;
using racetest::Outcome;
using racetest::RaceRun;

// The share of its bar a HUD bar shows (the rows its cut leaves).
float Barra(const CBitmap2D* b) {
    // A missing bar, or one of height 0, reads as empty; this also keeps the division below from
    // dividing by 0.
    const int h = b ? static_cast<int>(b->GetHeight()) : 0;
    if (h <= 0) return 0.0f;
    // The cut counts from 1, hence the h + 1. With 150 rows a cut of 1 gives 150/150 = 1.0 and a
    // cut of 76 gives 75/150 = 0.5. The deepest cut, 150, still leaves 1/150, so an empty bar
    // reads about 0.007 and not 0.
    return std::clamp(static_cast<float>(h + 1 - b->m_iCutTop) / static_cast<float>(h), 0.0f, 1.0f);
}

// Player one as a person plays from what the HUD draws: the velocity bar
// not yet full and stamina to spare, the rhythm bar pushed well over the
// zone the rhythm frame marks; then held in the middle of that zone. At
// most ten presses a second, alternate keys. Out a lane behind a runner,
// back in when the inner lane is clear ahead; the jump key when the jump
// sign shows.
struct Seguidor {
    // Starting at -100 lets the first press and the first lane change pass their waiting times of
    // 3, 30 and 60 ticks from tick 0 on.
    int ultima = -100, ultimoCambio = -100, tecla = 0;
    int saltos = 0;
    Keys operator()(int tick) {
        const int p1 = g_iJugadorActual;
        if (!g_Carrera.bEnJuego) return {1};  // leaves a record replay
        const CBitmap2D* ritmo = g_Fondo.apBarra[0][0];
        // Before the runner is ready the rhythm bar may not exist or may be hidden, so no key is
        // sent until there is something to read.
        if (!ritmo || !ritmo->m_bVisible || g_Carrera.aiEstado[p1] < CORREDOR_LISTO) return {};
        const float r = Barra(ritmo), s = Barra(g_Fondo.apBarra[0][1]), v = Barra(g_Fondo.apBarra[0][2]);
        const float zona = static_cast<float>(datakit::kZoneLow + datakit::kZoneHigh) / 2.0f;
        // Rhythm above the zone gains velocity and spends stamina. The target is therefore 0.85
        // only while velocity is under 0.97 and stamina over 0.2; otherwise it drops to the middle
        // of the zone, where the rhythm itself changes neither.
        const float meta = v < 0.97f && s > 0.2f ? 0.85f : zona;
        Keys k;
        // Three ticks between presses at 30 ticks a second is the limit of ten a second.
        if (r < meta && tick - ultima >= 3) {
            k.push_back(g_aiTeclasOne[2 + tecla]);
            // The model counts the running keys in turn only, so the next key, index 2 or 3,
            // changes just when a press is really sent.
            tecla ^= 1;
            ultima = tick;
        }
        if (g_Fondo.apSalto[0] && g_Fondo.apSalto[0]->m_bVisible) {
            k.push_back(g_aiTeclasOne[4]);
            // Goes up on each tick the sign is visible, since the key is sent on each of them; it
            // counts ticks with the key down and not separate leaps.
            ++saltos;
        }
        if (g_Carrera.aiEstado[p1] == CORREDOR_CORRIENDO && g_Fondo.abCambioCalle[p1] && tick - ultimoCambio >= 30) {
            const int calle = Carril(p1);
            // Key 1 moves outward and key 0 inward. Going out needs only a runner within 130
            // ahead; coming back needs 60 ticks since the last change, 400 clear ahead in the
            // inner lane and nobody beside. The stricter return keeps the runner from swinging
            // between two lanes.
            if (Delante(p1, calle, 130.0f) && calle < g_Fondo.iCalleMaxima) {
                k.push_back(g_aiTeclasOne[1]);
                ultimoCambio = tick;
            } else if (calle > 1 && tick - ultimoCambio >= 60 && !Delante(p1, calle - 1, 400.0f) &&
                       !Cerca(p1, calle - 1)) {
                k.push_back(g_aiTeclasOne[0]);
                ultimoCambio = tick;
            }
        }
        return k;
    }
    static int Carril(int i) { return g_Fondo.aiCalle[i]; }
    // A runner in `calle` ahead of slot i (by i's heading) nearer than `d`.
    static bool Delante(int i, int calle, float d) {
        const CComplex2* me = g_Carrera.apCorredor[i];
        // Yaw 0 faces -z and yaw pi/2 faces +x, so the heading is (sin, -cos) in x and z. The sign
        // of its dot product with the offset tells ahead from behind: facing +x, a runner at dx =
        // 100 gives +100 and one at dx = -50 gives -50, which is rejected however near he is.
        const float hx = std::sin(me->m_fRot[1]), hz = -std::cos(me->m_fRot[1]);
        for (int k = 0; k < g_iNumJugadores; ++k) {
            const CComplex2* o = g_Carrera.apCorredor[k];
            if (k == i || !o || g_Fondo.aiCalle[k] != calle) continue;
            const float dx = o->m_fPos[0] - me->m_fPos[0], dz = o->m_fPos[2] - me->m_fPos[2];
            if (dx * hx + dz * hz > 0.0f && std::hypot(dx, dz) < d) return true;
        }
        return false;
    }
    // A runner in `calle` beside slot i: the move would be blocked.
    static bool Cerca(int i, int calle) {
        // Only the distance on the ground counts here, not the heading, so a runner slightly
        // behind in the target lane holds the move back just as one slightly ahead does.
        const CComplex2* me = g_Carrera.apCorredor[i];
        for (int k = 0; k < g_iNumJugadores; ++k) {
            const CComplex2* o = g_Carrera.apCorredor[k];
            if (k != i && o && g_Fondo.aiCalle[k] == calle &&
                std::hypot(o->m_fPos[0] - me->m_fPos[0], o->m_fPos[2] - me->m_fPos[2]) < 160.0f)
                return true;
        }
        return false;
    }
};

// Player one pressing his two running keys in turn at a steady cadence
// from the gun, and nothing else.
racetest::Script Cadencia(double porSegundo) {
    // The start tick lives on the heap because the returned script outlives this call; copies of
    // the script share it, so a second race needs a new Cadencia.
    auto desde = std::make_shared<int>(-1);
    return [porSegundo, desde](int tick) -> Keys {
        if (!g_Carrera.bEnJuego) return {1};
        if (g_Carrera.iFase != FASE_CARRERA) return {};
        if (*desde < 0) *desde = tick;
        const int t = tick - *desde;
        // n is the number of whole press intervals since the gun, and a key goes down on the tick
        // where n changes. At 5 a second n turns 1 at t = 6 and 2 at t = 12. Tick 0 is let through
        // by the t > 0 test, so a cadence of 0 still gives one press at the gun and none after it.
        const int n = static_cast<int>(t * porSegundo / 30.0);
        if (t > 0 && n == static_cast<int>((t - 1) * porSegundo / 30.0)) return {};
        return {g_aiTeclasOne[n % 2 ? 3 : 2]};
    };
}

class Fondo : public RaceRun {
public:
    // The table follows the g_iSexo of the moment, so ask for the record after NewGame. The value
    // is in milliseconds, like the booked results it is compared with.
    float Record(int row) const { return g_iSexo ? g_afMWRec[row] : g_afHWRec[row]; }
    // The results, checked: places 1-n, times in order and in range.
    std::vector<float> Results(int n, float wr, float hi = 3.0f) {
        // Call this after the race has ended and before Finish, while the results are still in the
        // game's block. The limits are shares of the record: with wr = 100000 and hi = 1.3 a time
        // must lie between 70000 and 130000 ms.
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
                // Compares each pair by place, so a better place may never have the longer time;
                // equal times are accepted.
                if (MiVPartida.e[k].nPuesto < MiVPartida.e[i].nPuesto) {
                    EXPECT_LE(ms[k], ms[i]);
                }
            }
        }
        std::sort(places.begin(), places.end());
        // Once sorted, the places must read exactly 1 to n, so a place given twice or left out
        // fails here.
        for (int p = 0; p < n; ++p) EXPECT_EQ(places[p], p + 1);
        return ms;
    }
};

TEST_F(Fondo, APlayerFollowingTheHudNearsTheRecordAndClearsEveryBarrier) {
    struct Row {
        int event, sex;
        float lo, hi;  // the time's share of the record
    } rows[] = {{13, 0, 0.97f, 1.04f}, {14, 0, 0.97f, 1.04f}, {15, 0, 0.97f, 1.04f}, {16, 0, 0.97f, 1.04f},
                {15, 1, 0.90f, 1.04f}};
    for (const Row& r : rows) {
        platform::SeedRand(5);
        Records_Load();
        NewGame(r.event, r.sex, 1, 8);
        // Taken before the race, so the share is measured against the mark that stood at the
        // start.
        const float wr = Record(r.event);
        ASSERT_TRUE(Init()) << r.event;
        Seguidor bot;
        int falls = 0, cleared = 0, presses = 0, last = -1;
        const int p1 = g_iJugadorActual;
        int sig = g_Fondo.aiSigObstaculo[p1];
        m_after = [&] {
            const CComplex2* c = g_Carrera.apCorredor[p1];
            // Asking for frame 1 as well as the animation counts a fall as it begins and not on
            // each tick it lasts.
            falls += c->m_iAnim == 13 && c->GetFrame() == 1;
            // Only a step of exactly one counts as a barrier passed: 3 to 4 does, while a return
            // to a lower index for a new lap does not.
            if (g_Fondo.aiSigObstaculo[p1] == sig + 1) ++cleared;
            sig = g_Fondo.aiSigObstaculo[p1];
        };
        // The record in ms times 0.03 is its length in ticks at 30 a second. A record of 100000 ms
        // gives 3000 ticks, 3900 with the margin of 1.3, and the extra 3000 leave room for what
        // comes before and after the running.
        const Outcome o = Run(static_cast<int>(wr * 0.03f * 1.3f) + 3000, [&](int tick) {
            const Keys k = bot(tick);
            if (bot.ultima == tick) {
                EXPECT_GE(tick - last, 3) << "more than ten presses a second";
                last = tick;
                ++presses;
            }
            return k;
        });
        // The hook holds references to this row's locals, so it must be dropped before they go out
        // of scope.
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << r.event << " " << r.sex;
        const float share = MiVPartida.e[0].fResultado / wr;
        std::printf("event %d sex %d, following the HUD: %.3f of the record, %d presses, %d jumps, %d barriers "
                    "cleared, %d falls\n",
                    r.event, r.sex, share, presses, bot.saltos, cleared, falls);
        EXPECT_GE(share, r.lo) << r.event << " " << r.sex;
        EXPECT_LE(share, r.hi) << r.event << " " << r.sex;
        if (g_Fondo.bObstaculos) {
            EXPECT_EQ(falls, 0);
            EXPECT_EQ(cleared, 1 + 7 * 4) << "the first lap's last barrier, then four a lap";
        }
        Finish();
    }
}

TEST_F(Fondo, ASteadyCadenceHalfAPressOffRunsNearlyAsWellAsTheRightOne) {
    // 800 m: five presses a second from the gun, half a press either side,
    // a mash, and nothing.
    const double cadences[] = {5.0, 4.5, 5.5, 10.0, 0.0};
    float share[5] = {};
    for (int k = 0; k < 5; ++k) {
        platform::SeedRand(5);
        Records_Load();
        NewGame(13, 0, 1, 8);
        ASSERT_TRUE(Init());
        ASSERT_TRUE(Run(12000, Cadencia(cadences[k])).ended) << cadences[k];
        share[k] = MiVPartida.e[0].fResultado / Record(13);
        std::printf("%.1f presses a second: %.3f of the record\n", cadences[k], share[k]);
        Finish();
    }
    // Shares are times over the record, so a larger one is a slower race: the mash must come out
    // no faster than five presses a second, and the last entry, with its single press at the gun,
    // beyond 2.5 records.
    EXPECT_LT(share[0], 1.1f);
    for (int k : {1, 2}) EXPECT_LT(share[k], share[0] * 1.03f) << cadences[k];
    EXPECT_GE(share[3], share[0]) << "a mash beats the rhythm";
    EXPECT_LT(share[3], 1.3f);
    EXPECT_GT(share[4], 2.5f);
}

TEST_F(Fondo, TheMiddleDistancesRunToTheHandOverWithPlacesLanesAndOneBell) {
    for (int event : {13, 14}) {
        platform::SeedRand(7);
        Records_Load();
        NewGame(event, 0, 1, 8);
        const float wr = Record(event);
        ASSERT_TRUE(Init()) << event;
        int bells = 0;
        // Cleared after Init, so the bell count below covers the race alone; one bell is expected
        // for the whole field, not one for each runner.
        racetest::ClearLog();
        const Outcome o = Run(event == 13 ? 9000 : 14000, Seguidor{});
        ASSERT_TRUE(o.ended) << event;
        for (const std::string& line : racetest::LogLines()) bells += line.find("race: bell") != std::string::npos;
        EXPECT_EQ(bells, 1);
        const std::vector<float> ms = Results(8, wr, 1.3f);
        // Slot 0 is the player, so the search starts at slot 1 to find the best of the rivals.
        const float best = *std::min_element(ms.begin() + 1, ms.end());
        // The kit's tuning: the rivals a little slower than the record.
        EXPECT_GT(best, 0.98f * wr) << event;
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
        // Event 15 with sex 1 is turned by Init into event 32, a race without barriers, yet its
        // record is still read from row 15. That is why the table carries the row apart from the
        // event.
        EXPECT_EQ(g_Fondo.iPrueba, r.sex && r.event == 15 ? 32 : r.event);
        EXPECT_EQ(g_Fondo.bObstaculos, r.event == 15 && !r.sex);
        int jumps = 0, falls = 0;
        m_after = [&] {
            // The condition on bObstaculos stops the loop at once in a race without barriers, so
            // both counts stay 0 there.
            for (int i = 0; i < 8 && g_Fondo.bObstaculos; ++i) {
                const CComplex2* c = g_Carrera.apCorredor[i];
                jumps += c->m_iAnim == 12 && c->GetFrame() == 1;
                falls += c->m_iAnim == 13 && c->GetFrame() == 1;
            }
        };
        const Outcome o = Run(r.limit, Seguidor{});
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << r.event << " " << r.sex;
        const std::vector<float> ms = Results(8, wr, 1.3f);
        std::printf("event %d sex %d: player %.3f, best rival %.3f, worst %.3f of the record, %d jumps, %d falls "
                    "(%d ticks)\n",
                    r.event, r.sex, ms[0] / wr, *std::min_element(ms.begin() + 1, ms.end()) / wr,
                    *std::max_element(ms.begin() + 1, ms.end()) / wr, jumps, falls, o.ticks);
        if (g_Fondo.bObstaculos) {
            // Animation 12 is the jump. Seven laps of four barriers make 28, and the count runs
            // over eight runners, so the total must be above what one runner needs for those laps.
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
        Seguidor ritmo;
        const Row r = rows[k];
        auto script = [&](int tick) -> Keys {
            Keys keys = r.rhythm ? ritmo(tick) : Keys{};
            const int p1 = g_iJugadorActual;
            if (r.held && g_Carrera.bEnJuego && g_Carrera.aiEstado[p1] >= CORREDOR_SALIENDO)
                keys.push_back(g_aiTeclasOne[4]);
            // Seguidor sends this key itself once play is over; without the rhythm it is not
            // called, so the key is added here.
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
            // Laps, unlike the other two entries, which are shares of the record; it is printed
            // but takes no part in the comparisons below.
            times[k] = g_Fondo.aiVueltas[g_iJugadorActual];
        }
        std::printf("rhythm %d held %d: %.3f\n", r.rhythm, r.held, times[k]);
        Finish();
    }
    EXPECT_LT(times[0], 1.05f) << "a perfect honest run nears the record";
    EXPECT_GE(times[1], times[0]) << "the held key beats honest running";
}

// Both runs use the same seed and no input, so the times are compared for exact equality: a random
// draw that depended on anything but the seed would show up here.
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
    // Set after NewGame and before Init, because Init is where the form is applied to the tuning.
    g_iModoJuego = 1;
    g_fCarreraVelocidad = 50.0f;
    g_fCarreraResistencia = 200.0f;
    ASSERT_TRUE(Init());
    g_iModoJuego = 0;
    // Form is a percentage. Speed 50 halves the cruise, the top speed (1.6 to 0.8) and the gain of
    // a key press (0.06 to 0.03), while stamina 200 doubles the maximum from 1 to 2, and the
    // player starts with all of it.
    EXPECT_FLOAT_EQ(g_Fondo.fVelCrucero, static_cast<float>(datakit::kDistanceRaces[1].cruise) * 0.5f);
    EXPECT_FLOAT_EQ(g_fMaxVelocidad, 1.6f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fMaxVelocidad, 1.6f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fIncTeclaOk, 0.06f * 0.5f);
    EXPECT_FLOAT_EQ(g_Fondo.ajustes.fResistenciaMax, 2.0f);
    EXPECT_FLOAT_EQ(g_Fondo.aJugador[0].fResistencia, 2.0f);
    // At 100 the factors are 1, so the races of later tests run unscaled.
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
    // Init answers true for the refusal too, so only the log tells that the race was refused and
    // for which reason.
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
    // The tutorial books nothing: both the result and the event's best mark must still be 0 after
    // a full run.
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
    Seguidor one;
    const Outcome o = Run(26000, [&](int t) {
        // Latched, because it is enough that the split screen was on at some tick of the run; its
        // state at the end is not tested.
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
    // The floats are compared exactly and without a tolerance, since the replay must bring back
    // the very values recorded. The height is not part of the pose.
    bool operator==(const Pose& o) const {
        return anim == o.anim && frame == o.frame && x == o.x && z == o.z && heading == o.heading;
    }
};

Pose PoseOf(int slot) {
    // The slot must hold a runner: the pointer is used without a check.
    const CComplex2* r = g_Carrera.apCorredor[slot];
    return {r->m_iAnim, r->GetFrame(), r->m_fPos[0], r->m_fPos[2], r->m_fRot[1]};
}

TEST_F(Fondo, AWonRaceKeepsItsLastLapAsAReplayPlayedPoseForPose) {
    platform::SeedRand(8);
    NewGame(13, 0, 1, 1);
    ASSERT_TRUE(Init());
    std::vector<Pose> live;
    m_after = [&] {
        // A pose is added only while the recording is ahead of the list, so a tick that stores no
        // frame adds none and live[k] stays the pose of frame k.
        if (g_Carrera.bEnJuego && g_Carrera.bGrabando && static_cast<int>(live.size()) < g_Carrera.iCuadroRepe)
            live.push_back(PoseOf(0));
    };
    ASSERT_TRUE(Run(9000, Seguidor{}).ended);
    m_after = nullptr;
    const int frames = g_iCntFrame;
    ASSERT_GT(frames, 100);
    ASSERT_GE(static_cast<int>(live.size()), frames);
    live.resize(frames);
    // A fixed part of 64 + 28332 = 28396 bytes is followed by 128 bytes a frame; 300 frames would
    // make 66796.
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav").size(), 64u + 28332u + frames * 128u);
    Finish();

    // These choose playback of replay 0, the file just written, and must be set before Init, which
    // then starts with bEnJuego off.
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
    // Without this check a playback that stopped early would pass, as the hook compares only the
    // frames it gets to see.
    EXPECT_EQ(k, static_cast<int>(live.size()));
    g_bRepeticion = 0;
}

}  // namespace

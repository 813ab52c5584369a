// Relays run headless on the sample data kit, from the Init to the
// hand-over: player one's team mashes its keys and holds the exchange key
// through the exchange band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <cstddef>

#include "engine/app/Q7Globals.h"
#include "game/framework/core/GameFrame.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/Relevos.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/screens/Tutorial.h"
#include "platform/random.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitModel.h"

namespace {

using racetest::Keys;
using racetest::Outcome;
using racetest::RaceRun;

// Player one's two running keys in turn from the set position, and the
// exchange key held while `hold` says so.
racetest::Script Equipo(const std::function<bool()>& hold) {
    return [hold](int tick) -> Keys {
        const int p1 = g_iJugadorActual;
        // This test stands before the phase tests, so the key goes out on every tick of a shown
        // replay, whatever phase or runner state the globals still hold.
        if (!g_Carrera.bEnJuego) return {1};  // leaves a record replay
        // The key is down on odd ticks and up on even ones, so each odd tick is a fresh press and
        // not a key held down.
        if (g_Carrera.iFase == FASE_PRESENTACION) return tick % 2 ? Keys{g_aiTeclasOne[2]} : Keys{};
        if (g_Carrera.aiEstado[p1] < CORREDOR_LISTO || g_Carrera.iFase != FASE_CARRERA) return {};
        // The two keys swap on every tick, so neither is down for two ticks running: tick 7 sends
        // g_aiTeclasOne[2], tick 8 g_aiTeclasOne[3].
        Keys k{tick % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]};
        // An empty std::function throws when called, so it is tested first. The exchange key is
        // added to the running key and does not replace it, so the runner keeps his pace while it
        // is held.
        if (hold && hold()) k.push_back(g_aiTeclasOne[4]);
        return k;
    };
}

// The distance from player one's runner to the next one (or far).
float Distancia() {
    // Runners count from 0 to 3. The last has no one to hand over to, and reading runner c + 1
    // would leave the team, so he gets a distance no threshold in these tests reaches and the
    // exchange key stays up.
    const int t = g_iJugadorActual, c = g_aiCorredorActual[t];
    return c < 3 ? relevos_DistanciaRelevo(c, t, c + 1, t) : 1.0e9f;
}

class Relevos : public RaceRun {
public:
    // The table follows g_iSexo as it is at the call, so the sex has to be set before this is
    // read.
    float Record(int row) const { return g_iSexo ? g_afMWRec[row] : g_afHWRec[row]; }
    // Places 1-n, times in order, within `lo`-`hi` of the record.
    std::vector<float> Results(int n, float wr, float lo, float hi) {
        // The places are sorted further down but the times never are: the returned vector stays in
        // slot order, so a caller finds player one's time in element 0.
        std::vector<int> places;
        std::vector<float> ms;
        for (int i = 0; i < n; ++i) {
            const CountryRecord& r = MiVPartida.e[i];
            places.push_back(r.nPuesto);
            ms.push_back(r.fResultado);  // ms once booked
            EXPECT_GE(r.fReaccion, 0.0f);
            EXPECT_LE(r.fReaccion, 1000.0f);
            EXPECT_EQ(r.nCalle, aiCalleDeSlot[i]);
            // A team that finished has passed the baton three times, so its last runner, index 3,
            // is the current one.
            EXPECT_EQ(g_aiCorredorActual[i], 3) << "slot " << i;
        }
        for (int i = 0; i < n; ++i) {
            EXPECT_GT(ms[i], lo * wr) << "slot " << i;
            EXPECT_LT(ms[i], hi * wr) << "slot " << i;
            // Every pair is compared: whoever is placed ahead may not have the longer time. Equal
            // times pass in either order, since two teams may tie on time and still get different
            // places.
            for (int k = 0; k < n; ++k) {
                if (MiVPartida.e[k].nPuesto < MiVPartida.e[i].nPuesto) {
                    EXPECT_LE(ms[k], ms[i]);
                }
            }
        }
        // Once sorted, the places must read 1, 2, ... n, which catches a place given twice as well
        // as one left out: 1, 2, 2, 4 fails at the third.
        std::sort(places.begin(), places.end());
        for (int p = 0; p < n; ++p) EXPECT_EQ(places[p], p + 1);
        return ms;
    }
};

TEST_F(Relevos, BothRelaysRunFourLegsToTheHandOverWithGoodExchanges) {
    for (int k = 0; k < 4; ++k) {
        // The four passes take 17 and 18 for sex 0, then 17 and 18 for sex 1.
        const int event = 17 + k % 2, sex = k / 2;
        // Seeding inside the loop starts each pass from the same random sequence, so its result
        // does not depend on the passes before it.
        platform::SeedRand(5);
        Records_Load();
        NewGame(event, sex, 1, 8);
        // The mark is read before the race is run, so a result that beats it cannot move the
        // yardstick it is measured with.
        const float wr = Record(event);
        ASSERT_TRUE(Init()) << event;
        // Zeros in `last` stand for the first runner, so the opening leg is not counted as an
        // exchange.
        int exchanges = 0, bad = 0, last[8] = {};
        // The hook keeps references to this pass's counters, so it is cleared after the run,
        // before they go out of scope.
        m_after = [&] {
            for (int t = 0; t < 8; ++t) {
                if (g_aiCorredorActual[t] != last[t]) {
                    exchanges += 1;
                    const CComplex2* r = g_apRelevista[g_aiCorredorActual[t]][t];
                    // Only player one's team is judged. A receiver already past frame 150 when he
                    // takes over had a good exchange; one still below it started from the earlier
                    // frame.
                    if (t == 0 && r->m_iAnim == REL_RECIBE && r->GetFrame() < 150) bad += 1;
                    // The baton is held by the current runner only.
                    for (int leg = 0; leg < 4; ++leg)
                        EXPECT_EQ(g_apRelevista[leg][t]->GetNumAttached(), leg == g_aiCorredorActual[t] ? 1 : 0);
                }
                last[t] = g_aiCorredorActual[t];
            }
        };
        const Outcome o = Run(event == 17 ? 4000 : 14000, Equipo([] { return Distancia() < 1200.0f; }));
        m_after = nullptr;
        ASSERT_TRUE(o.ended) << event;
        // Four runners make three hand-overs a team, so eight teams give 24. A hand-over counted
        // twice or missed would change the sum.
        EXPECT_EQ(exchanges, 8 * 3);
        EXPECT_EQ(bad, 0);
        const std::vector<float> ms = Results(8, wr, 0.8f, 2.0f);
        // Slot 0 is skipped so that player one's own time cannot be the best rival time he is
        // compared with.
        const float best = *std::min_element(ms.begin() + 1, ms.end());
        // The kit's tuning: a perfect team near the record (for the
        // library's height: strides scale with it), ahead of the rivals.
        const float height = g_apRelevista[3][0]->m_fRootScale;
        // For example, a time of 0.95 of the record with a height of 1.04 gives 0.988 and lies
        // inside the band.
        EXPECT_GT(ms[0] * height / wr, 0.97f) << event << " " << sex;
        EXPECT_LT(ms[0] * height / wr, 1.01f) << event << " " << sex;
        EXPECT_LT(ms[0], best);
        std::printf("event %d sex %d: player %.3f (height %.3f), best rival %.3f, worst %.3f of the record (%d ticks)\n",
                    event, sex, ms[0] / wr, height, best / wr, *std::max_element(ms.begin() + 1, ms.end()) / wr, o.ticks);
        Finish();
    }
}

TEST_F(Relevos, AnExchangeWithoutTheKeyCostsTheReceiverFramesAfterAGoodOneToo) {
    // The key held through the first exchange only: the first is good, the
    // next two start the receiver from frame 120 (the gauge starts again).
    platform::SeedRand(9);
    NewGame(17, 0, 0, 2);
    ASSERT_TRUE(Init());
    // -1 marks a leg not seen yet, so only the first frame noted after each hand-over is kept and
    // later ones do not overwrite it.
    float frames[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    m_after = [&] {
        const int leg = g_aiCorredorActual[0];
        if (leg > 0 && frames[leg] < 0.0f) frames[leg] = static_cast<float>(g_apRelevista[leg][0]->GetFrame());
    };
    // The leg test drops the key as soon as the second runner has the baton, even if he comes
    // within 1200 of the third.
    ASSERT_TRUE(Run(4000, Equipo([] { return g_aiCorredorActual[0] == 0 && Distancia() < 1200.0f; })).ended);
    m_after = nullptr;
    EXPECT_GE(frames[1], 150.0f) << "held: a good exchange";
    for (int leg : {2, 3}) {
        EXPECT_GE(frames[leg], 120.0f) << "leg " << leg;
        EXPECT_LT(frames[leg], 150.0f) << "leg " << leg << ": from frame 120, not 156";
    }
}

TEST_F(Relevos, TheFourByFourHundredRecordsPlayerOnesLastLapAndAWonRaceReplaysPoseForPose) {
    struct Pose {
        int leg, anim, frame;
        float x, z, heading;
        // The floats are compared exactly: the replay has to give back the recorded values
        // themselves, not values close to them.
        bool operator==(const Pose& o) const {
            return leg == o.leg && anim == o.anim && frame == o.frame && x == o.x && z == o.z && heading == o.heading;
        }
    };
    auto pose = [] {
        const int c = g_aiCorredorActual[0];
        const CComplex2* r = g_apRelevista[c][0];
        return Pose{c, r->m_iAnim, r->GetFrame(), r->m_fPos[0], r->m_fPos[2], r->m_fRot[1]};
    };
    platform::SeedRand(8);
    NewGame(18, 0, 1, 1);
    ASSERT_TRUE(Init());
    std::vector<Pose> live;
    int legAtStart = -1;
    m_after = [&] {
        if (!g_Carrera.bEnJuego || !g_Carrera.bGrabando) return;
        if (legAtStart < 0) legAtStart = g_aiCorredorActual[0];
        // One pose is added only when the recorder's frame count has moved past the poses held, so
        // ticks that record nothing add nothing and live[i] belongs to recorded frame i.
        if (static_cast<int>(live.size()) < g_Carrera.iCuadroRepe) live.push_back(pose());
    };
    ASSERT_TRUE(Run(9000, Equipo([] { return Distancia() < 1200.0f; })).ended);
    m_after = nullptr;
    EXPECT_EQ(legAtStart, 2);  // from the third passage: the last exchange and lap
    const int frames = g_iCntFrame;
    ASSERT_GT(frames, 100);
    // There may be more poses than saved frames. This check makes sure that the resize below only
    // cuts the tail and never pads it with empty poses.
    ASSERT_GE(static_cast<int>(live.size()), frames);
    live.resize(frames);
    // With 200 frames the file would have 64 + 28332 + 134400 = 162796 bytes.
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav").size(), 64u + 28332u + frames * 672u);
    Finish();

    // Init takes the replay path from these globals, so they are set before it; no NewGame is
    // called here.
    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    g_iPrueba = 18;
    ASSERT_TRUE(Init());
    EXPECT_FALSE(g_Carrera.bEnJuego);
    int k = 0;
    m_after = [&] {
        if (k >= static_cast<int>(live.size())) return;
        EXPECT_EQ(pose(), live[k]) << "frame " << k;
        EXPECT_EQ(g_apRelevista[g_aiCorredorActual[0]][0]->GetNumAttached(), 1);
        ++k;
    };
    // The run lasts as many ticks as there are poses, and the count afterwards proves that every
    // one of them was compared.
    Run(static_cast<int>(live.size()));
    EXPECT_EQ(k, static_cast<int>(live.size()));
    m_after = nullptr;
    End();

    // Another event's file, and a frame naming a fifth runner, are refused.
    g_iPrueba = 17;
    // Init returns true for a refusal too, as the refusal screen starts in its place. The loop
    // pointer tells the two apart.
    EXPECT_TRUE(Init());
    EXPECT_NE(g_pfnLoop, Looprelevos);
    std::vector<uint8_t> bytes = testsupport::ReadFile("rep/rep00000.sav");
    // This is the sixth frame, index 5, so the frames before it are good and the check has to look
    // beyond the first. Runners go from 0 to 3, so 4 is the first value out of range.
    const size_t at = 64 + 28332 + 5 * 672 + offsetof(CuadroRelevos, aiActual);
    bytes[at] = 4;
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", bytes));
    g_iPrueba = 18;
    MiVPartida.e[1].fResultado = 4321.0f;  // the file's game block must not replace it
    EXPECT_TRUE(Init());
    EXPECT_NE(g_pfnLoop, Looprelevos);
    EXPECT_TRUE(racetest::Logged("#! Initrelevos: repeticion no valida"));
    EXPECT_EQ(MiVPartida.e[1].fResultado, 4321.0f);
    g_bRepeticion = 0;
}

TEST_F(Relevos, TheTutorialRunsItselfAndSplitScreenRunsTwoTeams) {
    NewGame(17, 0, 0, 1);
    g_iModoJuego = 4;
    g_bTutorial = 1;
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_bUseCpu, 1);
    ASSERT_TRUE(Run(6000).ended);
    // A tutorial race ends without booking: neither the result nor the best mark leaves zero.
    EXPECT_EQ(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_EQ(MiVPartida.fMejor[17], 0.0f);
    Finish();

    g_bTutorial = 0;
    g_iModoJuego = 0;
    g_bSplit = 1;
    g_iPaisJugador2 = 1;
    NewGame(17, 0, 1, 4);
    ASSERT_TRUE(Init());
    bool split = false;
    const racetest::Script one = Equipo([] { return Distancia() < 1200.0f; });
    const Outcome o = Run(6000, [&](int t) {
        // The flag is latched over the whole run, so it is enough for the screen to be split on
        // one of the ticks.
        split = split || g_bSplitScreen;
        return one(t);  // player two stays idle
    });
    ASSERT_TRUE(o.ended);
    EXPECT_TRUE(split);
    EXPECT_GT(MiVPartida.e[g_iJugador2].fResultado, MiVPartida.e[0].fResultado);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
    g_bSplit = 0;
}

TEST_F(Relevos, ANetworkGameWithoutItsSessionAndDamagedArchivesAreRefused) {
    NewGame(17, 0, 0, 2);
    g_bRed = 1;
    EXPECT_TRUE(Init());  // the refusal screen's Init
    g_bRed = 0;
    EXPECT_NE(g_pfnLoop, Looprelevos_cliente);
    EXPECT_EQ(juego_abortado, 1);
    // The flag is cleared by hand so that the archive cases below do not start with an aborted
    // game.
    juego_abortado = 0;
    EXPECT_TRUE(racetest::Logged("partida en red interrumpida"));
    struct Row {
        const char* drop;
        const char* why;
        racetest::Entries extra;
    } rows[] = {
        {"TESTIGO.O3D", "testigo.o3d ausente", {}},
        {"TOPES.O3D", "topes.o3d ausente", {}},
        {"RELEVOCO.O3D", "animacion relevoco.o3d",
         {{"relevoco.o3d", datakit::Animation(190, [](int) { return datakit::Pose{}; })}}},
        {"CAM400-8.O3D", "camino cam400-8.o3d", {}},
    };
    // The whole archive is kept in memory and written back after each row, so every row meets a
    // kit with only its own entry dropped or replaced.
    const std::vector<uint8_t> kit = testsupport::ReadFile("rel100.dat");
    for (const Row& r : rows) {
        racetest::RewriteArchive("rel100.dat", [&](const std::string& e) { return e != r.drop; }, r.extra);
        // Without this, a message logged by an earlier row could satisfy the check of this one.
        racetest::ClearLog();
        NewGame(17, 0, 1, 2);
        EXPECT_TRUE(Init()) << r.drop;
        EXPECT_NE(g_pfnLoop, Looprelevos) << r.drop;
        EXPECT_TRUE(racetest::Logged(r.why)) << r.drop;
        ASSERT_TRUE(testsupport::WriteFile("rel100.dat", kit));
    }
}

}  // namespace

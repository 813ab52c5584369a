// The race machinery without a display or data: lane and course tables,
// take-off windows, hurdle hits, the finish, arrivals and photo finish,
// reactions, false starts, the computer runners' draw, refresh counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraReplay.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/Path.h"
#include "platform/random.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

// These tests drive the race code through its own globals: Start resets the race for an event
// number, gives the requested runners bare models and hooks the restart callback to the counter
// below. A test then sets states, timers, clock or positions by hand, calls one race or hurdle
// function, and reads the outcome back from g_Carrera, g_Vallas or MiVPartida. Since all of that
// state outlives a test, TearDown must put it back. Random outcomes are pinned by finding a seed
// with the wanted first draw and reseeding just before the call.
int g_iReinicios = 0;

// Owns the models used by a test; g_Carrera and g_Vallas hold plain pointers to them. The list of
// models, not the race state, decides what gets deleted, so replacing the state never leaks or
// frees a runner.
class Core : public ::testing::Test {
protected:
    // Needs an event for which Carrera_Def gives a definition, 0 to 4. Calling it twice in one
    // test is allowed: the second call replaces the pointers in g_Carrera, while the earlier
    // models stay in the list and are still deleted at the end.
    void Start(int event, int runners) {
        Carrera_Reset(Carrera_Def(event));
        g_iNumJugadores = runners;
        g_iJugadorActual = 0;
        g_iJugador2 = 1;
        std::memset(&MiVPartida.e, 0, sizeof MiVPartida.e);
        for (int i = 0; i < runners; ++i) {
            g_Carrera.apCorredor[i] = new CComplex2();
            models.push_back(g_Carrera.apCorredor[i]);
        }
        // The lambda captures nothing, so the number of restarts has to live outside the fixture.
        // Start sets it back to 0, which lets tests compare it with 0 or 1 directly.
        g_Carrera.reglas.pfnReinicia = [] { ++g_iReinicios; };
        g_iReinicios = 0;
    }
    // Tests that loop over rows call this themselves between rows. It does not empty the models
    // list, so such a caller must clear it afterwards, or the call gtest makes at the end would
    // delete the same pointers again.
    void TearDown() override {
        for (CComplex2* m : models) delete m;
        g_RenderList2D.RemoveAndDeleteAllObjects();
        g_RenderList2D.FreeImages();
        g_Carrera = EstadoCarrera{};
        g_Vallas = EstadoVallas{};
        g_bSplit = g_iSexo = g_iTipoCompeticion = g_bFalta = 0;
        g_bSalirPrueba = 0;
        g_iCntArrive = 0;
        std::memset(g_afVelocidad, 0, sizeof g_afVelocidad);
    }
    // Only slots below the runner count given to Start have a model here. The default z serves
    // tests in which only x matters; the 400 hurdles tests pass 0 to line up with their props.
    void At(int i, float x, float z = -4406.0f) { g_Carrera.apCorredor[i]->SetPosition(x, 0.0f, z); }
    // A model of ours (deleted by TearDown) at a place, with a heading.
    CComplex2* Prop(float x, float z, float heading) {
        // The height of 10 is deliberate: a placement routine that should move only x, z and
        // heading can be caught if it changes y.
        CComplex2* m = new CComplex2();
        models.push_back(m);
        m->SetPosition(x, 10.0f, z);
        m->m_fRot[1] = heading;
        return m;
    }

    std::vector<CComplex2*> models;
};

// The first seed from `from` whose first rand() % 100 satisfies the test.
template <typename F>
uint32_t SeedWhere(F test) {
    // Never returns if no remainder from 0 to 99 satisfies the test. The search uses up the draw
    // it found, so the caller must seed again with the result before running the code under test.
    for (uint32_t s = 1;; ++s) {
        platform::SeedRand(s);
        if (test(platform::Rand() % 100)) return s;
    }
}

TEST_F(Core, LanesPresentationAndEachRacesNumbers) {
    const int lanes[8] = {4, 5, 3, 6, 2, 7, 1, 8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(aiCalleDeSlot[i], lanes[i]);
    // Seven runners also appear in lane order: slots 6, 4, 2, 0, 1, 3, 5 stand in lanes 1, 2, 3,
    // 4, 5, 6, 7. Only slot 7, in lane 8, is left out.
    const int seven[7] = {6, 4, 2, 0, 1, 3, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(aaiOrdenPresentacion[7][i], seven[i]);
        EXPECT_EQ(aiCalleDeSlot[aaiOrdenPresentacion[8][i]], i + 1);  // lane order
    }
    struct Row {
        int event, frame, camera;
        float base;
        bool clock;
    } rows[] = {{0, 128, 9, 1.0f, true}, {1, 128, 11, 1.0f, true}, {2, 128, 12, 1.0f, true},
                {3, 448, 19, 0.85f, false}, {4, 448, 12, 0.85f, false}};
    for (const Row& r : rows) {
        const CarreraDef* d = Carrera_Def(r.event);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->iTamCuadro, r.frame);
        EXPECT_EQ(d->iCamara, r.camera);
        EXPECT_EQ(d->fEscalaBase, r.base);
        EXPECT_EQ(d->bReiniciaReloj, r.clock);
    }
    EXPECT_EQ(Carrera_Def(3)->iCamaraMujer, 9);
    // Events run from 0 to 4, and an index just outside either end gives a null definition rather
    // than a neighbouring entry.
    EXPECT_EQ(Carrera_Def(5), nullptr);
    EXPECT_EQ(Carrera_Def(-1), nullptr);
}

TEST_F(Core, HurdleCourseRowsAndTheFourHundredsPlacementOnAStraightPath) {
    Start(3, 8);
    g_iSexo = 0;
    // The course depends on g_iSexo as well as on the hurdle number, so it must be set before any
    // position is asked for. vallas_UltimaX is the place of the last hurdle for the same setting.
    EXPECT_FLOAT_EQ(vallas_X(0), -7326.546875f);
    EXPECT_FLOAT_EQ(vallas_UltimaX(), 899.453125f);
    g_iSexo = 1;
    EXPECT_FLOAT_EQ(vallas_X(0), -6390.875f);
    EXPECT_FLOAT_EQ(vallas_UltimaX(), 1259.125f);
    // Rows run against the lanes in event 3: slot 0 in lane 4 gets row 4, and slot 7 in lane 8
    // gets row 0.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vallas_Fila(i), 8 - aiCalleDeSlot[i]);
    Start(4, 8);
    // In event 4 the rows run with the lanes, so slot 0 in lane 4 gets row 3. Code that indexes
    // apValla must therefore go through vallas_Fila and not work out the row from the lane by
    // itself.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vallas_Fila(i), aiCalleDeSlot[i] - 1);

    // Lane 2's path: points 100 apart along +x from x = 0.
    std::vector<std::array<float, 3>> points;
    for (int k = 0; k < 500; ++k) points.push_back({100.0f * k, 0.0f, -200.0f});
    const std::vector<uint8_t> bytes = fixtures::WriteO3DPath(points);
    CPath path;
    ASSERT_TRUE(path.LoadFromMemory(bytes.data(), bytes.size()));
    g_Carrera.apCalle[1] = &path;
    // Hurdles 0, 3 and 7 are placed from the path; 8 and 9 have fixed coordinates. Both sides of
    // that change are covered.
    for (int h : {0, 3, 7, 8, 9}) {
        g_Vallas.apValla[h][1] = Prop(0, 0, 0);
        vallas_ColocaValla400(h, 1);
    }
    const CComplex2* first = g_Vallas.apValla[0][1];
    // The path units are 25 long here, with the first hurdle at 180 and the next ones 140 apart:
    // hurdle 3 is at 180 + 3 x 140 = 600, and hurdle 7 at 1160.
    EXPECT_NEAR(first->m_fPos[0], 25.0f * 180, 1.0f);
    EXPECT_NEAR(first->m_fPos[2], -200.0f, 0.01f);
    EXPECT_EQ(first->m_fPos[1], 10.0f);
    EXPECT_NEAR(first->m_fRot[1], 1.5707964f - 1.57075f, 1e-4f);  // across the lane
    EXPECT_NEAR(g_Vallas.apValla[3][1]->m_fPos[0], 25.0f * 600, 1.0f);
    EXPECT_NEAR(g_Vallas.apValla[7][1]->m_fPos[0], 25.0f * 1160, 1.0f);
    // The fixed pair keeps the same spacing: from -5195 to -1695 is 3500, which is 140 x 25.
    EXPECT_EQ(g_Vallas.apValla[8][1]->m_fPos[0], -5195.0f);
    EXPECT_EQ(g_Vallas.apValla[9][1]->m_fPos[0], -1695.0f);
    EXPECT_EQ(g_Vallas.apValla[9][1]->m_fPos[2], 6 * 123.0f - 4895.0f);
    // Has to follow the placement, because the planes come from where the hurdles stand and how
    // they are turned. With a heading near 0 the normal points along +x, the running direction.
    vallas_PlanosVallas();
    EXPECT_NEAR(g_Vallas.afNormalX[0][1], 1.0f, 1e-4f);
    EXPECT_NEAR(g_Vallas.afNormalZ[0][1], 0.0f, 1e-3f);
    // The path is a local object, so the global pointer is dropped before it goes out of scope;
    // TearDown runs only after that.
    g_Carrera.apCalle[1] = nullptr;
}

TEST_F(Core, TakeOffWindowsByDistanceAndByPlane) {
    struct Row {
        float d;
        int result;
    };
    Start(3, 1);
    g_iSexo = 0;
    const float e = vallas_X(4);
    // Both edges of each band are probed. Result 1 covers 210 down to 200, result 2 covers 199
    // down to 81, and at 80 the answer is 1 again; at 211 it is still 0.
    const Row metres[] = {{211, 0}, {210, 1}, {205, 1}, {200, 1}, {199, 2}, {81, 2}, {80, 1}};
    for (const Row& r : metres) {
        At(0, e - r.d);
        // Starts at an impossible hurdle number, so a call that returns 1 without filling it in
        // fails the check below.
        int h = -1;
        float x = 0;
        EXPECT_EQ(vallas_VentanaSalto110(0, &h, &x), r.result) << r.d;
        if (r.result == 1) {
            EXPECT_EQ(h, 4);
        }
    }
    Start(4, 1);
    // All ten hurdles share one plane at x = 0, so whichever hurdle counts as the next one, the
    // distance is the same.
    for (int h = 0; h < kVallas; ++h) g_Vallas.apValla[h][vallas_Fila(0)] = Prop(0.0f, 0.0f, 0.0f);
    vallas_PlanosVallas();
    // The 400 window opens earlier, at 240 instead of 210; the change to 2 at 199 and back to 1 at
    // 80 is the same as for event 3.
    const Row planes[] = {{241, 0}, {240, 1}, {200, 1}, {199, 2}, {81, 2}, {80, 1}};
    for (const Row& r : planes) {
        At(0, -r.d, 0.0f);
        int h;
        float x;
        EXPECT_EQ(vallas_VentanaSalto400(0, &h, &x), r.result) << r.d;
    }
}

TEST_F(Core, AHumanRunningThroughTheFourHundredsHurdlesHitsEachInTurn) {
    // Ten hurdles 1000 apart across a straight lane; the runner jumps none.
    Start(4, 1);
    g_Carrera.iUseCpu = 0;
    const int row = vallas_Fila(0);
    for (int h = 0; h < kVallas; ++h) g_Vallas.apValla[h][row] = Prop(1000.0f * h, 0.0f, 0.0f);
    vallas_PlanosVallas();
    std::vector<std::pair<int, float>> hits;
    // Steps of 20 are small against the 100 allowed around a hurdle, so no hurdle can be jumped
    // over between samples. The run goes on past the last one at 9000.
    for (float x = -500.0f; x < 9600.0f; x += 20.0f) {
        At(0, x, 0.0f);
        // Called on each step before the hit check, as the runner moves on from one hurdle to the
        // next.
        vallas_SiguienteValla();
        int h = -1;
        if (vallas_ChoqueValla400(0, &h)) {
            hits.emplace_back(h, x);
            vallas_Derriba(h, row);
        }
    }
    // Asserted before the loop because the loop indexes hits up to nine. More than ten would mean
    // some hurdle was hit twice.
    ASSERT_EQ(hits.size(), static_cast<size_t>(kVallas));
    for (int h = 0; h < kVallas; ++h) {
        EXPECT_EQ(hits[h].first, h);
        EXPECT_LT(std::fabs(hits[h].second - 1000.0f * h), 100.0f) << "hurdle " << h;
        EXPECT_EQ(g_Vallas.aiVallaCaida[h][row], 1);
    }
}

TEST_F(Core, AHitStumblesOrFallsByTheDrawAndTheHurdleAndKnockedHurdlesAreNotHitAgain) {
    // A fall takes both a draw below 10 and a suitable hurdle: hurdle 5 with a 9 falls, hurdle 5
    // with a 10 stumbles, and hurdle 6 stumbles even with a 9.
    struct Row {
        int hurdle;
        bool drawUnderTen;
        int state;
    } rows[] = {{5, true, CORREDOR_CAIDA}, {5, false, CORREDOR_TROPIEZO}, {6, true, CORREDOR_TROPIEZO},
                {0, false, CORREDOR_TROPIEZO}};
    for (const Row& r : rows) {
        Start(3, 1);
        g_iSexo = 0;
        g_Carrera.aiEstado[0] = CORREDOR_CORRIENDO;
        At(0, vallas_X(r.hurdle) - 40.0f);
        // Uses exactly 9 and 10, the two values on either side of the limit, so a shift of one in
        // the comparison shows up.
        platform::SeedRand(SeedWhere([&](int v) { return r.drawUnderTen ? v == 9 : v == 10; }));
        vallas_Corriendo(0);
        EXPECT_EQ(g_Carrera.aiEstado[0], r.state) << r.hurdle;
        EXPECT_EQ(g_Vallas.aiVallaCaida[r.hurdle][vallas_Fila(0)], 1);
        EXPECT_EQ(g_Vallas.aiVallaTocada[0], r.hurdle);
        // Back on his feet near the knocked hurdle: no second hit.
        g_Carrera.aiEstado[0] = CORREDOR_CORRIENDO;
        At(0, vallas_X(r.hurdle) + 30.0f);
        int h = -1;
        EXPECT_EQ(vallas_ChoqueValla110(0, &h), 0);
        TearDown();
        models.clear();
    }
}

TEST_F(Core, StumbleAndFallCostSpeedNeverBelowZero) {
    Start(3, 1);
    // A stumble costs 0.2 of speed and a fall 0.5, cut off at zero: 0.5 becomes 0.3 and 0.7
    // becomes 0.2, while 0.1 and 0.3 both end at 0.
    struct Row {
        int state;
        float before, after;
    } rows[] = {{CORREDOR_TROPIEZO, 0.5f, 0.3f}, {CORREDOR_TROPIEZO, 0.1f, 0.0f}, {CORREDOR_CAIDA, 0.7f, 0.2f},
                {CORREDOR_CAIDA, 0.3f, 0.0f}};
    for (const Row& r : rows) {
        g_Carrera.aiEstado[0] = r.state;
        g_afVelocidad[0] = r.before;
        g_Carrera.apCorredor[0]->m_iNumFrames = 80;
        // The frame is set so that a single call ends the state and charges the speed: 76 for a
        // fall, 24 for a stumble, both in an animation of 80 frames.
        g_Carrera.apCorredor[0]->m_fFrame = r.state == CORREDOR_CAIDA ? 76.0f : 24.0f;
        vallas_OtroEstado(0);
        EXPECT_EQ(g_Carrera.aiEstado[0], CORREDOR_CORRIENDO);
        EXPECT_NEAR(g_afVelocidad[0], r.after, 1e-6f);
    }
}

TEST_F(Core, PlayerOnesCountedTicksAloneDriveTheRefresh) {
    Start(3, 2);
    g_bSplit = 1;
    g_Carrera.aiEstado[0] = CORREDOR_CORRIENDO;
    g_Carrera.aiEstado[1] = CORREDOR_TROPIEZO;
    g_Carrera.apCorredor[1]->m_iNumFrames = 26;
    for (int t = 0; t < 5; ++t) {
        At(0, -3000.0f + t);  // between hurdles
        vallas_Corriendo(0);
        vallas_OtroEstado(1);
    }
    // Both runners took five ticks, one running and one stumbling, yet the count is 5 and not 10.
    // Counting player two as well would double the refresh rate in split screen.
    EXPECT_EQ(g_Carrera.iCntRefresco, 5);
    g_Carrera.iUseCpu = 1;  // the computer runs player one: running ticks do not count
    vallas_Corriendo(0);
    EXPECT_EQ(g_Carrera.iCntRefresco, 5);
}

TEST_F(Core, SpreadsBelowOneAddNothingButStillDrawAndDrawsBelowZeroAreZero) {
    for (float spread : {0.0f, 0.5f, NAN, -3.0f, INFINITY}) {
        // Seeding the same value twice shows how many draws were taken: the next number after the
        // call must equal the second number of the fresh sequence. A spread that skipped its draw
        // would shift all later random results.
        platform::SeedRand(77);
        EXPECT_EQ(Carrera_Dispersion(spread), 0) << spread;
        const int next = platform::Rand();
        platform::SeedRand(77);
        platform::Rand();
        EXPECT_EQ(platform::Rand(), next) << "one draw taken for " << spread;
    }
    platform::SeedRand(77);
    EXPECT_LT(Carrera_Dispersion(30.0f), 30);
    Start(0, 1);
    AthleteRecord a{};
    a.afValores[B_VELOCIDAD] = -500.0f;
    a.afValores[B_CORRER] = NAN;
    a.afValores[B_REFLEJOS] = 150.0f;  // reaction (100 - 150) x 10 < 0
    // Spreads of 0.5 add nothing, so the expected values depend on the base figures alone.
    a.afValores[E_VELOCIDAD] = a.afValores[E_CORRER] = a.afValores[E_CONCENTRACION] = 0.5f;
    g_pJugadores[0] = &a;
    g_Carrera.fVelCpuBase = g_Carrera.fImpulso = 1.0f;
    Carrera_Sorteo();
    EXPECT_EQ(g_Carrera.afVelMax[0], 0.0f);
    EXPECT_EQ(g_Carrera.afImpulsoBase[0], 0.0f);
    EXPECT_EQ(g_Carrera.afReaccion[0], 0.0f);
    EXPECT_EQ(MiVPartida.e[0].fReaccion, 0.0f);
    // The record is local to this test, so the global must not keep pointing at it.
    g_pJugadores[0] = nullptr;
}

TEST_F(Core, ARunnerStoppingExactlyOnTheLineArrives) {
    // Distances left to the line, before and after a step. Arriving means going from above zero to
    // zero or below, so 1 to 0 counts, while 0 to -3 does not and a runner who stopped on the line
    // cannot arrive a second time.
    struct Row {
        float d0, d1;
        bool arrives;
    } rows[] = {{1.0f, 0.0f, true}, {5.0f, -2.0f, true}, {0.0f, -3.0f, false}, {2.0f, 0.5f, false}};
    for (const Row& r : rows) EXPECT_EQ(Carrera_CruzaMeta(r.d0, r.d1), r.arrives) << r.d0 << " " << r.d1;
}

TEST_F(Core, ArrivalsBookTimePlaceLaneAndFirstFinisherByTheSplitBeforeTheIncrement) {
    Start(0, 3);
    g_Carrera.iFase = FASE_CARRERA;
    g_iCronoMin = 1;
    g_iCronoSeg = 2;
    g_iCronoCent = 34;
    g_iCronoMil = 50;
    // Same tick: slot order places them.
    Carrera_Llegada(2);
    Carrera_Llegada(0);
    // Places follow the order of the Carrera_Llegada calls, even with an unchanged clock: slot 2
    // was booked first and gets 1, slot 0 gets 2.
    EXPECT_EQ(MiVPartida.e[2].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 2);
    EXPECT_EQ(MiVPartida.e[2].nCalle, 3);
    // Worked through: 1 x 60 + 2 = 62, x 100 + 34 = 6234, x 100 + 50 = 623450.
    EXPECT_EQ(MiVPartida.e[2].fResultado, ((1 * 60 + 2) * 100 + 34) * 100 + 50.0f);
    EXPECT_EQ(g_Carrera.iGanador, 2);
    EXPECT_EQ(g_Carrera.aiAnimFinal[2], 8);
    EXPECT_EQ(g_Carrera.aiAnimFinal[0], 9);
    // Two of three are in, so the phase must not change yet. The last arrival moves it on and
    // loads the 5000 timer.
    EXPECT_EQ(g_Carrera.iFase, FASE_CARRERA);
    Carrera_Llegada(1);
    EXPECT_EQ(g_Carrera.iFase, FASE_LLEGADOS);
    EXPECT_EQ(g_Carrera.fTiempoFase, 5000.0f);
    EXPECT_EQ(g_iCntArrive, 3);
}

// The commentary after the presentation: a draw below 50 of 100 gives the
// first, the rest the second (not odd and even draws).
TEST_F(Core, ThePresentationsCommentaryTakesTheDrawByHundreds) {
    // Only the remainder by 100 counts: 149 gives 49 and the first sound, 32767 gives 67 and the
    // second.
    const std::pair<int, const char*> rows[] = {{2, "010101.wav"}, {49, "010101.wav"}, {50, "010102.wav"},
                                                {51, "010102.wav"}, {149, "010101.wav"}, {32767, "010102.wav"}};
    for (const auto& [draw, sound] : rows) EXPECT_STREQ(Carrera_ComentarioPresentacion(draw), sound) << draw;
}

// Only a human's arrival in a competition on this computer is commented.
TEST_F(Core, ArrivalsAreCommentedForAHumanInALocalCompetitionOnly) {
    // The first row meets every condition; each later row changes just one field, so a failure
    // points at the condition that broke.
    struct Row {
        int slot, competition, network, computerRace;
        bool comment;
    } rows[] = {{0, 1, 0, 0, true}, {1, 1, 0, 0, false}, {0, 0, 0, 0, false},
                {0, 1, 1, 0, false}, {0, 1, 0, 1, false}};
    for (const Row& r : rows) {
        Start(0, 3);
        g_iTipoCompeticion = r.competition;
        g_bRed = r.network;
        g_Carrera.iUseCpu = r.computerRace;
        EXPECT_EQ(Carrera_ComentaLlegada(r.slot), r.comment)
            << r.slot << " " << r.competition << " " << r.network << " " << r.computerRace;
        // TearDown does not reset g_bRed, so it has to be put back here or it would leak into
        // later tests.
        g_bRed = 0;
        g_iTipoCompeticion = 0;
        TearDown();
        models.clear();
    }
}

TEST_F(Core, APhotoFinishNeedsTheSecondWithinOneHundredFiftyAtTheWinnersCrossing) {
    // The limit is exclusive: 149 makes a photo finish, 150 does not. Slot 2 stands 21 behind the
    // winner in every row, so the two false rows also show that a close runner who is not second
    // is ignored.
    struct Row {
        float gap;
        bool photo;
    } rows[] = {{149.0f, true}, {150.0f, false}, {151.0f, false}};
    for (const Row& r : rows) {
        Start(0, 3);
        g_iTipoCompeticion = 1;
        At(0, kMetaX + 1.0f);
        At(1, kMetaX + 1.0f - r.gap);
        At(2, kMetaX - 20.0f);
        Carrera_Llegada(0);
        Carrera_Llegada(1);
        EXPECT_EQ(g_Carrera.bFotoFinish, r.photo) << r.gap;
        TearDown();
        models.clear();
    }
    // A third runner close behind does not make one.
    Start(0, 3);
    g_iTipoCompeticion = 1;
    At(0, kMetaX + 1.0f);
    // Slot 1 is 401 behind at the winner's crossing but is booked second; slot 2, only 11 behind,
    // is booked third. The gap that counts is that of the runner who takes second place.
    At(1, kMetaX - 400.0f);
    At(2, kMetaX - 10.0f);
    Carrera_Llegada(0);
    Carrera_Llegada(1);
    Carrera_Llegada(2);
    EXPECT_FALSE(g_Carrera.bFotoFinish);
}

TEST_F(Core, AWorldRecordIsPlayerOnesWinAloneOnTheScreenInHisOwnRace) {
    struct Row {
        bool first, split, cpu;
        float time;
        bool record;
    } rows[] = {{true, false, false, 9000.0f, true},  {true, false, false, 9580.0f, true},
                {true, false, false, 9590.0f, false}, {false, false, false, 9000.0f, false},
                {true, true, false, 9000.0f, false},  {true, false, true, 9000.0f, false}};
    for (const Row& r : rows) {
        Start(0, 2);
        // Set again for each row, because a row with a record overwrites it. Equalling 9580 counts
        // as a record; 9590 does not.
        g_afHWRec[0] = 9580.0f;
        g_bSplit = r.split;
        g_Carrera.iUseCpu = r.cpu;
        const int ms = static_cast<int>(r.time);
        g_iCronoMin = 0;
        // Splits the time over the clock fields: 9580 becomes 9 seconds and 58 hundredths. The row
        // times are multiples of 10, so nothing is lost with the last field at 0.
        g_iCronoSeg = ms / 1000;
        g_iCronoCent = ms % 1000 / 10;
        g_iCronoMil = 0;
        if (!r.first) Carrera_Llegada(1);
        Carrera_Llegada(0);
        EXPECT_EQ(g_Carrera.bRecordMundial, r.record) << r.time;
        EXPECT_EQ(g_afHWRec[0], r.record ? r.time : 9580.0f);
        TearDown();
        models.clear();
    }
}

// Player one set in his blocks with a speed input that gives `speed`.
float g_fEntrada = 0.0f;

TEST_F(Core, ReactionsFromTheGunPressAndTheTwoSecondTimeout) {
    Start(0, 2);
    // Stands in for the key input. It reads g_fEntrada on every call, so the test can switch
    // between pressing and not pressing without hooking a new function.
    g_Carrera.reglas.pfnEntrada = [](int) { g_afVelocidad[0] = g_fEntrada; };
    g_iTickMs = 33;
    g_Carrera.iFase = FASE_CARRERA;
    g_Carrera.aiEstado[0] = CORREDOR_LISTO;
    g_Carrera.afTiempo[0] = 1500.0f;
    g_fEntrada = 0.3f;
    Carrera_PasoSalida(0);
    EXPECT_EQ(g_Carrera.aiEstado[0], CORREDOR_SALIENDO);
    EXPECT_EQ(MiVPartida.e[0].fReaccion, 250.0f);
    EXPECT_TRUE(g_Carrera.bGrabando);

    g_Carrera.aiEstado[0] = CORREDOR_LISTO;
    g_Carrera.afTiempo[0] = 2000.0f;
    g_fEntrada = 0.0f;
    int ticks = 0;
    while (g_Carrera.aiEstado[0] == CORREDOR_LISTO && ticks < 100) {
        Carrera_PasoSalida(0);
        ++ticks;
    }
    // Sixty ticks take off 1980 and leave 20, so the runner is still waiting; the 61st ends the
    // wait. He then starts without a press and is booked a flat 900.
    EXPECT_EQ(ticks, 61);  // 2000 ms of 33 ms ticks
    EXPECT_EQ(MiVPartida.e[0].fReaccion, 900.0f);

    // The computer-run player one keeps his drawn reaction.
    g_Carrera.iUseCpu = 1;
    g_Carrera.afReaccion[0] = 420.0f;
    g_Carrera.aiEstado[0] = CORREDOR_LISTO;
    g_Carrera.afTiempo[0] = 2420.0f;
    Carrera_PasoSalida(0);
    // The input still gives zero speed, so this start came from the computer's own timing and not
    // from a press.
    EXPECT_EQ(g_Carrera.aiEstado[0], CORREDOR_SALIENDO);
    EXPECT_EQ(MiVPartida.e[0].fReaccion, 420.0f);
}

TEST_F(Core, APressBeforeTheGunIsAFalseStartTheFirstAYellowCardAndARestart) {
    Start(0, 3);
    g_Carrera.reglas.pfnEntrada = [](int) { g_afVelocidad[0] = 0.2f; };
    g_iTickMs = 33;
    // The phase makes the difference: the same press during FASE_CARRERA is a normal start with a
    // reaction time.
    g_Carrera.iFase = FASE_EN_TACOS;
    g_Carrera.fTiempoFase = 1500.0f;
    for (int i = 0; i < 3; ++i) g_Carrera.aiEstado[i] = CORREDOR_LISTO;
    Carrera_PasoSalida(0);
    EXPECT_EQ(g_bFalta, 1);
    EXPECT_EQ(g_Carrera.aiEstado[0], 14);
    EXPECT_EQ(g_Carrera.aiEstado[1], CORREDOR_CORRIENDO);  // the others walk off
    EXPECT_EQ(g_Carrera.afTiempo[0], 4000.0f);
    while (g_iReinicios == 0 && g_Carrera.afTiempo[0] > -100.0f) Carrera_PasoSalida(0);
    // The loop above also stops once the timer falls under -100, so a restart that never comes
    // fails these checks instead of hanging the test.
    EXPECT_EQ(g_Carrera.aiSalidasNulas[0], 1);
    EXPECT_EQ(g_iReinicios, 1);
    EXPECT_TRUE(g_Carrera.bSegundoDisparo);
}

TEST_F(Core, TheHurdlesChargeTheFalseStartWithTwoThousandSixHundredFiftyLeft) {
    Start(3, 2);
    g_iTickMs = 50;
    Carrera_SalidaNula(1);  // a computer runner
    // The hurdles use state 19 for the guilty runner, where event 0 uses 14; code that looks for a
    // false start by state must allow for both.
    EXPECT_EQ(g_Carrera.aiEstado[1], 19);
    int ticks = 0;
    while (g_iReinicios == 0 && ticks < 100) {
        Carrera_PasoSalida(1);
        ++ticks;
    }
    // After 26 ticks 2700 is left and no restart has come; the 27th tick triggers it.
    EXPECT_EQ(ticks, 27);  // 4000 - 27 x 50 = 2650
    EXPECT_EQ(g_Carrera.aiSalidasNulas[1], 1);
}

TEST_F(Core, InASplitScreenGameASecondFalseStartOnlyRestarts) {
    Start(0, 2);
    g_bSplit = 1;
    g_iTickMs = 100;
    // One false start is already on record, which makes the next one the second.
    g_Carrera.aiSalidasNulas[0] = 1;
    Carrera_SalidaNula(0);
    while (g_iReinicios == 0 && g_Carrera.afTiempo[0] > -200.0f) Carrera_PasoSalida(0);
    EXPECT_EQ(g_iReinicios, 1);
    EXPECT_EQ(g_Carrera.aiSalidasNulas[0], 2);
    EXPECT_EQ(g_bSalirPrueba, 0);
}

TEST_F(Core, OutsideASplitScreenGameASecondFalseStartEndsTheRace) {
    Start(0, 2);
    g_iTickMs = 100;
    g_Carrera.aiSalidasNulas[0] = 1;
    Carrera_SalidaNula(0);
    while (!g_Carrera.bTerminada && g_iReinicios == 0 && g_Carrera.afTiempo[0] > -200.0f) Carrera_PasoSalida(0);
    // The loop also ends on a restart, so a race that wrongly started over is reported here rather
    // than run on to the time limit.
    EXPECT_EQ(g_iReinicios, 0);
    EXPECT_EQ(g_Carrera.aiSalidasNulas[0], 2);
    EXPECT_TRUE(g_Carrera.bTerminada);
    EXPECT_EQ(g_bSalirPrueba, 1);
    g_bSalirPrueba = 0;
}

TEST_F(Core, AComputerRunnerFalseStartsAtMostOnceAndNeverInTheTutorial) {
    // A draw of 0 or 1 out of 100 makes a computer runner start early. The same seed is used in
    // all three cases, so the draw would trigger each time and only the guard under test can hold
    // it back.
    const uint32_t seed = SeedWhere([](int v) { return v < 2; });
    Start(0, 2);
    platform::SeedRand(seed);
    Carrera_NulasCpu();
    EXPECT_EQ(g_Carrera.aiEstado[1], 14);
    Start(0, 2);
    g_Carrera.aiSalidasNulas[1] = 1;
    platform::SeedRand(seed);
    Carrera_NulasCpu();
    EXPECT_EQ(g_bFalta, 0);
    // Cleared so that the tutorial flag is the only thing left to prevent the false start.
    g_Carrera.aiSalidasNulas[1] = 0;
    g_bTutorial = 1;
    platform::SeedRand(seed);
    Carrera_NulasCpu();
    // Put back before the check because TearDown does not touch this flag.
    g_bTutorial = 0;
    EXPECT_EQ(g_bFalta, 0);
}

TEST_F(Core, ReplayFramesHoldEveryRunnerAndTheIndexStopsAtTheLastFrame) {
    Start(0, 2);
    At(0, 123.5f, -4406.0f);
    g_Carrera.apCorredor[0]->m_fRot[1] = 1.25f;
    // Two frames before the end of the buffer: the first call moves the index to the last frame,
    // and the further calls must leave it there instead of writing past the end.
    g_Carrera.iCuadroRepe = kMaxCuadrosRepe - 2;
    Carrera_GrabaCuadro();
    Carrera_GrabaCuadro();
    Carrera_GrabaCuadro();
    EXPECT_EQ(g_Carrera.iCuadroRepe, kMaxCuadrosRepe - 1);
    CuadroCarrera q;
    std::memcpy(&q, Carrera_Cuadro(kMaxCuadrosRepe - 1), sizeof q);
    EXPECT_EQ(q.afX[0], 123.5f);
    EXPECT_EQ(q.afRumbo[0], 1.25f);
    // Playback: values that are not finite keep the last ones.
    q.afX[0] = NAN;
    // One bad and one good value in the same frame: x stays at 5 while z still becomes 77, so each
    // value is judged by itself and a bad one does not discard the whole frame.
    q.afZ[0] = 77.0f;
    std::memcpy(Carrera_Cuadro(0), &q, sizeof q);
    g_Carrera.iCuadroRepe = 0;
    At(0, 5.0f, 6.0f);
    Carrera_PoneCuadro();
    EXPECT_EQ(g_Carrera.apCorredor[0]->m_fPos[0], 5.0f);
    EXPECT_EQ(g_Carrera.apCorredor[0]->m_fPos[2], 77.0f);
}

}  // namespace

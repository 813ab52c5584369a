// Whole races run headless on the sample data kit, from the Init to the
// hand-over to the post-event bookkeeping, driven by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/track/CarreraReplay.h"
#include "game/events/track/TrackGlobals.h"
#include "game/events/track/Vallas.h"
#include "game/events/track/Velocidad.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/screens/Tutorial.h"
#include "platform/random.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/support/TestKit.h"
#include "tools/datakit/KitModel.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

using racetest::Keys;
using racetest::Outcome;
using racetest::RaceRun;

class Races : public RaceRun {
public:
    // Picks the table by g_iSexo, which NewGame sets; called earlier, it would read the previous
    // game's sex.
    float Record(int event) const { return g_iSexo ? g_afMWRec[event] : g_afHWRec[event]; }
    int Knocked() const {
        int n = 0;
        for (const auto& row : g_Vallas.aiVallaCaida)
            for (int f : row) n += f;
        return n;
    }
    // Replaces the archive's tuning with these BASE keys.
    void Tuning(const std::string& archive, const std::vector<std::pair<std::string, double>>& keys) {
        fixtures::IniWriter ini;
        ini.Section("BASE");
        for (const auto& [k, v] : keys) ini.Key(k, v);
        const std::string text = ini.Text();
        // The old BASICOS.INI is dropped and the new text goes in under the same name. A key left
        // out of the list is therefore gone, not kept at its old value.
        racetest::RewriteArchive(archive, [](const std::string& e) { return e != "BASICOS.INI"; },
                                 {{"basicos.ini", std::vector<uint8_t>(text.begin(), text.end())}});
    }
};

// What the replay test compares for one runner in one frame. The floats are compared with ==, so a
// playback that is only close fails.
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

TEST_F(Races, EveryRaceRunsToTheHandOverWithPlacesLanesTimesAndReactions) {
    for (int event = 0; event <= 4; ++event)
        for (int sex = 0; sex <= 1; ++sex) {
            platform::SeedRand(5);
            Records_Load();
            NewGame(event, sex, 1, 8);
            // Read before the race, so that nothing the race writes to the tables can shift the
            // bounds.
            const float wr = Record(event);
            ASSERT_TRUE(Init());
            const Outcome o = Run(8000, racetest::Perfect);
            ASSERT_TRUE(o.ended) << event << " " << sex;
            std::vector<int> places;
            float best = 1e9f;
            for (int i = 0; i < 8; ++i) {
                const CountryRecord& r = MiVPartida.e[i];
                places.push_back(r.nPuesto);
                EXPECT_EQ(r.nCalle, aiCalleDeSlot[i]);
                EXPECT_GT(r.fResultado, 0.5f * wr) << event << " slot " << i;
                EXPECT_LT(r.fResultado, 2.0f * wr) << event << " slot " << i;
                EXPECT_GE(r.fReaccion, 0.0f);
                EXPECT_LE(r.fReaccion, 1000.0f);
                if (i > 0) best = std::min(best, r.fResultado);
                for (int k = 0; k < 8; ++k) {
                    const bool ahead = MiVPartida.e[k].nPuesto < r.nPuesto;
                    EXPECT_TRUE(!ahead || MiVPartida.e[k].fResultado <= r.fResultado) << event << " slot " << k;
                }
            }
            // Sorted, the eight places must read 1 to 8, which rules out both a shared place and a
            // gap: 1, 2, 2, 4 would fail at the third.
            std::sort(places.begin(), places.end());
            for (int p = 0; p < 8; ++p) EXPECT_EQ(places[p], p + 1);
            // The kit's tuning: a perfect run near the world record (for an
            // athlete of the library's height: strides scale with it), ahead
            // of the rivals.
            const float player = MiVPartida.e[0].fResultado;
            // Multiplying by the height scale takes the longer stride out of the time. With a
            // record of 10, a scale of 1.05 and a time of 9.4, the ratio is 9.87 / 10 = 0.987,
            // inside 0.97 to 1.01, while the raw 0.94 would fall outside.
            const float height = g_Carrera.apCorredor[0]->m_fRootScale;
            EXPECT_GT(player * height / wr, 0.97f) << event << " " << sex;
            EXPECT_LT(player * height / wr, 1.01f) << event << " " << sex;
            EXPECT_LT(player, best);
            std::printf("event %d sex %d: player %.3f (height %.3f), best rival %.3f of the record\n", event, sex,
                        player / wr, height, best / wr);
            Finish();
        }
}

// The seed is set before the records and the game block are prepared, so draws made there repeat
// too. memcmp demands the same bits, not just close values.
TEST_F(Races, TwoRunsWithOneSeedAreIdentical) {
    float results[2][8], reactions[2][8];
    for (int run = 0; run < 2; ++run) {
        platform::SeedRand(31);
        Records_Load();
        NewGame(0, 0, 1, 8);
        ASSERT_TRUE(Init());
        ASSERT_TRUE(Run(5000, racetest::Perfect).ended);
        for (int i = 0; i < 8; ++i) {
            results[run][i] = MiVPartida.e[i].fResultado;
            reactions[run][i] = MiVPartida.e[i].fReaccion;
        }
        Finish();
    }
    EXPECT_EQ(0, std::memcmp(results[0], results[1], sizeof results[0]));
    EXPECT_EQ(0, std::memcmp(reactions[0], reactions[1], sizeof reactions[0]));
}

// Kind 0 with one competitor is practice. Mash presses nothing before FASE_CARRERA, so the walk to
// the blocks and the start must run by themselves.
TEST_F(Races, PracticeAloneStartsAtTheBlocksWalk) {
    NewGame(2, 1, 0, 1);
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_Carrera.iFase, FASE_HACIA_TACOS);
    EXPECT_EQ(g_iNumJugadores, 1);
    ASSERT_TRUE(Run(5000, racetest::Mash).ended);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    EXPECT_GT(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_FALSE(g_Carrera.bFotoFinish);
}

// The only key sent is the jump key at tick 2, so a result above zero must come from the
// computer's running. The reaction found after Init must reach the results unchanged.
TEST_F(Races, TheComputerRunsPlayerOnesRaceWhenTheTuningSaysSo) {
    Tuning("100m.dat", {{"USE_CPU", 1}, {"MAX_VELOCIDAD_TIOS", 0.6}, {"MAX_VELOCIDAD_TIAS", 0.6},
                        {"IMPULSO", 0.02}, {"VEL_VELOCIMETRO", 0.21}});
    NewGame(0, 0, 1, 4);
    ASSERT_TRUE(Init());
    const float drawn = g_Carrera.afReaccion[0];
    ASSERT_TRUE(Run(5000, [](int t) { return t == 2 ? Keys{g_aiTeclasOne[4]} : Keys{}; }).ended);
    EXPECT_GT(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_EQ(MiVPartida.e[0].fReaccion, drawn);
    EXPECT_FALSE(g_Carrera.bRecordMundial);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
}

TEST_F(Races, TwoPlayersShareTheScreen) {
    g_bSplit = 1;
    g_iPaisJugador2 = 1;
    NewGame(3, 0, 1, 4);
    ASSERT_TRUE(Init());
    bool split = false;
    // The script runs before each tick, so it sees the state the previous tick left. split
    // latches, because one tick with the shared screen is enough.
    const Outcome o = Run(6000, [&](int t) {
        split = split || g_bSplitScreen;
        Keys k = racetest::Perfect(t);
        if (g_Carrera.iFase == FASE_CARRERA) {
            // Player two runs on his own keys in the same rhythm, but his jump key is held only
            // while his x is below -6000, wherever the hurdles stand, which costs him time.
            k.push_back(t % 2 ? g_aiTeclasTwo[2] : g_aiTeclasTwo[3]);
            if (g_Carrera.apCorredor[1]->m_fPos[0] < -6000.0f) k.push_back(g_aiTeclasTwo[4]);
        }
        return k;
    });
    ASSERT_TRUE(o.ended);
    EXPECT_TRUE(split);
    EXPECT_GT(MiVPartida.e[1].fResultado, MiVPartida.e[0].fResultado);  // player two jumps late
    EXPECT_GT(MiVPartida.e[1].fReaccion, -1.0f);
    EXPECT_FALSE(g_Carrera.bRecordMundial);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav"));
}

TEST_F(Races, TheTutorialTwoHundredRunsItselfWithoutAClockAndBooksNothing) {
    NewGame(1, 0, 0, 1);
    // Set after NewGame, which puts g_iModoJuego back to 0.
    g_iModoJuego = 4;
    g_bTutorial = 1;
    ASSERT_TRUE(Init());
    // The fixture's Init clears g_bUseCpu before calling the event's, so a 1 here was set by the
    // race itself. Run then gets no script and presses no key.
    EXPECT_EQ(g_bUseCpu, 1);
    ASSERT_TRUE(Run(5000).ended);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[0].fResultado, 0.0f);
    EXPECT_EQ(MiVPartida.e[0].fReaccion, 900.0f);
    EXPECT_EQ(MiVPartida.fMejor[1], 0.0f);
}

TEST_F(Races, EscapeLeavesUnbookedBeforeTheEndAndBooksOnceEveryoneArrived) {
    NewGame(0, 0, 0, 1);
    ASSERT_TRUE(Init());
    // Key code 1 is Escape. At tick 200 it abandons the race and no best mark is kept; in the
    // second run it waits for FASE_FINAL, and the mark stays.
    ASSERT_TRUE(Run(600, [](int t) { return t == 200 ? Keys{1} : Keys{}; }).ended);
    EXPECT_EQ(g_bSalirPrueba, 1);
    EXPECT_EQ(MiVPartida.fMejor[0], 0.0f);
    Finish();

    NewGame(0, 0, 0, 1);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(Run(5000, [](int t) {
                    return g_Carrera.iFase == FASE_FINAL ? Keys{1} : racetest::Mash(t);
                }).ended);
    EXPECT_EQ(g_bSalirPrueba, 0);
    EXPECT_GT(MiVPartida.fMejor[0], 0.0f);
}

TEST_F(Races, TwoFalseStartsShowTheRedCardAndLoseTheRace) {
    NewGame(0, 0, 0, 1);
    ASSERT_TRUE(Init());
    // Running keys go down only in FASE_EN_TACOS, before the gun; in every other phase nothing is
    // pressed.
    ASSERT_TRUE(Run(5000, [](int t) {
                    return g_Carrera.iFase == FASE_EN_TACOS ? Keys{t % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]}
                                                            : Keys{};
                }).ended);
    EXPECT_EQ(g_Carrera.aiSalidasNulas[0], 2);
    EXPECT_EQ(g_bSalirPrueba, 1);
    EXPECT_EQ(MiVPartida.fMejor[0], 0.0f);
}

TEST_F(Races, AHeldJumpKeyKnocksHurdlesThatStayDownAndAreRecorded) {
    NewGame(3, 1, 0, 1);
    ASSERT_TRUE(Init());
    bool hit = false;
    // A stumble or fall is a passing state that the end of the race need not show, so the hook
    // looks after every tick and latches it.
    m_after = [&] {
        hit = hit || g_Carrera.aiEstado[0] == CORREDOR_TROPIEZO || g_Carrera.aiEstado[0] == CORREDOR_CAIDA;
    };
    ASSERT_TRUE(Run(5000, [](int t) {
                    Keys k = racetest::Mash(t);
                    if (g_Carrera.iFase == FASE_CARRERA) k.push_back(g_aiTeclasOne[4]);
                    return k;
                }).ended);
    EXPECT_TRUE(hit);
    EXPECT_GE(Knocked(), 1);
    bool recorded = false;
    for (int h = 0; h < kVallas; ++h)
        for (int k = 0; k < kFilasVallas; ++k) {
            if (!g_Vallas.aiVallaCaida[h][k]) continue;
            EXPECT_EQ(g_Vallas.apValla[h][k], g_Vallas.apVallaCaida[h][k]);
            EXPECT_EQ(g_Vallas.apValla[h][k]->m_fSpeed, 0.0f);  // lying still
            // The last recorded frame, at g_iCntFrame - 1, must carry a fall as well: flag 1 and a
            // hurdle frame past 23. One such hurdle is enough.
            CuadroVallas q;
            std::memcpy(&q, Carrera_Cuadro(g_iCntFrame - 1), sizeof q);
            recorded = recorded || (q.aiCaida[h][k] == 1 && q.aiCuadroValla[h][k] > 23);
        }
    EXPECT_TRUE(recorded);
}

TEST_F(Races, AWonRaceIsSavedAndPlaysBackPoseForPose) {
    platform::SeedRand(8);
    NewGame(0, 0, 1, 3);
    ASSERT_TRUE(Init());
    std::vector<std::vector<Pose>> live;
    m_after = [&] {
        if (!g_Carrera.bEnJuego || !g_Carrera.bGrabando) return;
        std::vector<Pose> poses;
        for (int i = 0; i < 3; ++i) poses.push_back(PoseOf(i));
        // One row per recorded frame: when the counter goes from 5 to 6, live holds 5 rows and
        // takes a sixth; on a tick where the counter stands still, 6 is not below 6 and nothing is
        // added.
        if (static_cast<int>(live.size()) < g_Carrera.iCuadroRepe) live.push_back(poses);
    };
    ASSERT_TRUE(Run(5000, racetest::Perfect).ended);
    m_after = nullptr;
    ASSERT_EQ(MiVPartida.e[0].nPuesto, 1);
    const int frames = g_iCntFrame;
    const int venue = g_estadio;
    ASSERT_GE(static_cast<int>(live.size()), frames);
    live.resize(frames);  // the race goes on recording after the last runner's arrival
    ASSERT_GT(frames, 100);
    // A fixed 28396 bytes, then 128 for each frame: 300 frames make 64 + 28332 + 38400 = 66796.
    EXPECT_EQ(testsupport::ReadFile("rep/rep00000.sav").size(), 64u + 28332u + frames * 128u);
    Finish();

    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    g_iPrueba = 0;
    ASSERT_TRUE(Init());
    EXPECT_EQ(g_estadio, venue);
    EXPECT_FALSE(g_Carrera.bEnJuego);
    int k = 0;
    m_after = [&] {
        // Row k belongs to playback tick k, so the viewer must show frame 0 on its first tick; a
        // moving runner shifted by a single frame fails.
        if (k >= static_cast<int>(live.size())) return;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PoseOf(i), live[k][i]) << "frame " << k << " slot " << i;
        ++k;
    };
    Run(static_cast<int>(live.size()));
    // Without this count a viewer that stopped early would pass, having compared only part of the
    // frames.
    EXPECT_EQ(k, static_cast<int>(live.size()));
    EXPECT_EQ(g_Carrera.iCuadroRepe, frames - 1);
    ASSERT_TRUE(Tick({1}) == false);  // Escape leaves the viewer
}

TEST_F(Races, DamagedReplayFilesAreRefused) {
    NewGame(0, 0, 1, 2);
    Replay_SetHeader(10, 3, 0, "100/X/09.99");
    std::vector<uint8_t> frames(10 * 128);
    ASSERT_TRUE(Replay_Save(frames.data(), 128));
    const std::vector<uint8_t> good = testsupport::ReadFile("rep/rep00000.sav");
    // Each row breaks one thing in a valid file of ten 128-byte frames. The cut of 64 removes half
    // a frame, and a count of 9 leaves 128 bytes too many.
    struct Row {
        const char* what;
        int count, event;
        size_t cut;
    } rows[] = {{"no frames", 0, 0, 0}, {"above 5000", 5001, 0, 0}, {"another event", 10, 4, 0}, {"short", 10, 0, 64},
                {"longer than its frames", 9, 0, 0}};
    g_bRepeticion = 1;
    g_iRepeticion = 0;
    g_iModoJuego = 7;
    for (const Row& r : rows) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + 56, &r.count, 4);
        std::memcpy(bad.data() + 52, &r.event, 4);
        if (r.cut) bad.resize(bad.size() - r.cut);
        ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", bad));
        g_iPrueba = 0;
        ASSERT_TRUE(Init()) << r.what;
        EXPECT_TRUE(racetest::Logged("#! Initvelocidad: repeticion no valida")) << r.what;
        // Init still returns true; the refusal shows in the loop it left installed, which must not
        // be the race's.
        EXPECT_NE(g_pfnLoop, Loopvelocidad) << r.what;
        Finish();
    }
}

TEST_F(Races, RacesWithoutTheirDataOrOverTheNetworkAreRefused) {
    // Each spoil does its damage after NewGame and before Init. The "top speed" row leaves both
    // MAX_VELOCIDAD keys out of the tuning; the last row touches no file, only g_bRed.
    struct Row {
        const char* what;
        int event;
        std::function<void(Races&)> spoil;
    } rows[] = {
        {"archive", 0, [](Races&) { ::unlink("100m.dat"); }},
        {"lane path", 2,
         [](Races&) {
             racetest::RewriteArchive("400m.dat", [](const std::string& e) { return e != "CAM400-4.O3D"; }, {});
         }},
        {"antesala of 300 frames", 1,
         [](Races&) {
             racetest::RewriteArchive("200m.dat", [](const std::string& e) { return e != "ANTESALA.O3D"; },
                                      {{"antesala.o3d", datakit::Animation(300, [](int) { return datakit::Pose{}; })}});
         }},
        {"saltov of 12 frames", 3,
         [](Races&) {
             racetest::RewriteArchive("110v.dat", [](const std::string& e) { return e != "SALTOV.O3D"; },
                                      {{"saltov.o3d", datakit::Animation(12, [](int) { return datakit::Pose{}; })}});
         }},
        {"no hurdle", 4,
         [](Races&) {
             racetest::RewriteArchive("400v.dat", [](const std::string& e) { return e != "VALLA.O3D"; }, {});
         }},
        {"top speed", 0, [](Races& t) { t.Tuning("100m.dat", {{"IMPULSO", 0.02}, {"VEL_VELOCIMETRO", 0.2}}); }},
        {"network game without a session", 0, [](Races&) { g_bRed = 1; }},
    };
    for (const Row& r : rows) {
        // Brings the kit's archives back, since the previous row spoiled its set and then unlinked
        // all five.
        ASSERT_TRUE(testkit::LinkInto());
        NewGame(r.event, 0, 1, 2);
        r.spoil(*this);
        racetest::ClearLog();
        ASSERT_TRUE(Init()) << r.what;
        const char* init = r.event <= 2 ? "#! Initvelocidad" : "#! Initvallas";
        EXPECT_TRUE(racetest::Logged(init)) << r.what;
        EXPECT_TRUE(racetest::Logged("screen: Init_PruebaNoDisponible")) << r.what;
        EXPECT_NE(g_pfnLoop, r.event <= 2 ? Loopvelocidad : Loopvallas) << r.what;
        if (g_bRed) {
            EXPECT_EQ(juego_abortado, 1);
        }
        // TearDown resets g_bRed but not juego_abortado, so both are put back here before the next
        // row or test.
        g_bRed = 0;
        juego_abortado = 0;
        Finish();
        for (const char* a : {"100m.dat", "200m.dat", "400m.dat", "110v.dat", "400v.dat"}) ::unlink(a);
    }
}

TEST_F(Races, AModelWithoutItsBaseIsRefused) {
    NewGame(0, 0, 0, 1);
    // The one node is called CAJA, so none of the three entries packed below has a BASE.
    const std::vector<uint8_t> body = datakit::StaticModel({{"CAJA", {}, {0, 0, 0}}}, {"x.bmp"});
    fixtures::PackWriter archive;
    archive.Add("alta.o3d", body, true);
    archive.Add("media.o3d", body, true);
    archive.Add("baja.o3d", body, true);
    ASSERT_TRUE(archive.Save("sinbase.dat"));
    // Done after NewGame, so that the new game block cannot overwrite the names, and before Init,
    // which must meet the bad model.
    for (AthleteRecord& a : MiVPartida.e[0].p) std::snprintf(a.szModelo, sizeof a.szModelo, "sinbase.dat");
    ASSERT_TRUE(Init());
    EXPECT_TRUE(racetest::Logged("sin BASE"));
    EXPECT_TRUE(racetest::Logged("screen: Init_PruebaNoDisponible"));
}

}  // namespace

// The javelin played tick by tick on the sample data kit, nothing drawn:
// throws and their marks, fouls, the record replay, leaving and pausing,
// refused Inits, and two runs alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <strings.h>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/Javelin.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "game/framework/services/venue/Venue.h"
#include "game/framework/services/cameras/Camara.h"
#include "platform/files.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitThrows.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// PC keyboard scan codes, as Tick() takes them.
constexpr int C = 46, B = 48, V = 47, kEscape = 1, kPauseKey = 11;
// The event's number, which also indexes fMejor and g_afHWRec.
constexpr int kJavelin = 10;

// A player: alternate C and B through the run-up up to a share of the
// maximum power, V held for some ticks from a frame of the throw window,
// C to go on once the results board is up.
struct Thrower {
    // Share of g_fMaxFuerza at which the mashing stops.
    float power = 1.0f;
    // Animation frame of the throw from which V goes down; the release comes angleTicks ticks
    // later and sets the angle.
    int angleFrom = 252;
    int angleTicks = 12;
    int held = 0;
    bool flip = false;
    // -1 matches no state, so the first call counts as a change of state.
    int lastState = -1;

    std::vector<int> Keys() {
        const int state = g_iEstadoJabalina;
        // Cleared on entering the run-up, so one Thrower can throw in several attempts with a full
        // hold of V each time.
        if (state != lastState && state == 3) held = 0;
        lastState = state;
        flip = !flip;
        const int frame = g_pAtleta->GetFrame();
        // Stops once the share is reached: with 0.8 the keys rest at 80 per cent of the maximum.
        if (state == 3 && g_fFuerza < power * g_fMaxFuerza) return {flip ? C : B};
        if (state == 4 && frame >= angleFrom && held < angleTicks) {
            ++held;
            return {V};
        }
        // Waits for the board before going on, and presses C on every other tick so that it is
        // released in between.
        if (state == 6 && g_bResultadosVistos && flip) return {C};
        return {};
    }
};

class JavelinTicks : public fieldtest::FieldTicks {
protected:
    // Plays until attempt `attempt` has landed and been measured (state 6).
    void ThrowUntilMeasured(Thrower& t) {
        // RunUntil also returns after 800 ticks, so the asserts tell a measured throw from a run
        // that ended or got stuck.
        RunUntil([] { return g_iEstadoJabalina == 6; }, [&] { return t.Keys(); }, 800);
        ASSERT_TRUE(running);
        ASSERT_EQ(g_iEstadoJabalina, 6);
    }
    // Plays a whole attempt up to the next attempt's start or the hand-over.
    void PlayAttempt(Thrower t) {
        // Remembered because a new number marks the end of the attempt. The Thrower is a copy, so
        // the caller's counters do not move, and a call in mid-attempt simply plays the rest of
        // it.
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return t.Keys(); }, 1200);
    }
    // Attempts count from 1, the stored marks from 0; competitor 0 is the player.
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
    float Record() const { return g_iSexo == 0 ? 98.48f : 72.28f; }
};

TEST_F(JavelinTicks, APerfectThrowJustBeatsTheRecordAndEightyPerCentPowerFallsShort) {
    for (int sex = 0; sex < 2; ++sex) {
        SCOPED_TRACE(sex);
        Prepare({sex});
        ASSERT_TRUE(Launch(kJavelin));
        Thrower perfect;
        ThrowUntilMeasured(perfect);
        // Release speed of a valid throw: a power of 100 would give 1500.
        EXPECT_FLOAT_EQ(g_fVelSalida, g_fMaxFuerza * 10.0f + 500.0f) << "full power at the release";
        EXPECT_NEAR(g_fAnguloSalida, 0.775f, 1e-4f);
        std::printf("javelin sex %d: perfect %.3f of the record\n", sex, Mark(1) / Record());
        EXPECT_GE(Mark(1), 1.0f * Record());
        // With the check above, a narrow band: 98.48 to about 99.96 m for the men, 72.28 to about
        // 73.36 m for the women. Changes to power, angle or flight soon leave it.
        EXPECT_LE(Mark(1), 1.015f * Record());
        // Finishes the measured attempt so that the weaker throw is the second one.
        PlayAttempt(perfect);
        Thrower weaker;
        weaker.power = 0.8f;
        ThrowUntilMeasured(weaker);
        // A fifth less power costs over a quarter of the distance: for the men the mark has to lie
        // between about 67.0 and 74.8 m.
        EXPECT_NEAR(Mark(2) / Record(), 0.72f, 0.04f);
        // Run by hand to give the second sex a fresh fixture; the framework's own SetUp and
        // TearDown enclose the pair.
        TearDown();
        SetUp();
    }
}

TEST_F(JavelinTicks, AnAngleNeverReleasedOrReleasedAfterTheWindowIsAFoulScoringZero) {
    Prepare({});
    ASSERT_TRUE(Launch(kJavelin));
    // `from` and `ticks` go into angleFrom and angleTicks. Holding for 1000 ticks outlasts the
    // throw, and starting at frame 266 for 20 ticks puts the release too late.
    struct Row {
        const char* what;
        int from, ticks;
    } rows[] = {{"never released", 252, 1000}, {"released too late", 266, 20}, {"never raised", 999, 0}};
    int attempt = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Thrower t;
        t.angleFrom = r.from;
        t.angleTicks = r.ticks;
        ThrowUntilMeasured(t);
        EXPECT_EQ(g_bFalta, 1);
        // A foul leaves at this fixed angle, however the player came to it.
        EXPECT_FLOAT_EQ(g_fAnguloSalida, 0.3926875f);
        // A foul also flies slower than a valid throw: a power of 100 would give 800 here against
        // 1500.
        EXPECT_FLOAT_EQ(g_fVelSalida, g_fFuerza * 5.0f + 300.0f);
        EXPECT_EQ(Mark(attempt), 0.0f);
        EXPECT_STREQ(attempt == 1 ? g_szIntento1 : attempt == 2 ? g_szIntento2 : g_szIntento3, "Foul");
        EXPECT_EQ(attempt == 1 ? g_pBmpCelda1->m_pImage : g_pBmpCelda2->m_pImage, g_pImgInvalido);
        // The board is filled some time after the measuring, so its text can be read only from
        // here on.
        RunUntil([] { return g_bResultadosVistos != 0; }, nullptr, 200);
        EXPECT_STREQ(g_aszMarcaRes1[0], "Foul") << "the board reads the foul text";
        if (attempt++ == 2) break;
        PlayAttempt(t);
    }
}

TEST_F(JavelinTicks, ThreeAttemptsInPracticeEndWithTheResultsAndNoReplay) {
    Prepare({});
    ASSERT_TRUE(Launch(kJavelin));
    // A new Thrower for each attempt, all at full power.
    for (int n = 1; n <= 3; ++n) PlayAttempt(Thrower{});
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Init_ResSaltos);
    EXPECT_GT(MiVPartida.fMejor[kJavelin], 98.0f);
    EXPECT_FALSE(testsupport::FileExists("rep/rep00000.sav")) << "practice writes no replay";
    EXPECT_EQ(g_pAtletaAnims, nullptr) << "the End freed the library";
}

TEST_F(JavelinTicks, ARecordThrowReplaysAtOnceRaisesTheEventsBarAndLeadsToTheFinals) {
    Prepare({0, 1});
    ASSERT_TRUE(Launch(kJavelin, [] {
        // Gives the rivals marks from 41 to 47 m, so that both throws of this test lead the field.
        for (int i = 1; i < 8; ++i)
            for (float& m : MiVPartida.e[i].fIntento) m = 40.0f + i;
        // Low enough for a full-power throw to count as a world record.
        g_afHWRec[kJavelin] = 60.0f;
    }));
    Thrower first;
    ThrowUntilMeasured(first);
    RunUntil([] { return g_bEnJuego == 0; }, [&] { return first.Keys(); }, 400);
    ASSERT_EQ(g_bEnJuego, 0) << "the record replay starts at once";
    EXPECT_FLOAT_EQ(g_fRecordPrueba, Mark(1));
    EXPECT_NE(g_pTxtRecord, nullptr);
    EXPECT_STREQ(g_szRecordTexto, "NUOVO RECORD MONDIALE");
    const std::vector<uint8_t> file = testsupport::ReadFile("rep/rep00000.sav");
    // A fixed part of 28396 bytes, then 72 for each recorded frame: 100 frames would make 35596.
    EXPECT_EQ(file.size(), 28396u + static_cast<size_t>(g_iCntFrame) * 72u);
    // Leave the viewer with button 6.
    input->mouse.dx = 120;
    input->mouse.buttons = 1;
    Tick();
    input->mouse.buttons = 0;
    Tick();
    ASSERT_EQ(g_bEnJuego, 1);
    EXPECT_EQ(g_iIntento, 2);
    EXPECT_EQ(g_pTxtRecord, nullptr);
    Thrower weaker;
    // Shorter than the first throw but still ahead of the rivals' 47 m: no record, yet worth a
    // replay file.
    weaker.power = 0.85f;
    ThrowUntilMeasured(weaker);
    RunUntil([] { return g_iIntento == 3; }, [&] { return weaker.Keys(); }, 400);
    EXPECT_EQ(g_bEnJuego, 1) << "a shorter throw is no record";
    EXPECT_FLOAT_EQ(g_fRecordPrueba, Mark(1));
    EXPECT_TRUE(testsupport::FileExists("rep/rep00001.sav")) << "a leading throw saves its replay";
    PlayAttempt(weaker);
    EXPECT_FALSE(running);
    EXPECT_EQ(next, Initfinales);
    // The hook lowered this record to 60, so the new value can come only from the throw.
    EXPECT_FLOAT_EQ(g_afHWRec[kJavelin], Mark(1)) << "the launcher books the record";
}

TEST_F(JavelinTicks, EscapeLeavesFromEveryStateWithoutBookingUntilTheResultStands) {
    struct Row {
        int state;
        bool viewer;
    } rows[] = {{0, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        Prepare({});
        ASSERT_TRUE(Launch(kJavelin));
        Thrower t;
        // The Thrower plays normally up to the wanted state, so Escape meets the event as a real
        // attempt would leave it.
        RunUntil([&] { return g_iEstadoJabalina == r.state; }, [&] { return t.Keys(); }, 800);
        ASSERT_EQ(g_iEstadoJabalina, r.state);
        EXPECT_FALSE(Tick({kEscape}));
        EXPECT_EQ(g_bSalirPrueba, 1);
        // Holds for state 6 too: on a first attempt, even a measured throw is dropped.
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn) << "straight back, nothing booked";
        EXPECT_EQ(MiVPartida.fMejor[kJavelin], 0.0f);
        TearDown();
        SetUp();
    }
    // On the third attempt once it has landed, Escape books it.
    Prepare({});
    ASSERT_TRUE(Launch(kJavelin));
    // Two attempts played out, so that the next throw is the third and its result can stand.
    PlayAttempt(Thrower{});
    PlayAttempt(Thrower{});
    Thrower last;
    ThrowUntilMeasured(last);
    EXPECT_FALSE(Tick({kEscape}));
    // Stays 0, unlike in the rows above: this Escape ends the event the regular way, through the
    // results.
    EXPECT_EQ(g_bSalirPrueba, 0);
    EXPECT_EQ(next, Init_ResSaltos);
    EXPECT_GT(MiVPartida.fMejor[kJavelin], 90.0f);
}

TEST_F(JavelinTicks, PauseFreezesTheAthleteAndThePowerUntilPressedAgain) {
    Prepare({});
    ASSERT_TRUE(Launch(kJavelin));
    Thrower t;
    // Waits until the athlete is well into the run-up, where frame, position, power and camera
    // would all be changing.
    RunUntil([] { return g_pAtleta->GetFrame() >= 140; }, [&] { return t.Keys(); }, 300);
    Tick({kPauseKey});
    ASSERT_EQ(g_bPausa, 1);
    const int frame = g_pAtleta->GetFrame();
    const float power = g_fFuerza, x = g_pAtleta->m_fPos[0], camera = g_Camara.x;
    // The power keys go on in turn during the pause, and none of it may reach g_fFuerza.
    for (int i = 0; i < 20; ++i) Tick({i % 2 ? C : B});
    EXPECT_EQ(g_pAtleta->GetFrame(), frame);
    EXPECT_FLOAT_EQ(g_fFuerza, power);
    EXPECT_FLOAT_EQ(g_pAtleta->m_fPos[0], x);
    EXPECT_FLOAT_EQ(g_Camara.x, camera);
    Tick({kPauseKey});
    EXPECT_EQ(g_bPausa, 0);
    // Two ticks of play before the frame is compared, so that the animation has time to move on.
    Tick();
    Tick();
    EXPECT_GT(g_pAtleta->GetFrame(), frame);
}

TEST_F(JavelinTicks, AnInitThatCannotBuildItsEventRefusesItAndLeavesNothingBehind) {
    // Has the women's MAX_FUERZA_TIAS but lacks MAX_FUERZA_TIOS, which its row expects the log to
    // name.
    const std::string basics =
        "[BASE]\r\nANG_INIT=0.175\r\nANG_VELOCIDAD=0.05\r\nVEL_VELOCIMETRO=0.15\r\nMAX_FUERZA_TIAS=208\r\n";
    struct Row {
        // Expected straight after "#! InitJabalina: " in the log; the match is a prefix.
        const char* member;
        std::function<void()> before;    // files of the test folder, before the kit is linked
        std::function<void()> prepared;  // the game block, after PonPrueba
    } rows[] = {
        {"jabalint.o3d",
         [] { fieldtest::RewriteArchive("jabalina.dat", "", {{"JABALINT.O3D", datakit::Animation(100, datakit::JavelinPose)}}); },
         nullptr},
        {"clavada.o3d", [] { fieldtest::RewriteArchive("jabalina.dat", "clavada.o3d", {}); }, nullptr},
        {"MAX_FUERZA_TIOS",
         [&] { fieldtest::RewriteArchive("jabalina.dat", "", {{"BASICOS.INI", std::vector<uint8_t>(basics.begin(), basics.end())}}); },
         nullptr},
        {"jqmide3.o3d", [] { fieldtest::RewriteArchive("figurant.dat", "jqmide3.o3d", {}); }, nullptr},
        {"szModelo/szPiel", nullptr,
         [] { std::strcpy(g_pJugadores[0] ? g_pJugadores[0]->szModelo : MiVPartida.e[0].p[5].szModelo, "..\\x.dat"); }},
        {"alta.o3d", nullptr, [] { std::strcpy(g_pJugadores[0]->szModelo, "exterior.dat"); }},
        {"MANOD",
         [] {
             // A body made of a head alone: the model loads, and the search for the hand MANOD is
             // what fails.
             datakit::StaticPart head{"CABEZA", {}, {0, 150, 0}};
             head.mesh.Box({-10, -10, -10}, {10, 10, 10}, {0, 0, 1, 1});
             fixtures::PackWriter body;
             body.Add("ALTA.O3D", datakit::StaticModel({head}, {"skin1.bmp"}), true);
             std::remove("nohand.dat");
             ASSERT_TRUE(body.Save("nohand.dat"));
         },
         [] { std::strcpy(g_pJugadores[0]->szModelo, "nohand.dat"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        if (r.before) r.before();
        Prepare({});
        ASSERT_TRUE(Launch(kJavelin, [&] {
            // Done first because the rows that change a model name write to the assigned player.
            Event_AssignCompetitors();
            if (r.prepared) r.prepared();
        }));
        bool logged = false;
        for (const std::string& l : log) logged |= l.find(std::string("#! InitJabalina: ") + r.member) != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_NE(g_pfnLoop, Loopjabalina) << "the refusal screen runs";
        // Whatever step refused the event, what was loaded before it has to be released again.
        EXPECT_EQ(g_pAtletaAnims, nullptr);
        EXPECT_EQ(g_pPackJabalina, nullptr);
        EXPECT_EQ(g_pRadar, nullptr);
        EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
        // No keys: the refusal screen has to end by itself within these ticks.
        RunUntil([] { return false; }, nullptr, 200);
        EXPECT_EQ(next, fieldtest::Init_FieldTestReturn);
        EXPECT_EQ(MiVPartida.fMejor[kJavelin], 0.0f);
        TearDown();
        SetUp();
        // Removes the row's own archives so that they do not carry over into the next row.
        for (const char* own : {"jabalina.dat", "figurant.dat", "nohand.dat"}) std::remove(own);
    }
}

TEST_F(JavelinTicks, TwoRunsWithTheSameSeedAndKeysAreAlike) {
    std::vector<float> marks[2];
    std::vector<uint8_t> frames[2];
    for (int run = 0; run < 2; ++run) {
        Prepare({0, 1});
        ASSERT_TRUE(Launch(kJavelin));
        for (int n = 1; n <= 3; ++n) {
            Thrower t;
            // Shares of 0.8, 0.9 and 1.0, so the throws get stronger and a later one can still set
            // a record.
            t.power = 0.7f + 0.1f * n;
            PlayAttempt(t);
            // Has to be left here: PlayAttempt stops as soon as g_bEnJuego is 0, so the next call
            // would return without throwing.
            if (!g_bEnJuego) {  // a record replay: leave it
                input->mouse.dx = 120;
                input->mouse.buttons = 1;
                Tick();
                input->mouse.buttons = 0;
                Tick();
            }
        }
        // The marks of all eight competitors, so the rivals' drawn results are compared along with
        // the player's throws.
        for (int i = 0; i < 8; ++i)
            for (float m : MiVPartida.e[i].fIntento) marks[run].push_back(m);
        const auto* bytes = reinterpret_cast<const uint8_t*>(g_aReplayJabalina);
        // A fixed 400 frames, 28800 bytes, taken before TearDown. The bytes are compared raw, so
        // the runs must agree in each recorded position and not just in the marks.
        frames[run].assign(bytes, bytes + 400 * sizeof(JabalinaFrame));
        TearDown();
        SetUp();
    }
    EXPECT_EQ(marks[0], marks[1]);
    EXPECT_EQ(frames[0], frames[1]);
}

}  // namespace

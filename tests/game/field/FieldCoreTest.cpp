// The field events' shared meters, ranking, decision and viewer bar, on
// their globals with no display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/field/HeightEvent.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "platform/random.h"
#include "tests/game/field/FieldTestSupport.h"

namespace {

// These tests set the field events' globals and the input fields by hand, call one shared
// function, and compare the globals it leaves behind. SetUp begins event 10 and gives the meters
// round tuning values, so an expected power or angle can be added up by hand. Keys go in through
// Tick, while mouse and joystick fields are written straight into input, after any Tick the test
// makes. The globals outlive a test, so those that change the turn, sex, competition type or
// results board put them back at the end.
constexpr int C = 46, B = 48, V = 47;  // player one's PONE2, PONE3, PONE4
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class FieldCore : public fieldtest::InputTest {
protected:
    // The tuning is written after FieldEvent_Begin, so nothing Begin sets can replace it. The
    // three power steps differ (9 for a key, 7 for a gain on the gauge, 3 for a loss), so the
    // resulting power tells which path ran.
    void SetUp() override {
        fieldtest::InputTest::SetUp();
        ASSERT_TRUE(FieldEvent_Begin(10));
        g_fIncTeclaOk = 9.0f;
        g_fIncPulsaVerde = 7.0f;
        g_fDecPulsaRojo = 3.0f;
        g_fDecTemporal = 0.5f;
        g_fMaxFuerza = 255.0f;
        g_fFuerza = 0.0f;
        g_fAngVelocidad = 0.05f;
        g_fAngulo = 0.175f;
        g_bTeclaAlterna = 0;
        g_bAnguloJoystick = 0;
    }
};

struct PowerRow {
    const char* what;
    int turn;
    std::vector<std::vector<int>> ticks;  // keys down on each tick
    float power;
};

// g_bTeclaAlterna, cleared for each row, holds which key is due, and C is due first. C then B
// gives 9 + 9 = 18, even within one tick, while a second C in a row or a leading B adds nothing.
// Player two's row gains three times, 27, on keys 75, 77, 75.
TEST_F(FieldCore, AlternateKeysGainOnlyOnTheKeyThatIsDue) {
    g_bControl = 1;
    g_iControl = 1;
    const PowerRow rows[] = {
        {"the same key twice", 0, {{C}, {}, {C}}, 9.0f},
        {"one then the other", 0, {{C}, {B}}, 18.0f},
        {"both in one tick", 0, {{C, B}}, 18.0f},
        {"the second key first", 0, {{B}, {}, {B}}, 0.0f},
        {"a held key is one press", 0, {{C}, {C}, {C}}, 9.0f},
        {"player two's keys", 1, {{75}, {77}, {75}}, 27.0f},
        {"player one's keys on player two's turn", 1, {{C}, {B}}, 0.0f},
    };
    for (const PowerRow& r : rows) {
        g_iTurnoSplit = r.turn;
        g_fFuerza = 0.0f;
        g_bTeclaAlterna = 0;
        // An empty tick releases the keys of the row before. The first row ends with C down and
        // the second begins with C, which would otherwise count as still held and gain nothing.
        Tick({});
        for (const auto& keys : r.ticks) {
            Tick(keys);
            FieldEvent_UpdatePower();
        }
        EXPECT_FLOAT_EQ(g_fFuerza, r.power) << r.what;
    }
}

// Button 0 and then button 1 play the part of the two alternate keys, one update each, so player
// one gets 9 + 9 = 18. On player two's turn the same presses must leave the power at 0.
TEST_F(FieldCore, JoystickButtonsAlternateForPlayerOneOnly) {
    g_bControl = 1;
    g_iControl = 1;
    input.m_bJoystick = 1;
    for (int turn : {0, 1}) {
        g_iTurnoSplit = turn;
        g_fFuerza = 0.0f;
        g_bTeclaAlterna = 0;
        Tick({});
        input.m_bJoyBoton0 = 1;
        FieldEvent_UpdatePower();
        input.m_bJoyBoton0 = 0;
        input.m_bJoyBoton1 = 1;
        FieldEvent_UpdatePower();
        input.m_bJoyBoton1 = 0;
        EXPECT_FLOAT_EQ(g_fFuerza, turn == 0 ? 18.0f : 0.0f) << "turn " << turn;
    }
    g_iTurnoSplit = 0;
}

TEST_F(FieldCore, HeightChoiceControlsByPlayerAndScheme) {
    // Player one with the mouse scheme: the tick's horizontal motion and Ctrl;
    // with keys, or on player two's turn in the mouse scheme: PONE0 up,
    // PONE1 down (first), PONE3 confirms; player two with keys: PTWO0, PTWO1
    // and PTWO3.
    constexpr int D = 32, G = 34, Left = 203, Right = 205, Pad6 = 77;
    const struct {
        const char* what;
        int turn, control;
        std::vector<int> keys;
        int dx, actions;
        int confirm;
        float change;
    } rows[] = {
        {"mouse motion and Ctrl", 0, 0, {}, 12, ACCION_CTRL, 1, 12.0f},
        {"mouse scheme ignores the keys", 0, 0, {D, B}, 0, 0, 0, 0.0f},
        {"PONE0 raises", 0, 1, {D}, 0, 0, 0, 70.0f},
        {"PONE1 lowers before PONE0", 0, 1, {D, G}, 0, 0, 0, -70.0f},
        {"PONE3 confirms", 0, 1, {B}, 0, ACCION_CTRL, 1, 0.0f},
        {"keys ignore the mouse", 0, 1, {}, 30, ACCION_CTRL, 0, 0.0f},
        {"player two, mouse scheme: player one's keys", 1, 0, {G, B}, 40, 0, 1, -70.0f},
        {"player two with keys", 1, 1, {Left, Pad6}, 0, 0, 1, 70.0f},
        {"player two lowers", 1, 1, {Right}, 0, 0, 0, -70.0f},
        {"player two with keys ignores player one's", 1, 1, {D, B}, 0, 0, 0, 0.0f},
    };
    for (const auto& r : rows) {
        g_iTurnoSplit = r.turn;
        g_iControl = r.control;
        Tick(r.keys);
        input.m_iMouseDX = r.dx;
        input.m_iAcciones = r.actions;
        // Both outputs start at -1, a value that no row expects, so a path of Height_ReadInput
        // that leaves one of them unwritten fails the row.
        int confirm = -1;
        float change = -1.0f;
        Height_ReadInput(&confirm, &change);
        EXPECT_EQ(confirm, r.confirm) << r.what;
        EXPECT_FLOAT_EQ(change, r.change) << r.what;
    }
    g_iTurnoSplit = 0;
    input.m_iMouseDX = input.m_iAcciones = 0;
}

TEST_F(FieldCore, TheGaugeModeGainsOnlyWhileHeldOnTheArcAndNeverLeavesTheRange) {
    g_bControl = 0;
    g_iControl = 0;
    fieldtest::NeedleAt(0.0f);  // outside -5.16 .. -1.15: on the arc
    input.m_iAcciones = ACCION_SHIFT;
    FieldEvent_UpdatePower();
    EXPECT_FLOAT_EQ(g_fFuerza, 7.0f);
    input.m_iAcciones = 0;
    FieldEvent_UpdatePower();
    EXPECT_FLOAT_EQ(g_fFuerza, 7.0f) << "released: no gain, no loss";
    FieldEvent_PowerDecay();
    EXPECT_FLOAT_EQ(g_fFuerza, 6.5f) << "only the frame's decay lowers it";
    fieldtest::NeedleAt(-3.0f);
    input.m_iAcciones = ACCION_SHIFT;
    // On this side of the needle each held update takes 3 away: 6.5, 3.5, 0.5, then 0 for the last
    // two calls instead of going negative.
    for (int i = 0; i < 5; ++i) FieldEvent_UpdatePower();
    EXPECT_FLOAT_EQ(g_fFuerza, 0.0f) << "never below 0";
    fieldtest::NeedleAt(0.0f);
    // Sixty gains of 7 would make 420. The 36th call reaches 252 and the 37th is cut to 255, where
    // the power then stays.
    for (int i = 0; i < 60; ++i) FieldEvent_UpdatePower();
    EXPECT_FLOAT_EQ(g_fFuerza, 255.0f) << "never above the maximum";
    fieldtest::FreeNeedle();
}

// The cut is the bar's height plus one, less the filled part: half power on 150 fills 75, giving
// 151 - 75 = 76. A maximum of zero, below zero or NaN, or a NaN power, gives the empty bar's 151,
// and a bar of height 0 gives 1.
TEST_F(FieldCore, ThePowerBarFillsFromTheBottomAndStaysDefinedWithoutAMaximum) {
    struct Row {
        int h;
        float power, max;
        int cut;
    } rows[] = {{150, 0, 255, 151},   {150, 255, 255, 1},  {150, 127.5f, 255, 76},
                {150, 10, 0, 151},    {150, 10, -1, 151},  {150, kNaN, 255, 151},
                {150, 10, kNaN, 151}, {0, 10, 255, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(FieldEvent_BarCut(r.h, r.power, r.max), r.cut) << r.h << " " << r.power << " " << r.max;
}

TEST_F(FieldCore, TheAngleKeyRisesToTheThrowCapAndShowsItsDegrees) {
    g_bControl = 1;
    Tick({V});
    // Each call adds 0.05 to the starting 0.175, so the cap is met on the 21st call and the other
    // calls must not pass it. In degrees the cap is about 67.5, and the text shows 67 because the
    // fraction is dropped, not rounded.
    for (int i = 0; i < 40; ++i) FieldEvent_AngleKeys(1.1781125f, 57.2956f);
    EXPECT_FLOAT_EQ(g_fAngulo, 1.1781125f);
    EXPECT_STREQ(g_szAngulo, "67");
    EXPECT_EQ(g_bAnguloJoystick, 0);
    g_fAngulo = 0.175f;
    Tick({});
    input.m_bJoystick = 1;
    input.m_bJoyAbajo = 1;
    FieldEvent_AngleKeys(1.1781125f, 57.2956f);
    EXPECT_FLOAT_EQ(g_fAngulo, 0.225f);
    EXPECT_EQ(g_bAnguloJoystick, 1);
    EXPECT_TRUE(FieldEvent_AngleControlHeld());
    // The joystick is still held down from the step above, so the false result shows that it is
    // ignored on player two's turn, until key 76 goes down.
    g_iTurnoSplit = 1;
    EXPECT_FALSE(FieldEvent_AngleControlHeld()) << "player two's control is PTWO4 only";
    Tick({76});
    EXPECT_TRUE(FieldEvent_AngleControlHeld());
}

// Slot 0 is the player. The result is 0 when no rival's best is higher, -1 when the player stands
// between rivals, and 1 or 2, drawn at random, when the player is last. NaN and negative marks
// count as 0, so NaN against -5 is a tie and leads, while -3 against a rival's 0.1 is last.
TEST_F(FieldCore, TheLeaderDecisionCountsTiesAsLeadingAndDrawsTheLossAtEvenOdds) {
    struct Row {
        std::vector<std::vector<float>> marks;
        std::vector<int> results;  // accepted results
    } rows[] = {
        {{{60, 0, 0}, {60, 0, 0}, {60, 0, 0}}, {0}},
        {{{10, 0, 0}}, {0}},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 2}},
        {{{50, 0, 0}, {60, 0, 0}, {40, 0, 0}}, {-1}},
        {{{kNaN, 0, 0}, {-5, 0, 0}}, {0}},
        {{{-3, 0, 0}, {kNaN, 0.1f, 0}}, {1, 2}},
    };
    for (const Row& r : rows) {
        fieldtest::SetMarks(r.marks);
        const int got = FieldEvent_IsLeader();
        bool accepted = false;
        for (int want : r.results) accepted |= got == want;
        EXPECT_TRUE(accepted) << got << " with " << r.marks.size() << " competitors";
    }
    fieldtest::SetMarks({{0, 0, 0}, {1, 0, 0}});
    platform::SeedRand(7);
    int seen[3] = {};
    // The result is used as an index, so the marks above must keep the player last: a -1 would
    // fall outside seen. Two hundred draws from a fixed seed repeat exactly, and over 60 of each
    // kind is a loose bound around the expected 100.
    for (int i = 0; i < 200; ++i) ++seen[FieldEvent_IsLeader()];
    EXPECT_GT(seen[1], 60);
    EXPECT_GT(seen[2], 60);
}

struct RankRow {
    std::vector<float> bests;
    std::vector<int> places;
};

// In the second row 8.1 takes first place, the three marks of 8.0 take 2, 3 and 4 in slot order,
// and the 0 comes fifth. NaN ranks behind real marks, -1 ties with 0 and so keeps the lower slot's
// place, and infinity does not get ahead of 1e30.
TEST_F(FieldCore, TheResultsBoardRanksBestFirstTiesByTheLowerSlot) {
    const RankRow rows[] = {
        {{60.0f, 60.0f, 60.5f}, {2, 3, 1}},
        {{8.0f, 8.1f, 8.0f, 0.0f, 8.0f}, {2, 1, 3, 5, 4}},
        {{kNaN, 5.0f, 3.0f}, {3, 1, 2}},
        {{-1.0f, 0.0f}, {1, 2}},
        {{1e30f, 1e30f, std::numeric_limits<float>::infinity()}, {1, 2, 3}},
        {{12.5f}, {1}},
    };
    g_iIntento = 3;
    for (const RankRow& r : rows) {
        std::vector<std::vector<float>> marks;
        for (float b : r.bests) marks.push_back({b, 0, 0});
        fieldtest::SetMarks(marks);
        FieldEvent_ShowResults();
        for (size_t i = 0; i < r.places.size(); ++i)
            EXPECT_EQ(MiVPartida.e[i].nPuesto, r.places[i]) << "slot " << i << " of " << r.bests.size();
    }
    // Only the attempts made so far count: a rival's third mark, already in
    // its record, stays off the board after the first attempt.
    fieldtest::SetMarks({{5.0f, 0, 0}, {4.0f, 0, 9.0f}});
    std::strcpy(g_aszMarcaRes3[0], "-");
    // After one attempt the board compares 5 with 4 and slot 0 leads. After three, slot 1's 9
    // counts and the places swap. The "-" written into the third column shows whether the first
    // pass touched that cell.
    for (int attempt : {1, 3}) {
        g_iIntento = attempt;
        FieldEvent_ShowResults();
        EXPECT_EQ(MiVPartida.e[0].nPuesto, attempt == 1 ? 1 : 2) << "attempt " << attempt;
        EXPECT_EQ(MiVPartida.e[1].nPuesto, attempt == 1 ? 2 : 1) << "attempt " << attempt;
        if (attempt == 1) EXPECT_STREQ(g_aszMarcaRes3[0], "-") << "no third column yet";
    }
    g_MarcadorResultados.Clear();
}

// FieldEvent_ResultsStep returns -1 either way, so the places tell whether the board was made:
// they are zeroed before each pass and stay 0 in the tutorial, while otherwise the 50 ranks second
// to the 60. The tutorial pass runs first, which leaves g_bTutorial at 0 for later tests.
TEST_F(FieldCore, TheResultsStepShowsNoBoardInTheTutorial) {
    g_iIntento = 3;
    g_iTipoCompeticion = 0;
    for (int tutorial : {1, 0}) {
        fieldtest::SetMarks({{50.0f, 0, 0}, {60.0f, 0, 0}});
        MiVPartida.e[0].nPuesto = MiVPartida.e[1].nPuesto = 0;
        g_bTutorial = tutorial;
        EXPECT_EQ(FieldEvent_ResultsStep(), -1);
        EXPECT_EQ(MiVPartida.e[0].nPuesto, tutorial ? 0 : 2) << "tutorial " << tutorial;
    }
    g_MarcadorResultados.Clear();
}

// A cell holds nine characters of the foul text, so the fourteen given here are cut to FOUL-FOUL.
// A mark too large for its cell shows as 9999.99, and 0.0005, which would print as 0.00, reads as
// a foul just like 0.
TEST_F(FieldCore, BoardCellsShowTheFoulTextAndCutMarksToTheirCells) {
    fieldtest::LanguageTexts({{"JABALINA", "FALTA", "FOUL-FOUL-FOUL"}});
    fieldtest::SetMarks({{0.0f, 123456.0f, kNaN}, {70.25f, 0.0005f, 1.0f}});
    g_iIntento = 3;
    FieldEvent_ShowResults();
    EXPECT_STREQ(g_aszMarcaRes1[0], "FOUL-FOUL");
    EXPECT_STREQ(g_aszMarcaRes2[0], "9999.99");
    EXPECT_STREQ(g_aszMarcaRes3[0], "FOUL-FOUL") << "a mark that is not finite reads as a foul";
    EXPECT_STREQ(g_aszMarcaRes1[1], "70.25");
    EXPECT_STREQ(g_aszMarcaRes2[1], "FOUL-FOUL");
    EXPECT_STREQ(g_aszMarcaRes3[1], "1.00");
    g_MarcadorResultados.Clear();
    fieldtest::LanguageTexts({});
}

TEST_F(FieldCore, TheViewerBarStepsPlaysAndLeaves) {
    g_iCntFrame = 10;
    g_iCuadroRepe = 0;
    g_bReproduciendo = 0;
    g_iBotonSoltar = 0;
    // Holds the mouse button at x for the given number of ticks and returns the result of the last
    // held one. The extra call with the button up lets the viewer see the release, without which
    // the next press would look like the same one still held.
    auto press = [&](int x, int ticks) {
        g_iCursorX = x;
        input.m_iMouseButtons = 1;
        FieldViewerResult r = VIEWER_SIGUE;
        for (int i = 0; i < ticks; ++i) r = FieldEvent_ViewerControls();
        input.m_iMouseButtons = 0;
        FieldEvent_ViewerControls();
        return r;
    };
    press(150, 3);
    EXPECT_EQ(g_iCuadroRepe, 0) << "button 0 at frame 0 stays there";
    press(360, 4);
    EXPECT_EQ(g_iCuadroRepe, 4) << "button 4 steps on every held tick";
    press(310, 4);
    EXPECT_EQ(g_iCuadroRepe, 5) << "button 3 once per press";
    press(210, 4);
    EXPECT_EQ(g_iCuadroRepe, 4) << "button 1 once per press";
    press(260, 1);
    EXPECT_EQ(g_bReproduciendo, 1);
    // Playback goes on with no button down. Twenty calls are more than the five frames left from
    // 4, and with ten frames recorded the last index is 9.
    for (int i = 0; i < 20; ++i) FieldEvent_ViewerControls();
    EXPECT_EQ(g_iCuadroRepe, 9) << "playing stops at the last frame";
    EXPECT_EQ(press(400, 2), VIEWER_CAMARA) << "button 5 asks for the next camera while held";
    EXPECT_EQ(press(440, 1), VIEWER_SALIR);
    g_iCursorX = 900;
    g_iCursorY = -5;
    FieldEvent_ViewerControls();
    EXPECT_EQ(g_iCursorX, 499);
    EXPECT_EQ(g_iCursorY, 408);
    g_iBotonSoltar = 1;  // a press carried into the viewer
    g_iCuadroRepe = 3;
    g_bReproduciendo = 0;
    g_iCursorX = 360;
    // While g_iBotonSoltar is set the button does nothing, so frame 3 stays although x is on the
    // stepping button. The call with the button up clears the wait, and the press after it steps
    // to 4.
    input.m_iMouseButtons = 1;
    FieldEvent_ViewerControls();
    EXPECT_EQ(g_iCuadroRepe, 3);
    input.m_iMouseButtons = 0;
    FieldEvent_ViewerControls();
    input.m_iMouseButtons = 1;
    FieldEvent_ViewerControls();
    EXPECT_EQ(g_iCuadroRepe, 4);
}

TEST_F(FieldCore, TheTargetsDrawThreeTimesAndAHalfValueDrawsNothing) {
    AthleteRecord a{};
    a.afValores[E_FUERZA] = 10.0f;
    a.afValores[E_CONCENTRACION] = 20.0f;
    a.afValores[B_FUERZA] = 30.0f;
    a.afValores[B_SALTO] = 40.0f;
    g_pJugadores[0] = &a;
    g_fMaxFuerzaCpu = 200.0f;
    platform::SeedRand(3);
    std::vector<int> draws;
    // The first draws are noted and the seed is then set again, so the test knows which numbers
    // FieldEvent_CpuTargets will get. It must take exactly three, which leaves draws[3] as the
    // next one.
    for (int i = 0; i < 4; ++i) draws.push_back(platform::Rand());
    a.afValores[B_REFLEJOS] = 15.0f;
    a.afValores[B_LANZAMIENTO] = 60.0f;
    g_fCpuFactorAngulo = 1.5f;
    g_fCpuFactorDis = 2.0f;
    platform::SeedRand(3);
    FieldEvent_CpuTargets(1.25f);
    EXPECT_EQ(platform::Rand(), draws[3]);
    // The javelin takes B_SALTO: r1 below E_FUERZA, r2 below E_CONCENTRACION x 0.2
    // less E_CONCENTRACION, r3 below E_CONCENTRACION.
    const float r1 = static_cast<float>(draws[0] % 10), r2 = static_cast<float>(draws[1] % 4) - 20.0f,
                r3 = static_cast<float>(draws[2] % 20);
    EXPECT_FLOAT_EQ(g_fCpuFuerza, (30.0f + 40.0f + r1) * 2.0f);
    EXPECT_FLOAT_EQ(g_fCpuAngulo, (100.0f - (r3 + 40.0f)) * 1.5f * 0.01f);
    // With r2 at -20 the inner sum is -5, so the target is (105 x 2 x 0.01 + 330) x 1.25 =
    // 415.125. The last factor is the argument passed to FieldEvent_CpuTargets.
    EXPECT_FLOAT_EQ(g_fCpuObjetivo, ((100.0f - (r2 + 15.0f)) * 2.0f * 0.01f + 330.0f) * 1.25f);
    ASSERT_TRUE(FieldEvent_Begin(11));  // the discus takes B_LANZAMIENTO
    platform::SeedRand(3);
    FieldEvent_CpuTargets(1.0f);
    EXPECT_FLOAT_EQ(g_fCpuFuerza, (30.0f + 60.0f + r1) * 2.0f);
    EXPECT_FLOAT_EQ(g_fCpuAngulo, (100.0f - (r3 + 60.0f)) * 1.5f * 0.01f);
    ASSERT_TRUE(FieldEvent_Begin(10));
    // Both limits, and the fifth taken of the second one, are below 1 and have no whole part to
    // draw from. The generator must therefore still stand at its first number.
    a.afValores[E_FUERZA] = 0.5f;
    a.afValores[E_CONCENTRACION] = 0.5f;
    platform::SeedRand(3);
    FieldEvent_CpuTargets(1.0f);
    EXPECT_EQ(platform::Rand(), draws[0]) << "R(0.5) draws nothing";
    // The record is a local variable, so the global must let go of it before the test returns.
    g_pJugadores[0] = nullptr;
}

TEST_F(FieldCore, OnlyAMarkPastTheEventsRecordIsANewRecordAndRaisesTheSexesTable) {
    g_iIntento = 2;
    const struct {
        int kind, sex;
        float record, mark;
        bool isRecord;
    } cases[] = {{1, 0, 8.00f, 8.01f, true},  {1, 0, 8.00f, 8.00f, false}, {1, 0, 8.00f, 7.99f, false},
                 {0, 0, 8.00f, 8.50f, false}, {1, 1, 7.00f, 7.25f, true}};
    for (const auto& c : cases) {
        g_iTipoCompeticion = c.kind;
        g_iSexo = c.sex;
        // Both tables get the same value, so a record written for the wrong sex shows up in the
        // other table. They are filled before FieldEvent_Begin because it reads the record to beat
        // from them.
        g_afHWRec[10] = g_afMWRec[10] = c.record;
        ASSERT_TRUE(FieldEvent_Begin(10));
        g_bRepeRecord = 0;
        // The second attempt is the current one, so its mark sits at index 1. A mark equal to the
        // record does not count, and with competition type 0 even 8.50 against 8.00 changes
        // nothing.
        MiVPartida.e[0].fIntento[1] = c.mark;
        EXPECT_EQ(FieldEvent_RecordCheck(nullptr), c.isRecord) << c.mark;
        EXPECT_EQ(g_bRepeRecord, c.isRecord ? 1 : 0) << c.mark;
        EXPECT_FLOAT_EQ(g_fRecordPrueba, c.isRecord ? c.mark : c.record) << c.mark;
        const float* table = c.sex == 0 ? g_afHWRec : g_afMWRec;
        const float* other = c.sex == 0 ? g_afMWRec : g_afHWRec;
        EXPECT_FLOAT_EQ(table[10], c.isRecord ? c.mark : c.record) << "the record table in memory, " << c.mark;
        EXPECT_FLOAT_EQ(other[10], c.record) << "the other sex's table stays";
    }
    g_iTipoCompeticion = 0;
    g_iSexo = 0;
    g_bRepeRecord = 0;
}

// The event number is the index into the tables, and g_iSexo picks the table at the moment of
// FieldEvent_Begin, so the event is begun again for each sex.
TEST_F(FieldCore, TheRecordBarStartsAtTheSexesWorldRecord) {
    g_afHWRec[9] = 23.12f;
    g_afMWRec[9] = 22.63f;
    for (int sex : {0, 1}) {
        g_iSexo = sex;
        ASSERT_TRUE(FieldEvent_Begin(9));
        EXPECT_FLOAT_EQ(g_fRecordPrueba, sex == 0 ? 23.12f : 22.63f);
    }
    g_iSexo = 0;
}

}  // namespace

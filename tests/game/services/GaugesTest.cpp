/*
 * Drives the radar control and the mash meters tick by tick with made-up input. The tests write
 * key tables and device fields directly, call Update on the control or one of the MashMeter
 * functions, then read the actions, the needle angle or g_afVelocidad. A key press is the
 * difference between this tick's table and the last one's, so Tick has to run between two presses
 * of the same key. The meters take a radar for timed presses and null for cases that do not need
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/gauges/MashMeter.h"
#include "game/framework/services/gauges/Radar.h"

namespace {

class Gauges : public ::testing::Test {
protected:
    // The increments are round numbers so that expected speeds can be worked out by hand: 2 for a
    // key, 4 for a timed hit, 0.5 off for a miss and a top speed of 10.
    void SetUp() override {
        g_pInput = &input;
        std::memset(g_abTeclas, 0, sizeof g_abTeclas);
        std::memset(g_abTeclasAnt, 0, sizeof g_abTeclasAnt);
        std::memset(g_afVelocidad, 0, sizeof g_afVelocidad);
        g_fMaxVelocidad = 10.0f;
        g_fIncTeclaOk = 2.0f;
        g_fIncPulsaVerde = 4.0f;
        g_fDecPulsaRojo = 0.5f;
        g_iJugadorActual = 0;
        g_iJugador2 = 1;
        g_iControl = 0;
        g_bControl = g_bUseCpu = g_bTeclaAlterna = g_bTeclaAlterna2 = 0;
        g_bPrimeraPulsacion1 = g_bPrimeraPulsacion2 = 0;
        g_bTutorialEvento = 0;
    }
    void TearDown() override {
        // g_pInput points at a member of this fixture, so it is cleared before the fixture goes
        // away.
        g_pInput = nullptr;
        control.Destroy();
        g_RenderList3D.RemoveAndDeleteAllObjects();
        // The default keys, put back because one test overwrites two of them and the table is
        // shared by the whole program.
        const int one[5] = {32, 34, 46, 48, 47};
        std::memcpy(g_aiTeclasOne, one, sizeof one);
        g_iTurnoSplit = 0;
        g_bSplit = 0;
    }
    // The next tick with these keys down.
    void Tick(std::initializer_list<int> down) {
        // The old state must be saved before the table is cleared. A key named in two calls
        // running is therefore held, and counts as a new press only in the first.
        std::memcpy(g_abTeclasAnt, g_abTeclas, sizeof g_abTeclas);
        std::memset(g_abTeclas, 0, sizeof g_abTeclas);
        // 0x80 is the bit that DirectInput sets for a key that is down.
        for (int k : down) g_abTeclas[k] = 0x80;
    }
    // A radar with its needle at `angle`.
    CRadar* RadarAt(float angle) {
        control.Create();
        control.m_Players[0].radar->SetAngle(angle);
        return control.m_Players[0].radar;
    }

    CDirectInput input;
    CRadarControl control;
};

// The hit arc lies around angle 0: above -1.15 or below -5.16, with both limits themselves
// outside. One turn is 6.2832, and the remainder keeps its sign, so -6.3 becomes about -0.0168 and
// not a positive angle.
TEST_F(Gauges, TheHitArcEndsAreMissesAndAnglesWrapByFmod) {
    struct Row {
        float angle;
        bool hit;
    };
    CRadar* radar = RadarAt(0.0f);
    for (const Row& r : {Row{-1.15f, false}, Row{-5.16f, false}, Row{-1.1499f, true}, Row{-5.1601f, true},
                         Row{-3.0f, false}, Row{0.5f, true}}) {
        radar->SetAngle(r.angle);
        EXPECT_EQ(radar->InHitArc(), r.hit) << r.angle;
    }
    radar->SetAngle(-6.3f);
    EXPECT_FLOAT_EQ(radar->Angle(), -6.3f + 6.2832f);
    radar->SetAngle(6.3f);
    EXPECT_FLOAT_EQ(radar->Angle(), 6.3f - 6.2832f);
    EXPECT_FALSE(Radar_InHitArc(nullptr));
}

TEST_F(Gauges, KeyActionsToggleOnStartAndStopPressesAndSweepPressesAreJudgedByTheNeedle) {
    control.Create();
    // In mode 1 the keys alone decide: the start key gives a hit and sets toggle, and the stop key
    // clears it. The needle plays no part.
    control.SetMode(1);
    Tick({46, 32});  // C pressed, D held
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions, RADAR_HIT | RADAR_DIR_A);
    EXPECT_EQ(control.m_Players[0].toggle, 1);
    Tick({46});  // still held: no new start
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions, 0);
    Tick({48});  // B stops
    control.Update();
    EXPECT_EQ(control.m_Players[0].toggle, 0);

    // In mode 2 a press is a hit or a miss according to where the needle stands.
    control.SetMode(2);
    input.m_iAcciones = ACCION_SHIFT | ACCION_CTRL;
    input.m_iMouseDX = -60;
    Tick({46});
    control.Update();  // needle still at 0: inside the arc
    EXPECT_EQ(control.m_Players[0].actions, RADAR_HIT | RADAR_SECOND | RADAR_DIR_B);
    EXPECT_EQ(control.m_Players[1].actions, RADAR_HIT);  // player two: PONE2 held
    // One update turns the needle by -0.1 from 0.
    EXPECT_FLOAT_EQ(control.m_Players[0].radar->Angle(), -0.1f);
    control.m_Players[0].radar->SetAngle(-3.0f);
    // Shift is still down, so the same input that was a hit at angle 0 is a miss at -3. The mask
    // drops the direction and second-action bits, which are not under test here.
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions & (RADAR_HIT | RADAR_MISS), RADAR_MISS);
    control.Destroy();
    // Updating after Destroy must be harmless, and Destroy leaves the mode at 0.
    control.Update();
    EXPECT_EQ(control.m_iMode, 0);
}

TEST_F(Gauges, KeyActionsFromTheJoystickAndWithPlayerTwosKeysOnTheSecondTurn) {
    control.Create();
    control.SetMode(1);
    input.m_bJoystick = 1;
    input.m_bJoyBoton0 = 1;  // a new press of the first button starts
    input.m_bJoyAbajo = input.m_bJoyDerecha = 1;
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions, RADAR_HIT | RADAR_SECOND | RADAR_DIR_B);
    EXPECT_EQ(control.m_Players[0].toggle, 1);
    EXPECT_EQ(control.m_Players[1].actions, 0) << "the joystick is player one's";
    input.m_bJoyBoton0 = input.m_bJoyAbajo = input.m_bJoyDerecha = 0;
    input.m_bJoyBoton1 = 1;  // the second button stops
    control.Update();
    EXPECT_EQ(control.m_Players[0].toggle, 0);
    EXPECT_EQ(control.m_Players[0].actions, 0);
    input.m_bJoyBoton1 = 0;

    g_iTurnoSplit = 1;  // the second human's turn: player one's slot takes player two's keys
    // Neither slot is in the started state: the first was stopped by the joystick above and the
    // second has not started yet. So both can report a hit here.
    Tick({75, 203, 46});
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions, RADAR_HIT | RADAR_DIR_A);
    EXPECT_EQ(control.m_Players[1].actions, RADAR_HIT | RADAR_DIR_A);
    g_iTurnoSplit = 0;
    // 46 was down in the last tick too, so it is no new press for player one; 76 gives player two
    // the second action.
    Tick({46, 76});
    control.Update();
    EXPECT_EQ(control.m_Players[0].actions, 0) << "started already; C is not a stop";
    EXPECT_EQ(control.m_Players[1].actions, RADAR_SECOND);
}

// The key table has 256 entries, so 255 is the last usable code. A key setting can hold any
// number, and the range has to be checked before the table is read.
TEST_F(Gauges, KeyCodesOutsideTheKeyboardAreNeverHeld) {
    g_aiTeclasOne[2] = -1;
    g_aiTeclasOne[3] = 999;
    g_abTeclas[255] = 0x80;
    EXPECT_FALSE(Key_Held(-1));
    EXPECT_FALSE(Key_Held(256));
    EXPECT_TRUE(Key_Held(255));
    g_bControl = 1;
    MashMeter_UpdateP1(0, 1, nullptr);
    EXPECT_EQ(g_afVelocidad[0], 0.0f);
}

// The gain shrinks as speed rises. The first press at speed 0 adds the full 2.0; the second, at 2
// of 10, adds 2.0 * (1 - 2/10) = 1.6, which makes 3.6.
TEST_F(Gauges, OnlyAlternatePressesCount) {
    g_bAlternaTeclas = 1;
    Tick({46});
    MashMeter_UpdateP1(0, 1, nullptr);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 2.0f);
    // A tick with nothing down releases the key, so the next line is a real new press and is
    // refused only because it is the same key.
    Tick({});
    Tick({46});  // the same key again: nothing
    MashMeter_UpdateP1(0, 1, nullptr);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 2.0f);
    Tick({48});
    MashMeter_UpdateP1(0, 1, nullptr);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 2.0f + 0.8f * 2.0f);
    EXPECT_EQ(g_bTeclaAlterna, 0) << "the toggle the field events also use";
    // It is now this key's turn again, so with a valid slot the press would have added speed.
    g_iJugadorActual = 9;  // a slot outside 0-7 changes nothing
    Tick({46});
    MashMeter_UpdateP1(0, 1, nullptr);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 3.6f);
}

TEST_F(Gauges, TimedPressesGainInTheArcLoseOutsideOrAtTheTopAndTheLockHoldsTheStart) {
    CRadar* radar = RadarAt(0.0f);
    input.m_iAcciones = ACCION_SHIFT;
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 4.0f);
    // Outside the arc, so the same input costs 0.5: 4.0 becomes 3.5.
    radar->SetAngle(-2.0f);
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 3.5f);
    g_afVelocidad[0] = 10.0f;  // at the top a hit loses
    radar->SetAngle(0.0f);
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 9.5f);

    // With the lock set, the speed drops from 9.5 to 0.001 and stays there while Shift is down,
    // however many updates run. Letting go clears the lock, and only the next press gains again.
    g_bPrimeraPulsacion1 = 1;
    MashMeter_UpdateP1(0, 1, radar);
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_FLOAT_EQ(g_afVelocidad[0], 0.001f);
    input.m_iAcciones = 0;  // released with a speed above 0: running resumes
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_EQ(g_bVelBloqueadaP1, 0);  // the meters' name for the races' lock
    input.m_iAcciones = ACCION_SHIFT;
    MashMeter_UpdateP1(0, 1, radar);
    EXPECT_GT(g_afVelocidad[0], 0.001f);

    // The tutorial's start: speed 1 once the phases meet, while the tutorial
    // runs the event (the computer alone does not make it).
    input.m_iAcciones = 0;
    // 0.5 is neither 0 nor the 1.0 of the tutorial start, so a change to either would be noticed.
    g_afVelocidad[0] = g_afVelocidad[1] = 0.5f;
    g_bUseCpu = 1;
    MashMeter_UpdateP1(13, 13, nullptr);
    EXPECT_EQ(g_afVelocidad[0], 0.5f);
    g_bUseCpu = 0;
    g_bTutorialEvento = 1;
    // The two phase numbers differ, so the start is not due yet even though the tutorial is
    // running.
    MashMeter_UpdateP1(13, 12, nullptr);
    EXPECT_EQ(g_afVelocidad[0], 0.5f);
    MashMeter_UpdateP1(13, 13, nullptr);
    MashMeter_UpdateP2(13, 13, nullptr);
    EXPECT_EQ(g_afVelocidad[0], 1.0f);
    EXPECT_EQ(g_afVelocidad[1], 1.0f);
    g_bTutorialEvento = 0;
}

TEST_F(Gauges, PlayerTwoUsesTheOtherDevice) {
    CRadar* radar = RadarAt(0.0f);
    g_iControl = 1;  // player one's keys: player two takes Shift
    input.m_iAcciones = ACCION_SHIFT;
    MashMeter_UpdateP2(0, 1, radar);
    EXPECT_FLOAT_EQ(g_afVelocidad[1], 4.0f);
    g_iControl = 0;
    Tick({46});
    input.m_iAcciones = 0;
    MashMeter_UpdateP2(0, 1, radar);
    // The exact gain is left open; what matters is that the key now reaches player two, with Shift
    // released.
    EXPECT_GT(g_afVelocidad[1], 4.0f);
}

// The cut counts picture rows hidden from the top, plus one: at a height of 100, standing still
// gives 101 and top speed gives 1.
TEST_F(Gauges, BarsShowTheSpeedRatioAndAnEmptyBarWithoutATopSpeed) {
    CQ7Image picture;
    picture.m_fHeight = 100.0f;
    CBitmap2D one, two;
    one.m_pImage = two.m_pImage = &picture;
    g_afVelocidad[0] = 0.0f;
    g_afVelocidad[1] = 10.0f;
    g_bSplit = 1;
    MashMeter_Bars(0, &one, &two);
    EXPECT_EQ(one.m_iCutTop, 101);
    EXPECT_EQ(two.m_iCutTop, 1);
    // 25 of 10 would be two and a half bars; the ratio is held at 1. The second bar may be null
    // even with g_bSplit set.
    g_afVelocidad[0] = 25.0f;
    MashMeter_Bars(0, &one, nullptr);
    EXPECT_EQ(one.m_iCutTop, 1);
    // A top speed of 0 must not be divided by; both bars then show empty, whatever the speeds.
    g_fMaxVelocidad = 0.0f;
    MashMeter_Bars(0, &one, &two);
    EXPECT_EQ(one.m_iCutTop, 101);
    EXPECT_EQ(two.m_iCutTop, 101);
    // The picture is a local variable, so the bitmaps let go of it before their destructors run.
    one.m_pImage = two.m_pImage = nullptr;
}

}  // namespace

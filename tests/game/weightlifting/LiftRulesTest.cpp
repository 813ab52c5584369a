// Weightlifting's rules without models: the weight choice, the power of a
// good press, one tick of the lift (phases, idle sink, hold, clock) and the
// world-record test.
#include <gtest/gtest.h>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/gauges/Radar.h"

namespace {

class LiftRules : public ::testing::Test {
protected:
    void SetUp() override {
        g_iSexo = 0;
        g_iDeltaMs = 100;
        g_fCrono = 0.0f;
        g_iCronoSeg = g_iCronoCent = 0;
        g_Halte = EstadoHalterofilia{};
        g_Halte.paso = PASO_ALZADA;
        g_Halte.limiteSeg = 20;
        g_Halte.tiempoAlzada = 45;
        for (int& w : g_aiBarWeights) w = 250;
        for (auto& e : MiVPartida.e)
            for (float& m : e.fIntento) m = 0.0f;
        g_iNumJugadores = 8;
    }
    void TearDown() override { g_iSexo = 0; }
    // Ticks of the lift with these command bits, no gain, no decay.
    void Ticks(int n, int bits = 0) {
        for (int i = 0; i < n; ++i) halterofilia_PasoAlzada(bits, 0.0f, 0.0f);
    }
};

TEST_F(LiftRules, WeightMovesOneKiloWithinTheSexAndTheLastAttempt) {
    struct Case {
        int sex, attempt, previous, weight, v, expected;
    } cases[] = {
        {0, 0, 0, 250, 51, 251},  {0, 0, 0, 250, -51, 249}, {0, 0, 0, 250, 50, 250},  {0, 0, 0, 250, -50, 250},
        {0, 0, 0, 300, 70, 300},  {0, 0, 0, 200, -70, 200}, {1, 0, 0, 200, 70, 200},  {1, 0, 0, 100, -70, 100},
        {1, 0, 0, 150, 70, 151},  {0, 1, 230, 230, -70, 230}, {0, 2, 260, 261, -70, 260}, {1, 1, 180, 180, -70, 180},
    };
    for (const Case& c : cases) {
        g_iSexo = c.sex;
        if (c.attempt > 0) g_aiBarWeights[c.attempt - 1] = c.previous;
        const int lowest = halterofilia_PesoMinimo(c.attempt);
        EXPECT_EQ(halterofilia_CambiaPeso(c.weight, c.v, lowest, halterofilia_PesoMaximo()), c.expected)
            << "sex " << c.sex << " attempt " << c.attempt << " weight " << c.weight << " v " << c.v;
    }
}

TEST_F(LiftRules, OnlyTheTopWeightCutsTheGain) {
    struct Case {
        int sex, weight;
        float power, expected;
    } cases[] = {
        {0, 200, 0.0f, 0.102f}, {0, 299, 0.0f, 0.102f}, {0, 300, 0.0f, 0.06f}, {1, 199, 0.0f, 0.102f},
        {1, 200, 0.0f, 0.06f},  {0, 250, 0.5f, 0.602f}, {0, 250, 0.95f, 1.0f},
    };
    for (const Case& c : cases) {
        g_iSexo = c.sex;
        EXPECT_NEAR(halterofilia_Impulso(c.weight, 0.06f, c.power), c.expected, 1e-5f)
            << "sex " << c.sex << " weight " << c.weight;
    }
}

TEST_F(LiftRules, PowerLosesTheDecayEveryTickDownToZero) {
    // power := p - decay, not below 0, where p is the impulse after a good
    // press and the power as it was otherwise; frame += power.
    struct Case {
        float power, decay;
        int bits, ticks;
        float expected;
    } cases[] = {
        {0.5f, 0.1f, 0, 1, 0.4f},           {0.5f, 0.1f, 0, 3, 0.2f},  {0.5f, 0.1f, 0, 9, 0.0f},
        {0.05f, 0.1f, 0, 1, 0.0f},          {0.5f, 0.0f, 0, 5, 0.5f},
        // A good press at 250 kg: 1.7 x 0.06 + 0.5 = 0.602, less the decay.
        {0.5f, 0.1f, RADAR_HIT, 1, 0.502f},
    };
    for (const Case& c : cases) {
        SetUp();
        g_Halte.frame = 100.0f;
        g_Halte.potencia = c.power;
        float frame = 100.0f;
        for (int i = 0; i < c.ticks; ++i) {
            halterofilia_PasoAlzada(c.bits, 0.06f, c.decay);
            frame += g_Halte.potencia;
        }
        EXPECT_NEAR(g_Halte.potencia, c.expected, 1e-5f) << "power " << c.power << " decay " << c.decay << " ticks " << c.ticks;
        EXPECT_NEAR(g_Halte.frame, frame, 1e-4f) << "the frame moves by the power left";
    }
}

TEST_F(LiftRules, PhaseCommandCountsOnlyAtTheLandmark) {
    g_Halte.frame = 120.0f;
    Ticks(1, RADAR_SECOND);
    EXPECT_EQ(g_Halte.fase, 0);  // before 170: nothing
    g_Halte.potencia = 1.0f;
    Ticks(60, RADAR_HIT);
    EXPECT_FLOAT_EQ(g_Halte.frame, 170.0f);  // waits at the phase end
    EXPECT_EQ(g_Halte.temblor, 1);
    EXPECT_EQ(g_Halte.fase, 0);
    Ticks(1, RADAR_SECOND);
    EXPECT_EQ(g_Halte.fase, 1);
}

TEST_F(LiftRules, IdleFrameSinksAndFallsBackAPhase) {
    g_Halte.fase = 1;
    g_Halte.frame = 171.5f;
    Ticks(9);
    EXPECT_FLOAT_EQ(g_Halte.frame, 171.5f);  // 900 ms without a good press
    Ticks(1);
    EXPECT_FLOAT_EQ(g_Halte.frame, 170.5f);
    Ticks(1);
    // Below phase 1's start: back to phase 0, held at its end.
    EXPECT_EQ(g_Halte.fase, 0);
    EXPECT_FLOAT_EQ(g_Halte.frame, 170.0f);
    g_Halte.idleMs = 0;
    Ticks(1, RADAR_HIT);
    EXPECT_EQ(g_Halte.idleMs, 0);
}

TEST_F(LiftRules, HeldAtTheTopTheLiftSucceeds) {
    g_Halte.fase = 2;
    g_Halte.frame = 316.0f;
    g_Halte.potencia = 1.0f;
    g_Halte.tiempoAlzada = 3;
    Ticks(2);
    EXPECT_EQ(g_Halte.paso, PASO_ALZADA);
    EXPECT_EQ(g_Halte.ticksCima, 2);
    Ticks(1);
    EXPECT_EQ(g_Halte.paso, PASO_EXITO);
}

TEST_F(LiftRules, FoulWhenTheClockReachesTheLimit) {
    struct Case {
        int limit, deltaMs, ticks;
    } cases[] = {{5, 100, 50}, {75, 100, 750}, {5, 7000, 1}, {20, 33, 607}};
    for (const Case& c : cases) {
        SetUp();
        g_Halte.limiteSeg = c.limit;
        g_Halte.frame = 100.0f;
        g_iDeltaMs = c.deltaMs;
        Ticks(c.ticks - 1);
        EXPECT_EQ(g_Halte.paso, PASO_ALZADA) << "limit " << c.limit << " delta " << c.deltaMs;
        Ticks(1);
        EXPECT_EQ(g_Halte.paso, PASO_FALTA) << "limit " << c.limit << " delta " << c.deltaMs;
    }
}

TEST_F(LiftRules, RecordKeptByTheEventAfterTheRecordsAreReloaded) {
    g_afHWRec[27] = 268.0f;
    g_Halte.recordMundial = 268.0f;
    g_Halte.intento = 1;
    MiVPartida.e[0].fIntento[1] = 270.0f;
    EXPECT_TRUE(halterofilia_NuevoRecord());
    EXPECT_FLOAT_EQ(g_Halte.recordMundial, 270.0f);
    // Writing the replay reloads the stored records: the same weight again
    // is no new record.
    g_afHWRec[27] = 268.0f;
    g_Halte.intento = 2;
    MiVPartida.e[0].fIntento[2] = 270.0f;
    EXPECT_FALSE(halterofilia_NuevoRecord());
    // A record beaten by a rival's mark raises the record, saves no replay.
    MiVPartida.e[0].fIntento[2] = 275.0f;
    MiVPartida.e[3].fIntento[0] = 280.0f;
    EXPECT_FALSE(halterofilia_NuevoRecord());
    EXPECT_FLOAT_EQ(g_Halte.recordMundial, 275.0f);
    // Rivals beyond the competitors count are not compared.
    g_iNumJugadores = 3;
    MiVPartida.e[0].fIntento[2] = 276.0f;
    EXPECT_TRUE(halterofilia_NuevoRecord());
    // A rival ahead takes the replay away from whichever slot he lifts in.
    g_iNumJugadores = 8;
    for (int rival = 1; rival < 8; ++rival) {
        for (int c = 1; c < 8; ++c)
            for (float& m : MiVPartida.e[c].fIntento) m = 0.0f;
        MiVPartida.e[rival].fIntento[1] = 290.0f;
        g_Halte.recordMundial = 280.0f;
        MiVPartida.e[0].fIntento[2] = 285.0f;
        EXPECT_FALSE(halterofilia_NuevoRecord()) << "rival in slot " << rival;
        EXPECT_FLOAT_EQ(g_Halte.recordMundial, 285.0f);
    }
}

// A lift above the world record raises the running sex's record table in
// memory with the event's own copy; the other sex's stays.
TEST_F(LiftRules, ARecordLiftRaisesTheSexsRecordTable) {
    for (int sex = 0; sex < 2; ++sex) {
        g_iSexo = sex;
        g_afHWRec[27] = 268.0f;
        g_afMWRec[27] = 160.0f;
        const float record = sex ? 160.0f : 268.0f, lift = record + 3.0f;
        g_Halte.recordMundial = record;
        g_Halte.intento = 0;
        MiVPartida.e[0].fIntento[0] = lift;
        MiVPartida.e[2].fIntento[1] = sex ? 0.0f : lift + 10.0f;  // a rival ahead keeps the replay away only
        EXPECT_EQ(halterofilia_NuevoRecord(), sex == 1) << "sex " << sex;
        EXPECT_FLOAT_EQ((sex ? g_afMWRec : g_afHWRec)[27], lift) << "sex " << sex;
        EXPECT_FLOAT_EQ((sex ? g_afHWRec : g_afMWRec)[27], sex ? 268.0f : 160.0f) << "sex " << sex;
        MiVPartida.e[2].fIntento[1] = 0.0f;
    }
}

}  // namespace

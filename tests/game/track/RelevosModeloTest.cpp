// The relays' pure rules: speed gains of both schemes, the exchange bands,
// the exchange gauge and the check of a replay's current legs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/events/track/Relevos.h"
#include "game/events/track/RelevosModelo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"

namespace {

constexpr float kMax = 0.8f;

TEST(RelevosModelo, GainsShrinkWithSpeedAndStopAtTheTop) {
    EXPECT_FLOAT_EQ(Relevos_Gana(0.0f, kMax, 0.1f, 0.5f), 0.1f);
    EXPECT_FLOAT_EQ(Relevos_Gana(0.4f, kMax, 0.1f, 0.5f), 0.4f + 0.75f * 0.1f);  // player one: halved
    EXPECT_FLOAT_EQ(Relevos_Gana(0.4f, kMax, 0.1f, 1.0f), 0.4f + 0.5f * 0.1f);   // player two: not
    EXPECT_FLOAT_EQ(Relevos_Gana(0.79f, kMax, 0.1f, 0.5f), kMax);                // capped
    EXPECT_FLOAT_EQ(Relevos_Gana(kMax, kMax, 0.1f, 0.5f), kMax);
    EXPECT_FLOAT_EQ(Relevos_Gana(0.3f, 0.0f, 0.1f, 0.5f), 0.3f);  // no top speed: nothing
}

TEST(RelevosModelo, TheRadarSchemeMarksTheFirstPressThenGainsOnTheArcAndLosesOffIt) {
    struct Row {
        float speed;
        int primera;
        bool held, hit;
        float speedAfter;
        int primeraAfter;
    } rows[] = {
        {0.0f, 1, true, false, 0.001f, 1},                   // the first press only counts
        {0.001f, 1, false, false, 0.001f, 0},                 // released: the flag goes
        {0.0f, 1, false, false, 0.0f, 1},                     // released before any press: kept
        {0.2f, 0, true, true, 0.2f + (1 - 0.125f) * 0.05f, 0},  // on the arc
        {0.2f, 0, true, false, 0.17f, 0},                     // off it
        {kMax, 0, true, true, kMax - 0.03f, 0},               // at the top, even on the arc
        {0.01f, 0, true, false, 0.0f, 0},                     // floor 0
        {0.3f, 0, false, true, 0.3f, 0},                      // not held: nothing
    };
    for (const Row& r : rows) {
        float v = r.speed;
        int p = r.primera;
        Relevos_Radar(v, p, r.held, r.hit, kMax, 0.05f, 0.03f);
        EXPECT_NEAR(v, r.speedAfter, 1e-6f) << r.speed << " " << r.held << r.hit;
        EXPECT_EQ(p, r.primeraAfter) << r.speed;
    }
}

TEST(RelevosModelo, AlternateKeysGainOnlyInTurnBothInOneTick) {
    float v = 0.0f;
    int flag = 0;
    Relevos_Alterna(v, flag, true, true, kMax, 0.1f, 0.5f);  // both keys, one tick: two gains
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(v, 0.1f + (1 - 0.5f * 0.1f / kMax) * 0.1f, 1e-6f);
    const float before = v;
    Relevos_Alterna(v, flag, false, true, kMax, 0.1f, 0.5f);  // the second key out of turn
    EXPECT_EQ(v, before);
    Relevos_Alterna(v, flag, true, false, kMax, 0.1f, 0.5f);
    Relevos_Alterna(v, flag, true, false, kMax, 0.1f, 0.5f);  // the same key twice: one gain
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(v, before + (1 - 0.5f * before / kMax) * 0.1f, 1e-6f);
    float top = kMax;
    int f2 = 0;
    Relevos_Alterna(top, f2, true, false, kMax, 0.1f, 1.0f);  // at the top the flag stays
    EXPECT_EQ(f2, 0);
}

TEST(RelevosModelo, ExchangeBandsByDistance) {
    struct Row {
        float d;
        bool icono, medidor, sujeta, entrega;
    } rows[] = {
        {1250.0f, false, false, false, false}, {1249.0f, true, false, false, false},
        {1200.0f, true, false, false, false},  {1199.9f, false, true, false, false},
        {700.0f, false, true, false, false},   {699.0f, false, true, true, false},
        {350.0f, false, true, true, false},    {349.9f, false, true, true, true},
        {250.0f, false, true, true, true},     {249.9f, false, false, true, true},
    };
    for (const Row& r : rows) {
        const ZonaCambio z = Relevos_Zona(r.d);
        EXPECT_EQ(z.icono, r.icono) << r.d;
        EXPECT_EQ(z.medidor, r.medidor) << r.d;
        EXPECT_EQ(z.sujeta, r.sujeta) << r.d;
        EXPECT_EQ(z.entrega, r.entrega) << r.d;
    }
}

TEST(RelevosModelo, NineHeldTicksMakeAGoodExchangeEightABadOne) {
    float g = 0.0f;
    for (int k = 0; k < 8; ++k) g = Relevos_Medidor(g, true);
    EXPECT_EQ(Relevos_CuadroReceptor(g), 120.0f);
    g = Relevos_Medidor(g, false);
    EXPECT_EQ(Relevos_CuadroReceptor(g), 120.0f);
    g = Relevos_Medidor(g, true);
    EXPECT_EQ(Relevos_CuadroReceptor(g), 156.0f);
    for (int k = 0; k < 100; ++k) g = Relevos_Medidor(g, true);
    EXPECT_FLOAT_EQ(g, kTopeMedidor);
}

TEST(RelevosModelo, AReplayNamesACurrentLegZeroToThreeForEveryTeam) {
    std::vector<CuadroRelevos> frames(3);
    std::memset(frames.data(), 0, frames.size() * sizeof(CuadroRelevos));
    for (CuadroRelevos& f : frames) f.aiActual[7] = 99;  // an absent team's column
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(frames.data());
    EXPECT_TRUE(Relevos_CuadrosValidos(bytes, 3, 4));
    frames[2].aiActual[1] = 3;
    EXPECT_TRUE(Relevos_CuadrosValidos(bytes, 3, 4));
    frames[2].aiActual[1] = 4;
    EXPECT_FALSE(Relevos_CuadrosValidos(bytes, 3, 4));
    frames[2].aiActual[1] = -1;
    EXPECT_FALSE(Relevos_CuadrosValidos(bytes, 3, 4));
    EXPECT_FALSE(Relevos_CuadrosValidos(bytes, 3, 8));  // the column counts with 8 teams
    EXPECT_FALSE(Relevos_CuadrosValidos(bytes, 0, 4));
}

// The alternate scheme's keys: player one C then B, player two keypad 4
// then 6 (the third and fourth of each player's keys), a gain on each.
TEST(RelevosTeclas, EachPlayerAlternatesHisOwnPairOfKeys) {
    const int one[kTeclasJugador] = {32, 34, 46, 48, 47}, two[kTeclasJugador] = {203, 205, 75, 77, 76};
    std::copy(one, one + kTeclasJugador, g_aiTeclasOne);
    std::copy(two, two + kTeclasJugador, g_aiTeclasTwo);
    CDirectInput input;
    g_pInput = &input;
    g_iNumJugadores = 2;
    g_iJugadorActual = 0;
    g_iJugador2 = 1;
    g_fMaxVelocidad = kMax;
    g_fIncTeclaOk = 0.1f;
    const struct {
        const char* what;
        int team;
        void (*step)();
        std::vector<int> keys;  // pressed one a tick
        int gains;
    } rows[] = {
        {"one: C then B", 0, relevos_AlternaP1, {46, 48}, 2},
        {"one: C, V", 0, relevos_AlternaP1, {46, 47}, 1},
        {"one: B first", 0, relevos_AlternaP1, {48, 46}, 1},
        {"one: player two's keys", 0, relevos_AlternaP1, {75, 77}, 0},
        {"two: keypad 4 then 6", 1, relevos_AlternaP2, {75, 77}, 2},
        {"two: keypad 4, 5", 1, relevos_AlternaP2, {75, 76}, 1},
        {"two: player one's keys", 1, relevos_AlternaP2, {46, 48}, 0},
    };
    for (const auto& r : rows) {
        g_afVelocidad[0] = g_afVelocidad[1] = 0.0f;
        g_RelevosHud.iAlterna1 = g_RelevosHud.iAlterna2 = 0;
        int gains = 0;
        for (int key : r.keys) {
            std::fill(std::begin(g_abTeclasAnt), std::end(g_abTeclasAnt), 0);
            std::fill(std::begin(g_abTeclas), std::end(g_abTeclas), 0);
            g_abTeclas[key] = 0x80;
            const float before = g_afVelocidad[r.team];
            r.step();
            gains += g_afVelocidad[r.team] > before;
        }
        EXPECT_EQ(gains, r.gains) << r.what;
    }
    g_pInput = nullptr;
    std::fill(std::begin(g_abTeclas), std::end(g_abTeclas), 0);
}

}  // namespace

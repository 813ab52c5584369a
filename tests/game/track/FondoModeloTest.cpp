// The distance races' rules on plain values: the rhythm model, the needle,
// the bars, the strides, the finish plane, the lane proximity tests, the
// break point and the steeplechase barriers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <limits>
#include <vector>

#include "game/events/track/Fondo.h"
#include "game/events/track/FondoModelo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/Path.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

AjustesFondo Ajustes() {
    AjustesFondo a{};
    a.fMaxVelocidad = 1.0f;
    a.fZonaSup = 0.7f;
    a.fZonaInf = 0.4f;
    a.fFactorBajRes = 0.006f;
    a.fFactorSubRes = 0.01f;
    a.fFactorBajVel = 0.03f;
    a.fFactorSubVel = 0.03f;
    a.fIncTeclaOk = 0.06f;
    a.fIncPulsaVerde = 0.05f;
    a.fDecPulsaRojo = 0.03f;
    a.fDecTemporal = 0.01f;
    a.fResistenciaMax = 1.0f;
    return a;
}

TEST(FondoModelo, ZonesDecayAndExhaustion) {
    const AjustesFondo a = Ajustes();
    struct Row {
        const char* what;
        RitmoFondo in;
        bool corriendo;
        RitmoFondo out;
    } rows[] = {
        // A rhythm on either limit changes neither stamina nor velocity.
        {"upper limit", {0.7f, 0.5f, 0.2f}, false, {0.7f, 0.5f, 0.2f}},
        {"lower limit", {0.4f, 0.5f, 0.2f}, false, {0.4f, 0.5f, 0.2f}},
        // Above: stamina pays, velocity gains; the decay only in 7 and 8.
        {"above, set", {0.9f, 0.5f, 0.2f}, false, {0.9f, 0.5f - 0.2f * 0.006f, 0.2f + 0.2f * 0.03f}},
        {"above, running", {0.9f, 0.5f, 0.2f}, true, {0.891f, 0.5f - 0.2f * 0.006f, 0.2f + 0.2f * 0.03f}},
        {"velocity capped", {1.0f, 0.5f, 0.999f}, false, {1.0f, 0.5f - 0.3f * 0.006f, 1.0f}},
        // Below: stamina comes back (capped), velocity falls (floored).
        {"below", {0.2f, 0.5f, 0.2f}, false, {0.2f, 0.5f + 0.2f * 0.01f, 0.2f - 0.2f * 0.03f}},
        {"below, caps", {0.0f, 0.999f, 0.001f}, false, {0.0f, 1.0f, 0.0f}},
        // Exhausted: no gain above the zone, and -0.005 a tick.
        {"exhausted above", {0.9f, 0.0f, 0.2f}, false, {0.9f, 0.0f, 0.195f}},
        {"spent this tick", {0.9f, 0.001f, 0.2f}, false, {0.9f, 0.0f, 0.195f}},
        {"exhausted in zone", {0.5f, 0.0f, 0.003f}, false, {0.5f, 0.0f, 0.0f}},
        // The decay is in proportion: DEC_TEMPORAL at the cap.
        {"decay at the cap", {1.0f, 0.5f, 1.0f}, true, {0.99f, 0.5f - 0.3f * 0.006f, 1.0f}},
        {"decay near 0", {0.01f, 0.5f, 0.0f}, true, {0.0099f, 0.5f + 0.39f * 0.01f, 0.0f}},
    };
    for (const Row& r : rows) {
        RitmoFondo m = r.in;
        Fondo_Zonas(a, m, r.corriendo);
        EXPECT_NEAR(m.fRitmo, r.out.fRitmo, 1e-6f) << r.what;
        EXPECT_NEAR(m.fResistencia, r.out.fResistencia, 1e-6f) << r.what;
        EXPECT_NEAR(m.fVelocidad, r.out.fVelocidad, 1e-6f) << r.what;
    }
}

TEST(FondoModelo, ASteadyCadenceHoldsASteadyRhythmThatFollowsIt) {
    // Alternate presses at a steady cadence for a minute: the rhythm
    // settles (its mean over the 50th second and over the last one agree)
    // on a level that grows with the cadence, neither at the cap nor at 0
    // half a press a second off.
    AjustesFondo a = Ajustes();
    a.fDecTemporal = 0.02f;  // five presses a second hold half the cap
    float level[3] = {};
    const double cadences[3] = {4.5, 5.0, 5.5};
    for (int k = 0; k < 3; ++k) {
        RitmoFondo m{0.5f, 1.0f, 0.0f};
        int turno = 0, hechas = 0;
        float at50 = 0.0f, last = 0.0f;
        for (int t = 0; t < 60 * 30; ++t) {
            const bool pulsa = static_cast<int>(t * cadences[k] / 30.0) >= hechas;
            if (pulsa) ++hechas;
            Fondo_RitmoTeclas(a, m.fRitmo, turno, pulsa && turno == 0, pulsa && turno == 1);
            Fondo_Zonas(a, m, true);
            if (t >= 49 * 30 && t < 50 * 30) at50 += m.fRitmo / 30.0f;
            if (t >= 59 * 30) last += m.fRitmo / 30.0f;
        }
        level[k] = last;
        EXPECT_NEAR(last, at50, 0.01f) << cadences[k];
        EXPECT_GT(last, 0.3f) << cadences[k];
        EXPECT_LT(last, 0.7f) << cadences[k];
    }
    EXPECT_LT(level[0] + 0.03f, level[1]);
    EXPECT_LT(level[1] + 0.03f, level[2]);
}

TEST(FondoModelo, StaminaRisesOnlyBelowTheZone) {
    const AjustesFondo a = Ajustes();
    RitmoFondo m{0.5f, 0.0f, 0.5f};
    for (int t = 0; t < 50; ++t) Fondo_Zonas(a, m, false);
    EXPECT_EQ(m.fResistencia, 0.0f);
    EXPECT_NEAR(m.fVelocidad, 0.25f, 1e-4f);
    m.fRitmo = 0.3f;
    Fondo_Zonas(a, m, false);
    EXPECT_GT(m.fResistencia, 0.0f);
}

TEST(FondoModelo, GaugeInputCostsEveryTickOutsideTheArc) {
    const AjustesFondo a = Ajustes();
    float r = 0.5f;
    Fondo_RitmoRadar(a, r, false, false);
    EXPECT_EQ(r, 0.5f);
    for (int t = 0; t < 3; ++t) Fondo_RitmoRadar(a, r, true, false);
    EXPECT_NEAR(r, 0.41f, 1e-6f);
    Fondo_RitmoRadar(a, r, true, true);
    EXPECT_NEAR(r, 0.46f, 1e-6f);
    r = 0.98f;
    Fondo_RitmoRadar(a, r, true, true);
    EXPECT_EQ(r, 1.0f);
    // At the cap a hit no longer gains: it costs as a miss.
    Fondo_RitmoRadar(a, r, true, true);
    EXPECT_NEAR(r, 0.97f, 1e-6f);
    r = 0.01f;
    Fondo_RitmoRadar(a, r, true, false);
    EXPECT_EQ(r, 0.0f);
}

TEST(FondoModelo, AlternateKeysCountInTurnOnly) {
    const AjustesFondo a = Ajustes();
    float r = 0.5f;
    int turno = 0;
    Fondo_RitmoTeclas(a, r, turno, true, false);
    Fondo_RitmoTeclas(a, r, turno, true, false);  // the same key twice counts once
    EXPECT_NEAR(r, 0.56f, 1e-6f);
    EXPECT_EQ(turno, 1);
    Fondo_RitmoTeclas(a, r, turno, false, true);
    EXPECT_NEAR(r, 0.62f, 1e-6f);
    EXPECT_EQ(turno, 0);
    // The second key does not count while the rhythm is 0; the first not at the cap.
    r = 0.0f;
    turno = 1;
    Fondo_RitmoTeclas(a, r, turno, false, true);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(turno, 1);
    r = 1.0f;
    turno = 0;
    Fondo_RitmoTeclas(a, r, turno, true, false);
    EXPECT_EQ(turno, 0);
}

TEST(FondoModelo, NeedleTurnsAndStaysAboveMinusTwoPi) {
    EXPECT_NEAR(Fondo_GiraAguja(0.0f, 0.5f, 0.1f), -0.15f, 1e-6f);
    EXPECT_NEAR(Fondo_GiraAguja(-6.2f, 0.0f, 0.1f), -6.3f + 6.2832f, 1e-5f);
    float a = 0.0f;
    for (int t = 0; t < 1000; ++t) {
        a = Fondo_GiraAguja(a, 1.0f, 0.1f);
        ASSERT_GT(a, -6.2832f);
        ASSERT_LE(a, 0.0f);
    }
}

TEST(FondoModelo, BarCutsAreClampedAndNormalised) {
    struct Row {
        float f;
        int cut;
    } rows[] = {{1.0f, 1}, {0.0f, 150}, {0.5f, 76}, {1.7f, 1}, {-0.3f, 150},
                {std::numeric_limits<float>::quiet_NaN(), 150}, {std::numeric_limits<float>::infinity(), 150}};
    for (const Row& r : rows) EXPECT_EQ(Fondo_CorteBarra(150, r.f), r.cut) << r.f;
}

TEST(FondoModelo, ComputerStridesGainToTheirCap) {
    float v = 0.5f;
    EXPECT_NEAR(Fondo_ZancadaCpu(v, 0.12f, 0.56f, false), 1.06f, 1e-6f);
    EXPECT_NEAR(v, 0.56f, 1e-6f);
    v = 0.1f;
    EXPECT_NEAR(Fondo_ZancadaCpu(v, 0.12f, 0.56f, true), 1.22f, 1e-6f);
    EXPECT_EQ(Fondo_ZancadaHumano(0.3f), 0.8f);
}

TEST(FondoModelo, TheLineCountsAStepEndingOnIt) {
    EXPECT_TRUE(Fondo_CruzaMeta(2272.0f, 2273.0f));
    EXPECT_TRUE(Fondo_CruzaMeta(2200.0f, 2300.0f));
    EXPECT_FALSE(Fondo_CruzaMeta(2273.0f, 2290.0f));
    EXPECT_FALSE(Fondo_CruzaMeta(2300.0f, 2200.0f));
}

TEST(FondoModelo, ProximityByLaneAndHeading) {
    // Runners heading +x (yaw pi/2: ahead means greater x).
    const float h = 1.5707964f;
    std::vector<PosFondo> p = {
        {0, 0, 0, h, 3, true},      // 0
        {100, 0, 0, h, 3, true},    // 1: ahead, same lane
        {60, 0, 0, h, 3, true},     // 2: nearer, ahead
        {-50, 0, 0, h, 3, true},    // 3: behind
        {0, 0, -123, h, 2, true},   // 4: beside, inner lane
        {0, 0, 200, h, 4, true},    // 5: outer lane, too far
        {300, 0, 0, h, 3, false},   // 6: not racing
    };
    int otro = 9;
    EXPECT_TRUE(Fondo_CercanoEn(p.data(), 7, 0, CERCANO_DELANTE, &otro));
    EXPECT_EQ(otro, 2);
    EXPECT_FALSE(Fondo_CercanoEn(p.data(), 7, 1, CERCANO_DELANTE, &otro));  // 0, 2, 3 are behind 1
    EXPECT_TRUE(Fondo_CercanoEn(p.data(), 7, 0, CERCANO_DENTRO, &otro));
    EXPECT_EQ(otro, 4);
    EXPECT_FALSE(Fondo_CercanoEn(p.data(), 7, 0, CERCANO_FUERA, &otro));
    // Lane 1 inward and lane 8 outward are blocked.
    p[0].calle = 1;
    EXPECT_TRUE(Fondo_CercanoEn(p.data(), 7, 0, CERCANO_DENTRO, &otro));
    EXPECT_EQ(otro, -1);
    p[0].calle = 8;
    EXPECT_TRUE(Fondo_CercanoEn(p.data(), 7, 0, CERCANO_FUERA, &otro));
    EXPECT_EQ(otro, -1);
    // Exactly 130 apart is not near.
    std::vector<PosFondo> q = {{0, 0, 0, h, 3, true}, {130, 0, 0, h, 3, true}};
    EXPECT_FALSE(Fondo_CercanoEn(q.data(), 2, 0, CERCANO_DELANTE, &otro));
}

TEST(FondoModelo, NearestPointIsTheFirstOfEqualsAmongTheFirst499) {
    std::vector<std::array<float, 3>> pts;
    for (int i = 0; i < 500; ++i) pts.push_back({static_cast<float>(i % 250) * 10.0f, 0.0f, 0.0f});
    pts[499] = {-1000.0f, 0.0f, 0.0f};
    const std::vector<uint8_t> bytes = fixtures::WriteO3DPath(pts);
    CPath path;
    ASSERT_TRUE(path.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(Fondo_PuntoCercano(&path, 1203.0f, 0.0f, 0.0f), 120);  // 120 and 370 tie
    EXPECT_EQ(Fondo_PuntoCercano(&path, -1000.0f, 0.0f, 0.0f), 0);    // point 499 is never searched
}

TEST(FondoModelo, TheBreakIsReachedOrLeaptOver) {
    EXPECT_TRUE(Fondo_PasaCorte(40, 41, 41));
    EXPECT_TRUE(Fondo_PasaCorte(30, 52, 41));
    EXPECT_FALSE(Fondo_PasaCorte(30, 40, 41));
    EXPECT_FALSE(Fondo_PasaCorte(498, 3, 41));  // the wrap of a lap
}

TEST(FondoModelo, BarriersPassOnePerTickAndFourReadsAsThree) {
    const ObstaculoFondo& o3 = kObstaculosFondo[3];
    int sig = 3;
    Fondo_PasaObstaculo(sig, o3.x - 1.0f, o3.y, o3.z);
    EXPECT_EQ(sig, 3);
    Fondo_PasaObstaculo(sig, o3.x + 1.0f, o3.y, o3.z);
    EXPECT_EQ(sig, 4);
    Fondo_PasaObstaculo(sig, 99999.0f, 0, 0);
    EXPECT_EQ(sig, 4);
    // Past 0 and 1 at once: still one a tick.
    sig = 0;
    Fondo_PasaObstaculo(sig, 5500.0f, 10.0f, 3000.0f);
    EXPECT_EQ(sig, 1);
    int n = -1;
    EXPECT_TRUE(Fondo_Choque(4, -1, -4900.0f, 10.0f, -4287.0f, &n));
    EXPECT_EQ(n, 3);
}

TEST(FondoModelo, HumansFallInTheWindowsOncePerBarrier) {
    const ObstaculoFondo& o0 = kObstaculosFondo[0];
    struct Row {
        int sig;
        float d;  // along obstacle 0's normal, or x for 2 and 3
        bool cae;
    } rows[] = {{0, -129.0f, true}, {0, -131.0f, false}, {0, 129.0f, true}, {2, -4936.91f, true},
                {2, -4886.91f, true}, {2, -4937.5f, false}, {3, -4886.5f, false}, {3, -4910.0f, true}};
    for (const Row& r : rows) {
        int n = -1;
        const bool cae = r.sig < 2 ? Fondo_Choque(r.sig, -1, o0.x + r.d * o0.nx, 10.0f, o0.z + r.d * o0.nz, &n)
                                   : Fondo_Choque(r.sig, -1, r.d, 10.0f, 0.0f, &n);
        EXPECT_EQ(cae, r.cae) << r.sig << " " << r.d;
        EXPECT_EQ(n, r.sig);
    }
    int n = -1;
    EXPECT_FALSE(Fondo_Choque(0, 0, o0.x, 10.0f, o0.z, &n));  // already fallen at it
    EXPECT_TRUE(Fondo_Choque(0, 3, o0.x, 10.0f, o0.z, &n));
}

TEST(FondoModelo, TheJumpSignShowsWhileAJumpNowCarriesPastTheBarrier) {
    // A runner `antes` short of barrier n's plane, heading along its normal
    // (or away), with a reach of 200 and a step of 20 (a press a tick late).
    struct Row {
        int n, caida;
        float antes, yaw;
        bool sign;
    } rows[] = {
        {0, -1, 150.0f, 2.3561945f, true},    // short of the 130 window, 150 < 200 - 20
        {0, -1, 120.0f, 2.3561945f, false},   // inside the window: too late
        {0, -1, 185.0f, 2.3561945f, false},   // the jump would land short of the plane
        {0, 0, 150.0f, 2.3561945f, false},    // fallen at it this lap: no second fall
        {0, -1, 150.0f, -0.7853982f, false},  // heading away
        {2, -1, 40.0f, -1.5707964f, true},    // the straights' x window is 25 deep
        {2, -1, 20.0f, -1.5707964f, false},
        {2, -1, -10.0f, -1.5707964f, false},  // past the plane
    };
    for (const Row& r : rows) {
        const ObstaculoFondo& o = kObstaculosFondo[r.n];
        const float x = o.x - r.antes * o.nx, z = o.z - r.antes * o.nz;
        EXPECT_EQ(Fondo_AvisoSalto(r.n, r.caida, x, o.y, z, r.yaw, 200.0f, 20.0f), r.sign)
            << "barrier " << r.n << " at " << r.antes;
    }
    // Across the path at 45 degrees the jump covers cos 45 of its reach along the normal.
    const ObstaculoFondo& o = kObstaculosFondo[0];
    const float slant = 2.3561945f + 0.7853982f;
    EXPECT_TRUE(Fondo_AvisoSalto(0, -1, o.x - 135.0f * o.nx, o.y, o.z - 135.0f * o.nz, slant, 220.0f, 20.0f));
    EXPECT_FALSE(Fondo_AvisoSalto(0, -1, o.x - 145.0f * o.nx, o.y, o.z - 145.0f * o.nz, slant, 220.0f, 20.0f));
}

TEST(FondoModelo, ComputersJumpInTheBandAndTheWindows) {
    const ObstaculoFondo& o1 = kObstaculosFondo[1];
    struct Row {
        float d;
        int r;
    } rows[] = {{-80.0f, 1}, {-80.5f, 2}, {-199.5f, 2}, {-201.0f, 1}, {-240.0f, 1}, {-240.5f, 0}, {150.0f, 2}};
    for (const Row& r : rows) {
        int n = -1;
        float ox = 0.0f;
        EXPECT_EQ(Fondo_SaltoCpu(1, o1.x + r.d * o1.nx, 10.0f, o1.z + r.d * o1.nz, &n, &ox), r.r) << r.d;
        EXPECT_EQ(n, 1);
    }
    int n = -1;
    float ox = 0.0f;
    EXPECT_EQ(Fondo_SaltoCpu(2, -5061.91f, 10.0f, 3721.0f, &n, &ox), 2);
    EXPECT_EQ(ox, kObstaculosFondo[2].x);
    EXPECT_EQ(Fondo_SaltoCpu(5, -5062.5f, 10.0f, -4287.0f, &n, &ox), 0);
    EXPECT_EQ(n, 3);
}

}  // namespace

namespace {

TEST(FondoModelo, TuningChecksRefuseMissingAndOutOfRangeKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        void (*edit)(AjustesFondo&);
        const char* key;  // null: accepted
    } rows[] = {
        {[](AjustesFondo&) {}, nullptr},
        {[](AjustesFondo& a) { a.fMaxVelocidad = -1.0f; }, "MAX_VELOCIDAD"},
        {[](AjustesFondo& a) { a.fZonaInf = -1.0f; }, "ZONA_RITMO_INF"},
        {[](AjustesFondo& a) { a.fZonaSup = 0.3f; }, "ZONA_RITMO_SUP"},  // below INF
        {[](AjustesFondo& a) { a.fZonaSup = 1.2f; }, "ZONA_RITMO_SUP"},
        {[](AjustesFondo& a) { a.fZonaInf = a.fZonaSup = 0.5f; }, nullptr},
        {[](AjustesFondo& a) { a.fFactorSubVel = std::numeric_limits<float>::infinity(); }, "FACTOR_SUB_VEL"},
        {[](AjustesFondo& a) { a.fFactorBajRes = -1.0f; }, "FACTOR_BAJ_RES"},
    };
    for (const Row& r : rows) {
        AjustesFondo a = Ajustes();
        r.edit(a);
        const char* key = "x";
        bool fixed = true;
        EXPECT_EQ(Fondo_CompruebaAjustes(a, &key, &fixed), r.key == nullptr);
        if (r.key)
            EXPECT_STREQ(key, r.key);
        else
            EXPECT_FALSE(fixed);
    }
    for (float stamina : {0.0f, -1.0f, nan}) {
        AjustesFondo a = Ajustes();
        a.fResistenciaMax = stamina;
        const char* key = nullptr;
        bool fixed = false;
        EXPECT_TRUE(Fondo_CompruebaAjustes(a, &key, &fixed));
        EXPECT_TRUE(fixed);
        EXPECT_EQ(a.fResistenciaMax, 1.0f);
    }
}

}  // namespace

namespace {

// Each control scheme reads its own keys and devices: a table row per
// player and scheme, with the other schemes' inputs held down as well.
TEST(FondoModelo, EachPlayerAndControlSchemeReadsItsOwnControls) {
    const int one[kTeclasJugador] = {10, 11, 12, 13, 14}, two[kTeclasJugador] = {20, 21, 22, 23, 24};
    std::copy(one, one + kTeclasJugador, g_aiTeclasOne);
    std::copy(two, two + kTeclasJugador, g_aiTeclasTwo);
    CDirectInput input;
    g_pInput = &input;
    struct Row {
        const char* what;
        int jugador, control;
        std::vector<int> teclas, antes;  // down now, down in the previous tick
        int acciones, mouseDX, joystick;
        bool boton0, boton1, izquierda, derecha, abajo;
        const char* expected;  // primera segunda pulsada dentro fuera golpe salta
    } rows[] = {
        {"one, gauge: shift, mouse left, ctrl", 0, 0, {10, 11, 12, 13, 14, 20, 21}, {}, ACCION_SHIFT | ACCION_CTRL, -51,
         1, true, true, true, true, true, "..p+.gs"},
        {"one, gauge: mouse right", 0, 0, {}, {}, 0, 51, 0, false, false, false, false, false, "....-g."},
        {"one, gauge: a 50-unit move is no change", 0, 0, {}, {}, 0, -50, 0, false, false, false, false, false,
         ".....g."},
        {"one, keys: his keys", 0, 1, {10, 12, 14, 20, 21}, {}, ACCION_SHIFT, -60, 0, false, false, false, false,
         false, "1..+..s"},
        {"one, keys: held keys are no presses", 0, 1, {10, 12, 13}, {10, 12, 13}, 0, 0, 0, false, false, false,
         false, false, "......."},
        {"one, keys: joystick button 1, left", 0, 1, {}, {}, 0, 0, 1, true, false, true, false, false, "1..+..."},
        {"one, keys: joystick button 2, right, down", 0, 1, {11, 13}, {}, 0, 0, 1, false, true, false, true, true,
         ".2..-.s"},
        {"one, keys: no joystick, its flags do not count", 0, 1, {}, {}, 0, 0, 0, true, true, true, true, true,
         "......."},
        {"two, gauge: player one's keys", 1, 0, {10, 12, 13, 20, 21, 22}, {12, 13}, ACCION_SHIFT | ACCION_CTRL, -60,
         0, false, false, false, false, false, "..p+..s"},
        {"two, gauge: joystick right", 1, 0, {}, {}, 0, 0, 1, true, true, false, true, false, "....-.."},
        {"two, keys: his own keys", 1, 1, {21, 23, 24, 10, 12}, {}, ACCION_SHIFT, -60, 1, true, true, true, false,
         true, ".2..-gs"},
        {"two, keys: his first key", 1, 1, {20, 22}, {}, 0, 0, 0, false, false, false, false, false, "1..+.g."},
    };
    for (const Row& r : rows) {
        std::fill(std::begin(g_abTeclas), std::end(g_abTeclas), 0);
        std::fill(std::begin(g_abTeclasAnt), std::end(g_abTeclasAnt), 0);
        for (int k : r.teclas) g_abTeclas[k] = 0x80;
        for (int k : r.antes) g_abTeclasAnt[k] = 0x80;
        g_bControl = r.control;
        input.m_iAcciones = r.acciones;
        input.m_iMouseDX = r.mouseDX;
        input.m_bJoystick = r.joystick;
        input.m_bJoyBoton0 = r.boton0;
        input.m_bJoyBoton1 = r.boton1;
        input.m_bJoyIzquierda = r.izquierda;
        input.m_bJoyDerecha = r.derecha;
        input.m_bJoyAbajo = r.abajo;
        const ControlesFondo k = Fondo_Controles(r.jugador);
        const char got[] = {k.primera ? '1' : '.', k.segunda ? '2' : '.', k.pulsada ? 'p' : '.', k.dentro ? '+' : '.',
                            k.fuera ? '-' : '.',   k.golpe ? 'g' : '.',   k.salta ? 's' : '.',   0};
        EXPECT_STREQ(got, r.expected) << r.what;
    }
    g_pInput = nullptr;
    g_bControl = 0;
    std::fill(std::begin(g_abTeclas), std::end(g_abTeclas), 0);
    std::fill(std::begin(g_abTeclasAnt), std::end(g_abTeclasAnt), 0);
}

}  // namespace

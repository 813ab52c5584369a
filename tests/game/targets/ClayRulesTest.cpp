// Clay-pigeon shooting's rules without models: the shooter's sequence, a
// clay's flight and lead point, the pair's launches and targets, and the
// timing window of the aim command.
#include <gtest/gtest.h>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/clay/Clay.h"
#include "game/events/targets/clay/ClayObjects.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

TEST(ClayRules, SequenceCodesAndSelection) {
    // The first letter sits in the lowest byte, so 'N' fills bits 0 to 7 of kNUPA.
    EXPECT_EQ(kNUPA, 'N' | 'U' << 8 | 'P' << 16 | 'A' << 24);
    EXPECT_EQ(kPSID, 'P' | 'S' << 8 | 'I' << 16 | 'D' << 24);
    EXPECT_EQ(kACER, 'A' | 'C' << 8 | 'E' << 16 | 'R' << 24);
    CSecuencia s;
    s.Inicia(nullptr);
    s.Selecciona(kNUPA);
    // Leaves the sequence one step short of its end at 180; the two steps further down show that
    // the frame stops there and does not reach 181.
    for (int i = 0; i < 179; ++i) s.Avanza();
    EXPECT_FALSE(s.Terminada());
    s.Selecciona(kNUPA);  // current and unfinished: kept
    EXPECT_FLOAT_EQ(s.frame, 179.0f);
    s.Avanza();
    s.Avanza();
    EXPECT_TRUE(s.Terminada());
    EXPECT_FLOAT_EQ(s.frame, 180.0f);
    s.Selecciona(kPSID);
    for (int i = 0; i < 10; ++i) s.Avanza();
    EXPECT_TRUE(s.Terminada());
    // This one runs backwards: the frame is 190 once it is selected, and ten steps bring it down
    // to 180, where it ends.
    s.Selecciona(kACER);
    EXPECT_FLOAT_EQ(s.frame, 190.0f);
    for (int i = 0; i < 10; ++i) s.Avanza();
    EXPECT_FLOAT_EQ(s.frame, 180.0f);
    EXPECT_TRUE(s.Terminada());
    EXPECT_EQ(s.Actual(), kACER);
}

TEST(ClayRules, FlightLeadPointAndLanes) {
    platform::SeedRand(3);
    CPlato p;
    p.side = 1;
    p.Lanza(500.0f, 20.0f);
    EXPECT_FLOAT_EQ(p.z, -2000.0f);
    EXPECT_FLOAT_EQ(p.vz, 20.0f);
    EXPECT_GE(p.vx, 5.0f);
    EXPECT_LT(p.vx, 20.0f);
    // The sideways speed is drawn at random, so the drawn value is kept and x is checked against
    // it.
    const float vx = p.vx;
    p.Actualiza();
    EXPECT_FLOAT_EQ(p.vy, 5.85f);
    // The height has moved by exactly the vy read after the step: 500 + 5.85.
    EXPECT_FLOAT_EQ(p.y, 505.85f);
    EXPECT_FLOAT_EQ(p.x, -3000.0f + vx);
    EXPECT_EQ(p.life, 199);
    float x, y, z;
    // Four ticks ahead, z gains 4 * 20 = 80 less 32, and y falls 0.6 short of a straight line.
    p.Prediccion(4.0f, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, p.x + 4 * vx);
    EXPECT_FLOAT_EQ(y, p.y + 4 * p.vy - 0.6f);
    EXPECT_FLOAT_EQ(z, p.z + 80.0f - 32.0f);
    // Across the near lane's edge the clay comes down.
    for (int i = 0; i < 200 && !p.inactive; ++i) p.Actualiza();
    EXPECT_TRUE(p.inactive);
    EXPECT_GT(p.z, 0.0f);
}

TEST(ClayRules, PairLaunchesFifteenFromAlternateSidesAndTargetsTheOlder) {
    platform::SeedRand(5);
    CParPlatos par;
    par.Actualiza();
    // The first update launches both clays, one from each side, which leaves 13 of 15.
    EXPECT_EQ(par.restantes, 13);
    EXPECT_EQ(par.platos[0].side, 1);
    EXPECT_EQ(par.platos[1].side, 0);
    // Less life left means launched earlier, so clay 1 becomes the target until it no longer
    // flies.
    par.platos[1].life = 150;
    EXPECT_EQ(par.Objetivo(), 1);
    par.platos[1].flying = 0;
    EXPECT_EQ(par.Objetivo(), 0);
    int launched = 2;
    for (int i = 0; i < 5000 && par.restantes > 0; ++i) {
        const int before = par.restantes;
        par.Actualiza();
        // Counted as a difference, so an update that launches two clays at once is counted in
        // full. The loop's cap ends the test if the launches stall.
        launched += before - par.restantes;
    }
    EXPECT_EQ(launched, 15);
}

// The aim command held for n ticks on a steady gun, then released: the
// clay breaks for 7-11 ticks (aim 3.5-5.5), any other release drops it.
TEST(ClayRules, ReleaseWindow) {
    struct Case {
        int held;
        bool breaks;
    } cases[] = {{1, false}, {6, false}, {7, true}, {9, true}, {11, true}, {12, false}, {20, false}};
    for (const Case& c : cases) {
        platform::SeedRand(9);
        // The state, the pair and the sequence outlive a case, so each is reset before the next
        // one.
        g_Plato = EstadoPlato{};
        CParPlatos& par = tiroplato_Platos();
        par = CParPlatos{};
        par.restantes = 1;
        CSecuencia& seq = tiroplato_Secuencia();
        seq.Inicia(nullptr);
        for (int i = 0; i < c.held; ++i) tiroplato_Disparo(RADAR_SECOND);
        // Aim grows by 0.5 a tick and stops at 8: 7 ticks give 3.5, 12 give 6, and 20 would give
        // 10 but read 8.
        EXPECT_FLOAT_EQ(g_Plato.punteria, c.held * 0.5f > 8.0f ? 8.0f : c.held * 0.5f) << c.held;
        tiroplato_Disparo(0);
        EXPECT_EQ(g_Plato.aciertos, c.breaks ? 1 : 0) << c.held;
        EXPECT_EQ(par.platos[0].broken, c.breaks ? 1 : 0) << c.held;
        EXPECT_EQ(par.platos[0].flying, 0) << c.held;  // no longer a target either way
        EXPECT_EQ(seq.Actual(), kPSID) << c.held;
    }
}

TEST(ClayRules, HeldDuringTheRecoilDoesNotAim) {
    g_Plato = EstadoPlato{};
    CParPlatos& par = tiroplato_Platos();
    par = CParPlatos{};
    par.restantes = 1;
    CSecuencia& seq = tiroplato_Secuencia();
    seq.Inicia(nullptr);
    // The recoil is selected but not stepped, so it is still unfinished when the command is held.
    seq.Selecciona(kPSID);
    for (int i = 0; i < 5; ++i) tiroplato_Disparo(RADAR_SECOND);
    EXPECT_FLOAT_EQ(g_Plato.punteria, 0.0f);
    EXPECT_EQ(par.platos[0].flying, 1);
}

TEST(ClayRules, LeaderAmongThePlayingCompetitors) {
    for (auto& e : MiVPartida.e) e.fIntento[0] = e.fIntento[1] = e.fIntento[2] = 0.0f;
    g_Plato = EstadoPlato{};
    g_Plato.ronda = 1;
    MiVPartida.e[0].fIntento[0] = 10;
    MiVPartida.e[0].fIntento[1] = 22;
    g_iNumJugadores = 4;
    // A rival's mark counts in any of the three columns: 22 ties with the player's best and he
    // still leads, while 23 further down takes the lead from him.
    MiVPartida.e[3].fIntento[2] = 22;
    EXPECT_TRUE(tiroplato_Lider());
    MiVPartida.e[5].fIntento[2] = 40;  // not playing
    EXPECT_TRUE(tiroplato_Lider());
    MiVPartida.e[2].fIntento[0] = 23;
    EXPECT_FALSE(tiroplato_Lider());
    // The count is a global that other tests in the same process share.
    g_iNumJugadores = 8;
}

}  // namespace

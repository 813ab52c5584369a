// Archery and precision shooting played tick by tick on the sample data kit.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#include "engine/app/Q7Globals.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/Targets.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/gauges/Radar.h"
#include "tests/game/targets/EventTicks.h"
#include "engine/files/Q7Pack.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitModel.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace swttest {
namespace {

int Key(int i) { return (g_iTurnoSplit ? g_aiTeclasTwo : g_aiTeclasOne)[i]; }

// The kit's archive `name` written again in the test folder with `entry`
// in place of the kit's one (the link to the shared kit removed first).
void ReplaceEntry(const char* name, const char* entry, const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> raw = testsupport::ReadFile(name);
    ASSERT_GE(raw.size(), 8u);
    uint32_t count;
    std::memcpy(&count, raw.data() + 4, 4);
    CQ7Pack pack(name);
    fixtures::PackWriter out;
    for (uint32_t i = 0; i < count; ++i) {
        char stored[17] = {};
        std::memcpy(stored, raw.data() + 8 + 28 * i, 16);
        if (strcasecmp(stored, entry) == 0) continue;
        uint32_t size = 0;
        uint8_t* content = pack.ReadFile(stored, &size);
        ASSERT_NE(content, nullptr) << stored;
        out.Add(stored, std::vector<uint8_t>(content, content + size), true);
        delete[] content;
    }
    std::string upper = entry;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    out.Add(upper, bytes, true);
    std::remove(name);
    ASSERT_TRUE(out.Save(name));
}

class TargetTicks : public EventTicks {
public:
    // Tension by alternate presses, the horizontal cursor stopped once it
    // has come to 560 and the vertical held from its start: with full
    // power (step 3) every shot lands at (563, 401), 10 points.
    std::vector<int> Script(int tension, int aim, int over) {
        const int state = *stateOf;
        if (state == tension || state == tension - 1) return {++n % 2 ? Key(2) : Key(3)};
        if (state == aim) {
            if (!g_Diana.vertical && g_Diana.x < 560) return {};
            return {Key(4)};
        }
        if (state == over && ++wait % 2 == 0) return {g_aiTeclasOne[2]};  // go on
        return {};
    }
    int* stateOf = nullptr;
    int n = 0, wait = 0;
};

TEST_F(TargetTicks, ArcheryScoresTenAnArrow) {
    Prepare({});
    ASSERT_TRUE(Launch(28));
    stateOf = &g_Arco.estado;
    RunUntil([] { return false; }, [&] { return Script(ARCO_TENSION, ARCO_APUNTA, ARCO_FIN); }, 5000);
    EXPECT_FALSE(running);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 30.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[1], 60.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], 90.0f);
}

// An arrow is loosed once, at frame 200: a draw animation that lasts well
// past the hit (here 500 frames) does not loose it again when the hit's
// 3.5 s are over.
TEST_F(TargetTicks, ALongDrawLoosesEachArrowOnce) {
    Prepare({});
    ReplaceEntry("arco.dat", "tiro.o3d", datakit::Animation(500, [](int) { return datakit::Pose{}; }));
    ASSERT_TRUE(Launch(28));
    stateOf = &g_Arco.estado;
    RunUntil([] { return g_Arco.estado == ARCO_FIN; }, [&] { return Script(ARCO_TENSION, ARCO_APUNTA, -10); },
             5000);
    ASSERT_EQ(g_Arco.estado, ARCO_FIN);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 30.0f);
}

TEST_F(TargetTicks, PrecisionScoresTenAShot) {
    Prepare({});
    ASSERT_TRUE(Launch(30));
    stateOf = &g_Precision.estado;
    RunUntil([] { return false; }, [&] { return Script(PREC_TENSION, PREC_APUNTA, PREC_FIN); }, 5000);
    EXPECT_FALSE(running);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 30.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[1], 60.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], 90.0f);
}

// The go-on press works from the third shot on, while the shooter still
// lowers: the next attempt starts before the results window is built, and
// its tension runs until the raise comes round to frame 136 again.
TEST_F(TargetTicks, PrecisionGoesOnWhileTheShooterLowers) {
    Prepare({});
    ASSERT_TRUE(Launch(30));
    stateOf = &g_Precision.estado;
    RunUntil([] { return g_Precision.estado == PREC_FIN; }, [&] { return Script(PREC_TENSION, PREC_APUNTA, -10); },
             3000);
    ASSERT_EQ(g_Precision.estado, PREC_FIN);
    Tick();
    Tick({g_aiTeclasOne[2]});
    EXPECT_EQ(g_iIntento, 2);
    EXPECT_FALSE(Diana_Ventana().IsShown());
    RunUntil([] { return g_Precision.estado == PREC_APUNTA; }, [&] { return Script(PREC_TENSION, -10, -10); }, 3000);
    ASSERT_EQ(g_Precision.estado, PREC_APUNTA);
    ASSERT_GT(g_iCuadroRepe, 0);
    EXPECT_EQ(g_Precision.aFrames[g_iCuadroRepe - 1].iFrame, 136);
}

// Rivals' marks the window must rank: a total of 2^24, one that is not a
// number (as 0), one equal to the player's (the lower slot first).
TEST_F(TargetTicks, ResultsWindowRanksHostileMarks) {
    TickOptions competition;
    competition.competition = 1;
    Prepare(competition);
    ASSERT_TRUE(Launch(28, [] {
        for (float& m : MiVPartida.e[1].fIntento) m = 16777216.0f;
        for (float& m : MiVPartida.e[2].fIntento) m = std::nanf("");
        MiVPartida.e[3].fIntento[0] = 30.0f;
        MiVPartida.e[3].fIntento[1] = 60.0f;
        MiVPartida.e[3].fIntento[2] = 90.0f;
    }));
    stateOf = &g_Arco.estado;
    RunUntil([] { return g_iIntento == 3 && g_Arco.estado == ARCO_FIN; },
             [&] { return Script(ARCO_TENSION, ARCO_APUNTA, ARCO_FIN); }, 5000);
    ASSERT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], 90.0f);
    EXPECT_EQ(MiVPartida.e[1].nPuesto, 1);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 2);
    EXPECT_EQ(MiVPartida.e[3].nPuesto, 3);
    EXPECT_EQ(MiVPartida.e[2].nPuesto, g_iNumJugadores);
}

TEST_F(TargetTicks, TutorialComputerShootsTheThirdAttempt) {
    TickOptions tutorial;
    tutorial.tutorial = 1;
    Prepare(tutorial);
    ASSERT_TRUE(Launch(28));
    EXPECT_EQ(g_iIntento, 3);
    EXPECT_TRUE(g_bUseCpu);
    stateOf = &g_Arco.estado;
    // Only the go-on press once the attempt is over.
    RunUntil([] { return false; }, [&] { return Script(-10, -10, ARCO_FIN); }, 5000);
    EXPECT_FALSE(running);
    EXPECT_FALSE(g_bSalirPrueba);
    // The computer's stops: (560, 380), (540-542, 425), (581-587, 401-407).
    EXPECT_GE(MiVPartida.e[0].fIntento[2], 3.0f);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[0], 0.0f);
}

TEST_F(TargetTicks, PrecisionPauseLastsUntilPressedAgain) {
    Prepare({});
    ASSERT_TRUE(Launch(30));
    stateOf = &g_Precision.estado;
    RunUntil([] { return g_Precision.estado == PREC_TENSION; }, nullptr, 2000);
    Tick({kPauseKey});
    ASSERT_TRUE(g_bPausa);
    for (int i = 0; i < 200; ++i) Tick({Key(2)});
    EXPECT_TRUE(g_bPausa);
    EXPECT_EQ(g_Precision.estado, PREC_TENSION);
    EXPECT_FLOAT_EQ(g_fFuerza, 0.0f);
    Tick({kPauseKey});
    EXPECT_FALSE(g_bPausa);
}

TEST_F(TargetTicks, EscapeInEachStateBooksNothing) {
    struct Case {
        int event, state;
    } cases[] = {{28, ARCO_CARGA}, {28, ARCO_TENSION}, {28, ARCO_APUNTA}, {28, ARCO_FIN},
                 {30, PREC_CARGA}, {30, PREC_APUNTA}, {30, PREC_FIN}};
    for (const Case& c : cases) {
        Prepare({});
        ASSERT_TRUE(Launch(c.event));
        stateOf = c.event == 28 ? &g_Arco.estado : &g_Precision.estado;
        n = wait = 0;
        RunUntil([&] { return *stateOf == c.state; },
                 [&] { return c.state == ARCO_FIN ? Script(ARCO_TENSION, ARCO_APUNTA, -10) : Script(-10, -10, -10); },
                 3000);
        ASSERT_EQ(*stateOf, c.state) << c.event;
        Tick({kEscape});
        EXPECT_FALSE(running) << c.event << " state " << c.state;
        EXPECT_TRUE(g_bSalirPrueba) << c.event << " state " << c.state;
        TearDown();
        SetUp();
    }
}

TEST_F(TargetTicks, PlayerTwosTurnShootsWithTheirKeys) {
    Prepare({});
    float marks[8][3];
    // Competitor 0 plays the turn with player two's keys.
    ASSERT_TRUE(Launch(28, [] {
        g_bSplit = 1;
        g_iTurnoSplit = 1;
    }));
    EXPECT_EQ(g_iControl, 1);
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) marks[c][a] = MiVPartida.e[c].fIntento[a];
    stateOf = &g_Arco.estado;
    RunUntil([] { return g_iIntento == 3 && g_Arco.estado == ARCO_FIN; },
             [&] { return Script(ARCO_TENSION, ARCO_APUNTA, ARCO_FIN); }, 5000);
    EXPECT_FLOAT_EQ(MiVPartida.e[0].fIntento[2], 90.0f);
    for (int c = 1; c < 8; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(MiVPartida.e[c].fIntento[a], marks[c][a]) << c << "," << a;
}

// On the mouse scheme player two's turn is no keys mode: his alternate
// presses build nothing, player one's press key held on the gauge does.
TEST_F(TargetTicks, OnTheMouseSchemePlayerTwosTurnHoldsPlayerOnesKeyOnTheGauge) {
    TickOptions mouse;
    mouse.control = 0;
    Prepare(mouse);
    ASSERT_TRUE(Launch(28, [] {
        g_bSplit = 1;
        g_iTurnoSplit = 1;
    }));
    EXPECT_EQ(g_bControl, 0);
    RunUntil([] { return g_Arco.estado == ARCO_TENSION; }, nullptr, 600);
    ASSERT_EQ(g_Arco.estado, ARCO_TENSION);
    for (int i = 0; i < 4; ++i) Tick({i % 2 ? g_aiTeclasTwo[3] : g_aiTeclasTwo[2]});
    EXPECT_FLOAT_EQ(g_fFuerza, 0.0f);
    if (g_pRadar) g_pRadar->SetAngle(0.0f);  // in the hit arc
    Tick({g_aiTeclasOne[2]});
    EXPECT_GT(g_fFuerza, 0.0f);
}

TEST_F(TargetTicks, MissingModelsReachTheRefusalScreen) {
    for (int event : {28, 30}) {
        fixtures::IniWriter ini;
        ini.Section("BASE").Key("VEL_VELOCIMETRO", 0.15).Key("MAX_FUERZA_TIOS", 0.85).Key("MAX_FUERZA_TIAS", 0.75);
        fixtures::PackWriter pack;
        pack.AddText("BASICOS.INI", ini.Text());
        const char* name = event == 28 ? "arco.dat" : "precisi.dat";
        std::remove(name);  // never through a link into the shared kit
        ASSERT_TRUE(pack.Save(name));
        Prepare({});
        ASSERT_TRUE(Launch(event));
        EXPECT_TRUE(Logged(event == 28 ? "#! Inittiroarco: " : "#! Inittiroprecision: ")) << event;
        EXPECT_TRUE(Logged("screen: Init_PruebaNoDisponible"));
        Tick();
        Tick({kEscape});
        EXPECT_FALSE(running);
        EXPECT_EQ(next, Init_TicksReturn);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace swttest

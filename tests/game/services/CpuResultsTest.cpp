/*
 * Checks the results made up for computer rivals in heights, jumps, throws, lifts and shooting. A
 * test fills the athletes' values in MiVPartida or writes a small tuning archive, calls one
 * CpuResults function, and reads fIntento and nPuesto back from the same table. The results
 * contain random draws, so many checks are ranges worked out from the formula, and comparing two
 * runs exactly needs the same seed set before both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "game/framework/VelmGlobals.h"
#include "game/framework/services/venue/CpuResults.h"
#include "platform/random.h"
#include "platform/fake_window_backend.h"
#include "platform/window.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

class CpuResults : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&MiVPartida, 0, sizeof MiVPartida);
        platform::SeedRand(7);
    }
    // These globals are shared with other tests, and a career mode, level or sex left set would
    // change their results.
    void TearDown() override {
        g_iSexo = g_iModoJuego = 0;
        g_iNumJugadores = 1;
        g_fNivelFuerza = g_fNivelSalto = 0.0f;
    }
    // Every country's athlete `slot` gets these values.
    void SetValues(int slot, AthleteValue v, float value) {
        for (CountryRecord& c : MiVPartida.e) c.p[slot].afValores[v] = value;
    }
    // Writes BASICOS.INI into a pack under the archive name given, so it must run before the
    // CpuResults call that depends on it. A failed ASSERT_TRUE here ends only this helper, not the
    // test that called it.
    void Tuning(const char* archive, const char* key, float strength, float angle, float maxDistance) {
        fixtures::IniWriter ini;
        ini.Section("BASE").Key(key, static_cast<double>(strength)).Key("CPU_ANGULO", static_cast<double>(angle));
        ini.Key("CPU_MAXDIS", static_cast<double>(maxDistance));
        fixtures::PackWriter pack;
        pack.AddText("BASICOS.INI", ini.Text());
        ASSERT_TRUE(pack.Save(archive));
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(CpuResults, DrawsBelowNothingForZeroWildAndHugeValues) {
    // Values under 1 have no whole number to draw below, and NaN, the infinities and 3.0e9 do not
    // fit a 32-bit int, where converting them would be undefined; the answer to them is 0.
    for (float x : {0.0f, 0.9f, -0.5f, NAN, INFINITY, 3.0e9f, -3.0e9f}) EXPECT_EQ(CpuResults_DrawBelow(x), 0.0f) << x;
    for (int i = 0; i < 50; ++i) {
        const float d = CpuResults_DrawBelow(5.7f);
        EXPECT_GE(d, 0.0f);
        EXPECT_LT(d, 5.0f);
    }
}

TEST_F(CpuResults, HeightsAreSevenDistinctClimbsWithPlacesAmongTheCompetitors) {
    g_afHWRec[7] = 2.45f;
    g_iNumJugadores = 8;
    // A height left from before, to show that entry 0 is cleared and then placed last.
    MiVPartida.e[0].fIntento[2] = 9.0f;
    CpuResults_Heights(7);
    const float top = 1.01f * 2.45f;
    // With the athletes' values at zero this is trunc(149.46) x 0.01 = 1.49, so the heights must
    // lie between 1.29 and 1.49.
    const float h0 = std::trunc(((1.0f) * 0.4f * top * 0.01f + 0.6f * top) * 100.0f) * 0.01f;
    std::set<float> heights;
    for (int c = 1; c <= 7; ++c) {
        const float* m = MiVPartida.e[c].fIntento;
        heights.insert(m[2]);
        EXPECT_LE(m[2], h0);
        EXPECT_GE(m[2], h0 - 0.2f);
        EXPECT_FLOAT_EQ(m[0], m[2] - 0.10f);
        EXPECT_FLOAT_EQ(m[1], m[2] - 0.05f);
    }
    EXPECT_EQ(heights.size(), 7u);
    EXPECT_EQ(MiVPartida.e[0].fIntento[2], 0.0f);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 8);
    std::set<int> places;
    for (int c = 1; c <= 7; ++c) places.insert(MiVPartida.e[c].nPuesto);
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    g_iNumJugadores = 3;  // places among the first three only
    MiVPartida.e[5].nPuesto = 99;
    CpuResults_Heights(7);
    EXPECT_EQ(MiVPartida.e[0].nPuesto, 3);
    EXPECT_EQ(MiVPartida.e[5].nPuesto, 99);
}

TEST_F(CpuResults, HugeOrWildRecordsEndTheDistinctnessPasses) {
    // Near 3.0e9 neighbouring floats are more than a hundred apart, so a change of centimetres is
    // lost and equal heights cannot be parted. The test passes simply by returning.
    for (float record : {3.0e9f, NAN, -INFINITY}) {
        g_afHWRec[8] = record;
        CpuResults_Heights(8);  // returns: ties may stay
        SUCCEED();
    }
}

TEST_F(CpuResults, ALongJumpBelowTheFloorStillJumps) {
    Tuning("longjump.dat", "MAX_FUERZA_TIOS", 0.0f, 1.6f, 100.0f);
    CpuResults_Jumps(5, 0);
    for (const CountryRecord& c : MiVPartida.e) {
        // Only the first eight entries are filled, so the loop stops at the ninth, which must stay
        // at 0.
        if (&c == &MiVPartida.e[8]) break;
        for (float m : c.fIntento) {  // 7.9 x 0.35 - (100 - q + 330) / 1000, q in 0..19
            EXPECT_LE(m, 7.9f * 0.35f - 0.411f + 1e-4f);
            EXPECT_GE(m, 7.9f * 0.35f - 0.430f - 1e-4f);
        }
    }
    EXPECT_EQ(MiVPartida.e[8].fIntento[0], 0.0f);
}

TEST_F(CpuResults, TheCareerScalesTheRivalsStrengthByTheLevel) {
    Tuning("longjump.dat", "MAX_FUERZA_TIOS", 2.0f, 1.6f, 100.0f);
    SetValues(2, B_SALTO, 80.0f);
    SetValues(2, B_FUERZA, 70.0f);
    // Starting at slot 7 leaves the entries before it alone. With the same seed the draws repeat,
    // so a difference between the three runs comes from the level: 100 gives the plain result
    // again, and 0 lowers it.
    CpuResults_Jumps(5, 7);
    const float plain = MiVPartida.e[7].fIntento[0];
    g_iModoJuego = 1;
    g_fNivelSalto = 100.0f;
    platform::SeedRand(7);
    CpuResults_Jumps(5, 7);
    EXPECT_EQ(MiVPartida.e[7].fIntento[0], plain);
    g_fNivelSalto = 0.0f;
    platform::SeedRand(7);
    CpuResults_Jumps(5, 7);
    EXPECT_LT(MiVPartida.e[7].fIntento[0], plain);
    EXPECT_EQ(MiVPartida.e[6].fIntento[0], 0.0f);  // before the first slot
}

TEST_F(CpuResults, ThrowsLandPumpNothingAndWildSpeedsGiveZeroOrABoundedFlight) {
    Tuning("jabalina.dat", "MAX_FUERZA_TIOS", 120.0f, 3.0f, 0.0f);
    SetValues(5, B_LANZAMIENTO, 60.0f);
    SetValues(5, B_FUERZA, 60.0f);
    platform::FakeWindowBackend backend;
    ASSERT_TRUE(platform::RegisterWindowClass("Rivals", platform::DefaultWindowProc));
    platform::WindowDesc desc;
    desc.className = "Rivals";
    const platform::WindowHandle window = platform::CreateWindow(desc);
    // A message is queued to prove that working out the throws does not run the message loop: no
    // pump is counted and the message can still be fetched afterwards.
    ASSERT_TRUE(platform::PostMessage(window, platform::msg::kUser, 1, 2));
    CpuResults_Throws(10, 0);
    EXPECT_EQ(backend.pumps, 0);
    platform::Message pending;
    EXPECT_TRUE(platform::PeekMessage(&pending, true));  // the message is still waiting
    EXPECT_EQ(pending.id, platform::msg::kUser);
    platform::ResetWindowSystem();
    for (int i = 0; i < 8; ++i)
        for (float m : MiVPartida.e[i].fIntento) {
            EXPECT_GT(m, 1.5f);
            EXPECT_LT(m, 200.0f);
        }

    // An infinite strength must give 0, while a huge finite one has to end its flight and yield a
    // finite distance.
    Tuning("disco.dat", "MAX_FUERZA_TIOS", INFINITY, 3.0f, 0.0f);
    CpuResults_Throws(11, 0);
    EXPECT_EQ(MiVPartida.e[3].fIntento[1], 0.0f);
    Tuning("martillo.dat", "MAX_FUERZA_TIOS", 1.0e30f, 3.0f, 0.0f);
    CpuResults_Throws(12, 0);  // ends after a bounded flight
    EXPECT_TRUE(std::isfinite(MiVPartida.e[3].fIntento[1]));
}

TEST_F(CpuResults, LiftsNeverFallAndAreCappedAndShootingTotalsRun) {
    SetValues(7, B_FUERZA, 60.0f);
    SetValues(7, E_FUERZA, 40.0f);
    for (int sex = 0; sex < 2; ++sex) {
        g_iSexo = sex;
        const float cap = sex == 0 ? 270.0f : 161.0f;
        CpuResults_Targets(27, 0);
        for (int i = 0; i < 8; ++i) {
            const float* m = MiVPartida.e[i].fIntento;
            for (int s = 1; s < 3; ++s) {
                EXPECT_TRUE(m[s] >= m[s - 1] + 2.0f || m[s] == cap || m[s] >= m[s - 1]) << i << " " << s;
                EXPECT_LE(m[s], cap);
            }
        }
    }
    for (int event : {28, 29, 30}) {
        const int slot = event == 28 ? 10 : event == 29 ? 8 : 9;
        SetValues(slot, B_FUERZA, 50.0f);
        SetValues(slot, E_FUERZA, 50.0f);
        CpuResults_Targets(event, 0);
        const float series = event == 29 ? 15.0f : 30.0f;
        for (int i = 0; i < 8; ++i) {
            const float* m = MiVPartida.e[i].fIntento;
            EXPECT_GE(m[0], 0.0f);
            EXPECT_LT(m[0], series);
            EXPECT_GE(m[1], m[0]);
            EXPECT_LT(m[1] - m[0], series);
            EXPECT_GE(m[2], m[1]);
        }
    }
    std::memset(&MiVPartida, 0, sizeof MiVPartida);  // E_FUERZA + B_FUERZA = 0
    // With both values at zero the shooting quotient would be 0 / 0; the results must be 0 and not
    // NaN.
    CpuResults_Targets(27, 0);
    CpuResults_Targets(29, 0);
    for (int i = 0; i < 8; ++i)
        for (float m : MiVPartida.e[i].fIntento) EXPECT_EQ(m, 0.0f);
}

// A rival's shooting series, worked: with an effectiveness of 1 the draw
// below it is 0, so s = 0 + 9 (the base) and d = 1 + 9; a series adds
// trunc(9 x 30) / 10 = 27 less a draw of 0 to 9 (archery, precision), or
// trunc(9 x 15) / 10 = 13.5 less a draw of 0 to 4 (clay).
TEST_F(CpuResults, AShootingSeriesAddsTheWorkedQuotientLessADraw) {
    const struct {
        int event, slot;
        float top;
        int draws;
    } rows[] = {{28, 10, 27.0f, 10}, {30, 9, 27.0f, 10}, {29, 8, 13.5f, 5}};
    for (const auto& r : rows) {
        SetValues(r.slot, B_FUERZA, 9.0f);
        SetValues(r.slot, E_FUERZA, 1.0f);
        CpuResults_Targets(r.event, 0);
        for (int i = 0; i < 8; ++i) {
            float previous = 0.0f;
            for (float m : MiVPartida.e[i].fIntento) {
                // Subtracting the total before leaves one series, so totals of 25 and 48 with a
                // top of 27 mean draws of 2 and 4. Halves and whole numbers of this size are exact
                // in a float, so the whole-number check needs no tolerance.
                const float drawn = r.top - (m - previous);
                EXPECT_EQ(drawn, std::floor(drawn)) << r.event << ": " << m << " after " << previous;
                EXPECT_GE(drawn, 0.0f) << r.event;
                EXPECT_LT(drawn, static_cast<float>(r.draws)) << r.event;
                previous = m;
            }
        }
    }
}

}  // namespace

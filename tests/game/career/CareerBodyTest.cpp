// The career body: its byte layout, a save and load that give the same
// bytes back, the older shorter bodies, and damaged bodies refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "game/career/Calendar.h"
#include "game/career/CareerBody.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/career/CareerTestSupport.h"

namespace careertest {
namespace {

class CareerBodyTest : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        CareerState& g = g_Manager;
        g_iSexo = 1;
        g_iPaisJugador = 6;
        PonCompeticiones();
        Enter(6, 1);
        g.Hoy = Fecha{3, 6, 4};
        g.afPlan[PLAN_SALTO] = 7;
        g.afCuidado[ART_PIE] = 3;
        g.fFuerza = 61.25f;
        g.aiEstadoArt[ART_CUELLO] = 2;
        g.iCara = 2;
        PonMensajeManager(4);
        std::snprintf(MiVPartida.e[0].p[0].szNombre, 64, "Coach");
        MiVPartida.e[0].nPuntos = 1234;
    }
    static std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> s(sizeof g_Manager + sizeof MiVPartida + 8);
        std::memcpy(s.data(), &g_Manager, sizeof g_Manager);
        std::memcpy(s.data() + sizeof g_Manager, &MiVPartida, sizeof MiVPartida);
        std::memcpy(s.data() + sizeof g_Manager + sizeof MiVPartida, &g_iSexo, 4);
        std::memcpy(s.data() + sizeof g_Manager + sizeof MiVPartida + 4, &g_iPaisJugador, 4);
        return s;
    }
};

TEST_F(CareerBodyTest, FieldsLandAtTheirOffsets) {
    const std::vector<uint8_t> body = GrabaManager();
    ASSERT_EQ(body.size(), 31561u);
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, body.data() + at, 4);
        return v;
    };
    auto f32 = [&](size_t at) {
        float v;
        std::memcpy(&v, body.data() + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 1);
    EXPECT_EQ(i32(4), 6);
    EXPECT_EQ(i32(8 + offsetof(PartidaData, e)), 1234);
    EXPECT_EQ(i32(28384), 3);
    EXPECT_EQ(i32(28388), 6);
    EXPECT_EQ(i32(28396), 5) << "Prox: June 5";
    EXPECT_FLOAT_EQ(f32(28356 + 3 * 4), 7.0f);
    EXPECT_FLOAT_EQ(f32(28328 + 5 * 4), 3.0f);
    EXPECT_EQ(i32(29640), 1);
    EXPECT_EQ(i32(29644), 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(&body[30108]), "June Early");
    EXPECT_FLOAT_EQ(f32(30177), 61.25f);
    EXPECT_FLOAT_EQ(f32(30285), 100.0f) << "neck";
    EXPECT_EQ(i32(30429 + 2 * 4), 2);
    EXPECT_EQ(i32(30765 + (5 * 16 + 1) * 4), 1) << "June's second competition entered";
    EXPECT_EQ(i32(31557), 2);
}

TEST_F(CareerBodyTest, SaveLoadSaveGivesTheSameBytes) {
    // A competition consumed this month and a target flag set: the load
    // rebuilds exactly those.
    g_Manager.aiCompMes[5 * 4 + 0] = -1;
    g_Manager.aiNumClase[5] = 1;
    MiVPartida.bMinimo[4] = 1;
    const std::vector<uint8_t> first = GrabaManager();
    NuevoManager();
    g_iSexo = 0;
    ASSERT_TRUE(CargaManager(first.data(), first.size()));
    EXPECT_STREQ(g_Manager.szMes, "June");
    EXPECT_EQ(g_iSexo, 1);
    const std::vector<uint8_t> second = GrabaManager();
    ASSERT_EQ(first.size(), second.size());
    const size_t lists = offsetof(CareerBody, aiNumClase), listsEnd = offsetof(CareerBody, iMesSel);
    const size_t flags = 8 + offsetof(PartidaData, bMinimo), flagsEnd = flags + 31 * 4;
    for (size_t i = 0; i < first.size(); ++i) {
        const bool rebuilt = (i >= lists && i < listsEnd) || (i >= flags && i < flagsEnd);
        if (!rebuilt) {
            ASSERT_EQ(first[i], second[i]) << "byte " << i;
        }
    }
    EXPECT_NE(std::memcmp(first.data() + lists, second.data() + lists, listsEnd - lists), 0);
    EXPECT_EQ(g_Manager.aiNumClase[5], 2) << "the consumed competition is back";
    EXPECT_EQ(MiVPartida.bMinimo[4], 0);

    // With nothing rebuilt, a second round trip is exact.
    ASSERT_TRUE(CargaManager(second.data(), second.size() + 0));
    EXPECT_EQ(GrabaManager(), second);
}

TEST_F(CareerBodyTest, OlderShorterBodiesLoad) {
    const std::vector<uint8_t> full = GrabaManager();
    const struct {
        size_t size;
        int lesionado, estado;
    } cases[] = {{31549, 1, 1}, {31553, 0, 1}, {31557, 0, 3}};
    for (const auto& c : cases) {
        std::vector<uint8_t> body(full.begin(), full.begin() + static_cast<long>(c.size));
        if (c.size > 31553) std::memcpy(&body[31553], &c.estado, 4);
        g_Manager.iCara = 1;
        ASSERT_TRUE(CargaManager(body.data(), body.size())) << c.size;
        EXPECT_EQ(g_Manager.bLesionado, c.lesionado) << c.size;
        EXPECT_EQ(g_Manager.iEstado, c.estado) << c.size;
        EXPECT_EQ(g_Manager.iCara, 1) << c.size << ": the face is kept";
    }
    std::vector<uint8_t> longer = full;
    longer.resize(full.size() + 40, 0xEE);
    EXPECT_TRUE(CargaManager(longer.data(), longer.size())) << "bytes past the body are ignored";
}

TEST_F(CareerBodyTest, DamagedBodiesAreRefusedWithNothingChanged) {
    const std::vector<uint8_t> good = GrabaManager();
    auto setI = [](size_t at, int32_t v) { return [at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 4); }; };
    auto setF = [](size_t at, float v) { return [at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 4); }; };
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"short", [](std::vector<uint8_t>& b) { b.resize(31000); }},
        {"a byte short", [](std::vector<uint8_t>& b) { b.resize(31560); }},
        {"sex 2", setI(0, 2)},
        {"country 10", setI(4, 10)},
        {"month 13", setI(28388, 13)},
        {"April 31", [](std::vector<uint8_t>& b) {
             const int32_t d[2] = {31, 4};
             std::memcpy(&b[28384], d, 8);
         }},
        {"half a Prox", setI(28396, 0)},
        {"queue count 100", setI(29236, 100)},
        {"queue count -1", setI(28832, -1)},
        {"class 3", setI(31541, 3)},
        {"form window 377", setI(31537, 377)},
        {"joint state 5", setI(30429, 5)},
        {"entry flag 2", setI(30765, 2)},
        {"plan 21", setF(28356, 21.0f)},
        {"care -1", setF(28328, -1.0f)},
        {"specialty 4", setI(30173, 4)},
        {"month selected 12", setI(30761, 12)},
        {"health 0", setI(31553, 0)},
        {"face 3", setI(31557, 3)},
        {"strength NaN", setF(30177, std::nanf(""))},
        {"day length infinite", setF(30249, INFINITY)},
        {"a best mark NaN", setF(8 + offsetof(PartidaData, fMejor), std::nanf(""))},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        const std::vector<uint8_t> before = Snapshot();
        EXPECT_FALSE(CargaManager(bad.data(), bad.size())) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what << ": something changed";
    }
    EXPECT_FALSE(CargaManager(nullptr, 0));
}

TEST_F(CareerBodyTest, NamesAreTerminatedOnLoad) {
    std::vector<uint8_t> body = GrabaManager();
    std::memset(&body[30044], 'A', 64);
    std::memset(&body[30108], 'B', 65);
    ASSERT_TRUE(CargaManager(body.data(), body.size()));
    EXPECT_EQ(std::strlen(g_Manager.szEntrenador), 63u);
    EXPECT_LE(std::strlen(g_Manager.szProxNombre), 64u);
}

}  // namespace
}  // namespace careertest

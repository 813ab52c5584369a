// A competition day: the combined sequences through the launcher, the
// medals' effect on the effectiveness values, and the dressing of the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/files/Q7Pack.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/results/Results.h"
#include "tests/game/career/CareerTestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace careertest {
namespace {

// The tests tell which screen comes next by comparing function addresses, so these two only need
// to be distinct and report success.
bool StandInEvent() { return true; }
bool StandInAtletas() { return true; }

class CompetitionTest : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        for (int e = 0; e < 31; ++e) EventTable_Override(e, StandInEvent);
        g_pfnInitAtletas = StandInAtletas;
        g_iMensaje = 0;
        g_bSalirPrueba = 0;
        g_iParticipantes = 8;
        // -1 stands for no combined competition under way; the runner is expected to put it back
        // when a sequence ends.
        iPruebaCombinada = -1;
    }
    void TearDown() override {
        for (int e = 0; e < 31; ++e) EventTable_Override(e, nullptr);
        g_pfnInitAtletas = nullptr;
        g_pfnInit = nullptr;
        // Only the Dressing tests open a pack. For the others the pointer is null and the delete
        // does nothing.
        delete g_pDataDat;
        g_pDataDat = nullptr;
        CareerTest::TearDown();
    }
    // Runs the competition runner as the standings would drive it; returns
    // the events started. `escapeAt` leaves that discipline with Escape.
    static std::vector<int> RunCombined(int escapeAt = -1) {
        std::vector<int> events;
        g_pfnInit = Init_Competicion;
        // One round is one discipline: Init_Competicion and Loop_Competicion leave the event's
        // init in g_pfnInit, the event is noted, and control goes back to the runner. The guard of
        // 20 is above the longest sequence, ten events, so a runner that never finishes still ends
        // the loop and fails on the list.
        for (int guard = 0; guard < 20 && g_pfnInit == Init_Competicion; ++guard) {
            EXPECT_TRUE(Init_Competicion());
            EXPECT_FALSE(Loop_Competicion());
            // Any other screen means the sequence is over. g_pfnInit keeps that screen, and the
            // callers check it after the run.
            if (g_pfnInit != StandInEvent) break;
            events.push_back(g_iPrueba);
            EXPECT_EQ(g_pfnRetorno, Init_ResDecathlon);
            EXPECT_EQ(g_iTipoCompeticion, 1);
            // The event is already in the list, so 3 leaves during the third discipline. The
            // default of -1 never equals a size.
            if (static_cast<int>(events.size()) == escapeAt) g_bSalirPrueba = 1;
            g_pfnInit = g_pfnInitCompeticion;  // the standings' next screen
        }
        return events;
    }
};

TEST_F(CompetitionTest, BothSequencesWithTheirFatigue) {
    const struct {
        int sex;
        std::vector<int> events;
    } cases[] = {{0, {0, 5, 9, 7, 2, 3, 11, 8, 10, 14}}, {1, {3, 7, 9, 1, 5, 10, 13}}};
    for (const auto& c : cases) {
        g_iSexo = c.sex;
        // Set again for each sex, since the run before has raised it.
        g_Manager.fFatiga = 20.0f;
        g_Manager.bCompeticionHoy = 1;
        Career_StartCompetitionDay();
        EXPECT_EQ(g_Manager.bCompeticionHoy, 0);
        EXPECT_EQ(g_pfnInit, Init_Competicion);
        EXPECT_EQ(RunCombined(), c.events);
        EXPECT_EQ(g_pfnInit, StandInAtletas);
        EXPECT_EQ(iPruebaCombinada, -1);
        // Each discipline costs 2 and the start of the day another 2: ten events give 20 + 2 x 11
        // = 42, seven give 20 + 2 x 8 = 36.
        EXPECT_FLOAT_EQ(g_Manager.fFatiga, 20.0f + 2.0f * (c.events.size() + 1)) << "sex " << c.sex;
    }
}

TEST_F(CompetitionTest, EscapeInTheThirdEndsTheCompetition) {
    EXPECT_EQ(RunCombined(3), (std::vector<int>{0, 5, 9}));
    EXPECT_EQ(g_pfnInit, StandInAtletas);
    EXPECT_EQ(iPruebaCombinada, -1);
    // The runner must use up the Escape flag, or the next competition would end at once.
    EXPECT_EQ(g_bSalirPrueba, 0);
    // With no athlete screen set, the end of the second run has to choose another screen. That run
    // also shows that the abandoned one left no position behind: all ten men's events come again.
    g_pfnInitAtletas = nullptr;
    EXPECT_EQ(RunCombined().size(), 10u) << "a new competition starts from the first discipline";
    EXPECT_NE(g_pfnInit, nullptr) << "without an athlete screen play goes to the main menu";
}

TEST_F(CompetitionTest, MedalsRaiseTheFamilysEffectiveness) {
    const int events[4] = {0, 5, 9, 14};  // families 0-3
    // Indexed by the message left by the last event: 1 and 5 count double, 2 to 4 single, 0
    // nothing.
    const float gains[6] = {0, 2, 1, 1, 1, 2};
    for (int message = 0; message <= 5; ++message) {
        for (int family = 0; family < 4; ++family) {
            CareerState& g = g_Manager;
            g.fEfFuerza = g.fEfVelocidad = g.fEfAceleracion = g.fEfSalto = g.fEfResistencia = 1.0f;
            // Five different factors, so that a gain worked out with the wrong one shows in the
            // result. Message 1 in family 3 gives speed 1 + 0.4 x 2 = 1.8 and endurance 1 + 0.5 x
            // 2 = 2.0.
            g.fFactAceleracion = 0.1f;
            g.fFactSalto = 0.2f;
            g.fFactFuerza = 0.3f;
            g.fFactVelocidad = 0.4f;
            g.fFactResistencia = 0.5f;
            g.fPuntosPlan = 18.0f;
            g.fPuntosCuidados = 5.0f;
            g_iPrueba = events[family];
            g_iMensaje = message;
            ASSERT_TRUE(Init_Competicion());
            const float gain = gains[message];
            const float expected[5] = {family == 2 ? 0.3f * gain + 1 : 1.0f, family == 3 ? 0.4f * gain + 1 : 1.0f,
                                       family == 0 ? 0.1f * gain + 1 : 1.0f, family == 1 ? 0.2f * gain + 1 : 1.0f,
                                       family == 3 ? 0.5f * gain + 1 : 1.0f};
            const float got[5] = {g.fEfFuerza, g.fEfVelocidad, g.fEfAceleracion, g.fEfSalto, g.fEfResistencia};
            for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << message << " " << family << " " << i;
            const float bonus = gain == 2 ? 4.0f : (gain == 1 ? 2.0f : 0.0f);
            // From 18 a double gain would reach 22 and is held at 20, while a single one lands
            // exactly on 20. The care points show no such limit here: 5 + 4 = 9.
            EXPECT_FLOAT_EQ(g.fPuntosPlan, std::min(18.0f + bonus, 20.0f)) << "capped";
            EXPECT_FLOAT_EQ(g.fPuntosCuidados, 5.0f + bonus);
            // The message is cleared once credited, so a second pass cannot pay the same medal
            // twice.
            EXPECT_EQ(g_iMensaje, 0);
            EXPECT_EQ(g_pfnLoop, Loop_Competicion);
        }
    }
}

class Dressing : public CompetitionTest {
protected:
    void SetUp() override {
        CompetitionTest::SetUp();
        fixtures::PackWriter pack;
        for (const char* file : {"HNOMBRES.INI", "MNOMBRES.INI"}) {
            fixtures::IniWriter names;
            for (int c = 1; c <= 10; ++c) {
                names.Section(std::to_string(c));
                // The number carries the country: name 3 of country 7 is H73, and dividing by 10
                // gives 7 back. This holds because the names stop at 8.
                for (int n = 1; n <= 8; ++n) names.Key("NOMBRE" + std::to_string(n), file[0] + std::to_string(c * 10 + n));
            }
            pack.AddText(file, names.Text());
        }
        ASSERT_TRUE(pack.Save("data.dat"));
        g_pDataDat = new CQ7Pack("data.dat");
        // A new career starts with 1 or 2 here. It is pinned so that the draw has no say in the
        // expected kit names.
        g_Manager.iCara = 2;
    }
    // Every record dressed as country 10 in an old kit.
    static void OldDress() {
        for (int r = 0; r < 10; ++r) {
            CountryRecord& rec = MiVPartida.e[r];
            std::snprintf(rec.szPais, sizeof rec.szPais, "Old %d", r);
            for (AthleteRecord& a : rec.p) {
                // Country 10 is outside the first eight, from which rivals are drawn, so an
                // untouched record cannot pass for a newly dressed one.
                a.nPais = 10;
                std::snprintf(a.szPiel, sizeof a.szPiel, "old%d.bmp", r);
            }
        }
    }
};

TEST_F(Dressing, NationalInternationalAndKitOnly) {
    const struct {
        int kind, countryByte, pais;
        const char* playerKit;
    } cases[] = {{0, 5, 0, "mhusa_12.BMP"}, {1, 5, 0, "mhusa_02.BMP"}, {2, 5, 0, "mhusa_12.BMP"},
                 {0, 0, 8, "mhita_12.BMP"}, {1, 11, 6, "mhuk_02.BMP"}};
    for (const auto& c : cases) {
        OldDress();
        g_iPaisJugador = c.pais;
        // Must follow OldDress, which writes 10, itself a valid country that would hide
        // g_iPaisJugador.
        MiVPartida.e[0].p[0].nPais = static_cast<uint8_t>(c.countryByte);
        // A byte from 1 to 10 names the player's country; otherwise the zero-based g_iPaisJugador
        // does. Byte 0 with index 8 gives country 9, and byte 11 with index 6 gives 7.
        const int player = c.countryByte >= 1 && c.countryByte <= 10 ? c.countryByte : c.pais + 1;
        pon_equipamiento(c.kind);
        EXPECT_STREQ(MiVPartida.e[0].p[0].szPiel, c.playerKit) << c.kind << " " << c.countryByte;
        int dressed = 0;
        for (int r = 1; r <= 7; ++r) {
            const AthleteRecord& a = MiVPartida.e[r].p[0];
            const bool old = std::strncmp(a.szPiel, "old", 3) == 0;
            dressed += !old;
            if (c.kind == 0) {
                EXPECT_EQ(a.nPais, player);
                EXPECT_STREQ(MiVPartida.e[r].szPais, g_aszNombrePais[player - 1]);
                EXPECT_EQ(a.szNombre[0], 'H');
                EXPECT_EQ(std::atoi(a.szNombre + 1) / 10, player) << "a name of the player's country";
                int tone = 0, face = 0;
                // Two digits each for tone and face: h0410.BMP reads as tone 4 and face 10.
                ASSERT_EQ(std::sscanf(a.szPiel, "h%2d%2d.BMP", &tone, &face), 2) << a.szPiel;
                EXPECT_TRUE(tone == 1 || tone == 4 || tone == 5 || tone == 8) << tone;
                EXPECT_GE(face, 1);
                EXPECT_LE(face, 10);
            } else if (c.kind == 1 && !old) {
                EXPECT_NE(a.nPais, player) << "no rival carries the player's country";
                EXPECT_LE(a.nPais, 8) << "rivals come from the first eight countries";
                EXPECT_EQ(std::strncmp(a.szPiel, "mh", 2), 0) << a.szPiel;
                EXPECT_STREQ(MiVPartida.e[r].szPais, g_aszNombrePais[a.nPais - 1]);
            } else if (c.kind == 1) {
                EXPECT_EQ(a.nPais, 10) << "a turn on the player's country keeps the old dress";
            }
        }
        // The count is exact for kinds 0 and 2. For kind 1 it depends on how often a turn falls on
        // the player's country, so it has only the lower bound below.
        EXPECT_EQ(dressed, c.kind == 0 ? 7 : (c.kind == 2 ? 0 : dressed)) << c.kind;
        if (c.kind == 1) {
            EXPECT_GE(dressed, 5);
        }
        // All athletes of a record must match its first one byte for byte. In record 0 that takes
        // a copy even for kind 2, because the test changed the country of the first athlete alone.
        for (int r = 0; r < 8; ++r)
            for (int k = 1; k < kAtletasPorPais; ++k)
                ASSERT_EQ(std::memcmp(&MiVPartida.e[r].p[k], &MiVPartida.e[r].p[0], sizeof(AthleteRecord)), 0);
        EXPECT_STREQ(MiVPartida.e[8].p[0].szPiel, "old8.bmp") << "records 8 and 9 untouched";
    }
}

}  // namespace
}  // namespace careertest

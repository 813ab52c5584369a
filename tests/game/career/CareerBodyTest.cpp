// The career body: its byte layout, a save and load that give the same
// bytes back, the older shorter bodies, and damaged bodies refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

#include "game/career/Calendar.h"
#include "game/career/CareerBody.h"
#include "game/career/CareerStart.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/career/CareerTestSupport.h"

namespace careertest {
namespace {

// Starts from a career in which many fields differ from their defaults, so that a value read from
// the wrong offset or not restored is likely to show.
class CareerBodyTest : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        CareerState& g = g_Manager;
        g_iSexo = 1;
        g_iPaisJugador = 6;
        // Run after the sex is set, because the competitions' minimum marks and the targets depend
        // on it.
        PonCompeticiones();
        // Enters June's second competition, on the 5th. The date set next, 3 June, still lies
        // before it, so Prox stays valid.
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
    // Raw copy of both career globals plus the two 4-byte integers that are saved with them.
    // Comparing bytes catches a change in any field without listing them.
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
    // Values are copied out with memcpy because fields in the body need not be aligned: the
    // strength, for one, sits at the odd offset 30177.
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
    // The body opens with sex and country, 4 bytes each; the PartidaData block follows, which is
    // why its fields are found at 8 plus their offset.
    EXPECT_EQ(i32(0), 1);
    EXPECT_EQ(i32(4), 6);
    EXPECT_EQ(i32(8 + offsetof(PartidaData, e)), 1234);
    // Day, month and year of today's date take 12 bytes, so Prox begins at 28384 + 12 = 28396.
    EXPECT_EQ(i32(28384), 3);
    EXPECT_EQ(i32(28388), 6);
    EXPECT_EQ(i32(28396), 5) << "Prox: June 5";
    // The seven plan values from 28356 end at 28356 + 7 * 4 = 28384, where today's date begins.
    EXPECT_FLOAT_EQ(f32(28356 + 3 * 4), 7.0f);
    EXPECT_FLOAT_EQ(f32(28328 + 5 * 4), 3.0f);
    // A message queue is stored as its count followed by its entries: one message, number 4.
    EXPECT_EQ(i32(29640), 1);
    EXPECT_EQ(i32(29644), 4);
    // This name takes 65 bytes, so the fields after it start at 30108 + 65 = 30173 and lose their
    // 4-byte alignment.
    EXPECT_STREQ(reinterpret_cast<const char*>(&body[30108]), "June Early");
    EXPECT_FLOAT_EQ(f32(30177), 61.25f);
    EXPECT_FLOAT_EQ(f32(30285), 100.0f) << "neck";
    EXPECT_EQ(i32(30429 + 2 * 4), 2);
    // Entry flags come sixteen to a month: June's second is number 5 * 16 + 1 = 81, at byte 30765
    // + 324 = 31089.
    EXPECT_EQ(i32(30765 + (5 * 16 + 1) * 4), 1) << "June's second competition entered";
    // The face is the last field: 31557 + 4 gives the full size of 31561.
    EXPECT_EQ(i32(31557), 2);
}

TEST_F(CareerBodyTest, SaveLoadSaveGivesTheSameBytes) {
    // A competition consumed this month and a target flag set: the load
    // rebuilds exactly those.
    g_Manager.aiCompMes[5 * 4 + 0] = -1;
    g_Manager.aiNumClase[5] = 1;
    MiVPartida.bMinimo[4] = 1;
    const std::vector<uint8_t> first = GrabaManager();
    // Wiping the career and changing the sex make sure that what is found after the load came from
    // the body and was not simply left in memory.
    NuevoManager();
    g_iSexo = 0;
    ASSERT_TRUE(CargaManager(first.data(), first.size()));
    EXPECT_STREQ(g_Manager.szMes, "June");
    EXPECT_EQ(g_iSexo, 1);
    const std::vector<uint8_t> second = GrabaManager();
    ASSERT_EQ(first.size(), second.size());
    // The two ranges the load rebuilds: the class lists, from aiNumClase up to iMesSel, and the 31
    // target flags in PartidaData, shifted by the 8 leading bytes.
    const size_t lists = offsetof(CareerBody, aiNumClase), listsEnd = offsetof(CareerBody, iMesSel);
    const size_t flags = 8 + offsetof(PartidaData, bMinimo), flagsEnd = flags + 31 * 4;
    for (size_t i = 0; i < first.size(); ++i) {
        // Bytes in those ranges may differ between the two saves; outside them the first
        // difference ends the test and names its position.
        const bool rebuilt = (i >= lists && i < listsEnd) || (i >= flags && i < flagsEnd);
        if (!rebuilt) {
            ASSERT_EQ(first[i], second[i]) << "byte " << i;
        }
    }
    // The lists have to differ. If they were equal, the load would have kept the consumed state
    // and the exclusion above would hide it.
    EXPECT_NE(std::memcmp(first.data() + lists, second.data() + lists, listsEnd - lists), 0);
    EXPECT_EQ(g_Manager.aiNumClase[5], 2) << "the consumed competition is back";
    EXPECT_EQ(MiVPartida.bMinimo[4], 0);

    // With nothing rebuilt, a second round trip is exact.
    ASSERT_TRUE(CargaManager(second.data(), second.size() + 0));
    EXPECT_EQ(GrabaManager(), second);
}

// Every saved field set to a value of its own, saved, the career cleared and
// loaded again: each field is compared with the value set, not with a second
// save (a field that the save and the load both skip passes a byte round trip).
TEST_F(CareerBodyTest, EveryFieldComesBackWithTheValueSaved) {
    using S = CareerState;
    // Member pointers let one row serve both to set a field and to check it. The values also
    // respect the load's limits: class 3, month 12 or 11 targets met would have the whole body
    // refused.
    const struct {
        const char* name;
        int32_t S::*field;
        int32_t value;
    } ints[] = {
        {"iProxClase", &S::iProxClase, 2},         {"iProxMinimo", &S::iProxMinimo, 7},
        {"nMsgAtleta", &S::nMsgAtleta, 3},         {"nMsgMedico", &S::nMsgMedico, 5},
        {"nMsgEntrenador", &S::nMsgEntrenador, 6}, {"nMsgManager", &S::nMsgManager, 8},
        {"iEspecialidad", &S::iEspecialidad, 3},   {"nDiasDesdeChequeo", &S::nDiasDesdeChequeo, 11},
        {"nDiasHastaChequeo", &S::nDiasHastaChequeo, 13}, {"iMesSel", &S::iMesSel, 9},
        {"iFormaIni", &S::iFormaIni, 17},          {"iFormaFin", &S::iFormaFin, 301},
        {"iClase", &S::iClase, 2},                 {"nPruebasAbiertas", &S::nPruebasAbiertas, 9},
        {"bLesionado", &S::bLesionado, 1},         {"iEstado", &S::iEstado, 3},
        {"iCara", &S::iCara, 1},
    };
    const struct {
        const char* name;
        float S::*field;
    } floats[] = {
        {"fFuerza", &S::fFuerza}, {"fVelocidad", &S::fVelocidad}, {"fAceleracion", &S::fAceleracion},
        {"fSalto", &S::fSalto}, {"fResistencia", &S::fResistencia}, {"fReflejos", &S::fReflejos},
        {"fFatiga", &S::fFatiga}, {"fEfFuerza", &S::fEfFuerza}, {"fEfVelocidad", &S::fEfVelocidad},
        {"fEfAceleracion", &S::fEfAceleracion}, {"fEfSalto", &S::fEfSalto},
        {"fEfResistencia", &S::fEfResistencia}, {"fTopeCreador", &S::fTopeCreador}, {"fTopePlan", &S::fTopePlan},
        {"fTopeCuidados", &S::fTopeCuidados}, {"fPuntosCreador", &S::fPuntosCreador},
        {"fPuntosPlan", &S::fPuntosPlan}, {"fPuntosCuidados", &S::fPuntosCuidados}, {"fTiempo", &S::fTiempo},
        {"fFactFuerza", &S::fFactFuerza}, {"fFactVelocidad", &S::fFactVelocidad},
        {"fFactAceleracion", &S::fFactAceleracion}, {"fFactSalto", &S::fFactSalto},
        {"fFactResistencia", &S::fFactResistencia}, {"fFactReflejos", &S::fFactReflejos},
        {"fFactFatiga", &S::fFactFatiga}, {"fChequeo", &S::fChequeo}, {"fCuello", &S::fCuello},
        {"fHombro", &S::fHombro}, {"fCodo", &S::fCodo}, {"fCadera", &S::fCadera}, {"fRodilla", &S::fRodilla},
        {"fTobillo", &S::fTobillo}, {"fPie", &S::fPie}, {"fDesgFuerza", &S::fDesgFuerza},
        {"fDesgVelocidad", &S::fDesgVelocidad}, {"fDesgAceleracion", &S::fDesgAceleracion},
        {"fDesgSalto", &S::fDesgSalto}, {"fDesgResistencia", &S::fDesgResistencia},
        {"fBonusVelocidad", &S::fBonusVelocidad}, {"fBonusFondo", &S::fBonusFondo},
        {"fBonusLanzamiento", &S::fBonusLanzamiento}, {"fBonusSalto", &S::fBonusSalto},
    };
    CareerState& g = g_Manager;
    for (const auto& c : ints) g.*c.field = c.value;
    // 1.5, 2.5, 3.5 and so on are exact in a float and differ from field to field, so swapped
    // fields show and the values can be compared with plain equality.
    for (size_t i = 0; i < std::size(floats); ++i) g.*floats[i].field = 1.5f + static_cast<float>(i);
    g.Hoy = Fecha{12, 3, 5};
    g.Prox = Fecha{20, 3, 5};
    g.Ref = Fecha{2, 1, 4};
    // Joint states stay within 0..4, since 5 is refused. The previous states are shifted by two,
    // so for every joint the two arrays differ and cannot be mistaken for each other.
    for (int j = 0; j < kNumJoints; ++j) {
        g.afCuidado[j] = 1.25f + static_cast<float>(j);
        g.aiEstadoArt[j] = j % 5;
        g.aiEstadoArtAnt[j] = (j + 2) % 5;
        g.reservado3[j] = 300 + j;
    }
    // 0.5 to 12.5 in steps of 2, below the 21 that a load refuses.
    for (int j = 0; j < 7; ++j) g.afPlan[j] = 0.5f + static_cast<float>(2 * j);
    // Each queue has its own range of a thousand, so entries that land in the wrong queue are
    // noticed.
    for (int j = 0; j < kColaMensajes; ++j) {
        g.aiMsgAtleta[j] = j;
        g.aiMsgMedico[j] = 1000 + j;
        g.aiMsgEntrenador[j] = 2000 + j;
        g.aiMsgManager[j] = 3000 + j;
    }
    for (int j = 0; j < 10; ++j) {
        g.reservado1[j] = 100 + j;
        g.reservado2[j] = 200 + j;
    }
    // Flags must be 0 or 1; every third one is set.
    for (int j = 0; j < kMesesAnyo * kInscritoMes; ++j) g.aiInscrito[j] = (j % 3) == 0;
    std::snprintf(g.szEntrenador, sizeof g.szEntrenador, "Trainer Nine");
    std::snprintf(g.szProxNombre, sizeof g.szProxNombre, "March Open");
    // Copied before saving, so the comparison rests on what was set and not on anything the save
    // wrote.
    const CareerState saved = g;

    const std::vector<uint8_t> body = GrabaManager();
    NuevoManager();
    ASSERT_TRUE(CargaManager(body.data(), body.size()));
    for (const auto& c : ints) EXPECT_EQ(g.*c.field, c.value) << c.name;
    for (const auto& c : floats) EXPECT_EQ(g.*c.field, saved.*c.field) << c.name;
    // Dates are compared member by member, as Fecha is not compared with an operator here.
    for (const auto& [name, a, b] : {std::tuple{"Hoy", g.Hoy, saved.Hoy}, std::tuple{"Prox", g.Prox, saved.Prox},
                                     std::tuple{"Ref", g.Ref, saved.Ref}})
        EXPECT_TRUE(a.dia == b.dia && a.mes == b.mes && a.anyo == b.anyo) << name;
    const struct {
        const char* name;
        const void *loaded, *set;
        size_t size;
    } arrays[] = {
#define ARRAY_ROW(f) {#f, g.f, saved.f, sizeof g.f}
        ARRAY_ROW(afCuidado),      ARRAY_ROW(afPlan),      ARRAY_ROW(aiMsgAtleta),    ARRAY_ROW(aiMsgMedico),
        ARRAY_ROW(aiMsgEntrenador), ARRAY_ROW(aiMsgManager), ARRAY_ROW(reservado1),   ARRAY_ROW(reservado2),
        ARRAY_ROW(reservado3),     ARRAY_ROW(aiEstadoArt), ARRAY_ROW(aiEstadoArtAnt), ARRAY_ROW(aiInscrito),
#undef ARRAY_ROW
    };
    // Whole arrays are compared by bytes, reserved ones included: they have to survive a round
    // trip like the rest.
    for (const auto& a : arrays) EXPECT_EQ(std::memcmp(a.loaded, a.set, a.size), 0) << a.name;
    EXPECT_STREQ(g.szEntrenador, "Trainer Nine");
    EXPECT_STREQ(g.szProxNombre, "March Open");
}

TEST_F(CareerBodyTest, OlderShorterBodiesLoad) {
    const std::vector<uint8_t> full = GrabaManager();
    // The last three fields, at 31549, 31553 and 31557, are missing one by one from older bodies.
    // The shortest has none of them and gets injured 1 and state 1; at 31553 the injury flag is
    // read from the body, 0, and the state is still 1; at 31557 both are read.
    const struct {
        size_t size;
        int lesionado, estado;
    } cases[] = {{31549, 1, 1}, {31553, 0, 1}, {31557, 0, 3}};
    for (const auto& c : cases) {
        std::vector<uint8_t> body(full.begin(), full.begin() + static_cast<long>(c.size));
        // Only the 31557-byte body reaches far enough to hold a state; writing it into the shorter
        // ones would run past their end.
        if (c.size > 31553) std::memcpy(&body[31553], &c.estado, 4);
        // Set to 1 while the saved face is 2, so that a face taken from anywhere but memory would
        // show.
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
    // Both helpers return a function that keeps offset and value by copy, since the parameters are
    // gone by the time the damage is done.
    auto setI = [](size_t at, int32_t v) { return [at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 4); }; };
    auto setF = [](size_t at, float v) { return [at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 4); }; };
    // Each row spoils one thing in a good body, often just past a limit: class 3, joint state 5,
    // month selected 12. The 31560-byte row shows that a length between the accepted sizes is
    // refused and not rounded down to an older one.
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
             // Day 31 and month 4 are each valid alone; it is the pair that must be refused, so
             // both are written.
             const int32_t d[2] = {31, 4};
             std::memcpy(&b[28384], d, 8);
         }},
        {"half a Prox", setI(28396, 0)},
        {"queue count 100", setI(29236, 100)},
        {"queue count -1", setI(28832, -1)},
        {"class 3", setI(31541, 3)},
        {"targets met 11", setI(31545, 11)},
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
        // Taken anew for each row just before the load, so the comparison covers that one call. A
        // refused body must not leave even its first fields behind, which means checking comes
        // before storing.
        const std::vector<uint8_t> before = Snapshot();
        EXPECT_FALSE(CargaManager(bad.data(), bad.size())) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what << ": something changed";
    }
    EXPECT_FALSE(CargaManager(nullptr, 0));

    // The limit itself is accepted: 10 loads, while 11 is refused in the table above.
    std::vector<uint8_t> allTen = good;  // every one of a man's ten targets met
    const int32_t ten = 10;
    std::memcpy(&allTen[31545], &ten, 4);
    EXPECT_TRUE(CargaManager(allTen.data(), allTen.size()));
    EXPECT_EQ(g_Manager.nPruebasAbiertas, 10);
}

TEST_F(CareerBodyTest, NamesAreTerminatedOnLoad) {
    std::vector<uint8_t> body = GrabaManager();
    // Fills all 64 bytes of the trainer's name, up to 30044 + 64 = 30108, so the body holds no
    // terminator. The load has to end the string itself, which costs the last letter and leaves
    // 63.
    std::memset(&body[30044], 'A', 64);
    // The same for the 65 bytes of the next competition's name, of which at most 64 may remain as
    // text.
    std::memset(&body[30108], 'B', 65);
    ASSERT_TRUE(CargaManager(body.data(), body.size()));
    EXPECT_EQ(std::strlen(g_Manager.szEntrenador), 63u);
    EXPECT_LE(std::strlen(g_Manager.szProxNombre), 64u);
}

}  // namespace
}  // namespace careertest

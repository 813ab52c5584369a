// The career clock and its daily rules, the queues, promotion and the
// check-ups, on the fixture's round values.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "game/career/Calendar.h"
#include "game/career/CareerStart.h"
#include "game/career/Competition.h"
#include "game/career/DailySim.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/career/CareerTestSupport.h"

namespace careertest {
namespace {

class DailySim : public CareerTest {
protected:
    void SetUp() override {
        CareerTest::SetUp();
        // The form window is measured on a scale of 375 from the reference date to the next
        // competition, with fractions dropped: day 1 is 375 / 58 = 6, day 2 is 12 and day 3 is 19.
        Enter(2, 0);  // February 28: 58 days from the start, day 1 lies at 6 of 375
        g_Manager.afPlan[PLAN_FUERZA] = 10;
        g_Manager.afPlan[PLAN_COMUN] = 2;
    }
};

TEST_F(DailySim, ANewCareer) {
    const CareerState& g = g_Manager;
    EXPECT_EQ(g.Ref.dia, 1);
    EXPECT_EQ(g.Ref.mes, 1);
    EXPECT_EQ(g.Ref.anyo, 4);
    EXPECT_EQ(g.nMsgManager + g.nMsgMedico + g.nMsgEntrenador + g.nMsgAtleta, 0);
    // Unused queue slots hold -1, the value that a pop also returns for an empty queue.
    EXPECT_EQ(g.aiMsgAtleta[99], -1);
    EXPECT_EQ(g.iFormaIni, 0);
    EXPECT_EQ(g.iFormaFin, 11);
    EXPECT_EQ(g.iClase, 0);
    EXPECT_EQ(g.nDiasHastaChequeo, 30);
    EXPECT_TRUE(g.iCara == 1 || g.iCara == 2);
    EXPECT_STREQ(g.szMes, "January");
    EXPECT_GT(std::string(g.szEntrenador).size(), 0u);
    EXPECT_FLOAT_EQ(g.fFatiga, 20.0f);
    EXPECT_EQ(g.aiPuntosClaseB[1], 1500);

    auto ini = fixtures::CareerManagerDefaults();
    // The fraction is cut off, not rounded: 7.9 gives 7 days.
    ini["FRECUENCIA_CHEQUEOS"]["CHEQUEO"] = "7.9";
    Start(ini, Year());
    EXPECT_EQ(g_Manager.nDiasHastaChequeo, 7);
}

TEST_F(DailySim, ADayInAndOutOfForm) {
    CareerState& g = g_Manager;
    // Day 1 at 6 lies inside either window, but one wider than 11 is needed for the trainer to
    // announce it.
    g.iFormaFin = 100;
    // One whole day at speed 1, since a day lasts 1000 ms.
    Tick(1000);
    EXPECT_EQ(g.Hoy.dia, 2);
    EXPECT_EQ(g.bEnForma, 1);
    // (10 + 2) x 0.1 x 4 x 0.01 x (50 - 20)
    EXPECT_NEAR(g.fFuerza, 51.44f, 1e-4);
    EXPECT_NEAR(g.fFatiga, 21.0f, 1e-5);
    // elbow and shoulder: (10 - 2) x 0.1 x 4 x 0.01 x 100; the others recover past 100 and are held there
    EXPECT_NEAR(g.fCodo, 96.8f, 1e-4);
    EXPECT_NEAR(g.fHombro, 96.8f, 1e-4);
    EXPECT_FLOAT_EQ(g.fRodilla, 100.0f);
    EXPECT_FLOAT_EQ(g.fVelocidad, 50.0f) << "no plan, no training";
    ASSERT_EQ(g.nMsgEntrenador, 1) << "entering the window is told";
    EXPECT_EQ(g.aiMsgEntrenador[0], 3);
    EXPECT_EQ(g.iAvance, 0) << "a push stops the clock";

    // Day 2 lies at 12, so a window starting at 50 puts it out of form. The factor then falls from
    // 4 to 1 and fatigue goes down instead of up.
    g.iFormaIni = 50;
    Tick(1000);
    EXPECT_EQ(g.bEnForma, 0);
    // The gain uses the fatigue from before the day, 21 and not 20: 12 x 0.1 x 0.01 x 30.44 adds
    // about 0.365.
    EXPECT_NEAR(g.fFuerza, 51.44f + 12 * 0.1 * 0.01 * (51.44f - 21.0f), 1e-4);
    EXPECT_NEAR(g.fFatiga, 20.0f, 1e-5);
    // Wear is a share of what the joint has left, so the second day takes 0.8 percent of 96.8,
    // about 0.77, not of 100.
    EXPECT_NEAR(g.fCodo, 96.8f - 8 * 0.1 * 0.01 * 96.8f, 1e-4);
    EXPECT_EQ(g.aiMsgEntrenador[1], 4) << "leaving is told";

    // A window of 11 or less says nothing.
    g.iFormaIni = 0;
    g.iFormaFin = 11;
    g.nMsgEntrenador = 0;
    Tick(1000);
    EXPECT_EQ(g.bEnForma, 0) << "day 3 lies at 19";
    // Back on the first date, the next day is day 1 at 6, inside the window again. Form changes
    // from 0 to 1, yet no message may follow.
    g.Hoy = Fecha{1, 1, 4};
    Tick(1000);
    EXPECT_EQ(g.bEnForma, 1);
    EXPECT_EQ(g.nMsgEntrenador, 0);
}

TEST_F(DailySim, JointStatesBlockTrainingAndLimitsHold) {
    CareerState& g = g_Manager;
    // Each trained value, the joints whose state 3 stops its training (the
    // strength group elbow and shoulder, the jump group neck and knee, the
    // running group ankle, foot and hip; endurance and reflexes none). Every
    // joint in state 3, then in states 2 and 4, is tried against every value.
    using S = CareerState;
    const struct {
        const char* name;
        int plan;
        float S::*value;
        std::initializer_list<int> blockers;
    } trained[] = {
        {"strength", PLAN_FUERZA, &S::fFuerza, {ART_CODO, ART_HOMBRO}},
        {"speed", PLAN_VELOCIDAD, &S::fVelocidad, {ART_TOBILLO, ART_PIE, ART_CADERA}},
        {"acceleration", PLAN_ACELERACION, &S::fAceleracion, {ART_TOBILLO, ART_PIE, ART_CADERA}},
        {"jump", PLAN_SALTO, &S::fSalto, {ART_CUELLO, ART_RODILLA}},
        {"endurance", PLAN_RESISTENCIA, &S::fResistencia, {}},
        {"reflexes", PLAN_REFLEJOS, &S::fReflejos, {}},
    };
    // Six values, seven joints and three states make 126 separate days. Everything a day can
    // change is put back before each, so no case depends on the one before.
    for (const auto& t : trained) {
        for (int joint = 0; joint < kNumJoints; ++joint) {
            for (int state : {2, 3, 4}) {
                for (int p = 0; p < 6; ++p) g.afPlan[p] = 0;
                g.afPlan[t.plan] = 10;
                // Kept above the fatigue of 20, because training moves a value by its distance
                // from the fatigue. At 20 exactly, an unblocked day would look like a blocked one.
                g.*t.value = 50.0f;
                g.fFatiga = 20.0f;
                // A joint at 100 belongs to state 0, so the state forced below counts only because
                // training reads it before the day works the states out again from the values.
                g.fCodo = g.fHombro = g.fCuello = g.fRodilla = g.fTobillo = g.fPie = g.fCadera = 100.0f;
                for (int j = 0; j < kNumJoints; ++j) g.aiEstadoArt[j] = g.aiEstadoArtAnt[j] = 0;
                g.aiEstadoArt[joint] = g.aiEstadoArtAnt[joint] = state;
                g.Hoy = Fecha{1, 1, 4};
                Tick(1000);
                bool blocked = false;
                for (int b : t.blockers) blocked |= state == 3 && b == joint;
                // Only state 3 blocks. In state 4, the worst, the value still trains.
                EXPECT_EQ(g.*t.value != 50.0f, !blocked) << t.name << ", joint " << joint << " in state " << state;
            }
        }
    }

    g.afPlan[PLAN_VELOCIDAD] = 20;
    g.afPlan[PLAN_REFLEJOS] = 20;
    // Speed would gain about 1 and pass 100. Reflexes lie 39.9 below the fatigue, and the plan of
    // 20 alone takes off 20 x 0.1 x 0.01 x 39.9 = 0.8, which would leave 9.3, so the floor of 10
    // holds it.
    g.fVelocidad = 99.9f;
    g.fReflejos = 10.1f;
    g.fFatiga = 50.0f;
    g.Hoy = Fecha{1, 1, 4};
    // The window starts at 50 to keep these days, at 6 and 12, out of form: fatigue must fall for
    // its own floor to be tested.
    g.iFormaIni = 50;
    g.iFormaFin = 100;
    Tick(1000);
    EXPECT_FLOAT_EQ(g.fVelocidad, 100.0f);
    EXPECT_FLOAT_EQ(g.fReflejos, 10.0f) << "below the fatigue a value drops";
    // One day out of form would bring 4.5, which is held at 5.
    g.fFatiga = 5.5f;
    Tick(1000);
    EXPECT_FLOAT_EQ(g.fFatiga, 5.0f);

    // Wear has no floor: a joint far below is worn further, its state 4.
    g.fTobillo = 3.0f;
    g.afCuidado[ART_TOBILLO] = 0;
    Tick(1000);
    EXPECT_LT(g.fTobillo, 3.0f);
    EXPECT_EQ(g.aiEstadoArt[ART_TOBILLO], 4);
}

// A joint's state from its value: above 75 state 0, above 50 state 1, above
// 25 state 2, above 5 state 3, else 4. No plan and no care: no wear.
TEST_F(DailySim, JointStatesFollowTheValueBands) {
    CareerState& g = g_Manager;
    for (float& p : g.afPlan) p = 0;
    for (float& c : g.afCuidado) c = 0;
    // The order has to match the joint indices, since joints[j] is checked against aiEstadoArt[j].
    float CareerState::*const joints[kNumJoints] = {&CareerState::fCodo,   &CareerState::fHombro,  &CareerState::fCuello,
                                                    &CareerState::fRodilla, &CareerState::fTobillo, &CareerState::fPie,
                                                    &CareerState::fCadera};
    const struct {
        // Each limit is tried from just above and exactly on it. The limits belong to the lower
        // band: 75.5 is state 0, but 75.0 is already state 1.
        float value;
        int state;
    } bands[] = {{100.0f, 0}, {75.5f, 0}, {75.0f, 1}, {50.5f, 1}, {50.0f, 2}, {25.5f, 2},
                 {25.0f, 3},  {5.5f, 3},  {5.0f, 4},  {0.0f, 4}};
    for (int j = 0; j < kNumJoints; ++j) {
        for (const auto& b : bands) {
            // The other joints go back to 100, so only the one under test is away from state 0.
            for (float CareerState::*joint : joints) g.*joint = 100.0f;
            g.*joints[j] = b.value;
            g.Hoy = Fecha{1, 1, 4};
            Tick(1000);
            EXPECT_FLOAT_EQ(g.*joints[j], b.value) << "no wear";
            EXPECT_EQ(g.aiEstadoArt[j], b.state) << "joint " << j << " at " << b.value;
        }
    }
}

TEST_F(DailySim, ClockSpeedsAndAStallStopsOnTheCompetition) {
    CareerState& g = g_Manager;
    const struct {
        int avance, calls;
    } speeds[] = {{1, 63}, {2, 32}};
    for (const auto& s : speeds) {
        g.Hoy = Fecha{1, 1, 4};
        // Time left over from the previous speed would shorten this day and change the count.
        g.iAcumTiempo = 0;
        int calls = 0;
        while (g.Hoy.dia == 1 && calls < 1000) {
            Tick(16, s.avance);
            ++calls;
        }
        EXPECT_EQ(calls, s.calls) << "speed " << s.avance;
    }

    // January 10 entered; a 5-second stall from January 1 stops on it.
    g.Hoy = Fecha{1, 1, 4};
    g.iAcumTiempo = 0;
    Enter(1, 0);
    Tick(5000);
    EXPECT_EQ(g.Hoy.dia, 6);
    // There is time for five days but only four are left, 6 to 10. The clock must stop there and
    // drop the remaining second, or the competition would be skipped.
    Tick(5000);
    EXPECT_EQ(g.Hoy.dia, 10);
    EXPECT_EQ(g.iAcumTiempo, 0) << "the stalled time is spent";
    // Arriving on the date is not enough: the competition is announced by the next call, even
    // though that call is far too short to pass a day.
    Tick(16);
    EXPECT_EQ(g.bCompeticionHoy, 1);
    EXPECT_EQ(g.aiMsgManager[0], 1);
}

TEST_F(DailySim, MonthsEndAfterTheirLastDay) {
    CareerState& g = g_Manager;
    const struct {
        // Dates are day, month, year. February ends on the 28th in year 4 too, and year 99 is
        // followed by 0.
        Fecha from, to;
    } cases[] = {{{30, 1, 4}, {31, 1, 4}}, {{31, 1, 4}, {1, 2, 4}}, {{28, 2, 4}, {1, 3, 4}},
                 {{29, 4, 4}, {30, 4, 4}}, {{31, 12, 99}, {1, 1, 0}}};
    // The February 28 entry from SetUp would put a competition on one of the dates tried here.
    g.aiInscrito[1 * kInscritoMes] = 0;
    Enter(12, 0);  // keep the clock running: December 31
    for (const auto& c : cases) {
        g.Hoy = c.from;
        g.iAcumTiempo = 0;
        // The date was changed by hand, so the next competition has to be looked up again from
        // there.
        BuscaProximaCompeticion();
        Tick(1000);
        EXPECT_EQ(g.Hoy.dia, c.to.dia) << c.from.dia << "/" << c.from.mes;
        EXPECT_EQ(g.Hoy.mes, c.to.mes);
        EXPECT_EQ(g.Hoy.anyo, c.to.anyo);
    }
}

TEST_F(DailySim, QueueLimits) {
    CareerState& g = g_Manager;
    g.iAvance = 1;
    // An id that is already waiting is not queued again, so fifty pushes count as one.
    for (int i = 0; i < 50; ++i) PonMensajeManager(7);
    EXPECT_EQ(g.nMsgManager, 1);
    EXPECT_EQ(g.iAvance, 0);
    // The count stops at 99. Ids 100 and 101 both go to the last slot, each over the one before,
    // and are never counted, so the first pop returns 99 and not 101.
    for (int id = 1; id <= 101; ++id) PonMensajeEntrenador(id);
    EXPECT_EQ(g.nMsgEntrenador, 99);
    EXPECT_EQ(g.aiMsgEntrenador[98], 99);
    EXPECT_EQ(g.aiMsgEntrenador[99], 101);
    EXPECT_EQ(Career_PopEntrenador(), 99) << "the newest counted id first";
    EXPECT_EQ(Career_PopAtleta(), -1);
}

TEST_F(DailySim, PromotionBySexInOneCall) {
    const struct {
        int sex, points, clase;
        std::vector<int> messages;
    } cases[] = {{0, 7000, 2, {4, 5}}, {0, 1600, 0, {}}, {1, 1600, 1, {4}}, {1, 5000, 2, {4, 5}}};
    for (const auto& c : cases) {
        // Set before the career is started, so that the whole case runs for this sex. The same
        // 1600 points promote a woman and leave a man in class 0.
        g_iSexo = c.sex;
        NuevoManager();
        PonCompeticiones();
        Enter(2, 0);
        // 7000 points are enough for two classes, and a single call has to climb both and push a
        // message for each.
        MiVPartida.e[0].nPuntos = c.points;
        SuperManagerLoop();
        EXPECT_EQ(g_Manager.iClase, c.clase) << c.sex << " " << c.points;
        ASSERT_EQ(g_Manager.nMsgManager, static_cast<int>(c.messages.size()));
        for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(g_Manager.aiMsgManager[i], c.messages[i]);
        if (c.clase > 0) {
            // An entry is a position in the class's own list, so it would mean another competition
            // once the lists change. March has its only competition in class 1 and July in class
            // 2.
            EXPECT_EQ(g_Manager.aiInscrito[1 * kInscritoMes], 0) << "entries cleared";
            EXPECT_EQ(g_Manager.aiNumClase[2], c.clase == 1 ? 1 : 0) << "the class's own lists";
            EXPECT_EQ(g_Manager.aiNumClase[6], c.clase == 2 ? 1 : 0);
        }
    }
}

TEST_F(DailySim, FifteenDayWarnings) {
    CareerState& g = g_Manager;
    g.aiInscrito[1 * kInscritoMes] = 0;
    Enter(1, 1);  // January 25, minimum 2 for men, none met
    g.Hoy = Fecha{9, 1, 4};
    // Starts level with the days left to January 25, so the trainer's and the doctor's warnings
    // fall due in the same call.
    g.nDiasHastaChequeo = 16;
    // The warning looks at the days left before the day passes. This call still sees 16 and stays
    // silent, though it leaves 15; the next sees 15 and warns.
    Tick(1000);  // 16 days were left
    EXPECT_EQ(g.nMsgEntrenador, 0);
    EXPECT_EQ(g.nMsgMedico, 0);
    EXPECT_EQ(g.nDiasRestantes, 15);
    Tick(1000);
    EXPECT_EQ(g.nMsgEntrenador, 1);
    EXPECT_EQ(g.aiMsgEntrenador[0], 1);
    EXPECT_EQ(g.nMsgMedico, 1);
    EXPECT_EQ(g.aiMsgMedico[0], 1);
    EXPECT_EQ(g.nDiasRestantes, 14);
}

TEST_F(DailySim, CheckupPeriodsBelowOneScheduleNone) {
    // 0.5 is cut to 0, so all three values must mean no check-ups at all rather than one every
    // day.
    for (const char* value : {"-1", "0", "0.5"}) {
        auto ini = fixtures::CareerManagerDefaults();
        ini["FRECUENCIA_CHEQUEOS"]["CHEQUEO"] = value;
        Start(ini, Year());
        Enter(12, 0);
        // Sixty days from January 1 end on March 2. With the default period of 30, check-ups would
        // have come up by then.
        for (int d = 0; d < 60; ++d) Tick(1000);
        EXPECT_EQ(g_Manager.nMsgMedico, 0) << "CHEQUEO " << value;
        EXPECT_EQ(g_Manager.Hoy.mes, 3);
    }
    auto ini = fixtures::CareerManagerDefaults();
    ini["TIEMPO"].erase("TIEMPO");
    Start(ini, Year());
    Enter(12, 0);
    // One millisecond short of the day, so the single one after it shows the exact length.
    Tick(999);
    EXPECT_EQ(g_Manager.Hoy.dia, 1);
    Tick(1);
    EXPECT_EQ(g_Manager.Hoy.dia, 2) << "a missing TIEMPO makes 1000 ms days";
    EXPECT_NE(log.find("TIEMPO -1"), std::string::npos);
}

TEST_F(DailySim, CompetitionDayOutcomes) {
    const struct {
        const char* what;
        int joint;     // a joint state 3, or -1
        float best;    // men's 100 m best
        int minimo;
        int message, today;
    } cases[] = {{"injured", 2, 0, 0, 6, 0}, {"minimum not met", -1, 0, 1, 2, 0},
                 {"minimum met", -1, 11000.0f, 1, 1, 1}, {"no minimum", -1, 0, 0, 1, 1}};
    // The dated competition is handled in one call for each case: whatever the outcome, it is used
    // up, its entry is cleared and the reference date moves to that day. Only the message and the
    // flag differ.
    for (const auto& c : cases) {
        NuevoManager();
        PonCompeticiones();
        CareerState& g = g_Manager;
        Enter(1, 0);
        g.aCompeticiones[0][0].minimo = c.minimo;
        // Enter looked the competition up before the minimum was changed, so the lookup is done
        // again.
        BuscaProximaCompeticion();
        // A best of 0 means no mark yet, not an unbeatable time, so it must not meet a minimum.
        // 11000 does, being under the class 0 target of 12000.
        for (float& m : MiVPartida.fMejor) m = 0;
        MiVPartida.fMejor[0] = c.best;
        if (c.joint >= 0) g.aiEstadoArt[c.joint] = 3;
        for (int r = 0; r < 10; ++r) MiVPartida.e[r].nPuntosCombinada = 50;
        g.Hoy = Fecha{10, 1, 4};
        SuperManagerLoop();
        EXPECT_EQ(g.bCompeticionHoy, c.today) << c.what;
        ASSERT_GE(g.nMsgManager, 1) << c.what;
        EXPECT_EQ(g.aiMsgManager[0], c.message) << c.what;
        // January began with two competitions, on the 10th and the 25th, so one is left.
        EXPECT_EQ(g.aiNumClase[0], 1) << c.what << ": the competition is used up";
        EXPECT_EQ(g.aiCompMes[0], -1);
        EXPECT_EQ(g.aiInscrito[0], 0);
        EXPECT_EQ(g.Ref.dia, 10);
        EXPECT_EQ(MiVPartida.e[7].nPuntosCombinada, 0);
        // The combined points are cleared for the eight who take part; records 8 and 9 keep
        // theirs.
        EXPECT_EQ(MiVPartida.e[8].nPuntosCombinada, 50);
        EXPECT_TRUE(Calendar_FechaVacia(g.Prox));
    }
}

TEST_F(DailySim, MedicalCheckup) {
    const struct {
        const char* what;
        int joint, state, before;
        // The doctor compares each joint with its state at the previous check-up: a 3 after a 0
        // gives message 3, a 3 after a 3 gives message 4. State 4 brings leave and is remembered
        // as 3. Exhaustion sends the same message 2 as a fit athlete and shows only in iEstado and
        // bAgotado.
        float fatigue;
        int message, estado, lesionado, baja, agotado, ant;
    } cases[] = {
        {"fit", -1, 0, 0, 20, 2, 1, 0, 0, 0, 0},
        {"overloaded", 2, 3, 0, 20, 3, 2, 1, 0, 0, 3},
        {"overload persisted", 5, 3, 3, 20, 4, 2, 1, 0, 0, 3},
        {"medical leave", 6, 4, 0, 20, 5, 1, 0, 1, 0, 3},
        {"exhausted", -1, 0, 0, 75, 2, 3, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        NuevoManager();
        CareerState& g = g_Manager;
        if (c.joint >= 0) {
            g.aiEstadoArt[c.joint] = c.state;
            g.aiEstadoArtAnt[c.joint] = c.before;
        }
        g.fFatiga = c.fatigue;
        chequeo_medico();
        ASSERT_EQ(g.nMsgMedico, 1) << c.what;
        EXPECT_EQ(g.aiMsgMedico[0], c.message) << c.what;
        EXPECT_EQ(g.iEstado, c.estado) << c.what;
        EXPECT_EQ(g.bLesionado, c.lesionado) << c.what;
        EXPECT_EQ(g.bBajaMedica, c.baja) << c.what;
        EXPECT_EQ(g.bAgotado, c.agotado) << c.what;
        if (c.joint >= 0) {
            EXPECT_EQ(g.aiEstadoArtAnt[c.joint], c.ant) << c.what;
        }
    }
}

// A season as a player lives it: two competitions entered, the queues read
// and the clock started again at once, 16 ms a call, a running plan of 10
// with a care of 8 for the legs. Worked by hand: the window [0, 11] of 375
// holds day 1 of the 58 to February 28, then days 1-3 after it (3 x 375 / 97
// = 11); each day v += 10 x 0.1 x f x 0.01 x (v - fatigue before the day),
// f 4 in form and 1 out; fatigue +1 in form, -1 out, at least 5, +2 on the
// competition day; the legs lose (10 - 8) x 0.1 x f x 0.01 of themselves.
TEST_F(DailySim, ASeason) {
    CareerState& g = g_Manager;
    // Clears the strength plan from SetUp, so strength and the elbow must stay where they began.
    g.afPlan[PLAN_FUERZA] = g.afPlan[PLAN_COMUN] = 0;
    g.afPlan[PLAN_VELOCIDAD] = 10;
    for (int art : {ART_TOBILLO, ART_PIE, ART_CADERA}) g.afCuidado[art] = 8;
    Enter(6, 1);  // June 5
    struct Check {
        int day;
        Fecha hoy, prox;
        float fatigue, speed, leg;
        int doctor, manager;
    };
    // Day 1 by hand: speed 50 + 10 x 0.1 x 4 x 0.01 x 30 = 51.2 and legs 100 - 0.8 = 99.2. Fatigue
    // on day 60 is the floor of 5, plus 2 for the competition, plus 1 for each of the two days in
    // form after it, 9 in all. The message counts run on from the start.
    const Check checks[] = {{1, {2, 1, 4}, {28, 2, 4}, 21.0f, 51.2f, 99.2f, 0, 0},
                            {30, {31, 1, 4}, {28, 2, 4}, 5.0f, 64.9431f, 93.6046f, 2, 0},
                            {60, {2, 3, 4}, {5, 6, 4}, 9.0f, 90.4619f, 87.0915f, 5, 1},
                            {150, {31, 5, 4}, {5, 6, 4}, 5.0f, 100.0f, 72.2946f, 11, 1}};
    int doctor = 0, manager = 0, day = 0, calls = 0;
    std::vector<Fecha> competitionDays;
    size_t next = 0;
    const Fecha start{1, 1, 4};
    g_iDeltaMs = 16;
    while (next < std::size(checks) && calls < 20000) {
        // Called directly and not through Tick, which would force the clock on and hide whether
        // the career stopped it.
        SuperManagerLoop();
        ++calls;
        if (g.bCompeticionHoy) {
            competitionDays.push_back(g.Hoy);
            // Only the day is started and no discipline is run, so it costs a single step of 2
            // fatigue.
            Career_StartCompetitionDay();
        }
        while (Career_PopMedico() >= 0) ++doctor;
        while (Career_PopManager() >= 0) ++manager;
        // Trainer messages are emptied but not counted, as the checks cover only the doctor and
        // the manager.
        while (Career_PopEntrenador() >= 0) {
        }
        // Each message stops the clock, so it is started again here, but only while there is a
        // competition to run towards.
        if (g.iAvance == 0 && !Calendar_FechaVacia(g.Prox)) g.iAvance = 1;
        day = DiasEntreFechas(&start, &g.Hoy);
        // A day lasts some 63 calls. Moving on to the next check at once means each is made a
        // single time, on the first call that reaches its day.
        if (day == checks[next].day) {
            const Check& c = checks[next++];
            EXPECT_EQ(g.Hoy.dia, c.hoy.dia) << "day " << c.day;
            EXPECT_EQ(g.Hoy.mes, c.hoy.mes) << "day " << c.day;
            EXPECT_EQ(g.Prox.dia, c.prox.dia) << "day " << c.day;
            EXPECT_EQ(g.Prox.mes, c.prox.mes) << "day " << c.day;
            EXPECT_NEAR(g.fFatiga, c.fatigue, 1e-3) << "day " << c.day;
            EXPECT_NEAR(g.fFuerza, 50.0f, 1e-3) << "day " << c.day << ": no plan";
            EXPECT_NEAR(g.fVelocidad, c.speed, 1e-3) << "day " << c.day;
            for (float leg : {g.fTobillo, g.fPie, g.fCadera}) EXPECT_NEAR(leg, c.leg, 1e-3) << "day " << c.day;
            EXPECT_FLOAT_EQ(g.fCodo, 100.0f) << "day " << c.day;
            EXPECT_EQ(doctor, c.doctor) << "day " << c.day;
            EXPECT_EQ(manager, c.manager) << "day " << c.day;
        }
    }
    EXPECT_EQ(next, std::size(checks));
    // June 5 is day 155 and the last check is on day 150, so only February 28 has come up.
    ASSERT_EQ(competitionDays.size(), 1u);
    EXPECT_EQ(competitionDays[0].dia, 28);
    EXPECT_EQ(competitionDays[0].mes, 2);
}

// A year of play at 16 ms a call (about 23,000 calls, messages read, the
// clock started again and competitions entered again at once) passes 365
// days. How fast it runs is perf/career's season benchmark.
TEST_F(DailySim, AYearOfCallsPassesTheYear) {
    CareerState& g = g_Manager;
    // Some of these months have no class 0 competition, May for one, and the search has to get
    // past such entries.
    for (int m = 1; m <= 12; ++m) Enter(m, 0);
    const Fecha start = g.Hoy;
    int calls = 0;
    while (DiasEntreFechas(&start, &g.Hoy) < 365 && calls < 100000) {
        Tick(16, g.iAvance == 0 ? 1 : g.iAvance);
        ++calls;
        // The flag is dropped without starting the competition, so the year measures the clock and
        // the daily rules alone.
        if (g.bCompeticionHoy) g.bCompeticionHoy = 0;
        if (Calendar_FechaVacia(g.Prox))
            for (int m = 1; m <= 12; ++m) Enter(m, 0);  // next year's
        // Each pass takes one message from the first queue that has any, and the loop ends when
        // all three return -1.
        while (Career_PopManager() >= 0 || Career_PopMedico() >= 0 || Career_PopEntrenador() >= 0) {
        }
    }
    EXPECT_EQ(DiasEntreFechas(&start, &g.Hoy), 365);
    // 365 days of 1000 ms at 16 ms a call need at least 22,812 calls, so fewer than the bound
    // would mean that days were skipped.
    EXPECT_GT(calls, 22000);
}

}  // namespace
}  // namespace careertest

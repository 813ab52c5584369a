// The career calendar: day counts, the year of competitions with its class
// lists and targets, the next entered competition and the month's end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/career/Calendar.h"
#include "game/framework/VelmGlobals.h"
#include "tests/game/career/CareerTestSupport.h"

namespace careertest {
namespace {

// A Fecha is day, month and two-digit year, and February has 28 days even in year 4, so every year
// counts 365. Year 99 to 0 is one step forward, not 99 back: 31/12/99 to 1/1/0 gives 1. A gap of
// 49 years is not wrapped: 50 to 1 gives -49 * 365 = -17885.
TEST(Calendar, DaysBetweenDates) {
    const struct {
        Fecha a, b;
        int days;
    } cases[] = {
        {{31, 1, 4}, {1, 2, 4}, 1},     {{28, 2, 4}, {1, 3, 4}, 1},   {{1, 1, 4}, {1, 1, 5}, 365},
        {{30, 1, 4}, {1, 2, 4}, 2},     {{1, 2, 4}, {30, 1, 4}, -2},  {{31, 12, 99}, {1, 1, 0}, 1},
        {{1, 1, 0}, {31, 12, 99}, -1},  {{1, 1, 4}, {1, 1, 4}, 0},    {{1, 3, 50}, {1, 3, 1}, -17885},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiasEntreFechas(&c.a, &c.b), c.days)
            << c.a.dia << "/" << c.a.mes << "/" << c.a.anyo << " -> " << c.b.dia << "/" << c.b.mes << "/" << c.b.anyo;
    EXPECT_EQ(Calendar_DiasMes(1), 31);
    EXPECT_EQ(Calendar_DiasMes(2), 28);
    EXPECT_EQ(Calendar_DiasMes(4), 30);
    // A month outside the year has no days.
    EXPECT_EQ(Calendar_DiasMes(13), 0);
}

using CalendarTest = CareerTest;

TEST_F(CalendarTest, CompetitionsFromJanuaryAndJuneWithTheClassLists) {
    // A reference to the global, not a copy, so the checks further down see what PonCompeticiones
    // rebuilds.
    const CareerState& g = g_Manager;
    // From (1, 1, 4) every competition is dated year 4; June holds two, late first.
    for (int m = 0; m < 12; ++m)
        for (int j = 0; j < g.aiNumComp[m]; ++j) EXPECT_EQ(g.aCompeticiones[m][j].anyo, 4);
    EXPECT_EQ(g.aiNumClase[5], 2);
    // aiCompMes holds four slots per month, each an index into that month's competitions, with -1
    // for an empty slot. June is month index 5, hence 5 * 4 + 0.
    EXPECT_EQ(g.aiCompMes[5 * 4 + 0], 0);
    EXPECT_STREQ(g.aCompeticiones[5][0].nombre, "June Late");
    EXPECT_EQ(g.aiNumClase[2], 0) << "March has only a class 1 competition";
    EXPECT_EQ(g.aiCompMes[2 * 4], -1);
    EXPECT_EQ(g.aCompeticiones[0][1].minimo, 2) << "men read MINIMOH";

    // Months before the current one belong to next year and the rest to this one: on 10 June of
    // year 4, January and April are dated 5, June and December 4.
    g_Manager.Hoy = Fecha{10, 6, 4};
    PonCompeticiones();
    EXPECT_EQ(g.aCompeticiones[0][0].anyo, 5) << "January lies next year";
    EXPECT_EQ(g.aCompeticiones[4 - 1][0].anyo, 5);
    EXPECT_EQ(g.aCompeticiones[5][0].anyo, 4) << "June is this year";
    EXPECT_EQ(g.aCompeticiones[11][0].anyo, 4);

    g_Manager.Hoy = Fecha{10, 6, 99};
    PonCompeticiones();
    EXPECT_EQ(g.aCompeticiones[0][0].anyo, 0) << "years wrap after 99";
}

TEST_F(CalendarTest, OversizedMonthsAndBadDaysAreCutAndLogged) {
    std::vector<fixtures::CareerCompetition> year;
    // Thirteen May competitions, the first five of class 0 and the others of class 1, overflow two
    // limits at once: twelve per month and four per class list.
    for (int k = 1; k <= 13; ++k) year.push_back({5, k, k <= 5 ? 0 : 1, 0, 0, "May " + std::to_string(k)});
    year.push_back({4, 31, 0, 0, 0, "April 31"});
    year.push_back({4, 12, 0, 0, 0, std::string(70, 'N')});
    Start(fixtures::CareerManagerDefaults(), year);
    const CareerState& g = g_Manager;
    EXPECT_EQ(g.aiNumComp[4], 12);
    EXPECT_EQ(g.aiNumClase[4], 4) << "four of the five class-0 competitions";
    // The fourth and last class slot points at competition 3; the fifth class-0 entry found no
    // slot.
    EXPECT_EQ(g.aiCompMes[4 * 4 + 3], 3);
    EXPECT_EQ(g.aiNumComp[3], 1) << "April 31 is left out";
    // The bad day takes up no place, so the competition of the 12th comes first in April.
    EXPECT_EQ(g.aCompeticiones[3][0].dia, 12);
    // The 70-letter name is cut to 67 here and to 64 when it is copied as the next competition's
    // name below.
    EXPECT_EQ(std::string(g.aCompeticiones[3][0].nombre), std::string(67, 'N'));
    EXPECT_NE(log.find("month 5 lists 13"), std::string::npos);
    EXPECT_NE(log.find("more than 4 competitions of class 0"), std::string::npos);
    EXPECT_NE(log.find("day 31 is left out"), std::string::npos);

    // The entry flag is set by hand and the search then run, which brings the long name into
    // szProxNombre.
    g_Manager.aiInscrito[3 * kInscritoMes + 0] = 1;
    BuscaProximaCompeticion();
    EXPECT_EQ(std::string(g.szProxNombre), std::string(64, 'N')) << "the next name holds 64";
}

TEST_F(CalendarTest, ClassTargetsBySexFromTheirSections) {
    float* t = MiVPartida.fMinimo;
    EXPECT_FLOAT_EQ(t[0], 12000.0f);
    EXPECT_FLOAT_EQ(t[2], 55000.0f);
    EXPECT_FLOAT_EQ(t[14], 280000.0f);
    EXPECT_FLOAT_EQ(t[10], 50.0f);
    EXPECT_FLOAT_EQ(t[8], 4.0f);

    // A marker value in all targets shows which ones PonCompeticiones writes: whatever is still
    // 777 afterwards was left alone.
    for (float& v : MiVPartida.fMinimo) v = 777.0f;
    MiVPartida.bMinimo[5] = 1;
    g_iSexo = 1;
    g_Manager.iClase = 1;
    PonCompeticiones();
    EXPECT_FLOAT_EQ(t[1], 24480.0f) << "women's 200 m from the 400M section";
    EXPECT_FLOAT_EQ(t[13], 134400.0f) << "women's 800 m from the 1500M section";
    EXPECT_FLOAT_EQ(t[5], 5.5f);
    EXPECT_FLOAT_EQ(t[2], 777.0f) << "men's 400 m kept";
    EXPECT_FLOAT_EQ(t[14], 777.0f);
    EXPECT_FLOAT_EQ(t[12], 777.0f) << "not a combined discipline";
    // Rebuilding the targets also clears the flag that was set above.
    EXPECT_EQ(MiVPartida.bMinimo[5], 0);

    g_iTrucoCarrera = 1;
    PonCompeticiones();
    // Switched off at once, as the global would otherwise affect later tests.
    g_iTrucoCarrera = 0;
    EXPECT_FLOAT_EQ(MiVPartida.fMejor[5], 5.5f) << "the boost copies targets into bests";
}

TEST_F(CalendarTest, NextCompetitionBySlotOrderThenDay) {
    CareerState& g = g_Manager;
    // With nothing entered the search leaves an empty date, the player's own class and an empty
    // name.
    BuscaProximaCompeticion();
    EXPECT_TRUE(Calendar_FechaVacia(g.Prox));
    EXPECT_EQ(g.iProxClase, g.iClase);
    EXPECT_STREQ(g.szProxNombre, "");

    // June: both entered; the later-day one listed first wins.
    g.Hoy = Fecha{1, 6, 4};
    // Enter takes months from 1, unlike the arrays, and Prox is already filled in afterwards. The
    // search takes the first slot that qualifies, so the 20th in slot 0 beats the 5th in slot 1.
    Enter(6, 0);
    Enter(6, 1);
    EXPECT_EQ(g.Prox.dia, 20);
    EXPECT_STREQ(g.szProxNombre, "June Late");

    // Dated today: not next (June 5 is past); tomorrow: next.
    g.Hoy = Fecha{20, 6, 4};
    BuscaProximaCompeticion();
    EXPECT_TRUE(Calendar_FechaVacia(g.Prox));
    g.Hoy = Fecha{19, 6, 4};
    BuscaProximaCompeticion();
    EXPECT_EQ(g.Prox.dia, 20);

    // June ends: its class competitions return, dated next year.
    g.Hoy = Fecha{30, 6, 4};
    // The entry survives the change of month. Once June is over its competitions are dated year 5,
    // so the same one is found again, a year on.
    CambiaMes();
    EXPECT_EQ(g.Hoy.mes, 7);
    EXPECT_EQ(g.Hoy.dia, 1);
    EXPECT_STREQ(g.szMes, "July");
    BuscaProximaCompeticion();
    EXPECT_EQ(g.Prox.mes, 6);
    EXPECT_EQ(g.Prox.anyo, 5);
    EXPECT_EQ(g.Prox.dia, 20);
}

TEST_F(CalendarTest, DecemberEndsInJanuaryOfTheNextYear) {
    CareerState& g = g_Manager;
    const struct {
        // The second row covers the two-digit wrap: December 99 is followed by January 0.
        int anyo, next;
    } years[] = {{4, 5}, {99, 0}};
    for (const auto& y : years) {
        g.Hoy = Fecha{31, 12, y.anyo};
        CambiaMes();
        EXPECT_EQ(g.Hoy.mes, 1);
        EXPECT_EQ(g.Hoy.dia, 1);
        EXPECT_EQ(g.Hoy.anyo, y.next);
        EXPECT_STREQ(g.szMes, "January");
    }
}

}  // namespace
}  // namespace careertest

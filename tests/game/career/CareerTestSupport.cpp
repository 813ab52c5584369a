/*
 * Builds the career's data files from fixed values, writes them as an archive and starts a new
 * career on it for the test at hand. SetUp first points the log at the fixture's string, seeds the
 * random generator and resets the globals, because Start runs the career code on that state. Start
 * gets its texts from Entries, which calls Targets for each sex and class. Enter and Tick then
 * drive the career through the global g_Manager, which the tests also read and change directly.
 */
#include "tests/game/career/CareerTestSupport.h"

#include <cstring>

#include "engine/app/Q7Log.h"
#include "game/career/CareerStart.h"
#include "game/career/DailySim.h"
#include "game/career/Calendar.h"
#include "game/framework/VelmGlobals.h"
#include "platform/random.h"

namespace careertest {

namespace {

// The log sink takes a plain function with no room for a fixture argument, so Catch finds the
// running test's string through this pointer. While it is null, lines are dropped.
std::string* g_log = nullptr;
void Catch(const char* line) {
    if (g_log) *g_log += line;
}

}  // namespace

std::vector<fixtures::CareerCompetition> Year() {
    // The June rows stand out of date order on purpose: a competition's index within its month
    // follows this list, so June 5 is index 1.
    return {{1, 10, 0, 0, 0, "Winter Open"},    {1, 25, 0, 2, 1, "Indoor Cup"},   {2, 28, 0, 0, 0, "February Games"},
            {3, 15, 1, 3, 3, "Spring Meet"},    {4, 30, 0, 0, 0, "April Trophy"}, {6, 20, 0, 0, 0, "June Late"},
            {6, 5, 0, 0, 0, "June Early"},      {7, 4, 2, 5, 4, "Grand Prix"},    {12, 31, 0, 0, 0, "Year End"}};
}

std::string Targets(int sex, int clase) {
    // For class 2 the factors are 0.92 and 1.2, so the men's 100M goes from 12000 to 11040 and
    // LONGITUD from 6.0 to 7.2.
    const float step = 1.0f - 0.04f * static_cast<float>(clase);  // times shrink with class
    const float up = 1.0f + 0.1f * static_cast<float>(clase);     // marks grow
    if (sex == 0)
        return fixtures::CareerTargetsIni({{"100M", true, 12000.0f * step},
                                           {"400M", true, 55000.0f * step},
                                           {"1500M", true, 280000.0f * step},
                                           {"110MV", true, 16000.0f * step},
                                           {"LONGITUD", false, 6.0f * up},
                                           {"DISCO", false, 35.0f * up},
                                           {"JAVALINA", false, 50.0f * up},
                                           {"PESO", false, 12.0f * up},
                                           {"ALTURA", false, 1.8f * up},
                                           {"PERTIGA", false, 4.0f * up}});
    return fixtures::CareerTargetsIni({{"100M", true, 13500.0f * step},
                                       {"400M", true, 25500.0f * step},
                                       {"1500M", true, 140000.0f * step},
                                       {"110MV", true, 15500.0f * step},
                                       {"LONGITUD", false, 5.0f * up},
                                       {"DISCO", false, 30.0f * up},
                                       {"JAVALINA", false, 38.0f * up},
                                       {"PESO", false, 11.0f * up},
                                       {"ALTURA", false, 1.6f * up},
                                       {"PERTIGA", false, 3.0f * up}});
}

std::map<std::string, std::string> Entries(const fixtures::CareerIni& ini,
                                           const std::vector<fixtures::CareerCompetition>& year) {
    std::map<std::string, std::string> e = {
        {"manager.ini", fixtures::CareerIniText(ini)},
        {"meses.ini", fixtures::CareerMonthsIni(fixtures::CareerEnglishMonths())},
        {"compet.ini", fixtures::CareerCompetIni(year)},
    };
    for (int c = 0; c < 3; ++c) {
        e["marcad" + std::to_string(c) + ".ini"] = Targets(0, c);
        e["marcah" + std::to_string(c) + ".ini"] = Targets(1, c);
    }
    return e;
}

void CareerTest::SetUp() {
    g_log = &log;
    Q7_SetLogSink(Catch);
    // A fixed seed makes the random draws repeat from run to run.
    platform::SeedRand(1234);
    g_nPaises = 10;
    for (int c = 0; c < 10; ++c) {
        std::snprintf(g_aszNombrePais[c], sizeof g_aszNombrePais[c], "Country %d", c + 1);
        std::snprintf(g_aszInicialesPais[c], sizeof g_aszInicialesPais[c], "C%02d", c + 1);
    }
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    g_iSexo = 0;
    g_iPaisJugador = 0;
    g_iTrucoCarrera = 0;
    g_iDeltaMs = 16;
    Start(fixtures::CareerManagerDefaults(), Year());
}

void CareerTest::TearDown() {
    // The string dies with the fixture, so neither the sink nor the pointer may outlive the test.
    Q7_SetLogSink(nullptr);
    g_log = nullptr;
}

void CareerTest::Start(const fixtures::CareerIni& ini, const std::vector<fixtures::CareerCompetition>& year) {
    // A failed assertion leaves only this function; a test that calls Start itself carries on
    // after it.
    ASSERT_TRUE(fixtures::WriteCareerArchive("", Entries(ini, year)));
    NuevoManager();
    PonCompeticiones();
}

void CareerTest::Enter(int mes, int j) {
    // Months count from 1 and j from 0, so j must stay below kInscritoMes or the mark lands in the
    // next month.
    g_Manager.aiInscrito[(mes - 1) * kInscritoMes + j] = 1;
    BuscaProximaCompeticion();
}

void CareerTest::Tick(int ms, int avance) {
    // Set on every call, because a message pushed during the last one may have put the clock back
    // to 0.
    g_iDeltaMs = ms;
    g_Manager.iAvance = avance;
    SuperManagerLoop();
}

}  // namespace careertest

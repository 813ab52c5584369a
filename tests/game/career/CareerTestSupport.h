#pragma once
// A scratch folder holding a career archive of round values (manager.ini,
// English months, a small year of competitions, class targets for both
// sexes and the three classes), the ten countries' names, and a new career
// started on it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/career/CareerState.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/CareerKit.h"

namespace careertest {

// The fixture's year: January 10 and 25 (class 0), February 28 (class 0),
// March 15 (class 1), April 30 (class 0), June 20 and 5 (class 0, in that
// order), July 4 (class 2), December 31 (class 0).
std::vector<fixtures::CareerCompetition> Year();
// Class targets of class `clase` for a sex: 0 men ("marcad"), 1 women.
std::string Targets(int sex, int clase);
// The archive's entries for the given manager.ini and competitions.
std::map<std::string, std::string> Entries(const fixtures::CareerIni& ini,
                                           const std::vector<fixtures::CareerCompetition>& year);

class CareerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Rewrites the archive and starts a new career on it (men, country 0).
    void Start(const fixtures::CareerIni& ini, const std::vector<fixtures::CareerCompetition>& year);
    // Enters competition j of month m (1-12) and finds the next one.
    static void Enter(int mes, int j);
    // One call with the clock running at `avance` for `ms` of play.
    static void Tick(int ms, int avance = 1);

    testsupport::ScopedTempDir dir;
    std::string log;
};

}  // namespace careertest

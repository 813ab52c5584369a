// A career in the real game: the harness's career screen on the sample data
// kit under the test X server, in test mode with an input script. The clock
// runs to an entered competition, the real 100 m is run with the keys mashed
// from the gun, booked and scored by the standings, the real long jump is
// left with Escape, and the stand-in athlete screen saves slot 2; a second
// run loads slot 2 and saves slot 3.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/career/CareerBody.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using runtest::Read;
using testsupport::GameProcess;
using testsupport::InOrder;

// The presentation cut runner after runner with the jump key, the running
// keys (C and B) mashed from the gun, then Escape for every screen after the
// race and in the long jump.
std::string Script() {
    std::string s = "wait=screen: Initvelocidad\n- x5\nkeys=RETURN\n";
    for (int i = 0; i < 12; ++i) s += "- x19\nkeys=V\n";
    s += "wait=race: gun\n";
    for (int t = 0; t < 450; ++t) s += std::string("keys=") + (t % 2 ? "B" : "C") + "\n";
    // The finals (a record) and the podium (a gold) come or not; each screen
    // after the race, and the long jump, are left with Escape.
    s += "wait=screen: Initfinales|screen: Initpodium|screen: Init_ResCarreras\n";
    for (int i = 0; i < 8; ++i) s += "- x40\nkeys=ESCAPE\n";
    return s;
}

class CareerRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
        testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
        testsupport::WriteFile(
            "setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n"));
        mkdir("screenshots", 0755);
    }
    std::unique_ptr<GameProcess> Run(const std::string& career, const std::string& script) {
        testsupport::WriteFile("career.ini", career);
        testsupport::WriteFile("script.txt", script);
        mkdir((dir.Path() + "/lock").c_str(), 0700);
        // No pixels are looked at: one pass in 32 draws.
        return std::make_unique<GameProcess>(
            VELMORA_HARNESS_BIN,
            std::vector<std::string>{"--harness", "career", "--test-mode", "--input-script", "script.txt"},
            dir.Path() + "/lock",
            std::vector<std::string>{"VELMORA_TEST_CAREER=career.ini", "VELMORA_TEST_DRAW_EVERY=32"});
    }
    static std::string Line(const std::string& text, const std::string& start) {
        const size_t at = text.find(start);
        return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(CareerRun, ACompetitionDayThroughTheLauncherAndTheSlotsOfItsCareer) {
    auto game = Run("[CAREER]\nSEXO=0\nPAIS=4\nENTRAR=1:0,1:3\nDIAS=30\nGRABAR=2\n", Script());
    ASSERT_EQ(game->Wait(420), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Init_TestCareer", "CareerHarness: competition day 4/1/4",
                                      "screen: Init_Competicion", "screen: Initvelocidad", "race: gun",
                                      "screen: Init_ResCarreras", "screen: Init_Competicion", "screen: InitSaltoL",
                                      "screen: Init_Competicion", "screen: Init_TestAtletas",
                                      "CareerHarness: slot 2 saved"}))
        << game->Log();
    EXPECT_EQ(game->Log().find("#! input script"), std::string::npos) << game->Log();
    const std::string report = Read("harness_career.txt");
    int points = 0, combined = 0, event = 0;
    ASSERT_EQ(std::sscanf(Line(report, "points").c_str(), "points %d combined %d event %d", &points, &combined, &event), 3)
        << report;
    EXPECT_GT(points, 0);
    EXPECT_EQ(points, combined) << "record 0's points are the standings' total";
    EXPECT_EQ(points, event) << "the long jump was left without points";
    float fatigue = 0, before = 0, comp = 0;
    ASSERT_EQ(std::sscanf(Line(report, "fatigue").c_str(), "fatigue %f before %f comp %f", &fatigue, &before, &comp), 3);
    EXPECT_GT(comp, 0.0f);
    EXPECT_NEAR(fatigue, before + 3 * comp, 1e-3) << "the day, the 100 m and the long jump";
    EXPECT_EQ(Line(report, "prox"), "prox 24/1/4") << "the next entered competition";
    const std::string slot2 = Read("sav/manag002.sav");
    ASSERT_EQ(slot2.size(), 36u + kCareerBodySize);

    auto second = Run("[CAREER]\nCARGAR=2\nGRABAR=3\n", "- x10\n");
    ASSERT_EQ(second->Wait(120), 1) << second->Log();
    EXPECT_TRUE(InOrder(second->Log(), {"CareerHarness: slot 2 loaded", "CareerHarness: slot 3 saved"})) << second->Log();
    const std::string slot3 = Read("sav/manag003.sav");
    ASSERT_EQ(slot3.size(), slot2.size());
    // Equal but for what a load rebuilds: the class lists (the competition
    // held this month is listed again) and the target-met flags.
    const size_t lists = 36 + offsetof(CareerBody, aiNumClase), listsEnd = 36 + offsetof(CareerBody, iMesSel);
    const size_t flags = 36 + 8 + offsetof(PartidaData, bMinimo), flagsEnd = flags + 31 * 4;
    for (size_t i = 0; i < slot2.size(); ++i) {
        if ((i < lists || i >= listsEnd) && (i < flags || i >= flagsEnd)) {
            ASSERT_EQ(slot2[i], slot3[i]) << "byte " << i;
        }
    }
    int32_t january2 = 0, january3 = 0;
    std::memcpy(&january2, &slot2[lists], 4);
    std::memcpy(&january3, &slot3[lists], 4);
    EXPECT_EQ(january3, january2 + 1);
}

}  // namespace

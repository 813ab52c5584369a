// The launcher in the real game: the harness program's test launcher and
// test event on the sample data kit under the test X server, in test mode
// with input scripts: a world record through the finals, the podium and the
// results; a race lost in fourth place; an event not built yet; and two
// copies of the game playing a match over the network.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7Bitmap.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

using runtest::Abierta;
using runtest::At;
using runtest::Medalla;
using runtest::Mejor;
using runtest::Puesto;
using runtest::Read;
using runtest::Resultado;
using runtest::ReadTga;
using runtest::Screenshots;

// A data folder: the kit, the window and options files, the test event's
// ini and the input script.
void PrepareFolder(const std::string& ini, const std::string& script) {
    // All the paths here are relative, so the caller must already stand in the run's folder; Side
    // changes into it first. A failed ASSERT leaves only this helper, not the test that called it.
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
    testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\n"));
    testsupport::WriteFile("testevent.ini", ini);
    testsupport::WriteFile("script.txt", script);
    mkdir("screenshots", 0755);
}

// The start setting begins with the event numbers, joined by a plus when there are several:
// "9+0,3,1,0" plays event 9 and then event 0.
std::vector<std::string> Env(const std::string& start, const std::vector<std::string>& more = {}) {
    std::vector<std::string> env = {"VELMORA_TEST_EVENT=testevent.ini", "VELMORA_TEST_START=" + start};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

std::unique_ptr<GameProcess> Start(const std::string& lockDir, const std::vector<std::string>& env) {
    mkdir(lockDir.c_str(), 0700);
    return std::make_unique<GameProcess>(VELMORA_HARNESS_BIN,
                                         std::vector<std::string>{"--harness", "launcher", "--test-mode",
                                                                  "--input-script", "script.txt"},
                                         lockDir, env);
}

// Compares two 0xRRGGBB colours channel by channel and ignores the top byte. A difference of 8
// still passes: 0x80 is near 0x88 but not 0x89.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

// The screenshot shows the picture (either row order) at the points.
bool Shows(const runtest::Tga& tga, const Bitmap& picture, const std::vector<std::pair<int, int>>& points) {
    // The colour is read from three bytes a pixel, so a paletted or 16-bit picture cannot be
    // compared.
    if (picture.BytesPerPixel() < 3) return false;
    // All the points must agree under the same row order; a match made of some points upright and
    // others flipped does not count.
    for (bool flip : {false, true}) {
        bool all = true;
        for (const auto& [x, y] : points) {
            // Flipped, y 20 of a 480-row picture reads row 459.
            const int row = flip ? static_cast<int>(picture.m_uHeight) - 1 - y : y;
            const uint8_t* p = picture.m_pPixels + (static_cast<size_t>(row) * picture.m_uWidth + x) * picture.BytesPerPixel();
            // The picture's bytes lie blue first; they are packed as 0xRRGGBB to compare with the
            // screenshot's pixel.
            const uint32_t rgb = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
            // The order matters: once a point has failed, or when the screenshot is not 640 wide,
            // At is not called.
            all = all && tga.width == 640 && Near(tga.At(x, y), rgb);
        }
        if (all) return true;
    }
    return false;
}

// The framework builds a new fixture for each test, so no test sees the records or saves of
// another.
class LauncherRun : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

// The script asks for a screenshot with Insert in the same step as the Return that starts the
// event, to catch the loading picture. The Escapes after it step through the screens that follow
// and at last out of the launcher.
TEST_F(LauncherRun, AWorldRecordGoesThroughFinalsPodiumAndResultsAndIsBooked) {
    PrepareFolder("[EVENTO]\nPRUEBAS=11\nTICKS=20\n[SLOT0]\nMARCAS=99.5,0,98\n",
                  "- x5\nkeys=RETURN,INSERT\n- x30\nkeys=ESCAPE\n- x10\nkeys=ESCAPE\n- x10\nkeys=RETURN\n- x10\n"
                  "keys=ESCAPE\n");
    auto game = Start(dir.Path() + "/lock", Env("11,0,1,0"));
    // The tests here expect 1 from Wait for a normal end, both when the script leaves the game and
    // after SIGTERM.
    ASSERT_EQ(game->Wait(240), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Init_TestLauncher", "screen: InitTestEvent", "screen: Initfinales",
                                      "screen: Initpodium", "screen: Init_ResSaltos", "TestLauncher: back"}))
        << game->Log();
    const std::string records = Read("record.dat");
    ASSERT_EQ(records.size(), 496u);
    // The file is read as four-byte floats by event number, so event 11 is at byte 44. The
    // expected 99.5 is the best of the marks 99.5, 0 and 98 in the ini.
    EXPECT_FLOAT_EQ(At<float>(records, 4 * 11), 99.5f) << "the men's world record";
    const std::string block = Read("testblock.sav");
    // The offsets used below hold only for this exact layout; the size check stops the test before
    // a changed block is read at the wrong places.
    ASSERT_EQ(block.size(), 28332u);
    EXPECT_FLOAT_EQ(At<float>(block, Mejor(11)), 99.5f);
    EXPECT_EQ(At<int32_t>(block, Medalla(11, 0)), 1);
    EXPECT_EQ(At<int32_t>(block, Abierta(12)), 1) << "the first gold opens the next event";
    EXPECT_EQ(At<int32_t>(block, Puesto(0)), 1);

    CQ7Pack language("language.dat");
    Bitmap picture;
    ASSERT_TRUE(language.ReadBMP("pantdisc.bmp", &picture));
    // The points below reach x 600, and Shows compares only with screenshots 640 wide, so the
    // picture must have that width too.
    ASSERT_EQ(picture.m_uWidth, 640u);
    const std::vector<std::pair<int, int>> points = {{20, 20}, {320, 60}, {320, 240}, {600, 400}};
    bool shown = false;
    // One matching screenshot is enough, and the search stops reading files once it is found.
    for (const std::string& name : Screenshots()) shown = shown || Shows(ReadTga(Read(name)), picture, points);
    EXPECT_TRUE(shown) << "a screenshot of the discus's loading picture, of " << Screenshots().size();
}

TEST_F(LauncherRun, ARaceLostInFourthPlaceShowsTheRaceResultsWithTimesInMilliseconds) {
    std::string ini = "[EVENTO]\nPRUEBAS=0\nTICKS=10\n[SLOT0]\nTIEMPO=105000\nPUESTO=4\nREACCION=150\n";
    // The place of each slot. Slot 0 is written by hand above, so the loop starts at 1 and gives
    // each of the others 100000 plus 1000 for its place: slot 3, in place 3, gets 103000.
    const int places[8] = {4, 1, 2, 3, 5, 6, 7, 8};
    for (int s = 1; s < 8; ++s)
        ini += "[SLOT" + std::to_string(s) + "]\nTIEMPO=" + std::to_string(100000 + 1000 * places[s]) +
               "\nPUESTO=" + std::to_string(places[s]) + "\n";
    PrepareFolder(ini, "- x5\nkeys=RETURN\n- x20\nkeys=RETURN\n- x10\nkeys=ESCAPE\n");
    auto game = Start(dir.Path() + "/lock", Env("0,0,1,0"));
    ASSERT_EQ(game->Wait(240), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"screen: InitTestEvent", "screen: Init_ResCarreras", "TestLauncher: back"}));
    // InOrder only proves that lines are present, so the podium's absence after a fourth place
    // needs its own search of the whole log.
    EXPECT_EQ(game->Log().find("screen: Initpodium"), std::string::npos);
    const std::string block = Read("testblock.sav");
    ASSERT_EQ(block.size(), 28332u);
    // The block keeps a tenth of the ini's number: 105000 becomes 10500, and slot 1's 101000
    // becomes 10100.
    EXPECT_FLOAT_EQ(At<float>(block, Resultado(0)), 10500.0f);
    EXPECT_FLOAT_EQ(At<float>(block, Resultado(1)), 10100.0f);
    EXPECT_FLOAT_EQ(At<float>(block, Mejor(0)), 10500.0f);
    EXPECT_EQ(At<int32_t>(block, Puesto(0)), 4);
    EXPECT_EQ(At<int32_t>(block, Medalla(0, 0)) + At<int32_t>(block, Medalla(0, 1)) + At<int32_t>(block, Medalla(0, 2)), 0);
}

TEST_F(LauncherRun, AnEventNotBuiltYetIsRefusedAndPlayComesBack) {
    // The test event stands in for event 11 only, so event 31, which the run starts, is left
    // without an entry to play.
    PrepareFolder("[EVENTO]\nPRUEBAS=11\n", "- x5\nkeys=RETURN\n- x100\nkeys=ESCAPE\n");
    auto game = Start(dir.Path() + "/lock", Env("31,0,0,0"));
    ASSERT_EQ(game->Wait(240), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"#! PonPrueba: prueba 31 no disponible", "screen: Init_PruebaNoDisponible",
                                      "TestLauncher: back from event 31"}))
        << game->Log();
}

// Two copies of the game, each in its own folder and lock folder.
class LauncherNetRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen once for each test and handed to both copies, which must use the same port to
        // meet.
        port = testsupport::FreeUdpPort();
        for (const char* side : {"host", "client"}) mkdir((dir.Path() + "/" + side).c_str(), 0755);
    }
    std::unique_ptr<GameProcess> Side(const char* side, const std::string& ini, const std::string& script,
                                      const std::string& start, int waitMs, int peerTimeoutMs) {
        // The working folder belongs to the whole test process, so it is changed before
        // PrepareFolder writes its relative files. A null result means a change of folder failed;
        // the tests assert on it before using either side.
        if (chdir((dir.Path() + "/" + side).c_str()) != 0) return nullptr;
        PrepareFolder(ini, script);
        auto p = Start(dir.Path() + "/" + side + "/lock",
                       Env(start, {std::string("VELMORA_TEST_NET=") + (side[0] == 'h' ? "host" : "join"),
                                   "VELMORA_NET_PORT=" + std::to_string(port), "VELMORA_NET_SEARCH=127.0.0.1",
                                   "VELMORA_NET_WAIT_MS=" + std::to_string(waitMs),
                                   "VELMORA_NET_TIMEOUT_MS=" + std::to_string(peerTimeoutMs)}));
        if (chdir(dir.Path().c_str()) != 0) return nullptr;
        return p;
    }
    // Gives the first line's text from `start` up to its end, or to the end of the log when no
    // newline follows. A missing line gives an empty string, and two of those compare equal, so a
    // test must first make sure the line is there.
    static std::string Line(const std::string& log, const std::string& start) {
        const size_t at = log.find(start);
        return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
    }

    testsupport::ScopedTempDir dir;
    int port = 0;
};

// Slot 1 leads slot 0 in both events: a best mark of 19.5 against 18.25, and first place against
// second in the race.
const char kMatchIni[] =
    "[EVENTO]\nPRUEBAS=9,0\nTICKS=30\n"
    "[SLOT0]\nMARCAS=17.5,18.25,0\nTIEMPO=101000\nPUESTO=2\n"
    "[SLOT1]\nMARCAS=19.5,0,0\nTIEMPO=100000\nPUESTO=1\n";

// The script cannot know how long a copy waits for its peer, so it presses Return blindly at a
// steady pace. With 400 presses it lasts 5 + 400 x 4 = 1605 idle ticks besides the presses.
std::string EnterEveryFewTicks(int times) {
    std::string s = "- x5\n";
    for (int i = 0; i < times; ++i) s += "keys=RETURN\n- x4\n";
    return s;
}

TEST_F(LauncherNetRun, TwoCopiesPlayAnAttemptEventAndARaceAndAgreeOnThePlaces) {
    auto host = Side("host", kMatchIni, EnterEveryFewTicks(400), "9+0,3,1,0", 60000, 20000);
    auto client = Side("client", kMatchIni, EnterEveryFewTicks(400), "9+0,3,1,0", 60000, 20000);
    ASSERT_TRUE(host && client);
    // Event 0 is the last in the list, so its return means that both events are over on that side.
    for (GameProcess* p : {host.get(), client.get()})
        ASSERT_TRUE(p->WaitFor("TestLauncher: back from event 0", 240)) << p->Log();
    const std::string hostPlaces = Line(host->Log(), "TestLauncher: back from event 9");
    int places[8] = {};
    // Eight conversions prove that the line carries a place for every slot; fewer would leave
    // zeros in the array.
    ASSERT_EQ(std::sscanf(hostPlaces.c_str(), "TestLauncher: back from event 9 places %d %d %d %d %d %d %d %d",
                          &places[0], &places[1], &places[2], &places[3], &places[4], &places[5], &places[6],
                          &places[7]),
              8)
        << hostPlaces;
    // Sorted, the places must read 1 to 8, which rules out a shared or skipped place. Only the
    // array is sorted; the comparison below uses the untouched line, so the copies must also agree
    // on who took which place.
    std::sort(places, places + 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(places[i], i + 1) << hostPlaces;
    EXPECT_EQ(hostPlaces, Line(client->Log(), "TestLauncher: back from event 9")) << host->Log() << client->Log();
    EXPECT_EQ(Line(host->Log(), "TestLauncher: back from event 0"),
              Line(client->Log(), "TestLauncher: back from event 0"));
    for (GameProcess* p : {host.get(), client.get()}) {
        EXPECT_NE(p->Log().find("screen: Init_ResSaltos"), std::string::npos);
        EXPECT_NE(p->Log().find("screen: Init_ResCarreras"), std::string::npos);
        // The script holds no Escape, so the copies are still running and have to be ended from
        // here.
        p->Signal(SIGTERM);
        EXPECT_EQ(p->Wait(60), 1);
    }
}

TEST_F(LauncherNetRun, TheHostComesBackWhenTheClientDiesInTheResults) {
    // A peer silent for 5 s is gone; the barrier gives up after 20 s.
    constexpr int kWaitMs = 20000, kPeerMs = 5000;
    // One Return starts the event and no key follows, so the host cannot leave the results by its
    // own script; only the loss of the client can bring it back.
    const std::string once = "- x5\nkeys=RETURN\n";
    auto host = Side("host", kMatchIni, once, "9,3,1,0", kWaitMs, kPeerMs);
    auto client = Side("client", kMatchIni, once, "9,3,1,0", kWaitMs, kPeerMs);
    ASSERT_TRUE(host && client);
    // Both sides must have reached the results before the kill, or the test would cover a loss
    // during the event instead.
    ASSERT_TRUE(client->WaitFor("screen: Init_ResSaltos", 240)) << client->Log();
    ASSERT_TRUE(host->WaitFor("screen: Init_ResSaltos", 60)) << host->Log();
    const auto killed = std::chrono::steady_clock::now();
    // SIGKILL cannot be caught, so the client sends no farewell and the host has to notice the
    // silence.
    client->Signal(SIGKILL);
    // This wait of 120 s is longer than the 60 s allowed below, so a host that returns late is
    // reported by the time check with its log line present.
    ASSERT_TRUE(host->WaitFor("TestLauncher: back from event 9", 120)) << host->Log();
    // Within the barrier's wait (slack for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(kWaitMs + 40000));
    EXPECT_NE(host->Log().find("TestLauncher: back from event 9"), std::string::npos);
    host->Signal(SIGTERM);
    EXPECT_EQ(host->Wait(60), 1) << host->Log();
}

}  // namespace

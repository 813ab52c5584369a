// The swimming race over the network in the real game: two copies of the
// harness program, host and client on 127.0.0.1 through the test launcher,
// each swimming its own swimmer (alternate keys, a breath every 110 ticks).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/game/harness/NetRunSupport.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using runtest::At;
using testsupport::GameProcess;

// Enter in the launcher, the presentation cut with V, the gun awaited, then
// `strokes` ticks of strokes; Enter through the results until the launcher
// is back, and Escape to quit.
std::string Script(int strokes) {
    std::string s = "- x5\nkeys=RETURN\n";
    for (int i = 0; i < 6; ++i) s += "- x19\nkeys=V\n";
    s += "wait=race: gun\n";
    for (int t = 0; t < strokes; ++t)
        s += std::string("keys=") + (t % 2 ? "B" : "C") + (t % 110 == 109 ? ",V" : "") + "\n";
    s += "keys=RETURN wait=TestLauncher: back from event\n- x4\nkeys=ESCAPE\n- x4\nkeys=ESCAPE\n";
    return s;
}

using SwimmingNetRun = netrun::NetRun;

TEST_F(SwimmingNetRun, HostAndClientSwimAFiftyAndBookTheSamePlacesTimesAndLanes) {
    auto host = Side("host", Script(1300), "19,3,1,0", 20000);
    auto client = Side("client", Script(1300), "19,3,1,0", 20000);
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "TestLauncher: back from event 19", 600)) << host->Log() << client->Log();
    for (GameProcess* p : {host.get(), client.get()})
        EXPECT_TRUE(testsupport::InOrder(p->Log(), {"screen: Initnatacion", "race: network", "race: gun after",
                                                    "TestLauncher: back from event 19"}))
            << p->Log();
    EXPECT_NE(host->Log().find("race: slot 1 finished over the network"), std::string::npos) << host->Log();
    const std::string h = Block("host"), c = Block("client");
    ASSERT_EQ(h.size(), 28332u);
    ASSERT_EQ(c.size(), 28332u);
    int places = 0;
    for (int i = 0; i < 8; ++i) {
        const size_t lane = runtest::Country(i) + 16, reaction = runtest::Country(i) + 36;
        EXPECT_EQ(At<int32_t>(h, runtest::Puesto(i)), At<int32_t>(c, runtest::Puesto(i))) << i;
        EXPECT_FLOAT_EQ(At<float>(h, runtest::Resultado(i)), At<float>(c, runtest::Resultado(i))) << i;
        EXPECT_EQ(At<int32_t>(h, lane), At<int32_t>(c, lane)) << i;
        EXPECT_FLOAT_EQ(At<float>(h, reaction), At<float>(c, reaction)) << i;
        EXPECT_GT(At<float>(h, runtest::Resultado(i)), 15000.0f) << i;  // a 50 m takes seconds
        places |= 1 << At<int32_t>(h, runtest::Puesto(i));
    }
    EXPECT_EQ(places, 0x1FE) << "places 1-8 once each";
    EXPECT_EQ(host->Wait(60), 1) << host->Log();
    EXPECT_EQ(client->Wait(60), 1) << client->Log();
}

TEST_F(SwimmingNetRun, TheHostLeavesTheRaceWhenTheClientDies) {
    constexpr int kTimeoutMs = 8000;  // the peer time-out
    auto host = Side("host", Script(300), "20,3,1,0", kTimeoutMs);
    auto client = Side("client", Script(1300), "20,3,1,0", kTimeoutMs);
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "race: gun after", 400)) << host->Log() << client->Log();
    client->Signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(host->WaitFor("TestLauncher: back from event 20", 120)) << host->Log();
    // Through the peer time-out, not the 60 s barrier (slack for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(kTimeoutMs + 37000));
    EXPECT_EQ(host->Wait(60), 1) << host->Log();
    client->Wait(10);
}

}  // namespace

// Network races in the real game: two copies of the harness program, each in
// its own folder with its own script, host and client on 127.0.0.1 through
// the test launcher's network path, under the test X server in test mode.
// A press before the gun only keeps a runner's speed at 0 over the network,
// so the scripts mash from the start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/NetRunSupport.h"
#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using runtest::At;
using testsupport::GameProcess;

// Enter in the launcher, the `start` lines, then `ticks` of the running keys
// in turn (V, the jump, every `jump` ticks when non-zero), then Enter through
// whatever screens follow the race.
std::string Script(int ticks, int jump, const std::string& start = "") {
    std::string s = "- x5\nkeys=RETURN\n" + start;
    for (int t = 0; t < ticks; ++t) s += std::string("keys=") + (t % 2 ? "B" : "C") + (jump && t % jump == 0 ? ",V" : "") + "\n";
    for (int i = 0; i < 200; ++i) s += "- x4\nkeys=RETURN\n";
    return s;
}

// A distance race: C cuts the presentation, then from the gun the rhythm
// keys in turn every other tick until the velocity level fills, then every
// sixth (the rhythm holds in its zone), the out-a-lane key at the ticks of
// `lanes`; Enter from the results on.
std::string DistanceScript(int ticks, const std::vector<int>& lanes) {
    std::string s = "- x5\nkeys=RETURN\nkeys=C wait=race: gun\n";
    int press = 0;
    for (int t = 0; t < ticks; ++t) {
        std::string keys;
        if (t < 120 ? t % 2 == 0 : t % 6 == 0) keys = press++ % 2 ? "B" : "C";
        for (int l : lanes)
            if (t == l) keys += keys.empty() ? "G" : ",G";
        s += keys.empty() ? "-\n" : "keys=" + keys + "\n";
    }
    s += "wait=screen: Init_ResCarreras\n";
    for (int i = 0; i < 200; ++i) s += "- x4\nkeys=RETURN\n";
    return s;
}

// The lane changes a log holds, in order: "slot lane" per change; `remote`
// the received ones.
std::vector<std::string> Lanes(const std::string& log, bool remote) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = log.find("race: slot ", at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end - at);
        at = end;
        int slot = -1, lane = -1;
        if (std::sscanf(line.c_str(), "race: slot %d to lane %d", &slot, &lane) != 2) continue;
        if ((line.find("over the network") != std::string::npos) == remote)
            out.push_back(std::to_string(slot) + " " + std::to_string(lane));
    }
    return out;
}

using TrackNetRun = netrun::NetRun;

// Both blocks hold the same places, times and reactions for every slot
// (the computer runners' reactions above 0 when `cpuReacts`).
void ExpectSameBooking(const std::string& host, const std::string& client, int runners, bool cpuReacts = true) {
    ASSERT_EQ(host.size(), 28332u);
    ASSERT_EQ(client.size(), 28332u);
    for (int i = 0; i < runners; ++i) {
        EXPECT_EQ(At<int32_t>(host, runtest::Puesto(i)), At<int32_t>(client, runtest::Puesto(i))) << i;
        EXPECT_FLOAT_EQ(At<float>(host, runtest::Resultado(i)), At<float>(client, runtest::Resultado(i))) << i;
        EXPECT_GT(At<float>(host, runtest::Resultado(i)), 5000.0f) << i;
        const size_t reaccion = runtest::Country(i) + 36;
        EXPECT_FLOAT_EQ(At<float>(host, reaccion), At<float>(client, reaccion)) << i;
        if (i >= 2 && cpuReacts) {  // the mashers react in the gun's tick
            EXPECT_GT(At<float>(host, reaccion), 0.0f) << i;
        }
    }
}

TEST_F(TrackNetRun, HostAndClientRunAHundredAndBookTheSamePlacesAndTimes) {
    auto host = Side("host", Script(1500, 0), "0,3,1,0");
    auto client = Side("client", Script(1500, 0), "0,3,1,0");
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "TestLauncher: back from event 0", 600)) << host->Log() << client->Log();
    for (GameProcess* p : {host.get(), client.get()})
        EXPECT_TRUE(testsupport::InOrder(p->Log(), {"screen: Initvelocidad", "race: network", "race: gun",
                                                    "TestLauncher: back from event 0"}))
            << p->Log();
    EXPECT_NE(host->Log().find("race: slot 1 finished over the network"), std::string::npos) << host->Log();
    ExpectSameBooking(Block("host"), Block("client"), 8);
    for (GameProcess* p : {host.get(), client.get()}) {
        p->Signal(SIGTERM);
        p->Wait(60);
    }
}

TEST_F(TrackNetRun, AHurdleTheClientKnocksFallsOnTheHostAndTheHostLeavesWhenTheClientDies) {
    // A 15 s peer time-out: a loaded machine can hold a copy's frame loop
    // for seconds while the event loads. The barriers wait three minutes,
    // so leaving through the time-out shows.
    netWaitMs = 180000;
    auto host = Side("host", Script(1500, 0), "3,3,1,0", 15000);
    auto client = Side("client", Script(1500, 20), "3,3,1,0", 15000);
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "race: gun", 400)) << host->Log() << client->Log();
    ASSERT_TRUE(host->WaitFor("knocked by slot 1 over the network", 120)) << host->Log() << client->Log();
    client->Signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(host->WaitFor("TestLauncher: back from event 3", 120)) << host->Log();
    // Through the peer time-out, not the barrier (slack for a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(15 + 60));
    host->Signal(SIGTERM);
    host->Wait(60);
}

// A 4 x 100 m: each copy runs its own team (the host also the six computer
// teams), the baton of the other machine's team moves on its 19, both books agree.
TEST_F(TrackNetRun, HostAndClientRunAFourByHundredAndBookTheSamePlacesAndTimes) {
    const std::string script = Script(1600, 0, "keys=C wait=race: gun\n");
    auto host = Side("host", script, "17,3,1,0", 20000);
    auto client = Side("client", script, "17,3,1,0", 20000);
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "TestLauncher: back from event 17", 600)) << host->Log() << client->Log();
    for (GameProcess* p : {host.get(), client.get()}) {
        EXPECT_TRUE(testsupport::InOrder(p->Log(), {"screen: Initrelevos", "race: network", "race: gun",
                                                    "race: baton of team", "TestLauncher: back from event 17"}))
            << p->Log();
    }
    EXPECT_NE(host->Log().find("race: slot 1 finished over the network"), std::string::npos) << host->Log();
    // Every hand-over of the other machine's team reached each side.
    EXPECT_TRUE(testsupport::InOrder(host->Log(), {"race: baton of team 1 to leg 1", "race: baton of team 1 to leg 2",
                                                   "race: baton of team 1 to leg 3"}))
        << host->Log();
    EXPECT_TRUE(testsupport::InOrder(client->Log(), {"race: baton of team 0 to leg 1", "race: baton of team 0 to leg 2",
                                                     "race: baton of team 0 to leg 3"}))
        << client->Log();
    ExpectSameBooking(Block("host"), Block("client"), 8, false);
    for (GameProcess* p : {host.get(), client.get()}) {
        p->Signal(SIGTERM);
        p->Wait(60);
    }
}

// Times of a run's lines holding `text`.
int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// A third human: the test peer joins as slot 2 or 1 and, all through the
// 110 m hurdles, sends messages the others must drop (host-only types,
// other slots' states, finishes and hurdles, sizes off by one, NaN, a
// repeated finish, an earlier race's barrier tags, forged origins and
// senders) while playing its own runner: it knocks hurdle 4 and finishes
// in 14.87 s with a 187 ms reaction. Both copies book the same race, the
// peer's genuine finish, and none of the forged effects.
TEST_F(TrackNetRun, AThirdPlayerForgingMessagesAllRaceLongChangesNothingTheOthersBook) {
    auto host = Side("host", Script(1500, 0), "3,3,1,0", 20000, ":3");
    auto client = Side("client", Script(1500, 20), "3,3,1,0", 20000, ":3");
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(host->WaitFor("screen: Init_TestLauncher", 60)) << host->Log();
    mkdir((dir.Path() + "/peerlock").c_str(), 0700);
    GameProcess peer(RACE_PEER_BIN, {"--forge", "--knock", "4", "--finish-ms", "14870", "--seconds", "240"},
                     dir.Path() + "/peerlock",
                     {"VELMORA_NET_PORT=" + std::to_string(port), "VELMORA_NET_SEARCH=127.0.0.1",
                      "VELMORA_NET_TIMEOUT_MS=20000"});
    ASSERT_TRUE(peer.WaitFor("peer: joined, slot", 60)) << peer.Log() << host->Log();
    const size_t at = peer.Log().find("peer: joined, slot ");
    const int slot = std::atoi(peer.Log().c_str() + at + std::strlen("peer: joined, slot "));
    ASSERT_TRUE(slot == 1 || slot == 2) << peer.Log();
    const int other = 3 - slot;

    ASSERT_TRUE(BothReach(*host, *client, "TestLauncher: back from event 3", 300))
        << host->Log() << client->Log() << peer.Log();
    ASSERT_TRUE(peer.WaitFor("peer: results", 30)) << peer.Log();
    EXPECT_TRUE(testsupport::InOrder(peer.Log(), {"peer: go, slot", "peer: gun", "peer: knocked hurdle 4",
                                                  "peer: finished in 14870 ms", "peer: results: place"}))
        << peer.Log();
    EXPECT_EQ(peer.Log().find("peer: abort"), std::string::npos) << peer.Log();

    // Both copies: the same places, times and reactions; the peer's own
    // finish as it sent it first (not its repeat at 9 s); no forged 5 s
    // finish of another slot.
    const std::string hb = Block("host"), cb = Block("client");
    ExpectSameBooking(hb, cb, 8);
    EXPECT_FLOAT_EQ(At<float>(hb, runtest::Resultado(slot)), 14870.0f);
    EXPECT_FLOAT_EQ(At<float>(hb, runtest::Country(slot) + 36), 187.0f);
    int places = 0;
    for (int i = 0; i < 8; ++i) {
        places |= 1 << At<int32_t>(hb, runtest::Puesto(i));
        EXPECT_GT(At<float>(hb, runtest::Resultado(i)), 10000.0f) << i;
    }
    EXPECT_EQ(places, 0x1FE) << "places 1-8 once each";
    EXPECT_NE(peer.Log().find("results: place " + std::to_string(At<int32_t>(hb, runtest::Puesto(slot))) +
                              " time 148700"),
              std::string::npos)
        << peer.Log();

    // Logs: each client's finish booked once by the host; the peer's one
    // hurdle and no forged one shows on either copy; nothing paused.
    EXPECT_EQ(Count(host->Log(), "race: slot " + std::to_string(slot) + " finished over the network"), 1);
    EXPECT_EQ(Count(host->Log(), "race: slot " + std::to_string(other) + " finished over the network"), 1);
    for (GameProcess* p : {host.get(), client.get()}) {
        EXPECT_EQ(Count(p->Log(), "knocked by slot " + std::to_string(slot) + " over"), 1) << p->Log();
        EXPECT_NE(p->Log().find("hurdle 4 knocked by slot " + std::to_string(slot)), std::string::npos);
        EXPECT_EQ(p->Log().find("red: espera abandonada"), std::string::npos) << p->Log();
    }
    for (GameProcess* p : {host.get(), client.get(), &peer}) {
        p->Signal(SIGTERM);
        p->Wait(60);
    }
    // It forged all race long: at least one round of every kind.
    const size_t sent = peer.Log().find("forged messages sent");
    ASSERT_NE(sent, std::string::npos) << peer.Log();
    const size_t comma = peer.Log().rfind(", ", sent);
    EXPECT_GE(std::atoi(peer.Log().c_str() + comma + 2), 100) << peer.Log();
}

// Four runners (two computer runners). The whole 800 m takes about 4700
// ticks: CI runs its first lap (the race ends at its first crossing of the
// line, 400 m); VELMORA_TEST_LAPS=2 in the test's environment runs it whole.
TEST_F(TrackNetRun, HostAndClientRunAnEightHundredWhereTheClientChangesLaneAndBookTheSame) {
    const auto began = std::chrono::steady_clock::now();
    const char* laps = std::getenv("VELMORA_TEST_LAPS");
    const std::string cut = std::string("VELMORA_TEST_LAPS=") + (laps && *laps ? laps : "1");
    const int ticks = laps && std::atoi(laps) > 1 ? 3600 : 1600;
    const std::vector<std::string> env = {cut, "VELMORA_TEST_COMPETITORS=4"};
    auto host = Side("host", DistanceScript(ticks, {}), "13,3,1,0", 20000, "", env);
    auto client = Side("client", DistanceScript(ticks, {500, 560, 620}), "13,3,1,0", 20000, "", env);
    ASSERT_TRUE(host && client);
    ASSERT_TRUE(BothReach(*host, *client, "TestLauncher: back from event 13", ticks > 1600 ? 2400 : 900))
        << host->Log() << client->Log();
    for (GameProcess* p : {host.get(), client.get()})
        EXPECT_TRUE(testsupport::InOrder(p->Log(), {"screen: Initfondo", "race: network", "race: gun",
                                                    "TestLauncher: back from event 13"}))
            << p->Log();
    EXPECT_NE(host->Log().find("race: slot 1 finished over the network"), std::string::npos) << host->Log();
    ExpectSameBooking(Block("host"), Block("client"), 4);
    // Both saw the same lane changes: each machine's own, and the other's.
    const std::vector<std::string> clientOwn = Lanes(client->Log(), false);
    ASSERT_FALSE(clientOwn.empty()) << client->Log();
    for (const std::string& change : clientOwn) EXPECT_EQ(change.substr(0, 2), "1 ");
    EXPECT_EQ(clientOwn, Lanes(host->Log(), true));
    EXPECT_EQ(Lanes(host->Log(), false), Lanes(client->Log(), true));
    std::printf("800 m over the network: %zu lane changes of the client, %zu of the host, %.0f s\n", clientOwn.size(),
                Lanes(host->Log(), false).size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    for (GameProcess* p : {host.get(), client.get()}) {
        p->Signal(SIGTERM);
        p->Wait(60);
    }
}

}  // namespace

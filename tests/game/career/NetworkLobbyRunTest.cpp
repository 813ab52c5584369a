// Copies of the real program (test mode, the sample kit, own folders and
// lock folders, one free port on 127.0.0.1) from the intro through the main
// menu into the network lobby: the first hosts, the others join one after
// another. A whole women's series (the 100 m, then the long jump) played to
// its end on three copies; and players who leave: a client closed in the
// lobby, a client killed in a race, the host killed in an event.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/career/MultiplayerScripts.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::FindLine;
using testsupport::GameProcess;
using testsupport::InOrder;
using Clock = std::chrono::steady_clock;

// Barriers give up after kWaitMs; a peer silent for kPeerMs is gone (the
// whole series allows a copy stalled longer on a loaded machine).
constexpr int kWaitMs = 20000, kPeerMs = 5000, kSeriesPeerMs = 20000;
// What a copy may take beyond a network limit to show it on a loaded machine.
constexpr int kSlackS = 40;

// The intro skipped, the carousel to multiplayer, the network.
void ToLobby(testsupport::ScriptBuilder& s) {
    s.Raw("wait=screen: InitVisor");
    s.Idle(5);
    s.Key("RETURN");
    multiscript::ToSelection(s);
    s.Click(356, 317);  // the network
    s.Key("RETURN");
    s.Raw("wait=screen: Init_MultiMenu");
    s.Idle(10);
}

// The host waits for `clients` players, picks women and the rows, starts.
void HostStarts(testsupport::ScriptBuilder& s, int clients, bool hundred, bool longJump,
                const std::string& thenWait = "") {
    for (int c = 1; c <= clients; ++c) s.Raw("wait=MultiMenu: slot " + std::to_string(c) + " ready");
    if (!thenWait.empty()) s.Raw("wait=" + thenWait);
    s.Idle(20);
    s.Click(79, 188);                       // women
    if (longJump) s.Click(126, 335);        // row 15, the long jump
    if (hundred) s.Click(16, 235);          // row 0, the 100 m
    s.Idle(10);
    s.Click(600, 438);  // start
}

void ClientCountry(testsupport::ScriptBuilder& s, int slot) {
    s.Idle(10);
    s.Click(612, 160 + 25 * slot);  // own country, one up (8, a newcomer's, to 9)
}

// The results: the host goes on (once every mark is in), a client follows.
void Results(testsupport::ScriptBuilder& s, bool host) {
    if (host) s.Raw("keys=RETURN wait=screen: Init_MultiRun");
}

// The 100 m: the presentation cut, both running keys mashed to the results.
void Hundred(testsupport::ScriptBuilder& s, bool host) {
    s.Raw("wait=screen: Initvelocidad");
    s.Idle(5);
    s.Key("RETURN");
    s.Raw("keys=C,B wait=screen: Init_ResCarreras");
    Results(s, host);
}

// The long jump, three attempts: standing, the run-up pumped with C and B,
// the angle raised with V near the board and let go, the landing, C to go on.
void LongJump(testsupport::ScriptBuilder& s, bool host) {
    s.Raw("wait=screen: InitSaltoL");
    for (int attempt = 0; attempt < 3; ++attempt) {
        s.Idle(100);
        for (int i = 0; i < 120; ++i) s.Raw(i % 2 ? "keys=C" : "keys=B");
        for (int i = 0; i < 26; ++i) s.Raw(i % 2 ? "keys=C,V" : "keys=B,V");
        s.Idle(300);
        s.Key("C");
        s.Idle(4);
    }
    s.Raw("keys=C wait=screen: Init_ResSaltos");
    Results(s, host);
}

// "<key> <word>" of the first line holding `key`, or "".
std::string Word(const std::string& log, const std::string& key, size_t from = 0) {
    const size_t at = log.find(key, from);
    if (at == std::string::npos) return "";
    const size_t end = log.find('\n', at);
    return log.substr(at, (end == std::string::npos ? log.size() : end) - at);
}

// Every line holding `key`, in order.
std::vector<std::string> Lines(const std::string& log, const std::string& key) {
    std::vector<std::string> lines;
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    return lines;
}

// The places of a "back from event" line.
std::vector<int> Places(const std::string& line) {
    std::vector<int> places;
    const size_t from = line.find("places "), to = line.find(", marks");
    if (from == std::string::npos || to == std::string::npos) return places;
    std::istringstream in(line.substr(from + 7, to - from - 7));
    for (int p; in >> p;) places.push_back(p);
    return places;
}

class NetworkRun : public ::testing::Test {
protected:
    // Copy i in folder pc<i>; it enters once the one before is in the
    // session (one host).
    GameProcess* Start(const std::string& name, const std::string& script, int peerMs) {
        const int i = static_cast<int>(games.size());
        const std::string folder = dir.Path() + "/pc" + std::to_string(i);
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/lock").c_str(), 0700);
        if (chdir(folder.c_str()) != 0) return nullptr;
        std::string error;
        EXPECT_TRUE(testkit::LinkInto("", &error)) << error;
        testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n"));
        testsupport::WriteFile("setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\n"
                                                        "CONTROL=1\r\nSONIDO=0\r\nMUSICA=0\r\n"));
        testsupport::WriteFile("input.txt", script);
        games.push_back(std::make_unique<GameProcess>(
            VELMORA_BIN, std::vector<std::string>{"--input-script", "input.txt"}, folder + "/lock",
            std::vector<std::string>{"VELMORA_TEST_MODE=1", "VELMORA_TEST_DRAW_EVERY=8",
                                     "VELMORA_PLAYER_NAME=" + name, "VELMORA_NET_PORT=" + std::to_string(port),
                                     "VELMORA_NET_SEARCH=127.0.0.1", "VELMORA_NET_WAIT_MS=" + std::to_string(kWaitMs),
                                     "VELMORA_NET_TIMEOUT_MS=" + std::to_string(peerMs)}));
        if (chdir(dir.Path().c_str()) != 0) return nullptr;
        GameProcess* g = games.back().get();
        if (!g->Started() || !Reach({g}, "MultiMenu: in the session", 240)) return nullptr;
        return g;
    }
    // Reads every copy's log in turn (no pipe fills) until each of `which`
    // holds a line starting with `line` (a script's own "wait=<line> timed
    // out" does not count).
    bool Reach(const std::vector<GameProcess*>& which, const std::string& line, int seconds) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            bool all = true;
            for (auto& g : games) {
                const bool wanted = std::find(which.begin(), which.end(), g.get()) != which.end();
                g->Drain(30);
                all = all && (!wanted || FindLine(g->Log(), line) != std::string::npos);
            }
            if (all) return true;
            if (Clock::now() > end) return false;
        }
    }
    // Until `line` follows `after` in the copy's log.
    bool ReachAfter(GameProcess* g, const std::string& after, const std::string& line, int seconds) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const size_t at = FindLine(g->Log(), after);
            if (at != std::string::npos && FindLine(g->Log(), line, at) != std::string::npos) return true;
            if (Clock::now() > end) return false;
            for (auto& other : games) other->Drain(30);
        }
    }
    std::string Logs() const {
        std::string all;
        for (size_t i = 0; i < games.size(); ++i) all += "--- copy " + std::to_string(i) + "\n" + games[i]->Log();
        return all;
    }
    void SetUp() override { port = testsupport::FreeUdpPort(); }
    void TearDown() override {
        for (auto& g : games) {
            g->Signal(SIGTERM);
            g->Wait(30);
        }
    }

    testsupport::ScopedTempDir dir;
    int port = 0;
    std::vector<std::unique_ptr<GameProcess>> games;
};

TEST_F(NetworkRun, ThreeCopiesPlayAWomensSeriesToTheEndWithTheSameResults) {
    const char* const names[3] = {"HOST", "ANA", "BRUNO"};
    for (int i = 0; i < 3; ++i) {
        testsupport::ScriptBuilder s;
        ToLobby(s);
        if (i == 0) {
            // The clients' country changes are in before the start.
            s.Raw("wait=MultiMenu: slot 1 country 9");
            s.Raw("wait=MultiMenu: slot 2 country 9");
            HostStarts(s, 2, true, true);
        } else {
            ClientCountry(s, i);
        }
        Hundred(s, i == 0);
        LongJump(s, i == 0);
        multiscript::QuitFromSelection(s);
        ASSERT_TRUE(Start(names[i], s.Text(), kSeriesPeerMs)) << Logs();
    }
    std::vector<GameProcess*> all;
    for (auto& g : games) all.push_back(g.get());
    ASSERT_TRUE(Reach(all, "Q7App: shutdown", 400)) << Logs();
    for (auto& g : games) EXPECT_EQ(g->Wait(30), 1) << g->Log();

    const std::string& host = games[0]->Log();
    EXPECT_TRUE(InOrder(host, {"MultiMenu: slot 1 ready", "MultiMenu: slot 2 ready"})) << host;
    const std::string block = Word(host, "MultiRun: block");
    ASSERT_FALSE(block.empty()) << host;
    const std::vector<std::string> results = Lines(host, "MultiRun: back from event");
    ASSERT_EQ(results.size(), 2u) << host;
    long long slowest = -1;
    for (auto& g : games) {
        const std::string& log = g->Log();
        EXPECT_TRUE(InOrder(log, {"screen: InitVisor", "screen: Init_MainMenu", "screen: Init_SelectPlayers",
                                  "screen: Init_MultiMenu", "MultiMenu: start", "players 3, sex 1, countries 8 9 9,",
                                  "screen: Init_MultiRun",
                                  "MultiRun: row 0 event 0", "screen: Initvelocidad", "race: gun",
                                  "screen: Init_ResCarreras", "MultiRun: back from event 0",
                                  "MultiRun: row 15 event 5", "screen: InitSaltoL", "screen: Init_ResSaltos",
                                  "MultiRun: back from event 5", "screen: Init_MultiMenu",
                                  "screen: Init_SelectPlayers", "screen: Init_MainMenu"}))
            << log;
        EXPECT_EQ(log.find("#! Init_MultiMenu"), std::string::npos) << log;
        // No wait given up in the series. The last results' barrier may be
        // on a copy whose peers passed it and left in the same receive pass
        // (their arrivals leave with their rows): it gives up, nothing lost.
        const size_t gaveUp = log.find("#! red");
        EXPECT_TRUE(gaveUp == std::string::npos || gaveUp > log.rfind("screen: Init_ResSaltos")) << log;
        EXPECT_EQ(log.find("MultiRun: the session was lost"), std::string::npos) << log;
        // The same block at the runner's first tick, the same places and
        // marks for every slot after each event.
        EXPECT_EQ(Word(log, "MultiRun: block"), block);
        EXPECT_EQ(Lines(log, "MultiRun: back from event"), results);
        long long ms = -1;
        const std::string first = Word(log, "MultiRun: first tick of event 0");
        EXPECT_EQ(std::sscanf(first.c_str(), "MultiRun: first tick of event 0, %lld ms", &ms), 1) << log;
        slowest = std::max(slowest, ms);
    }
    // Every competitor has a place, all different: three humans and a
    // computer rival make four.
    for (const std::string& line : results) {
        const std::vector<int> places = Places(line);
        ASSERT_EQ(places.size(), 4u) << line;
        std::vector<int> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sorted[i], i + 1) << line;
    }
    EXPECT_EQ(results[1].find(" 0.00/0.00/0.00"), std::string::npos) << "every competitor jumped: " << results[1];
    std::printf("%s\n", Word(host, "MultiMenu: start").c_str());
    for (const std::string& line : results) std::printf("%s\n", line.c_str());
    std::printf("start to the first event's first tick, slowest copy: %lld ms\n", slowest);
}

TEST_F(NetworkRun, AClientKilledInTheLobbyLeavesTheTableOneKilledInTheRaceEndsTheSeries) {
    const char* const names[3] = {"HOST", "ANA", "BRUNO"};
    for (int i = 0; i < 3; ++i) {
        testsupport::ScriptBuilder s;
        ToLobby(s);
        if (i == 0) HostStarts(s, 2, true, false, "MultiMenu: slot 2 left");
        s.Raw("wait=screen: Initvelocidad");
        s.Idle(5);
        s.Key("RETURN");
        s.Raw("keys=C,B wait=screen: Init_ResCarreras|screen: Init_SelectPlayers");
        ASSERT_TRUE(Start(names[i], s.Text(), kPeerMs)) << Logs();
    }
    GameProcess* host = games[0].get();
    GameProcess* ana = games[1].get();
    ASSERT_TRUE(Reach({host}, "MultiMenu: slot 2 ready", 120)) << Logs();
    games[2]->Signal(SIGKILL);
    Clock::time_point killed = Clock::now();
    ASSERT_TRUE(Reach({host}, "MultiMenu: slot 2 left, players 2", kWaitMs / 1000 + kSlackS)) << Logs();
    // The other two go on and start the 100 m together.
    ASSERT_TRUE(Reach({host, ana}, "race: gun", 240)) << Logs();
    for (GameProcess* g : {host, ana})
        EXPECT_TRUE(InOrder(g->Log(), {"MultiMenu: start", "players 2", "MultiRun: row 0 event 0"})) << g->Log();
    ana->Signal(SIGKILL);
    killed = Clock::now();
    EXPECT_TRUE(ReachAfter(host, "race: gun", "screen: Init_SelectPlayers", kWaitMs / 1000 + kSlackS))
        << host->Log();
    EXPECT_TRUE(InOrder(host->Log(), {"race: gun", "MultiRun: the series was aborted", "screen: Init_SelectPlayers"}))
        << host->Log();
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_LT(seconds, kWaitMs / 1000.0 + kSlackS);
    EXPECT_EQ(host->Log().find("screen: Init_ResCarreras"), std::string::npos) << host->Log();
    std::printf("client killed in the race: the host at the selection after %.1f s\n", seconds);
}

TEST_F(NetworkRun, TheHostKilledInAnEventSendsBothClientsToTheSelection) {
    const char* const names[3] = {"HOST", "ANA", "BRUNO"};
    for (int i = 0; i < 3; ++i) {
        testsupport::ScriptBuilder s;
        ToLobby(s);
        if (i == 0) HostStarts(s, 2, false, true);
        s.Raw("wait=screen: InitSaltoL");
        // The clients stand at their first attempt: the host is lost while
        // the event is under way (a client jumping all three before the
        // time-out would end the event normally).
        s.Raw("wait=screen: Init_ResSaltos|screen: Init_SelectPlayers");
        ASSERT_TRUE(Start(names[i], s.Text(), kPeerMs)) << Logs();
    }
    std::vector<GameProcess*> clients = {games[1].get(), games[2].get()};
    ASSERT_TRUE(Reach({games[0].get(), clients[0], clients[1]}, "screen: InitSaltoL", 240)) << Logs();
    games[0]->Signal(SIGKILL);
    const Clock::time_point killed = Clock::now();
    for (GameProcess* g : clients) {
        EXPECT_TRUE(ReachAfter(g, "screen: InitSaltoL", "screen: Init_SelectPlayers", kWaitMs / 1000 + kSlackS))
            << g->Log();
        EXPECT_EQ(g->Log().find("screen: Init_ResSaltos"), std::string::npos) << g->Log();
        EXPECT_NE(g->Log().find("MultiRun: the series was aborted"), std::string::npos) << g->Log();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    EXPECT_LT(seconds, kWaitMs / 1000.0 + kSlackS);
    std::printf("host killed in the long jump: both clients at the selection after %.1f s\n", seconds);
}

}  // namespace

// Three copies of the real program (test mode, the sample kit, own folders
// and lock folders, one free port on 127.0.0.1) go from the main menu into
// the network lobby: the first hosts, the others join; the clients change
// country, the host picks women, the long jump and the 100 m, and starts
// once both clients have announced themselves. Every copy builds the same
// game block (same checksum) and its runner starts the 100 m first.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;

// One builder for a whole script: it tracks where the mouse is.
void ToLobby(testsupport::ScriptBuilder& s) {
    s.Raw("wait=screen: Init_MainMenu");
    s.Idle(5);
    for (int i = 0; i < 3; ++i) s.Click(440, 251);  // the carousel to multiplayer
    s.Click(328, 251);
    s.Raw("wait=screen: Init_SelectPlayers");
    s.Idle(3);
    s.Click(356, 317);  // the network
    s.Key("RETURN");
    s.Raw("wait=screen: Init_MultiMenu");
    s.Idle(10);
}

std::string HostScript() {
    testsupport::ScriptBuilder s;
    ToLobby(s);
    s.Raw("wait=MultiMenu: slot 1 ready");
    s.Raw("wait=MultiMenu: slot 2 ready");
    s.Idle(20);
    s.Click(79, 188);   // women
    s.Click(126, 335);  // row 15, the long jump
    s.Click(16, 235);   // row 0, the 100 m
    s.Idle(10);
    s.Click(600, 438);  // start
    s.Idle(200);
    return s.Text();
}

std::string ClientScript(int slot) {
    testsupport::ScriptBuilder s;
    ToLobby(s);
    s.Idle(10);
    s.Click(612, 160 + 25 * slot);  // own country, one up
    s.Idle(200);
    return s.Text();
}

// "block XXXXXXXX" of the start line, or "".
std::string Block(const std::string& log) {
    const size_t at = log.find("MultiMenu: start");
    if (at == std::string::npos) return "";
    const size_t b = log.find("block ", at);
    return b == std::string::npos ? "" : log.substr(b, 14);
}

TEST(NetworkLobbyRun, ThreeCopiesMeetStartAndBuildTheSameBlock) {
    testsupport::ScopedTempDir dir;
    const int port = 20000 + static_cast<int>((getpid() * 7) % 20000);
    const char* const names[3] = {"HOST", "ANA", "BRUNO"};
    std::vector<std::unique_ptr<GameProcess>> games;
    for (int i = 0; i < 3; ++i) {
        const std::string folder = dir.Path() + "/pc" + std::to_string(i);
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/lock").c_str(), 0700);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
        ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
        ASSERT_TRUE(testsupport::WriteFile("input.txt", i == 0 ? HostScript() : ClientScript(i)));
        games.push_back(std::make_unique<GameProcess>(
            VELMORA_BIN, std::vector<std::string>{"--input-script", "input.txt", "--start-screen", "menu"},
            folder + "/lock",
            std::vector<std::string>{"VELMORA_TEST_MODE=1", "VELMORA_PLAYER_NAME=" + std::string(names[i]),
                                     "VELMORA_NET_PORT=" + std::to_string(port), "VELMORA_NET_SEARCH=127.0.0.1",
                                     "VELMORA_NET_WAIT_MS=20000"}));
        ASSERT_TRUE(games.back()->Started());
        // Each enters after the one before is in the lobby: one host.
        ASSERT_TRUE(games.back()->WaitFor("screen: Init_MultiMenu", 240)) << games.back()->Log();
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    }
    for (auto& g : games) EXPECT_TRUE(g->WaitFor("MultiRun: row 0 event 0", 240)) << g->Log();
    for (auto& g : games) {
        g->Signal(SIGTERM);
        g->Wait(60);
    }
    const std::string block = Block(games[0]->Log());
    ASSERT_FALSE(block.empty()) << games[0]->Log();
    for (int i = 1; i < 3; ++i) EXPECT_EQ(Block(games[i]->Log()), block) << games[i]->Log();
    for (auto& g : games) {
        EXPECT_TRUE(testsupport::InOrder(g->Log(), {"screen: Init_SelectPlayers", "screen: Init_MultiMenu",
                                                    "MultiMenu: start", "players 3", "screen: Init_MultiRun",
                                                    "MultiRun: row 0 event 0"}))
            << g->Log();
        EXPECT_EQ(g->Log().find("#! Init_MultiMenu"), std::string::npos) << g->Log();
    }
    EXPECT_TRUE(testsupport::InOrder(games[0]->Log(), {"MultiMenu: slot 1 ready", "MultiMenu: slot 2 ready"}));
}

}  // namespace

#pragma once
// Two copies of the harness program in the real game, each in its own folder
// with its own script, host and client on 127.0.0.1 through the test
// launcher's network path, under the test X server in test mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace netrun {

using testsupport::BothReach;
using testsupport::GameProcess;

class NetRun : public ::testing::Test {
protected:
    void SetUp() override {
        port = testsupport::FreeUdpPort();
        for (const char* side : {"host", "client"}) mkdir((dir.Path() + "/" + side).c_str(), 0755);
    }
    std::unique_ptr<GameProcess> Side(const char* side, const std::string& script, const std::string& start,
                                      int peerTimeoutMs = 20000,
                                      const std::string& players = "", std::vector<std::string> more = {}) {
        const std::string folder = dir.Path() + "/" + side;
        if (chdir(folder.c_str()) != 0) return nullptr;
        runtest::PrepareFolder(script);
        mkdir((folder + "/lock").c_str(), 0700);
        // `more`: further variables of this run (VELMORA_TEST_LAPS, ...). No
        // pixels are looked at: one pass in 32 draws.
        more.insert(more.end(), {"VELMORA_TEST_START=" + start,
                                 std::string("VELMORA_TEST_NET=") + (side[0] == 'h' ? "host" : "join") + players,
                                 "VELMORA_NET_PORT=" + std::to_string(port), "VELMORA_NET_SEARCH=127.0.0.1",
                                 "VELMORA_NET_WAIT_MS=" + std::to_string(netWaitMs), "VELMORA_NET_TIMEOUT_MS=" + std::to_string(peerTimeoutMs),
                                 "VELMORA_TEST_DRAW_EVERY=32"});
        auto p = std::make_unique<GameProcess>(
            VELMORA_HARNESS_BIN,
            std::vector<std::string>{"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
            folder + "/lock", more);
        if (chdir(dir.Path().c_str()) != 0) return nullptr;
        return p;
    }
    std::string Block(const char* side) const { return runtest::Read(dir.Path() + "/" + side + "/testblock.sav"); }

    testsupport::ScopedTempDir dir;
    int port = 0;
    int netWaitMs = 60000;  // the match's barriers
};

}  // namespace netrun

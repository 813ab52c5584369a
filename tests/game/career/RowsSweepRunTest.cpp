// Events played as a new user plays them, in the real program (test mode,
// the sample kit, input scripts): a series of chosen rows on one split
// screen (two players, one keyboard) and in a network game of two copies
// met in the lobby. Each script mashes the players' keys until the runner
// logs the event's return, so any row goes through the same few lines.
//
// CI plays a few short rows; VELMORA_SWEEP_SPLIT and VELMORA_SWEEP_NET
// ("all", "none" or rows "0,3,12") pick others, VELMORA_SWEEP_SEX=1 the
// women (tools/sweep_rows.sh runs every row).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/services/EventTables.h"
#include "tests/game/career/MultiplayerScripts.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::BothReach;
using testsupport::GameProcess;
using testsupport::ScriptBuilder;

std::vector<int> Rows(const char* variable, const std::vector<int>& ci) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return ci;
    std::vector<int> rows;
    if (std::strcmp(text, "none") == 0) return rows;
    if (std::strcmp(text, "all") == 0) {
        for (int r = 0; r < kFilasPruebas; ++r) rows.push_back(r);
        return rows;
    }
    for (const char* at = text; *at;) {
        char* end = nullptr;
        const long r = std::strtol(at, &end, 10);
        if (end == at) break;
        if (r >= 0 && r < kFilasPruebas) rows.push_back(static_cast<int>(r));
        at = *end ? end + 1 : end;
    }
    return rows;
}

int Sex() {
    const char* text = std::getenv("VELMORA_SWEEP_SEX");
    return text && std::atoi(text) == 1 ? 1 : 0;
}

// One wait line pressing its keys= tokens in turn: a race's alternate keys
// (both players'), the action key now and then over the hurdles; Return
// once a round for the results screens.
std::string RaceMash(int event, bool two) {
    const bool hurdles = event == 3 || event == 4;
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += i % 2 ? "keys=B" : "keys=C";
        if (two) line += i % 2 ? ",NUMPAD6" : ",NUMPAD4";
        if (hurdles && i % 10 == 0) line += two ? ",V,NUMPAD5" : ",V";
        line += ' ';
    }
    return line + "keys=RETURN ";
}

// Turn-based events: the alternate keys with the action key, which runs,
// spins, lifts, aims, jumps and fires through every event's phases.
std::string TurnMash(bool two) {
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += i % 2 ? "keys=B,V" : "keys=C,V";
        if (two) line += i % 2 ? ",NUMPAD6,NUMPAD5" : ",NUMPAD4,NUMPAD5";
        line += ' ';
    }
    return line + "keys=RETURN ";
}

// The mark of `row` on the set-up screens (both lay the rows out alike).
void ClickRow(ScriptBuilder& s, int row) { s.Click(16 + 110 * (row / 10) + (row >= 20 ? 1 : 0), 235 + 20 * (row % 10)); }

// Each event: the presentation cut with V up to a race's gun, then the
// mash until the runner's line after the event.
void PlayRow(ScriptBuilder& s, int row, bool two, const std::string& back) {
    const int event = g_aOrdenPruebas[row];
    if (Multi_FilaCronometrada(row)) {
        s.Raw("keys=V wait=race: gun");
        s.Raw(RaceMash(event, two) + "wait=" + back);
    } else {
        s.Raw(TurnMash(two) + "wait=" + back);
    }
}

std::string SplitScript(const std::vector<int>& rows, int sex) {
    ScriptBuilder s;
    multiscript::ToSelection(s);
    s.Key("RETURN");  // split screen is the first choice
    s.Raw("wait=screen: Init_Split");
    s.Idle(5);
    if (sex) s.Click(79, 188);
    for (int r : rows) ClickRow(s, r);
    s.Click(600, 439);  // start
    s.Raw("wait=screen: Init_SplitRun");
    for (int r : rows)
        for (int turn = 0; turn < (Multi_FilaCronometrada(r) ? 1 : 2); ++turn)
            PlayRow(s, r, true, "SplitRun: back from event " + std::to_string(g_aOrdenPruebas[r]) + ",");
    s.Raw("wait=screen: Init_Split");
    s.Idle(5);
    s.Key("ESCAPE");
    multiscript::QuitFromSelection(s);
    return s.Text();
}

std::string NetScript(const std::vector<int>& rows, bool host, int sex) {
    ScriptBuilder s;
    multiscript::ToSelection(s);
    s.Click(356, 317);  // the network
    s.Key("RETURN");
    s.Raw("wait=screen: Init_MultiMenu");
    s.Idle(10);
    if (host) {
        s.Raw("wait=MultiMenu: slot 1 ready");
        s.Idle(20);
        if (sex) s.Click(79, 188);
        for (int r : rows) ClickRow(s, r);
        s.Idle(10);
        s.Click(600, 438);  // start
    }
    s.Raw("wait=screen: Init_MultiRun");
    for (int r : rows) {
        s.Raw("wait=MultiRun: row " + std::to_string(r) + " ");
        PlayRow(s, r, false, "MultiRun: back from event " + std::to_string(g_aOrdenPruebas[r]) + ",");
    }
    multiscript::QuitFromSelection(s);
    return s.Text();
}

void PrepareFolder(const std::string& script) {
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    ASSERT_TRUE(testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nFullScreen: 0\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile(
        "setup.ini", std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n")));
    // Records nobody beats: no finals after the races.
    std::string records(496, '\0');
    for (int i = 0; i < 124; ++i) {
        const float v = IsTimeRankedEvent(i % 31) ? 1.0f : 1.0e6f;
        std::memcpy(&records[4 * i], &v, 4);
    }
    std::remove("record.dat");  // the kit's is a link into the shared kit
    ASSERT_TRUE(testsupport::WriteFile("record.dat", records));
    ASSERT_TRUE(testsupport::WriteFile("input.txt", script));
}

std::vector<std::string> Env(std::vector<std::string> more) {
    more.push_back("VELMORA_TEST_MODE=1");
    more.push_back("VELMORA_TEST_DRAW_EVERY=32");  // no pixels are looked at
    more.push_back("VELMORA_SCRIPT_WAIT_S=400");  // a badly played pole vault takes minutes
    return more;
}

// The runner's "back from event E, places a b, results x y" lines of one
// event, in order.
std::vector<std::string> BackLines(const std::string& log, const std::string& runner, int event) {
    std::vector<std::string> lines;
    const std::string key = runner + ": back from event " + std::to_string(event) + ",";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        lines.push_back(log.substr(at + key.size(), log.find('\n', at) - at - key.size()));
    return lines;
}

// "" when the row ran through; else what went wrong. `turns` plays of it.
std::string RowFault(const std::string& log, const std::string& runner, int row, int turns) {
    const int event = g_aOrdenPruebas[row];
    const std::string started = runner + ": row " + std::to_string(row) + " event " + std::to_string(event);
    if (log.find(started) == std::string::npos) return "not started";
    if (BackLines(log, runner, event).size() < static_cast<size_t>(turns)) return "did not come back";
    return "";
}

// The whole log into $VELMORA_SWEEP_LOGS (by-hand sweeps), then a line per row.
void Report(const char* kind, const std::vector<int>& rows, const std::string& log, const std::string& runner) {
    if (const char* folder = std::getenv("VELMORA_SWEEP_LOGS")) {
        std::string name = std::string(folder) + "/" + kind;
        for (int r : rows) name += "-" + std::to_string(r);
        for (char& c : name)
            if (c == ' ') c = '_';
        if (FILE* f = std::fopen((name + ".log").c_str(), "w")) {
            std::fwrite(log.data(), 1, log.size(), f);
            std::fclose(f);
        }
    }
    for (int r : rows) {
        const int event = g_aOrdenPruebas[r];
        std::string fault = RowFault(log, runner, r, runner == "SplitRun" && !Multi_FilaCronometrada(r) ? 2 : 1);
        std::string seen;
        for (const std::string& back : BackLines(log, runner, event)) seen += " |" + back;
        std::printf("sweep %s row %2d event %2d: %s%s\n", kind, r, event, fault.empty() ? "ok" : fault.c_str(),
                    seen.c_str());
    }
}

TEST(RowsSweep, TwoPlayersOnOneScreenPlayEachRowOfTheSeries) {
    const std::vector<int> rows = Rows("VELMORA_SWEEP_SPLIT", {3, 18});
    if (rows.empty()) GTEST_SKIP() << "VELMORA_SWEEP_SPLIT=none";
    testsupport::ScopedTempDir dir;
    PrepareFolder(SplitScript(rows, Sex()));
    mkdir("lock", 0700);
    GameProcess game(VELMORA_BIN, {"--input-script", "input.txt", "--start-screen", "menu"}, dir.Path() + "/lock",
                     Env({}));
    ASSERT_TRUE(game.Started());
    const int seconds = 120 + 150 * static_cast<int>(rows.size());
    EXPECT_EQ(game.Wait(seconds), 1) << game.Log();
    const std::string& log = game.Log();
    Report("split", rows, log, "SplitRun");
    for (int r : rows) {
        const bool timed = Multi_FilaCronometrada(r);
        EXPECT_EQ(RowFault(log, "SplitRun", r, timed ? 1 : 2), "") << "row " << r << "\n" << log;
        // Both players took part: a race places both, each turn places its player.
        const std::vector<std::string> back = BackLines(log, "SplitRun", g_aOrdenPruebas[r]);
        for (size_t turn = 0; turn < back.size() && turn < 2; ++turn) {
            int one = 0, two = 0;
            ASSERT_EQ(std::sscanf(back[turn].c_str(), " places %d %d", &one, &two), 2) << back[turn];
            if (timed || turn == 0) {
                EXPECT_GE(one, 1) << "row " << r;
            }
            if (timed || turn == 1) {
                EXPECT_GE(two, 1) << "row " << r;
            }
            if (timed) {
                EXPECT_NE(one, two) << "row " << r;
            }
        }
    }
    EXPECT_TRUE(testsupport::InOrder(log, {"Split: ", "screen: Init_SplitRun", "screen: Init_Split\n",
                                           "screen: Init_SelectPlayers", "screen: Init_MainMenu"}))
        << log;
    EXPECT_EQ(log.find("#! input script"), std::string::npos) << log;
}

TEST(RowsSweep, TwoCopiesMeetInTheLobbyAndPlayEachRowWithTheSameResults) {
    // CI plays row 21 only: row 0 through the lobby, checked on three copies,
    // is multiplayer_net_run_test's.
    const std::vector<int> rows = Rows("VELMORA_SWEEP_NET", {21});
    if (rows.empty()) GTEST_SKIP() << "VELMORA_SWEEP_NET=none";
    testsupport::ScopedTempDir dir;
    const int port = testsupport::FreeUdpPort();
    const char* const names[2] = {"HOST", "ANA"};
    std::vector<std::unique_ptr<GameProcess>> games;
    for (int i = 0; i < 2; ++i) {
        const std::string folder = dir.Path() + "/pc" + std::to_string(i);
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/lock").c_str(), 0700);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        PrepareFolder(NetScript(rows, i == 0, Sex()));
        games.push_back(std::make_unique<GameProcess>(
            VELMORA_BIN, std::vector<std::string>{"--input-script", "input.txt", "--start-screen", "menu"},
            folder + "/lock",
            Env({"VELMORA_PLAYER_NAME=" + std::string(names[i]), "VELMORA_NET_PORT=" + std::to_string(port),
                 "VELMORA_NET_SEARCH=127.0.0.1", "VELMORA_NET_WAIT_MS=60000",
                 // a copy may stall for seconds on a loaded machine (llvmpipe)
                 "VELMORA_NET_TIMEOUT_MS=20000"})));
        ASSERT_TRUE(games.back()->Started());
        // The client enters once the host is in its session: one host.
        ASSERT_TRUE(games.back()->WaitFor("MultiMenu: in the session", 240)) << games.back()->Log();
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    }
    const int seconds = 120 + 150 * static_cast<int>(rows.size());
    EXPECT_TRUE(BothReach(*games[0], *games[1], "Velmora: finalize", seconds));
    for (auto& g : games) EXPECT_EQ(g->Wait(60), 1) << g->Log();
    for (int i = 0; i < 2; ++i) Report(i ? "network client" : "network host", rows, games[i]->Log(), "MultiRun");
    for (int r : rows) {
        for (auto& g : games) EXPECT_EQ(RowFault(g->Log(), "MultiRun", r, 1), "") << "row " << r << "\n" << g->Log();
        // The results were exchanged: both copies book the same places and marks.
        const int event = g_aOrdenPruebas[r];
        EXPECT_EQ(BackLines(games[0]->Log(), "MultiRun", event), BackLines(games[1]->Log(), "MultiRun", event))
            << "row " << r;
    }
    for (auto& g : games) {
        EXPECT_TRUE(testsupport::InOrder(g->Log(), {"MultiMenu: start", "screen: Init_MultiRun",
                                                    "screen: Init_SelectPlayers", "screen: Init_MainMenu"}))
            << g->Log();
        EXPECT_EQ(g->Log().find("#! input script"), std::string::npos) << g->Log();
    }
}

}  // namespace

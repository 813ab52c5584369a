// The kit generator: same bytes every run, writes only below its folder,
// never a player's files, and a run cut short is completed by the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/TestSupport.h"
#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<uint8_t>> Tree(const std::string& root) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = testsupport::ReadFile(e.path());
    return files;
}

}  // namespace

TEST(KitTest, TwoRunsGiveIdenticalTrees) {
    testsupport::ScopedTempDir dir;
    const datakit::Result a = datakit::Generate(dir.Path() + "/a");
    const datakit::Result b = datakit::Generate(dir.Path() + "/b");
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_TRUE(b.ok) << b.error;
    const auto ta = Tree(dir.Path() + "/a");
    const auto tb = Tree(dir.Path() + "/b");
    ASSERT_EQ(ta.size(), tb.size());
    for (const auto& [name, bytes] : ta) {
        ASSERT_TRUE(tb.count(name)) << name;
        EXPECT_TRUE(tb.at(name) == bytes) << name;
    }
    EXPECT_TRUE(datakit::UpToDate(dir.Path() + "/a"));
    EXPECT_EQ(a.files.size() + 1, ta.size());  // every file named, plus the stamp
}

TEST(KitTest, PathsStayBelowTheFolderAndAwayFromThePlayersFiles) {
    struct Case {
        const char* game;
        const char* host;
    };
    const Case cases[] = {
        {"manager\\Configu.dat", "manager/configu.dat"},
        {"MODELS\\SKINS.DAT", "models/skins.dat"},
        {"..\\outside.dat", ""},
        {"c:\\system.cfg", ""},
        {"\\rooted.dat", ""},
        {"a\\..\\b.dat", ""},
        {"setup.ini", ""},
        {"Record.dat", ""},
        {"players.dat", ""},
        {"sav\\arcad000.sav", ""},
        {"rep\\rep00000.sav", ""},
        {"screenshots\\scr.tga", ""},
        {"system.cfg", "system.cfg"},
    };
    for (const Case& c : cases) EXPECT_EQ(datakit::Kit::HostPath(c.game), c.host) << c.game;

    testsupport::ScopedTempDir dir;
    datakit::Kit kit(dir.Path());
    kit.Text("setup.ini", "DETALLE=2\r\n");
    std::string error;
    EXPECT_FALSE(kit.Finish(&error));
    EXPECT_FALSE(testsupport::FileExists("setup.ini"));
}

TEST(KitTest, RefusesAFileAsTargetAndUnknownAreas) {
    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("plain", std::string("x")));
    EXPECT_FALSE(datakit::Generate(dir.Path() + "/plain").ok);
    EXPECT_FALSE(datakit::Generate(dir.Path() + "/k", {"no-such-area"}).ok);
}

TEST(KitTest, KeepsThePlayersSettingsAndCompletesAnInterruptedRun) {
    testsupport::ScopedTempDir dir;
    const std::string root = dir.Path() + "/kit";
    fs::create_directories(root + "/musica");
    ASSERT_TRUE(testsupport::WriteFile(root + "/system.cfg", std::string("ScrWd: 1024\nEND\n")));
    ASSERT_TRUE(testsupport::WriteFile(root + "/setup.ini", std::string("[GLOBAL]\r\nVMUSICA=30\r\n")));
    // What a run killed half way leaves: a cut file and a temporary.
    ASSERT_TRUE(testsupport::WriteFile(root + "/musica/menus.ogg", std::string("Og")));
    ASSERT_TRUE(testsupport::WriteFile(root + "/musica/menus.ogg.kit-tmp", std::string("OggS")));

    const datakit::Result first = datakit::Generate(root, {"settings", "music"});
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(datakit::UpToDate(root));  // a subset leaves no stamp
    EXPECT_EQ(testsupport::ReadFile(root + "/system.cfg").size(), std::string("ScrWd: 1024\nEND\n").size());
    EXPECT_EQ(testsupport::ReadFile(root + "/setup.ini").size(), std::string("[GLOBAL]\r\nVMUSICA=30\r\n").size());
    const auto ogg = testsupport::ReadFile(root + "/musica/menus.ogg");
    ASSERT_GT(ogg.size(), 1000u);
    EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");

    const std::string fresh = dir.Path() + "/fresh";
    ASSERT_TRUE(datakit::Generate(fresh, {"music"}).ok);
    EXPECT_TRUE(testsupport::ReadFile(fresh + "/musica/menus.ogg") == ogg);
}

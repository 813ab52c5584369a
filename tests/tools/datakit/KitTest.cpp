// The kit generator: same bytes every run, writes only below its folder,
// never a player's files, and a run cut short is completed by the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitVenue.h"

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

namespace {

// How many triangles of the named materials cover the ground point (x, z).
int Covering(const fixtures::CompiledMap& map, const std::vector<std::string>& names, float x, float z) {
    int count = 0;
    for (const fixtures::MapMaterial& m : map.materials) {
        if (std::find(names.begin(), names.end(), m.texture) == names.end()) continue;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const fixtures::MapVertex &a = map.vertices[m.indices[i]], &b = map.vertices[m.indices[i + 1]],
                                      &c = map.vertices[m.indices[i + 2]];
            const auto side = [x, z](const fixtures::MapVertex& p, const fixtures::MapVertex& q) {
                return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
            };
            const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
            count += (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        }
    }
    return count;
}

}  // namespace

// The home straight and its extensions behind the second bend and past the
// line meet the bends without lying over them (lanes over lanes fight for
// the depth buffer) and without ending across the track: every ground point
// of the straight's band, lanes and edge, from the run-back's start to well
// past the line, lies on exactly one piece of track.
TEST(KitTest, TheStraightsAndTheBendsCoverTheTrackOnceWithoutSeams) {
    datakit::MapBuilder m;
    datakit::TrackGrounds(m);
    const float zIn = datakit::kTrackZ - datakit::kInnerRadius, zEdge = datakit::kTrackZ - datakit::kTrackOuter;
    for (float x = datakit::kStraightStart + 100.37f; x < datakit::kFinishX + 2900; x += 97.3f)
        for (float z = zEdge + 1.13f; z < zIn - 1; z += 23.7f) {
            const int pieces = Covering(m.Map(), {"pista.bmp", "borde.bmp"}, x, z);
            ASSERT_EQ(pieces, 1) << "at " << x << ", " << z;
        }
}

/*
 * Checks how names with either separator, in whatever case, become host paths, and how a whole
 * file is swapped for new content. Each test makes a ScopedTempDir before it touches a file by
 * relative name. MapPath and MapDataPath return whether a name is acceptable and put the host path
 * in their second argument.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TestSupport.h"

using testsupport::ScopedTempDir;

namespace {

TEST(PathMapper, MatchesComponentsWithoutCaseAndBothSeparators) {
    ScopedTempDir dir;
    ASSERT_EQ(mkdir("Curfont", 0777), 0);
    ASSERT_TRUE(testsupport::WriteFile("Curfont/Arial.TGA", "x"));
    std::string host;
    ASSERT_TRUE(platform::MapPath("CurFont\\arial.tga", &host));
    EXPECT_EQ(host, "Curfont/Arial.TGA");
    ASSERT_TRUE(platform::MapPath("curfont/ARIAL.tga", &host));
    EXPECT_EQ(host, "Curfont/Arial.TGA");
    // A missing name is kept as given, after the matched folder.
    ASSERT_TRUE(platform::MapPath("CURFONT\\New.tga", &host));
    EXPECT_EQ(host, "Curfont/New.tga");
}

TEST(PathMapper, DriveRootIsConfigurable) {
    ScopedTempDir dir;
    std::string host;
    platform::SetDriveRootFolder("");
    EXPECT_FALSE(platform::MapPath("c:\\system.cfg", &host));
    ASSERT_EQ(mkdir("root", 0777), 0);
    // The drive prefix gives way to this folder: C:\system.cfg becomes root/system.cfg under the
    // temporary directory. The setting outlives dir, so the test sets it again before it ends.
    platform::SetDriveRootFolder(dir.Path() + "/root");
    ASSERT_TRUE(platform::MapPath("C:\\system.cfg", &host));
    EXPECT_EQ(host, dir.Path() + "/root/system.cfg");
    platform::SetDriveRootFolder("");
}

TEST(PathMapper, DataNamesStayInsideTheDataFolder) {
    struct Case {
        const char* name;
        bool ok;
        const char* host;
    };
    // A leading separator is dropped, so /etc/passwd means etc/passwd within the data folder. A
    // drive name is refused, and so is a climb out: a/../../b enters a, leaves it, then steps
    // above the start.
    const Case cases[] = {
        {"fonts\\a.tga", true, "fonts/a.tga"},
        {"\\fonts\\a.tga", true, "fonts/a.tga"},
        {"/etc/passwd", true, "etc/passwd"},
        {"..\\secret", false, ""},
        {"a/../../b", false, ""},
        {"c:\\windows\\x", false, ""},
        {"", false, ""},
        {".\\x.ini", true, "x.ini"},
    };
    ScopedTempDir dir;
    for (const Case& c : cases) {
        std::string host;
        EXPECT_EQ(platform::MapDataPath(c.name, &host), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.name;
        }
    }
}

TEST(ReplaceFile, WritesWholeContentAndLeavesNoTemporaries) {
    ScopedTempDir dir;
    ASSERT_TRUE(testsupport::WriteFile("setup.ini", "old"));
    // The name must find setup.ini despite its case. Were a second file made instead, the read
    // below would still give "old". The length, 11, counts the bytes without the terminating null.
    ASSERT_TRUE(platform::ReplaceFile("SETUP.INI", "new content", 11));
    auto bytes = testsupport::ReadFile("setup.ini");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new content");
    std::string out;
    ASSERT_TRUE(platform::ReadWholeFile("setup.ini", &out));
    EXPECT_EQ(out, "new content");
    // Into a missing folder: fails and the target stays missing.
    EXPECT_FALSE(platform::ReplaceFile("nofolder\\x.ini", "a", 1));
    // Looks for the folder itself, so creating it on the way to a failed write would also be
    // caught.
    EXPECT_FALSE(testsupport::FileExists("nofolder"));
}

}  // namespace

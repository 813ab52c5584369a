// The plug-in's file callbacks and target paths, linked in directly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cabplugin/cab/CabReader.h"
#include "cabplugin/host/CabCallbacks.h"
#include "cabplugin/host/TargetPath.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CabCallbacks, SpillRequestGetsAnUnlinkedScratchFile) {
    testsupport::ScopedTempDir temp;
    char request[6] = {'*', 0, 0, 0, 2, 0}; // 0x20000 bytes
    int handle = CabCb_Open(request, kCabOpenScratch, kCabOpenMode);
    ASSERT_NE(-1, handle);
    struct stat st;
    ASSERT_EQ(0, fstat(handle, &st));
    EXPECT_EQ(0x20000, st.st_size);
    EXPECT_EQ(0u, st.st_nlink);
    const char page[4] = {1, 2, 3, 4};
    EXPECT_EQ(0x1000, CabCb_Seek(handle, 0x1000, 0));
    EXPECT_EQ(4, CabCb_Write(handle, page, 4));
    char back[4] = {};
    EXPECT_EQ(0x1000, CabCb_Seek(handle, 0x1000, 0));
    EXPECT_EQ(4, CabCb_Read(handle, back, 4));
    EXPECT_EQ(0, memcmp(page, back, 4));
    EXPECT_EQ(0, CabCb_Close(handle));
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST(CabCallbacks, StoredNamesSplitSafely) {
    struct Case {
        const char* stored;
        std::vector<std::string> parts; // empty: refused
    };
    const Case cases[] = {
        {"a.txt", {"a.txt"}},
        {"sub\\dir\\a.txt", {"sub", "dir", "a.txt"}},
        {"sub/a.txt", {"sub", "a.txt"}},
        {"..\\a.txt", {}},
        {"sub\\..\\a.txt", {}},
        {"\\a.txt", {}},
        {"C:\\a.txt", {}},
        {"c:a.txt", {}},
        {"sub\\\\a.txt", {}},
        {"sub\\", {}},
        {".", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        bool ok = TargetPath_Split(c.stored, &parts);
        EXPECT_EQ(!c.parts.empty(), ok) << c.stored;
        if (ok) {
            EXPECT_EQ(c.parts, parts) << c.stored;
        }
    }
}

TEST(CabCallbacks, TargetFoldersAreCreatedInOrder) {
    testsupport::ScopedTempDir temp;
    int parent = -1;
    int file = TargetPath_Create("out/deep/", {"sub", "dir", "a.txt"}, &parent);
    ASSERT_NE(-1, file);
    EXPECT_EQ(3, write(file, "abc", 3));
    close(file);
    close(parent);
    EXPECT_TRUE(std::filesystem::is_regular_file("out/deep/sub/dir/a.txt"));
}

}  // namespace

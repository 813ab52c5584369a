// The plug-in's file callbacks and target paths, linked in directly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "cabplugin/cab/CabReader.h"
#include "cabplugin/host/CabCallbacks.h"
#include "cabplugin/host/TargetPath.h"
#include "tests/support/TestSupport.h"

namespace {

// The Quantum spill asks for its size, the folder cache for none.
TEST(CabCallbacks, ScratchRequestsGetUnlinkedFiles) {
    testsupport::ScopedTempDir temp;
    for (uint8_t sizeByte : {uint8_t(2), uint8_t(0)}) {
        // The size sits little-endian in bytes 2 to 5, so a 2 in byte 4 means 2 << 16 = 0x20000.
        char request[6] = {'*', 0, 0, 0, char(sizeByte), 0}; // 0x20000 bytes, or none
        int handle = CabCb_Open(request, kCabOpenScratch, kCabOpenMode);
        ASSERT_NE(-1, handle);
        struct stat st;
        ASSERT_EQ(0, fstat(handle, &st));
        // The file has its full requested size as soon as it is opened, before anything is
        // written.
        EXPECT_EQ(off_t(sizeByte) << 16, st.st_size);
        // No directory entry is left while the handle is open, so the space goes back when the
        // handle closes, even after a crash.
        EXPECT_EQ(0u, st.st_nlink);
        const char page[4] = {1, 2, 3, 4};
        // For the request without a size this seek lands past the end of an empty file, and the
        // write must then extend it.
        EXPECT_EQ(0x1000, CabCb_Seek(handle, 0x1000, 0));
        EXPECT_EQ(4, CabCb_Write(handle, page, 4));
        char back[4] = {};
        EXPECT_EQ(0x1000, CabCb_Seek(handle, 0x1000, 0));
        EXPECT_EQ(4, CabCb_Read(handle, back, 4));
        EXPECT_EQ(0, memcmp(page, back, 4));
        EXPECT_EQ(0, CabCb_Close(handle));
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

// Both slashes separate parts. A name is refused whole if one part is empty, "." or "..", or if it
// starts with a drive, so no accepted name can leave the target folder.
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
        // An empty expected list stands for refusal, so the return value is compared with whether
        // the list has parts.
        EXPECT_EQ(!c.parts.empty(), ok) << c.stored;
        if (ok) {
            EXPECT_EQ(c.parts, parts) << c.stored;
        }
    }
}

TEST(CabCallbacks, TargetFoldersAreMadeOnceAndOldFilesReplaced) {
    testsupport::ScopedTempDir temp;
    TargetFolders folders;
    // Writes through the raw descriptor and closes it at once, so the size checks below see the
    // finished file.
    auto put = [&](const std::vector<std::string>& parts, const char* text) {
        int file = folders.Create("out/deep/", parts);
        EXPECT_NE(-1, file);
        if (file == -1) return;
        EXPECT_EQ(ssize_t(strlen(text)), write(file, text, strlen(text)));
        close(file);
    };
    put({"sub", "dir", "a.txt"}, "abc");
    put({"sub", "dir", "b.txt"}, "b");
    put({"sub", "other", "c.txt"}, "c");
    put({"top.txt"}, "t");
    EXPECT_TRUE(std::filesystem::is_regular_file("out/deep/sub/dir/a.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file("out/deep/sub/other/c.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file("out/deep/top.txt"));
    // An old read-only file of the name, and one with a second link, are
    // replaced, not written through.
    ASSERT_EQ(0, chmod("out/deep/sub/dir/a.txt", 0444));
    // keep.txt shares its data with b.txt. Writing into the old file would make keep.txt 6 bytes
    // long, while replacing it leaves the single "b".
    ASSERT_EQ(0, link("out/deep/sub/dir/b.txt", "keep.txt"));
    put({"sub", "dir", "a.txt"}, "new");
    put({"sub", "dir", "b.txt"}, "longer");
    EXPECT_EQ(3u, std::filesystem::file_size("out/deep/sub/dir/a.txt"));
    EXPECT_EQ(6u, std::filesystem::file_size("out/deep/sub/dir/b.txt"));
    EXPECT_EQ(1u, std::filesystem::file_size("keep.txt"));
    // A folder replaced by a link to elsewhere is not followed.
    folders.Close();
    std::filesystem::create_directory("elsewhere");
    std::filesystem::remove_all("out/deep/sub/other");
    // The link target is resolved from out/deep/sub, so three steps up reach the temporary folder
    // that holds elsewhere.
    std::filesystem::create_directory_symlink("../../../elsewhere", "out/deep/sub/other");
    // c.txt must fail rather than be created in elsewhere, which has to stay empty.
    EXPECT_EQ(-1, folders.Create("out/deep/", {"sub", "other", "c.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty("elsewhere"));
}

}  // namespace

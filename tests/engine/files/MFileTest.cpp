/*
 * Exercises CMFile, a file held in memory that is filled from disk, from a memory block or from an
 * archive entry. Reads, writes, inserts and deletes act at a current position on the buffer, and
 * an end flag records certain events instead of following the position. In write mode the disk is
 * touched only when the object is destroyed, which is why that test uses inner scopes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Content(const CMFile& f) {
    return std::string(reinterpret_cast<const char*>(f.GetData()), f.GetSize());
}

// Memory copy of a text (the cast picks the memory constructor).
CMFile* FromText(const char* text) {
    return new CMFile(static_cast<const void*>(text), static_cast<uint32_t>(std::strlen(text)));
}

class MFileTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

TEST_F(MFileTest, MissingFileReadsNothingAndReportsEnd) {
    CMFile f("nothing.bin", 0);
    EXPECT_TRUE(f.IsEnd());
    EXPECT_EQ(0u, f.GetSize());
    char buf[4];
    // The end gives 0, the same as a real zero byte, so callers need IsEnd to tell them apart.
    EXPECT_EQ(0, f.Getc());
    EXPECT_EQ(0, f.Read(buf, 1, 4));
}

TEST_F(MFileTest, EmptyFileHasNoDataAndReportsEnd) {
    testsupport::WriteFile("empty.bin", std::string());
    CMFile f("empty.bin", 0);
    EXPECT_EQ(nullptr, f.GetData());
    EXPECT_TRUE(f.IsEnd());
    EXPECT_FALSE(f.Seek(0, 0));
}

TEST_F(MFileTest, ReadingExactlyToTheEndLeavesTheFlagUntilTheNextRead) {
    testsupport::WriteFile("Data.BIN", std::string("ABCD"));
    CMFile f("data.bin", 0);  // the mapper finds names without case
    char buf[8] = {};
    // The result counts bytes, not items: 2 x 2 = 4.
    EXPECT_EQ(4, f.Read(buf, 2, 2));
    EXPECT_STREQ("ABCD", buf);
    // Standing at the end is not enough; only a read that falls short raises the flag.
    EXPECT_FALSE(f.IsEnd());
    EXPECT_EQ(0, f.Getc());
    EXPECT_TRUE(f.IsEnd());
}

TEST_F(MFileTest, ReadPastTheEndIsCutAndFlagged) {
    std::unique_ptr<CMFile> file(FromText("ABCDEF"));
    CMFile& f = *file;
    char buf[8] = {};
    f.Seek(4, 0);
    EXPECT_EQ(2, f.Read(buf, 1, 8));
    EXPECT_STREQ("EF", buf);
    EXPECT_TRUE(f.IsEnd());
}

TEST_F(MFileTest, SeekOutsideLandsOnSizeAndTheFlagStays) {
    std::unique_ptr<CMFile> file(FromText("ABCD"));
    CMFile& f = *file;
    // An offset out of range still succeeds, but goes to the size, 4, and raises the flag.
    EXPECT_TRUE(f.Seek(-1, 0));
    EXPECT_EQ(4u, f.Tell());
    EXPECT_TRUE(f.IsEnd());
    f.Seek(0, 0);
    EXPECT_EQ(0u, f.Tell());
    // A valid seek does not clear the flag, unlike fseek.
    EXPECT_TRUE(f.IsEnd());
    // The second argument picks the origin: 0 start, 1 current position, 2 end. So 4 - 1 = 3, then
    // 3 - 2 = 1, and 1 + 9 goes past the end and lands on 4.
    f.Seek(-1, 2);
    EXPECT_EQ(3u, f.Tell());
    f.Seek(-2, 1);
    EXPECT_EQ(1u, f.Tell());
    f.Seek(9, 1);
    EXPECT_EQ(4u, f.Tell());
}

TEST_F(MFileTest, WriteInsertDeleteEditTheBuffer) {
    std::unique_ptr<CMFile> file(FromText("ABCD"));
    CMFile& f = *file;
    f.Seek(2, 0);
    // The tail moves up and the position ends after the new bytes.
    EXPECT_EQ(2, f.Insert("xy", 1, 2));
    EXPECT_EQ("ABxyCD", Content(f));
    EXPECT_EQ(4u, f.Tell());
    EXPECT_FALSE(f.IsEnd());

    // Just two bytes follow position 4, so ten are cut to two.
    EXPECT_EQ(2, f.Delete(10));
    EXPECT_EQ("ABxy", Content(f));
    EXPECT_EQ(4u, f.Tell());

    f.Seek(1, 0);
    EXPECT_EQ(1, f.Delete(1));
    EXPECT_EQ("Axy", Content(f));

    f.Seek(1, 0);
    EXPECT_EQ(2, f.Write("QR", 1, 2));  // ends exactly at the old size
    EXPECT_EQ("AQR", Content(f));
    // Unlike a read, a write that ends exactly at the size raises the flag.
    EXPECT_TRUE(f.IsEnd());
    EXPECT_EQ(3, f.Write("STU", 3, 1));
    EXPECT_EQ("AQRSTU", Content(f));
}

TEST_F(MFileTest, WriteModeReplacesTheFileOnlyWhenDestroyed) {
    testsupport::WriteFile("out.txt", std::string("old content"));
    {
        CMFile f("out.txt", 1);
        ASSERT_NE(nullptr, f.GetData());
        EXPECT_EQ(11u, testsupport::ReadFile("out.txt").size());  // untouched until destroyed
        std::string line = "line\r\n";
        for (int i = 0; i < 20000; ++i) f.Write(line.data(), 1, line.size());
    }
    std::vector<uint8_t> bytes = testsupport::ReadFile("out.txt");
    // Six bytes a line show that \r\n is written unchanged.
    ASSERT_EQ(20000u * 6, bytes.size());
    EXPECT_EQ('l', bytes[6]);

    { CMFile untouched("new.txt", 1); }
    // Write mode creates the file even when nothing was written.
    EXPECT_TRUE(testsupport::FileExists("new.txt"));
    EXPECT_TRUE(testsupport::ReadFile("new.txt").empty());
}

TEST_F(MFileTest, ArchiveEntryFoundNowhereHasNoDataAndNoEndFlag) {
    CQ7Pack pack("missing.dat");
    CMFile f("a.ini", &pack);
    EXPECT_EQ(nullptr, f.GetData());
    EXPECT_EQ(0u, f.GetSize());
    // This differs from a file missing on disk, which reports the end at once.
    EXPECT_FALSE(f.IsEnd());
    EXPECT_EQ(0, f.Getc());
    EXPECT_EQ(0u, f.Tell());
}

}  // namespace

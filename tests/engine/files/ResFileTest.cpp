/*
 * Checks how archive members and loose files are found, read and sought through CQ7ResFile, and
 * how Q7Res_ReadWhole, Q7Res_Prefetch and Q7Res_DropPrefetched deliver whole files. Each test
 * writes its own ZIP archives and loose files under relative names, opens them by archive and
 * entry name, and compares what comes back with the bytes it wrote. One CQ7ResFile is often reused
 * for several Open calls, so the tests also cover moving from one source to the next. Damage and
 * false sizes are made by editing a finished archive's bytes and writing them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/Q7ResFile.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

// Bytes that do not repeat with any period near the buffer size.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat quickly,
        // the lowest byte every 256 steps, so the output is taken from bits 16 to 23 instead.
        x = x * 1103515245 + 12345;
        v[i] = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

// Call this right after Open: it asks for the full size from the current position. The second
// resize cuts the string to what Read delivered, so a short read shows up as a shorter string and
// not as trailing NULs.
std::string ReadAll(CQ7ResFile& f) {
    std::string s(static_cast<size_t>(f.GetSize()), '\0');
    s.resize(static_cast<size_t>(f.Read(&s[0], f.GetSize())));
    return s;
}

// A length-prefixed string of `n` letters followed by the 16-bit marker 0x4242.
std::vector<uint8_t> LongStringThenMarker(int n) {
    // The length is little-endian: 300 becomes 0x2C 0x01. Two bytes hold it, so n must not exceed
    // 65535.
    std::vector<uint8_t> v = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>('a' + i % 26));
    v.push_back(0x42);
    v.push_back(0x42);
    return v;
}

class ResFileTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so the directory lives for one test
    // only.
    testsupport::ScopedTempDir dir;
};

TEST_F(ResFileTest, LooseFilesWinOverMembersAndNamesMatchWithoutCase) {
    fixtures::ZipWriter zip;
    // The stored names mix case and both separators on purpose. The lookups below spell them
    // differently: "Curfont/Courier20.TGA" is asked for as "curfont\\courier20.tga", and
    // "pics\\logo.tga" as "PICS/LOGO.TGA".
    zip.AddText("Curfont/Courier20.TGA", "member font");
    zip.AddText("pics\\logo.tga", "member logo");
    zip.AddText("shared.txt", "member shared");
    ASSERT_TRUE(zip.Save("vlmtdata.zrd"));
    testsupport::WriteFile("shared.txt", std::string("loose shared"));

    CQ7ResFile f;
    ASSERT_TRUE(f.Open("vlmtdata.zrd", "curfont\\courier20.tga"));
    EXPECT_EQ(CQ7ResFile::kZipMember, f.GetMode());
    EXPECT_EQ("member font", ReadAll(f));
    ASSERT_TRUE(f.Open("vlmtdata.zrd", "PICS/LOGO.TGA"));
    EXPECT_EQ("member logo", ReadAll(f));
    ASSERT_TRUE(f.Open("vlmtdata.zrd", "shared.txt"));
    EXPECT_EQ(CQ7ResFile::kLoose, f.GetMode());
    EXPECT_EQ("loose shared", ReadAll(f));

    // A failed Open does not leave the previous file open: the mode falls back to kClosed and Eof
    // reports true.
    EXPECT_FALSE(f.Open("vlmtdata.zrd", "missing.tga"));
    EXPECT_EQ(CQ7ResFile::kClosed, f.GetMode());
    EXPECT_TRUE(f.Eof());
    // With a null archive only loose files can be found, and this name exists only as a member.
    EXPECT_FALSE(f.Open(nullptr, "curfont\\courier20.tga"));
    EXPECT_FALSE(f.Open("vlmtdata.zrd", std::string(300, 'x').c_str()));
    // Open may succeed here, because a loose shared.txt exists. What is ruled out is a member from
    // an archive that does not exist; && makes the mode count only after a successful Open.
    EXPECT_FALSE(f.Open("nowhere.zrd", "shared.txt") && f.GetMode() == CQ7ResFile::kZipMember);
}

TEST_F(ResFileTest, FirstTryIsBesideTheArchivesFolder) {
    platform::MakeDirectory("snd");
    fixtures::ZipWriter zip;
    zip.AddText("a.wav", "member");
    ASSERT_TRUE(zip.Save("snd/bank.zrd"));
    testsupport::WriteFile("a.wav", std::string("current"));
    CQ7ResFile f;
    ASSERT_TRUE(f.Open("snd\\bank.zrd", "a.wav"));
    // Only the current directory has a loose copy at this point, and it already beats the member.
    // Once snd/a.wav exists, the copy beside the archive beats both.
    EXPECT_EQ("current", ReadAll(f));
    testsupport::WriteFile("snd/a.wav", std::string("beside"));
    ASSERT_TRUE(f.Open("snd\\bank.zrd", "a.wav"));
    EXPECT_EQ("beside", ReadAll(f));
    // Seen from snd, this path leads to the a.wav written above, so the refusal is due to the ".."
    // and not to an absent file.
    EXPECT_FALSE(f.Open("snd\\bank.zrd", "..\\a.wav"));
}

TEST_F(ResFileTest, ReadsAndSeeksAcrossTheReadAhead) {
    const std::vector<uint8_t> data = Pattern(100000);
    fixtures::ZipWriter zip;
    zip.Add("big.bin", data);
    // The false stores this member uncompressed, so seeking is tried on stored data too.
    zip.Add("small.bin", Pattern(1000), false);
    ASSERT_TRUE(zip.Save("vlmtdata.zrd"));

    CQ7ResFile f;
    ASSERT_TRUE(f.Open("vlmtdata.zrd", "big.bin"));
    ASSERT_EQ(100000, f.GetSize());
    std::vector<uint8_t> got(40000);
    ASSERT_EQ(40000, f.Read(got.data(), 40000));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));

    struct SeekCase {
        int offset, origin, expectPos;
    };
    // The cases run in order on one open file, and those with origin 1 count from where the
    // previous case stopped reading. After 70000 three bytes are read, so 5 more gives 70008;
    // after 99999 only one byte is left, so -5000 from 100000 gives 95000. Reordering or inserting
    // rows changes the expected positions.
    const SeekCase cases[] = {
        {39000, 0, 39000},   // inside the buffer
        {70000, 0, 70000},   // forward, several refills
        {5, 1, 70008},       // forward inside (3 bytes were read)
        {100, 0, 100},       // before the buffer: reopen
        {-1, 2, 99999},      // from the end
        {-5000, 1, 95000},   // backward
        {10, 2, 100000},     // past the end stops at the size
        {-200000, 1, 0},     // before the start
        {32768, 0, 32768},   // exactly on a buffer boundary
    };
    for (const SeekCase& c : cases) {
        // Seek returns 0 even when the target lies outside the file and is pulled back to 0 or to
        // the size.
        EXPECT_EQ(0, f.Seek(c.offset, c.origin));
        ASSERT_EQ(c.expectPos, f.Tell()) << c.offset << "/" << c.origin;
        uint8_t b[3] = {};
        int n = f.Read(b, 3);
        // Near the end fewer than three bytes remain: one at 99999, none at 100000.
        int want = 100000 - c.expectPos < 3 ? 100000 - c.expectPos : 3;
        ASSERT_EQ(want, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(data[c.expectPos + i], b[i]) << c.expectPos;
    }
    EXPECT_TRUE(f.Eof() == false);
    // For a member, reaching the end by Seek is enough to make Eof true, without a read. Loose
    // files behave differently, see DiskEofTurnsOnlyAfterReadingPastTheEnd.
    f.Seek(0, 2);
    EXPECT_TRUE(f.Eof());

    ASSERT_TRUE(f.Open("vlmtdata.zrd", "small.bin"));
    f.Seek(500, 0);
    // 1000 - 1794 is -794, which is held at 0. The seek to 500 comes first so that position 0
    // shows this seek moved.
    f.Seek(-1794, 2);
    EXPECT_EQ(0, f.Tell());
}

TEST_F(ResFileTest, ReadStringCutsAndSkipsTheRest) {
    fixtures::ZipWriter zip;
    zip.Add("s.bin", LongStringThenMarker(300));
    ASSERT_TRUE(zip.Save("vlmtdata.zrd"));
    testsupport::WriteFile("loose.bin", LongStringThenMarker(300));
    for (const char* name : {"s.bin", "loose.bin"}) {
        CQ7ResFile f;
        ASSERT_TRUE(f.Open("vlmtdata.zrd", name));
        // Room for 64 letters and the terminator. ReadString must still step over the other 236
        // letters, or the marker read below would return letters.
        char buf[65];
        f.ReadString(buf, sizeof buf);
        EXPECT_EQ(64u, std::strlen(buf)) << name;
        EXPECT_EQ('a', buf[0]);
        uint8_t marker[2] = {};
        EXPECT_EQ(2, f.Read(marker, 2)) << name;
        EXPECT_EQ(0x42, marker[0]) << name;
    }
    // One byte is only half of the length prefix. The buffer starts full of x, so the empty result
    // proves that ReadString wrote a terminator even though the length could not be read.
    testsupport::WriteFile("short.bin", std::vector<uint8_t>{1});
    CQ7ResFile f;
    ASSERT_TRUE(f.Open(nullptr, "short.bin"));
    char buf[8] = "xxxxxxx";
    f.ReadString(buf, sizeof buf);
    EXPECT_STREQ("", buf);
}

TEST_F(ResFileTest, DiskEofTurnsOnlyAfterReadingPastTheEnd) {
    testsupport::WriteFile("d.bin", std::string("abc"));
    CQ7ResFile f;
    ASSERT_TRUE(f.Open(nullptr, "d.bin"));
    EXPECT_EQ(3, f.GetSize());
    char buf[4];
    EXPECT_EQ(3, f.Read(buf, 3));
    // Reading exactly the three bytes there are does not set the end flag; it takes a further read
    // that returns 0, as with feof in C.
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(0, f.Read(buf, 1));
    EXPECT_TRUE(f.Eof());
}

TEST_F(ResFileTest, DamagedArchivesAndMembersFailSoftly) {
    std::vector<uint8_t> data = Pattern(200000);
    for (uint8_t& b : data) b = static_cast<uint8_t>('a' + b % 5);  // compressible: real deflate blocks
    fixtures::ZipWriter zip;
    zip.Add("big.bin", data);
    ASSERT_TRUE(zip.Save("z.zrd"));
    std::vector<uint8_t> bytes = testsupport::ReadFile("z.zrd");
    // A ZIP local header has 30 fixed bytes, then the name and the extra field, whose
    // little-endian lengths stand at offsets 26 and 28. With the 7 letters of "big.bin" and no
    // extra field the data would start at 37.
    size_t dataStart = 30 + (bytes[26] | bytes[27] << 8) + (bytes[28] | bytes[29] << 8);
    // Only compressed data is changed, while the headers and the directory stay whole. That is why
    // Open still succeeds below and the damage appears first as a short Read.
    for (size_t i = dataStart + 5000; i < dataStart + 5100; ++i) bytes[i] ^= 0xA5;
    testsupport::WriteFile("z.zrd", bytes);

    CQ7ResFile f;
    ASSERT_TRUE(f.Open("z.zrd", "big.bin"));
    std::vector<uint8_t> got(200000);
    EXPECT_LT(f.Read(got.data(), 200000), 200000);
    f.Seek(150000, 0);
    // A seek through damaged data may stop early, so the test only demands that it does not report
    // a position beyond the target.
    EXPECT_LE(f.Tell(), 150000);

    // A ZIP's central directory stands at the end, so the first half of the archive has none and
    // no member can be found.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    testsupport::WriteFile("cut.zrd", cut);
    EXPECT_FALSE(f.Open("cut.zrd", "big.bin"));
    testsupport::WriteFile("junk.zrd", std::string("PK\x05\x06 not really a zip"));
    EXPECT_FALSE(f.Open("junk.zrd", "big.bin"));
}

// A member's declared size is believed only as far as its compressed bytes
// can give it: as many when stored, about 1032 to 1 when deflated.
TEST_F(ResFileTest, MembersDeclaringMoreThanTheirBytesCanGiveAreNotOpened) {
    struct Case {
        const char* what;
        bool deflate;
        size_t content;     // zero bytes in the member
        uint32_t declared;  // 0: as written
        bool opens;
    };
    // At 1032 to 1, 100000 bytes need at least 97 compressed bytes, so the honest deflated case
    // sits close to the limit. 0x7FFFFFFF would need over two million, far more than this member
    // has.
    const Case cases[] = {
        {"stored, honest", false, 100, 0, true},
        {"stored, one byte more", false, 100, 101, false},
        {"deflated, honest", true, 100000, 0, true},
        {"deflated, 2 GiB from a few bytes", true, 100000, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        fixtures::ZipWriter zip;
        zip.Add("m.bin", std::vector<uint8_t>(c.content, 0), c.deflate);
        ASSERT_TRUE(zip.Save("d.zrd"));
        std::vector<uint8_t> bytes = testsupport::ReadFile("d.zrd");
        if (c.declared) fixtures::SetZipDeclaredSizes(&bytes, c.declared);
        ASSERT_TRUE(testsupport::WriteFile("d.zrd", bytes));
        CQ7ResFile f;
        EXPECT_EQ(c.opens, f.Open("d.zrd", "m.bin")) << c.what;
        std::vector<uint8_t> whole;
        EXPECT_EQ(c.opens, Q7Res_ReadWhole("d.zrd", "m.bin", 1 << 20, &whole)) << c.what;
        // On refusal the output vector must be empty, not partly filled. The cap of 1 << 20 is
        // above both honest contents, so it plays no part in these results.
        EXPECT_EQ(c.opens ? c.content : 0u, whole.size()) << c.what;
    }
    fixtures::ZipWriter honest;
    honest.Add("m.bin", std::vector<uint8_t>(5000, 0));
    ASSERT_TRUE(honest.Save("d.zrd"));
    std::vector<uint8_t> whole;
    // The cap is inclusive: 5000 bytes fail at 4999 and pass at 5000.
    EXPECT_FALSE(Q7Res_ReadWhole("d.zrd", "m.bin", 4999, &whole)) << "past the caller's cap";
    EXPECT_TRUE(Q7Res_ReadWhole("d.zrd", "m.bin", 5000, &whole));
}

TEST_F(ResFileTest, ARewrittenArchiveIsReadAgain) {
    fixtures::ZipWriter one;
    one.AddText("a.txt", "first");
    ASSERT_TRUE(one.Save("r.zrd"));
    CQ7ResFile f;
    ASSERT_TRUE(f.Open("r.zrd", "a.txt"));
    EXPECT_EQ("first", ReadAll(f));
    fixtures::ZipWriter two;
    // Putting b.txt first also moves a.txt within the archive, so a directory remembered from the
    // first version would lead to the wrong bytes.
    two.AddText("b.txt", "padding to change the size");
    two.AddText("a.txt", "second!");
    ASSERT_TRUE(two.Save("r.zrd"));
    ASSERT_TRUE(f.Open("r.zrd", "a.txt"));
    EXPECT_EQ("second!", ReadAll(f));
}

TEST_F(ResFileTest, ReadAheadGivesWhatAReadGivesOnceThenTheFilesAgain) {
    const std::vector<uint8_t> big = Pattern(300000);
    fixtures::ZipWriter zip;
    zip.Add("Curfont/big.tga", big, true);
    zip.AddText("small.txt", "member small");
    zip.AddText("shared.txt", "member shared");
    ASSERT_TRUE(zip.Save("vlmtdata.zrd"));
    testsupport::WriteFile("shared.txt", std::string("loose shared"));

    // The list mixes a deflated member, a name that a loose file overrides and a name found
    // nowhere, which must not make the call fail for the others.
    Q7Res_Prefetch("vlmtdata.zrd", {"Curfont\\big.tga", "shared.txt", "missing.tga", "small.txt"}, 1 << 20);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(Q7Res_ReadWhole("vlmtdata.zrd", "Curfont\\big.tga", 1 << 20, &whole));
    EXPECT_TRUE(whole == big);
    ASSERT_TRUE(Q7Res_ReadWhole("vlmtdata.zrd", "shared.txt", 1 << 20, &whole));
    EXPECT_EQ("loose shared", std::string(whole.begin(), whole.end())) << "loose files still win";
    EXPECT_FALSE(Q7Res_ReadWhole("vlmtdata.zrd", "missing.tga", 1 << 20, &whole));
    // "member small" has 12 bytes. Prefetching under the larger cap does not lift the limit given
    // to this read.
    EXPECT_FALSE(Q7Res_ReadWhole("vlmtdata.zrd", "small.txt", 5, &whole)) << "past the caller's cap";
    // Taken once: a second read, and a read under another archive name, go to the files.
    ASSERT_TRUE(Q7Res_ReadWhole("vlmtdata.zrd", "Curfont\\big.tga", 1 << 20, &whole));
    EXPECT_TRUE(whole == big);
    EXPECT_FALSE(Q7Res_ReadWhole("other.zrd", "small.txt", 1 << 20, &whole));

    // Bytes nobody took are dropped; a file rewritten after the drop is read afresh.
    Q7Res_Prefetch("vlmtdata.zrd", {"small.txt"}, 1 << 20);
    // If the drop left "member small" in place, the last read would return it in place of the
    // rewritten text.
    Q7Res_DropPrefetched();
    fixtures::ZipWriter two;
    two.AddText("small.txt", "rewritten small");
    ASSERT_TRUE(two.Save("vlmtdata.zrd"));
    ASSERT_TRUE(Q7Res_ReadWhole("vlmtdata.zrd", "small.txt", 1 << 20, &whole));
    EXPECT_EQ("rewritten small", std::string(whole.begin(), whole.end()));
}

}  // namespace

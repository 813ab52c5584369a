/*
 * Checks how CQ7Pack finds and unpacks entries, falls back to loose files, and behaves on damaged
 * archives. Most tests build an archive with PackWriter, save it in a temporary folder, open it by
 * name and read entries back through ReadText. A lookup tries the archive's table first and then a
 * folder named after the archive. Failures must come back as null or size 0, and the damage tests
 * edit the raw bytes of a good archive to provoke them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"
#include "platform/files.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// The entry's content as text; "<null>" when the archive returns nothing.
std::string ReadText(CQ7Pack& pack, const char* name) {
    uint32_t size = 0;
    // ReadFile hands the buffer to the caller as an array. Null means failure, while an entry
    // without bytes still gives a buffer.
    std::unique_ptr<uint8_t[]> data(pack.ReadFile(name, &size));
    if (!data) return "<null>";
    return std::string(reinterpret_cast<const char*>(data.get()), size);
}

class PackTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
};

TEST_F(PackTest, StoredAndPackedEntriesReadBack) {
    std::string big(70000, 'a');
    // Every seventh byte varies so the content is not one long run; byte 0 stays 'a', which the
    // Getc check below relies on.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 26);
    fixtures::PackWriter w;
    w.AddText("BASICOS.INI", "[A]\r\nX=1\r\n");
    w.AddText("BIG.BIN", big, true);
    w.AddText("EMPTY.TXT", "");
    w.AddText("EMPTYZ.TXT", "", true);
    // ReadFile upper-cases the request, so this entry can never be reached that way, yet it still
    // counts among the six.
    w.AddText("basicos.ini", "lower");
    w.AddText("BASICOS.INI", "second");
    ASSERT_TRUE(w.Save("data.dat"));

    CQ7Pack pack("data.dat");
    EXPECT_EQ(6, pack.GetCount());
    EXPECT_STREQ("data\\", pack.GetFolder());
    EXPECT_EQ("[A]\r\nX=1\r\n", ReadText(pack, "basicos.ini"));  // upper-cased, first match
    EXPECT_EQ(big, ReadText(pack, "big.bin"));
    EXPECT_EQ(big.size(), pack.GetSize("Big.Bin"));
    EXPECT_EQ("", ReadText(pack, "empty.txt"));
    EXPECT_EQ("", ReadText(pack, "emptyz.txt"));
    EXPECT_TRUE(pack.Exists("BIG.BIN"));
    // Exists does not upper-case, so it can say no to a name that ReadFile would find.
    EXPECT_FALSE(pack.Exists("big.bin"));  // compared as given

    // The stream comes back placed at the first byte of the entry, not at the start of the
    // archive.
    FILE* raw = pack.get_file_ptr_packed("basicos.ini");
    ASSERT_NE(nullptr, raw);
    char head[3] = {};
    ASSERT_EQ(3u, std::fread(head, 1, 3, raw));
    EXPECT_EQ("[A]", std::string(head, 3));
    EXPECT_EQ(nullptr, pack.get_file_ptr_packed("none"));

    CMFile f("big.bin", &pack);
    EXPECT_EQ(big.size(), f.GetSize());
    EXPECT_EQ('a', f.Getc());
}

TEST_F(PackTest, AnArchiveThatCannotBeFoundIsRememberedUntilForgotten) {
    fixtures::PackWriter pack;
    pack.AddText("A.TXT", "a");
    ASSERT_TRUE(pack.Save("here.dat"));
    // The remembered name is global, so one left by an earlier test is dropped first.
    Q7Pack_ForgetMissing();
    { CQ7Pack present("here.dat"); }
    EXPECT_STREQ(Q7Pack_MissingArchive(), "");
    { CQ7Pack absent("manager\\gone.dat"); }
    { CQ7Pack present("here.dat"); }
    // Opening a good archive afterwards does not erase the remembered name.
    EXPECT_STREQ(Q7Pack_MissingArchive(), "manager\\gone.dat");
    Q7Pack_ForgetMissing();
    EXPECT_STREQ(Q7Pack_MissingArchive(), "");
}

TEST_F(PackTest, FolderIsThePathUpToItsFirstDot) {
    // The cut is at the first dot, not the last: in ".\\data.dat" that dot is the first character,
    // so nothing but the backslash is left.
    const char* cases[][2] = {{"data.dat", "data\\"},
                              {"sonidos\\varios.dat", "sonidos\\varios\\"},
                              {"manager\\menup.dat", "manager\\menup\\"},
                              {".\\data.dat", "\\"},
                              {"noext", "noext\\"}};
    for (auto& c : cases) EXPECT_STREQ(c[1], CQ7Pack(c[0]).GetFolder()) << c[0];
}

TEST_F(PackTest, LooseFilesServeWhatTheArchiveLacks) {
    platform::MakeDirectory("sonidos");
    platform::MakeDirectory("sonidos\\varios");
    // extra.wav exists both loose and packed with different contents, so the text read back tells
    // which one was used.
    testsupport::WriteFile("sonidos/varios/extra.wav", std::string("loose"));
    fixtures::PackWriter w;
    w.AddText("EXTRA.WAV", "packed");
    ASSERT_TRUE(w.Save("sonidos/varios.dat"));
    testsupport::WriteFile("sonidos/varios/only.txt", std::string("only loose"));

    CQ7Pack pack("sonidos\\varios.dat");
    EXPECT_EQ("packed", ReadText(pack, "extra.wav"));  // the table wins
    EXPECT_EQ("only loose", ReadText(pack, "only.txt"));
    EXPECT_EQ(10u, pack.GetSize("only.txt"));
    EXPECT_TRUE(pack.Exists("only.txt"));

    CQ7Pack missing("nowhere.dat");
    EXPECT_EQ(0, missing.GetCount());
    // only.txt lies in another archive's folder, so this archive must not find it.
    EXPECT_EQ("<null>", ReadText(missing, "only.txt"));
    // The folder is made after the archive object, so loose files are looked up at each read and
    // not when it opens.
    platform::MakeDirectory("nowhere");
    testsupport::WriteFile("nowhere/x.txt", std::string("x"));
    EXPECT_EQ("x", ReadText(missing, "x.txt"));
    EXPECT_EQ(0u, missing.GetSize("y.txt"));
    // With no archive file open, the position is 0.
    EXPECT_EQ(0L, missing.Tell());
}

TEST_F(PackTest, LooseNamesStayInsideTheDataFolder) {
    platform::MakeDirectory("data");
    // The file sits beside the data folder, so "data\\..\\secret.txt" would reach it if the name
    // were simply joined to the folder.
    testsupport::WriteFile("secret.txt", std::string("secret"));
    CQ7Pack pack("data.dat");
    EXPECT_EQ("<null>", ReadText(pack, "..\\secret.txt"));
    // Both kinds of slash have to be refused.
    EXPECT_EQ("<null>", ReadText(pack, "../secret.txt"));
    EXPECT_FALSE(pack.Exists("..\\secret.txt"));
}

// A valid two-entry archive to damage: "A.TXT" stored, "B.TXT" packed.
std::vector<uint8_t> GoodArchive() {
    fixtures::PackWriter w;
    w.AddText("A.TXT", "alpha");
    w.AddText("B.TXT", std::string(300, 'b'), true);
    return w.Build();
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(PackTest, DamagedArchivesGiveEmptyResultsNeverBadReads) {
    // In a record the name takes 16 bytes; the offset follows at +16, the packed size at +20 and
    // the content size at +24.
    const size_t recA = fixtures::PackWriter::RecordOffset(0);
    const size_t recB = fixtures::PackWriter::RecordOffset(1);
    struct Damage {
        const char* what;
        // Plain function pointers accept only lambdas that capture nothing, which is why the
        // record offsets are copied into statics below.
        void (*apply)(std::vector<uint8_t>&);
        const char* a;  // expected content of A.TXT
        const char* b;  // expected content of B.TXT ("" = the 300 bytes)
    };
    static size_t sRecA, sRecB;
    sRecA = recA;
    sRecB = recB;
    // Damage to the header or table loses the whole archive, while damage to one record or its
    // data loses only that entry. The content size must match exactly: both 299 and 301 are
    // refused for 300 real bytes.
    const Damage cases[] = {
        {"bad magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "<null>", "<null>"},
        {"count 0", [](std::vector<uint8_t>& b) { PutU32(b, 4, 0); }, "<null>", "<null>"},
        {"huge count", [](std::vector<uint8_t>& b) { PutU32(b, 4, 0xFFFFFFFF); }, "<null>", "<null>"},
        {"table cut short", [](std::vector<uint8_t>& b) { b.resize(sRecB + 10); }, "<null>", "<null>"},
        {"header cut short", [](std::vector<uint8_t>& b) { b.resize(6); }, "<null>", "<null>"},
        {"offset past end", [](std::vector<uint8_t>& b) { PutU32(b, sRecA + 16, 0xFFFFFFF0); }, "<null>", ""},
        {"stored size past end", [](std::vector<uint8_t>& b) { PutU32(b, sRecA + 24, 1u << 30); }, "<null>", ""},
        {"packed size past end", [](std::vector<uint8_t>& b) { PutU32(b, sRecB + 20, 100000); }, "alpha", "<null>"},
        {"bad zlib", [](std::vector<uint8_t>& b) { b[b.size() - 5] ^= 0xFF; b[b.size() - 8] ^= 0x55; }, "alpha", "<null>"},
        {"declared size too big", [](std::vector<uint8_t>& b) { PutU32(b, sRecB + 24, 301); }, "alpha", "<null>"},
        {"declared size absurd", [](std::vector<uint8_t>& b) { PutU32(b, sRecB + 24, 0xFFFFFFFF); }, "alpha", "<null>"},
        {"declared size too small", [](std::vector<uint8_t>& b) { PutU32(b, sRecB + 24, 299); }, "alpha", "<null>"},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bytes = GoodArchive();
        d.apply(bytes);
        ASSERT_TRUE(fixtures::SaveBytes("dmg.dat", bytes));
        CQ7Pack pack("dmg.dat");
        EXPECT_EQ(d.a, ReadText(pack, "a.txt")) << d.what;
        std::string b = ReadText(pack, "b.txt");
        EXPECT_EQ(*d.b ? std::string(d.b) : std::string(300, 'b'), b) << d.what;
        CMFile f("b.txt", &pack);
        // Through CMFile a failed entry shows as size 0.
        EXPECT_EQ(b == "<null>" ? 0u : 300u, f.GetSize()) << d.what;
    }
}

// A packed entry's buffer grows with what inflating really gives (from a
// first guess of four times the packed bytes), so a declared size (up to
// 1032 x the packed bytes) costs nothing by itself.
TEST_F(PackTest, PackedEntriesCostOnlyWhatTheyInflateTo) {
    SKIP_WITHOUT_ALLOCATION_PROBE();
    const uint32_t kMiB = 1u << 20;
    std::vector<uint8_t> garbage(kMiB);
    // The multiplier scatters the bits, so the bytes do not form a zlib stream.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const std::vector<uint8_t> zeros(4 * kMiB, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;  // the entry's bytes as they lie in the archive
        uint32_t declared;            // the content size its record gives
        bool reads;
        size_t largest;               // bound on any one allocation
    };
    // The first case declares 1024 times its packed bytes, below the limit of 1032, so only
    // inflating can show that it is false; the first guess allows it 4 x 1 MiB. The last inflates
    // to 4 MiB, and its bound of 8 MiB leaves room for one doubling.
    const Case cases[] = {
        {"1 MiB of garbage declaring 1 GiB", garbage, 1024 * kMiB, false, 4 * kMiB},
        {"4 MiB of zeros declared right", fixtures::ZlibCompress(zeros), 4 * kMiB, true, 4 * kMiB + 64},
        {"4 MiB of zeros declaring 1 GiB", fixtures::ZlibCompress(zeros), 1024 * kMiB, false, 8 * kMiB},
    };
    for (const Case& c : cases) {
        fixtures::PackWriter w;
        // Adding the bytes as stored keeps the writer from packing them again. Setting the packed
        // size in the record then makes the reader inflate them.
        w.Add("E.BIN", c.stored, false);
        std::vector<uint8_t> bytes = w.Build();
        PutU32(bytes, fixtures::PackWriter::RecordOffset(0) + 20, static_cast<uint32_t>(c.stored.size()));
        PutU32(bytes, fixtures::PackWriter::RecordOffset(0) + 24, c.declared);
        ASSERT_TRUE(fixtures::SaveBytes("e.dat", bytes));
        CQ7Pack pack("e.dat");
        // The probe starts after the archive is open, right before the read it is meant to
        // measure.
        testsupport::AllocationProbe probe;
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data(pack.ReadFile("e.bin", &size));
        EXPECT_LE(probe.Largest(), c.largest) << c.what;
        EXPECT_EQ(c.reads, data != nullptr) << c.what;
        if (data) {
            EXPECT_EQ(size, c.declared) << c.what;
        }
    }
}

TEST_F(PackTest, SixteenCharacterNamesNeedNoTerminator) {
    fixtures::PackWriter w;
    // This name fills its 16-byte field with no room for a closing zero, so a comparison that
    // looked for one would run on into the offset.
    w.AddText("ABCDEFGHIJKLMNOP", "full");
    w.AddText("ABCDEFGHIJKLMNO", "fifteen");
    ASSERT_TRUE(w.Save("n.dat"));
    CQ7Pack pack("n.dat");
    EXPECT_EQ("full", ReadText(pack, "abcdefghijklmnop"));
    EXPECT_EQ("fifteen", ReadText(pack, "abcdefghijklmno"));
    // A seventeenth character must prevent a match, even though the first 16 are equal.
    EXPECT_EQ("<null>", ReadText(pack, "abcdefghijklmnopq"));
    EXPECT_EQ(0u, pack.GetSize("abcdefghijklmnopq"));
}

}  // namespace

/*
 * Checks how record marks are parsed from inis, loaded into the global tables and kept in
 * record.dat. The tests pack fixture inis, call the loader and compare the tables or the file on
 * disk. Each source gets its own base, so a mark shows where it was read from.
 */
#include <string>

#include "game/framework/data/Records.h"
#include "platform/files.h"
#include "tests/game/framework/GameDataFixture.h"
#include "tools/fixtures/GameDataWriter.h"

namespace {

// Timed events step by a minute per base and the others by one unit: event 0 is 9790 for base 0
// and 309790 for base 5.
fixtures::RecordTable Marks(float base) {
    fixtures::RecordTable t;
    for (int e = 0; e < 31; ++e) t[e] = fixtures::IsTimedEvent(e) ? 9790.0f + 1000.0f * e + base * 60000.0f : 8.95f + e + base;
    return t;
}

class RecordsTest : public GameDataTest {
protected:
    // File i holds Marks(i), so a smaller count leaves out the last names; count must not exceed
    // 4.
    void WithInis(int count) {
        fixtures::PackWriter data;
        const char* names[4] = {"HWRECO.INI", "MWRECO.INI", "HORECO.INI", "MORECO.INI"};
        for (int i = 0; i < count; ++i) data.AddText(names[i], fixtures::RecordsIniText(Marks(float(i))));
        OpenData(data);
    }
};

TEST_F(RecordsTest, IniMarksBecomeMillisecondsOrDistances) {
    fixtures::PackWriter data;
    data.AddText("T.INI", "[100M]\r\nMIN=0\r\nSEG=9\r\nDEC=79\r\n[LONGITUD]\r\nDIS=8.95\r\n[1500M]\r\nMIN=3\r\nSEG=26\r\nDEC=0\r\n");
    OpenData(data);
    float t[31];
    EXPECT_TRUE(ReadRecordsIni("t.ini", t));
    // 0 min, 9 s and 79 hundredths give 9 * 1000 + 79 * 10 = 9790 ms.
    EXPECT_FLOAT_EQ(9790.0f, t[0]);
    EXPECT_FLOAT_EQ(8.95f, t[5]);
    EXPECT_FLOAT_EQ(206000.0f, t[14]);
    EXPECT_FLOAT_EQ(-61010.0f, t[1]);  // no section: -1 min, -1 s, -1 hundredth
    EXPECT_FLOAT_EQ(-1.0f, t[9]);
    EXPECT_FALSE(ReadRecordsIni("none.ini", t));
}

TEST_F(RecordsTest, MissingFileIsRebuiltAndWrittenOnlyFromAllFourInis) {
    WithInis(3);
    Records_Load();
    // Three inis still fill the first table in memory; only the write is held back.
    EXPECT_FLOAT_EQ(9790.0f, g_afHWRec[0]);
    EXPECT_FALSE(testsupport::FileExists("record.dat"));

    WithInis(4);
    Records_Load();
    EXPECT_EQ(fixtures::BuildRecordDat(Marks(0), Marks(1), Marks(2), Marks(3)), testsupport::ReadFile("record.dat"));
    EXPECT_FLOAT_EQ(Marks(3)[30], g_afMORec[30]);
}

TEST_F(RecordsTest, FileWinsUnlessShort) {
    WithInis(4);
    testsupport::WriteFile("record.dat", fixtures::BuildRecordDat(Marks(5), Marks(6), Marks(7), Marks(8)));
    Records_Load();
    EXPECT_FLOAT_EQ(Marks(5)[0], g_afHWRec[0]);
    EXPECT_FLOAT_EQ(Marks(8)[30], g_afMORec[30]);

    std::vector<uint8_t> shortFile = fixtures::BuildRecordDat(Marks(5), Marks(6), Marks(7), Marks(8));
    // One byte short of 4 tables * 31 floats * 4 bytes = 496, so the load must fall back to the
    // inis and rewrite the file.
    shortFile.resize(495);
    testsupport::WriteFile("record.dat", shortFile);
    Records_Load();
    EXPECT_FLOAT_EQ(Marks(0)[0], g_afHWRec[0]);
    EXPECT_EQ(496u, testsupport::ReadFile("record.dat").size());
}

TEST_F(RecordsTest, SaveReportsAFailedWrite) {
    g_afHWRec[0] = 1.0f;
    EXPECT_EQ(0, Records_Save());
    platform::RemoveFile("record.dat");
    // A directory under the file's name makes the write fail; the entry inside keeps it from being
    // removed as an empty one.
    ASSERT_TRUE(platform::MakeDirectory("record.dat"));
    platform::MakeDirectory("record.dat\\keep");
    EXPECT_EQ(-1, Records_Save());
}

}  // namespace

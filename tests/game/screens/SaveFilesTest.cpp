// The save slot files and the replay list, on files in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/VelmGlobals.h"
#include "game/framework/screens/Replays.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "tests/support/TestSupport.h"

namespace {

// 36 bytes of header plus a body of 28,332. A slot that was never written is the header alone.
constexpr size_t kFullSlot = kSlotHeaderSize + kArcadeStateSize;  // 28,368

std::string HostPath(const std::string& gamePath) {
    std::string p = gamePath;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::vector<uint8_t> Slurp(const std::string& gamePath) { return testsupport::ReadFile(HostPath(gamePath)); }

// A running game that differs from a zeroed one in every part the slot keeps.
void FillGame() {
    g_iHandicap = 1;
    g_iSexo = 1;
    g_iPaisJugador = 9;
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    // Every fourth event is open, 0, 4 and so on up to 28, and the minimums differ per event, so
    // values that end up at the wrong index show in the byte comparisons.
    for (int e = 0; e < 31; ++e) {
        MiVPartida.bAbierta[e] = e % 4 == 0;
        MiVPartida.fMinimo[e] = 1.5f * e;
    }
    std::strcpy(MiVPartida.e[0].szPais, "Tenland");
    std::strcpy(MiVPartida.e[3].p[7].szNombre, "Athlete");
}

// Fixture for the slot files. Each test runs in its own scratch folder with ten countries, the
// competition set selected and the game from FillGame in memory.
class SlotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_nPaises;
        // Country 9, which FillGame picks, is then the last valid one, and 10 is the first that a
        // load must refuse.
        g_nPaises = 10;
        g_iTipoSlots = 2;
        FillGame();
    }
    void TearDown() override {
        g_nPaises = saved;
        g_iTipoSlots = 0;
        g_iHandicap = g_iSexo = g_iPaisJugador = 0;
    }
    // The game is zeroed, then the slot is loaded.
    int LoadInto(int slot) {
        // Clearing first means that whatever a test finds afterwards came from the file, not from
        // memory left over from the save.
        std::memset(&MiVPartida, 0, sizeof MiVPartida);
        g_iHandicap = g_iSexo = g_iPaisJugador = 0;
        return CargaSlot(slot);
    }
    testsupport::ScopedTempDir dir;
    int saved = 0;
};

TEST_F(SlotFiles, FirstRunCreatesSixteenEmptySlots) {
    LeeNombresSlots();
    // Two sets of eight slots make the sixteen files: arcadNNN for the competition and manag for
    // the career.
    for (bool career : {false, true}) {
        for (int i = 0; i < kNumSlots; ++i) {
            const std::vector<uint8_t> bytes = Slurp(Slots_Path(career, i));
            ASSERT_EQ(bytes.size(), 36u) << Slots_Path(career, i);
            EXPECT_EQ(std::memcmp(bytes.data(), "Vuoto\0\0\0", 8), 0);
            // The five letters and their terminator take bytes 0 to 5. The rest is zero, including
            // the used flag in bytes 32 to 35.
            for (size_t b = 6; b < 36; ++b) EXPECT_EQ(bytes[b], 0) << b;
        }
    }
    for (int i = 0; i < kNumSlots; ++i) EXPECT_STREQ(g_aszNombresSlots[i], "Vuoto");
    EXPECT_EQ(Slots_Path(false, 5), "sav\\arcad005.sav");
    EXPECT_EQ(Slots_Path(true, 7), "sav\\manag007.sav");
}

TEST_F(SlotFiles, ABackupFolderRebuildsTheGameBlockTwiceAndGoesWhenEmpty) {
    // Builds the expected block from a fixed seed. The second call goes on with the random
    // sequence of the first, so a single rebuild would give a different starting point.
    platform::SeedRand(5);
    Arcade_Genera_Partida();
    Arcade_Genera_Partida();
    const PartidaData twice = MiVPartida;
    FillGame();
    const PartidaData filled = MiVPartida;
    LeeNombresSlots();
    EXPECT_EQ(std::memcmp(&MiVPartida, &filled, sizeof filled), 0) << "no folder: the game stays";
    struct Row {
        const char* what;
        bool empty;
    } rows[] = {{"an empty folder goes", true}, {"a folder with a file stays", false}};
    for (const Row& r : rows) {
        ASSERT_EQ(::mkdir("backup", 0777), 0) << r.what;
        if (!r.empty) testsupport::WriteFile("backup/keep.txt", std::vector<uint8_t>{1});
        FillGame();
        // The same seed again, because LeeNombresSlots draws from the same random sequence when it
        // rebuilds the game. Without it the block could not match the expected one.
        platform::SeedRand(5);
        LeeNombresSlots();
        EXPECT_EQ(std::memcmp(&MiVPartida, &twice, sizeof twice), 0) << r.what;
        struct stat st;
        // The folder must survive exactly when it holds a file. The second row's mkdir also
        // depends on the first row's folder being gone.
        EXPECT_EQ(::stat("backup", &st) == 0, !r.empty) << r.what;
    }
    EXPECT_EQ(Slurp(Slots_Path(true, 7)).size(), 36u);
}

TEST_F(SlotFiles, SavedGameComesBackByteForByte) {
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[5], "GARA1");
    const PartidaData game = MiVPartida;
    ASSERT_TRUE(GrabaSlot(5));
    const std::vector<uint8_t> bytes = Slurp("sav\\arcad005.sav");
    ASSERT_EQ(bytes.size(), kFullSlot);
    // Six bytes are compared, so the terminator after the five letters is checked too.
    EXPECT_EQ(std::memcmp(bytes.data(), "GARA1", 6), 0);
    for (size_t b = 6; b < 32; ++b) EXPECT_EQ(bytes[b], 0) << "name padding " << b;
    // Four 32-bit values from byte 32 on. The first belongs to the header, the other three open
    // the body, and the game block follows at 32 + 16 = 48.
    const int32_t head[4] = {1, 1, 1, 9};  // used, handicap, sex, country
    EXPECT_EQ(std::memcmp(bytes.data() + 32, head, sizeof head), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 48, &game, sizeof game), 0);

    // A different name in memory shows that the load takes the name from the file.
    std::strcpy(g_aszNombresSlots[5], "other");
    ASSERT_EQ(LoadInto(5), 1);
    EXPECT_STREQ(g_aszNombresSlots[5], "GARA1");
    EXPECT_EQ(g_iHandicap, 1);
    EXPECT_EQ(g_iSexo, 1);
    EXPECT_EQ(g_iPaisJugador, 9);
    EXPECT_EQ(std::memcmp(&MiVPartida, &game, sizeof game), 0);

    std::strcpy(g_aszNombresSlots[6], "COPY");
    ASSERT_TRUE(GrabaSlot(6));
    const std::vector<uint8_t> copy = Slurp("sav\\arcad006.sav");
    ASSERT_EQ(copy.size(), bytes.size());
    // Saving the loaded game to another slot must give the same body. Only the first 36 bytes are
    // left out, as the names differ.
    EXPECT_EQ(std::memcmp(copy.data() + 36, bytes.data() + 36, bytes.size() - 36), 0);
}

TEST_F(SlotFiles, RefusedLoadsLeaveTheGame) {
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[2], "GOOD");
    ASSERT_TRUE(GrabaSlot(2));
    const std::vector<uint8_t> good = Slurp("sav\\arcad002.sav");
    auto write = [](int slot, std::vector<uint8_t> bytes) {
        ASSERT_TRUE(testsupport::WriteFile(HostPath(Slots_Path(false, slot)), bytes));
    };
    // One byte short of a full slot.
    std::vector<uint8_t> shortBody(good.begin(), good.end() - 1);
    write(1, shortBody);
    std::vector<uint8_t> unused = good;
    // Clears the used flag at byte 32 and leaves the rest of a good file as it was.
    std::memset(unused.data() + 32, 0, 4);
    write(3, unused);
    std::vector<uint8_t> badSex = good;
    // The sex is the body's second value, at byte 36 + 4 = 40. Only 0 and 1 are accepted.
    badSex[36 + 4] = 2;
    write(4, badSex);
    std::vector<uint8_t> badCountry = good;
    // The country is at byte 36 + 8 = 44, and 10 is one past the last of the ten countries.
    badCountry[36 + 8] = 10;
    write(5, badCountry);
    // Twenty bytes end inside the 32-byte name field, so not even the header is complete.
    std::vector<uint8_t> noName(good.begin(), good.begin() + 20);
    write(6, noName);
    ASSERT_EQ(std::remove("sav/arcad007.sav"), 0);  // missing

    // These differ from the 1, 1 and 9 in the files, and the block gets a pattern, so a load that
    // wrote anything before refusing would be noticed.
    g_iHandicap = 2;
    g_iSexo = 0;
    g_iPaisJugador = 4;
    std::memset(&MiVPartida, 0x5A, sizeof MiVPartida);
    const PartidaData before = MiVPartida;
    for (int slot : {1, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(CargaSlot(slot), 0) << slot;
        EXPECT_EQ(std::memcmp(&MiVPartida, &before, sizeof before), 0) << slot;
        EXPECT_EQ(g_iHandicap, 2);
        EXPECT_EQ(g_iSexo, 0);
        EXPECT_EQ(g_iPaisJugador, 4);
    }
    EXPECT_STREQ(g_aszNombresSlots[3], "GOOD");  // an unused slot's name is still read
    // Slots run from 0 to 7; the numbers just outside must be refused as well.
    EXPECT_EQ(CargaSlot(-1), 0);
    EXPECT_EQ(CargaSlot(8), 0);
    // Damaged slots are listed as damaged, never as a game, and stay as they were.
    LeeNombresSlots();
    // Slot 3 is unused rather than damaged, and the missing slot 7 counts as neither, so both are
    // left out of this list.
    for (int slot : {1, 4, 5, 6}) EXPECT_STREQ(g_aszNombresSlots[slot], kSlotDamagedName) << slot;
    EXPECT_STREQ(g_aszNombresSlots[2], "GOOD");
    // Reading the names creates files that are missing but must not write over damaged ones.
    EXPECT_EQ(Slurp("sav\\arcad001.sav"), shortBody);
    EXPECT_EQ(Slurp("sav\\arcad006.sav"), noName);
}

TEST_F(SlotFiles, ASlotOfTheOtherSetOrAnotherProgramReadsAsDamaged) {
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[0], "ARCADE");
    ASSERT_TRUE(GrabaSlot(0));
    const std::vector<uint8_t> arcade = Slurp("sav\\arcad000.sav");
    // A competition slot under a career name: 28,368 bytes where a full career slot has 31,597.
    ASSERT_TRUE(testsupport::WriteFile("sav/manag000.sav", arcade));
    // This file has the right length, so only its contents can give it away.
    ASSERT_TRUE(testsupport::WriteFile("sav/arcad001.sav", std::vector<uint8_t>(kFullSlot, 'A')));
    g_iTipoSlots = 3;  // the career set: its body is refused when loaded
    LeeNombresSlots();
    EXPECT_EQ(CargaSlot(0), 0);
    EXPECT_STREQ(g_aszNombresSlots[0], kSlotDamagedName);
    EXPECT_EQ(Slurp("sav\\manag000.sav"), arcade);
    g_iTipoSlots = 2;
    LeeNombresSlots();
    EXPECT_STREQ(g_aszNombresSlots[0], "ARCADE");
    EXPECT_STREQ(g_aszNombresSlots[1], kSlotDamagedName);
}

TEST_F(SlotFiles, ASaveThatCannotBeWrittenKeepsItsNameAndLeavesNoTemporaryFile) {
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[4], "BEFORE");
    ASSERT_TRUE(GrabaSlot(4));
    ASSERT_EQ(std::remove("sav/arcad004.sav"), 0);
    // A file cannot be renamed over a folder, so the save fails without depending on file
    // permissions.
    ASSERT_EQ(mkdir("sav/arcad004.sav", 0755), 0);  // in the way of the new file, even for root
    std::strcpy(g_aszNombresSlots[4], "AFTER");
    EXPECT_FALSE(GrabaSlot(4));
    // The typed name must not stay in the list after a failed save. The name is taken from disk
    // again, where no slot file is left to read.
    EXPECT_STREQ(g_aszNombresSlots[4], kSlotEmptyName) << "the name its file holds";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("sav")) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ++files;
    }
    // The folder standing in for slot 4 is counted too: fifteen files and one folder.
    EXPECT_EQ(files, 16);
}

TEST_F(SlotFiles, SavingReplacesAWholeLongerFile) {
    LeeNombresSlots();
    // 33,368 bytes. A save that wrote over the start of the file would leave 5,000 old bytes
    // behind, and the length would no longer match.
    std::vector<uint8_t> longer(kFullSlot + 5000, 0x77);
    ASSERT_TRUE(testsupport::WriteFile("sav/arcad000.sav", longer));
    std::strcpy(g_aszNombresSlots[0], "NEW");
    ASSERT_TRUE(GrabaSlot(0));
    EXPECT_EQ(Slurp("sav\\arcad000.sav").size(), kFullSlot);
}

TEST_F(SlotFiles, NamesEndWithinTheirField) {
    LeeNombresSlots();
    // All 32 name bytes are letters with no terminator. The reader keeps 31 and ends the string
    // itself.
    std::vector<uint8_t> bytes(kSlotHeaderSize, 'A');
    std::fill(bytes.begin() + kSlotNameSize, bytes.end(), 0);  // a slot never written
    ASSERT_TRUE(testsupport::WriteFile("sav/arcad001.sav", bytes));
    LeeNombresSlots();
    EXPECT_EQ(std::strlen(g_aszNombresSlots[1]), 31u);
    std::memset(g_aszNombresSlots[2], 'B', 32);  // an unterminated name is cut when saved
    ASSERT_TRUE(GrabaSlot(2));
    const std::vector<uint8_t> file = Slurp("sav\\arcad002.sav");
    // Byte 30 is the last letter that is kept; byte 31 becomes the terminator.
    EXPECT_EQ(file[30], 'B');
    EXPECT_EQ(file[31], 0);
}

TEST_F(SlotFiles, CareerSlotsCarryTheCareerBody) {
    // Type 1 selects the career files, as 3 does in the test above. The body is longer than the
    // competition's, 31,561 bytes, and has no handicap in front of the sex.
    g_iTipoSlots = 1;
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[3], "CAREER");
    ASSERT_TRUE(GrabaSlot(3));
    const std::vector<uint8_t> file = Slurp("sav\\manag003.sav");
    ASSERT_EQ(file.size(), 36u + 31561u);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "CAREER");
    EXPECT_EQ(file[32], 1);
    EXPECT_EQ(file[36], 1) << "the body starts with the sex";
    EXPECT_EQ(file[40], 9) << "and the country";
    EXPECT_EQ(Slurp("sav\\arcad003.sav").size(), 36u) << "the competition set is not touched";
}

TEST_F(SlotFiles, AFailedSaveAnswersFalseAndShowsWhatTheFileHolds) {
    LeeNombresSlots();
    std::strcpy(g_aszNombresSlots[4], "FIRST");
    ASSERT_TRUE(GrabaSlot(4));
    std::strcpy(g_aszNombresSlots[4], "SECOND");
    ASSERT_EQ(std::remove("sav/arcad004.sav"), 0);
    ASSERT_EQ(::mkdir("sav/arcad004.sav", 0700), 0);
    // The file inside keeps the folder from being removed to make room, since only an empty folder
    // can be removed that way.
    ASSERT_TRUE(testsupport::WriteFile("sav/arcad004.sav/blocker", std::string("x")));
    EXPECT_FALSE(GrabaSlot(4));  // a folder stands where the slot file goes
    EXPECT_STREQ(g_aszNombresSlots[4], "Vuoto");
}

// Replay files: a 64-byte header (52 bytes of text, the event, the frame
// count, the venue) and a body the list never reads.
std::vector<uint8_t> ReplayFile(const std::string& text, int32_t event) {
    std::vector<uint8_t> bytes(64 + 100, 0);
    // At most 52 bytes are copied. A longer text fills the whole field and leaves no terminator;
    // the event number follows at byte 52.
    std::memcpy(bytes.data(), text.data(), text.size() < 52 ? text.size() : 52);
    std::memcpy(bytes.data() + 52, &event, 4);
    return bytes;
}

class ReplayList : public ::testing::Test {
protected:
    void SetUp() override { ::mkdir("rep", 0700); }
    void Write(int n, const std::string& text, int event) {
        ASSERT_TRUE(testsupport::WriteFile(HostPath(Replays_Path(n)), ReplayFile(text, event)));
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(ReplayList, ReadsHeadersToTheFirstGap) {
    ReadReplayList();
    EXPECT_EQ(Replays_Count(), 0);  // no file 0
    Write(0, "100m/Ana/10.21", 0);
    Write(1, std::string(60, 'x'), 32);  // no terminator within the 52 bytes
    // Of the 60 letters 52 reach the file, and the entry keeps 51 so that its own text can end
    // with a terminator.
    Write(3, "after a gap", 5);
    ReadReplayList();
    ASSERT_EQ(Replays_Count(), 2);
    EXPECT_STREQ(Replays_Entry(0)->name, "rep00000.sav");
    EXPECT_STREQ(Replays_Entry(0)->text, "100m/Ana/10.21");
    EXPECT_EQ(Replays_Entry(0)->event, 0);
    EXPECT_EQ(std::string(Replays_Entry(1)->text), std::string(51, 'x'));
    EXPECT_EQ(Replays_Entry(1)->event, 32);
    // File 3 exists, but number 2 is missing, so the list ends after two entries.
    EXPECT_EQ(Replays_Entry(2), nullptr);
}

TEST_F(ReplayList, PlayedEventsAndSexes) {
    const struct {
        int stored;
        bool played;
        int event, sex;
    } cases[] = {{32, true, 15, 1}, {15, true, 15, 0}, {3, true, 3, 7}, {0, true, 0, 7},
                 {30, true, 30, 7}, {31, false, -1, 7}, {99, false, -1, 7}, {-1, false, -1, 7}};
    for (const auto& c : cases) {
        // The starting values -1 and 7 are outside the expected answers, so they show which
        // outputs were left alone. Stored 32 means event 15 with sex 1 and 15 means event 15 with
        // sex 0; other playable events leave the sex as it was.
        int event = -1, sex = 7;
        EXPECT_EQ(Replays_PlayEvent(c.stored, &event, &sex), c.played) << c.stored;
        EXPECT_EQ(event, c.event) << c.stored;
        EXPECT_EQ(sex, c.sex) << c.stored;
    }
}

TEST_F(ReplayList, DeletingMovesTheLaterFilesDown) {
    for (int n = 0; n < 10; ++n) Write(n, "replay " + std::to_string(n), n);
    // Number 10 is missing, so file 11 is never listed and must keep its number when the others
    // move down.
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00011.sav", ReplayFile("unlisted", 11)));
    ReadReplayList();
    ASSERT_EQ(Replays_Count(), 10);
    ASSERT_TRUE(Replays_Delete(3));
    ReadReplayList();
    ASSERT_EQ(Replays_Count(), 9);
    // Below the deleted number nothing changes; from there on each entry is the old next one, so
    // entry 5 now holds "replay 6".
    for (int n = 0; n < 9; ++n)
        EXPECT_STREQ(Replays_Entry(n)->text, ("replay " + std::to_string(n < 3 ? n : n + 1)).c_str()) << n;
    EXPECT_FALSE(testsupport::FileExists("rep/rep00009.sav"));
    EXPECT_TRUE(testsupport::FileExists("rep/rep00011.sav"));  // only listed files move
    // Nine entries are left, numbered 0 to 8, so 9 is now out of range.
    EXPECT_FALSE(Replays_Delete(9));
}

}  // namespace

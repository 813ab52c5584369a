/*
 * Saves short replays, edits their bytes and loads them back, to fix the file layout, the choice
 * of file number and the checks a load makes. A save writes the header set beforehand, then a
 * block of game state, then the frames; a load puts these back into the globals and the caller's
 * buffer. Refused loads must leave both as they were, so the tests fill them with marker values
 * first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/framework/VelmGlobals.h"
#include "game/framework/replays/Replay.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kFrameSize = 36;  // the high jump's

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        // The country check on load depends on this count: 3 is inside the database, and the 99
        // used for a damaged file is not.
        g_nPaises = 10;
        g_iPaisJugador = 3;
        g_iSexo = 1;
        g_iHandicap = 1;
        memset(&MiVPartida, 0, sizeof MiVPartida);
        strcpy(MiVPartida.e[0].szPais, "ITALIA");
        MiVPartida.fMejor[7] = 2.31f;
        // Frame i is filled with i + 1, so one byte tells which frame was read: the last of the
        // five holds 5.
        for (int i = 0; i < 5; ++i) frames.push_back(std::vector<uint8_t>(kFrameSize, static_cast<uint8_t>(i + 1)));
    }
    void TearDown() override { g_nPaises = 0; }

    // Saves five frames of event 7 in venue 4.
    bool Save(const char* text = "Salto de altura/ROSSI/2.31") {
        // The header must be set first, because Replay_Save receives only the frame size and takes
        // the number of frames from here.
        Replay_SetHeader(5, 4, 7, text);
        std::vector<uint8_t> all;
        for (auto& f : frames) all.insert(all.end(), f.begin(), f.end());
        return Replay_Save(all.data(), kFrameSize);
    }
    static std::string Bytes(int number) {
        char name[32];
        Replay_FileName(number, name, sizeof name);
        std::string bytes;
        platform::ReadWholeFile(name, &bytes);
        return bytes;
    }
    static void Put(int number, const std::string& bytes) {
        char name[32];
        Replay_FileName(number, name, sizeof name);
        ASSERT_TRUE(platform::ReplaceFile(name, bytes.data(), bytes.size()));
    }

    testsupport::ScopedTempDir dir;
    std::vector<std::vector<uint8_t>> frames;
};

TEST_F(Replays, SavesTakeTheFirstFreeNumberAndKeep49CharactersOfText) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Save());
    EXPECT_TRUE(platform::FileExists("rep/rep00002.sav"));
    // Leaves a gap between 0 and 2 that the next save must fill; the one after that goes to 3.
    ASSERT_TRUE(platform::RemoveFile("rep\\rep00001.sav"));
    ASSERT_TRUE(Save(std::string(60, 'a').c_str()));
    const std::string refilled = Bytes(1);
    ASSERT_EQ(refilled.size(), 64u + 28332u + 5u * kFrameSize);
    EXPECT_EQ(std::string(refilled.c_str()), std::string(49, 'a'));
    int32_t fields[3];
    // The text takes the first 52 bytes, and event, frame count and venue follow at 52, 56 and 60,
    // which makes the 64-byte header. This order differs from the arguments of Replay_SetHeader.
    memcpy(fields, refilled.data() + 52, sizeof fields);
    EXPECT_EQ(fields[0], 7);
    EXPECT_EQ(fields[1], 5);
    EXPECT_EQ(fields[2], 4);
    ASSERT_TRUE(Save());
    EXPECT_TRUE(platform::FileExists("rep/rep00003.sav"));
}

TEST_F(Replays, ALoadInstallsTheStateHeaderAndFrames) {
    ASSERT_TRUE(Save());
    // Wipes what the save left in memory, so that the values checked below can only come from the
    // file.
    memset(&MiVPartida, 0, sizeof MiVPartida);
    g_iPaisJugador = 0;
    Replay_SetHeader(0, 0, 0, "other");
    std::vector<uint8_t> read(8 * kFrameSize, 0);
    ASSERT_TRUE(Replay_Load(0, read.data(), 8, kFrameSize, 7));
    EXPECT_STREQ(MiVPartida.e[0].szPais, "ITALIA");
    EXPECT_EQ(MiVPartida.fMejor[7], 2.31f);
    EXPECT_EQ(g_iPaisJugador, 3);
    EXPECT_STREQ(g_ReplayHeader.szTexto, "Salto de altura/ROSSI/2.31");
    EXPECT_EQ(g_ReplayHeader.iFrames, 5);
    EXPECT_EQ(g_ReplayHeader.iEstadio, 4);
    EXPECT_EQ(read[4 * kFrameSize], 5);
    EXPECT_EQ(read[5 * kFrameSize], 0);
    std::vector<uint8_t> exact(5 * kFrameSize, 0);
    EXPECT_TRUE(Replay_Load(0, exact.data(), 5, kFrameSize, 7)) << "five frames fill a buffer of five";
    EXPECT_EQ(exact[4 * kFrameSize], 5);
}

TEST_F(Replays, ADamagedOrForeignFileIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Save());
    const std::string good = Bytes(0);
    const auto with = [&](size_t offset, int32_t value) {
        std::string b = good;
        memcpy(&b[offset], &value, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int capacity;
        int expected;
    };
    // Each row breaks one rule and keeps the rest valid. Six frames would fit the buffer of 8, so
    // only the file's length can refuse them, and event 31 is asked for as 31, so it fails on its
    // own and not as a mismatch.
    const std::vector<Case> cases = {
        {"one byte short", good.substr(0, good.size() - 1), 8, 7},
        {"header only", good.substr(0, 64), 8, 7},
        {"more frames than the buffer", good, 4, 7},
        {"frame count past the file", with(56, 6), 8, 7},
        {"negative frame count", with(56, -1), 8, 7},
        {"another event", good, 8, 8},
        {"event 31", with(52, 31), 8, 31},
        {"venue 15", with(60, 15), 8, 7},
        {"a player country outside the database", with(64 + 8, 99), 8, 7},
    };
    Replay_SetHeader(1, 2, 3, "kept");
    memset(&MiVPartida, 0, sizeof MiVPartida);
    g_iPaisJugador = 5;
    std::vector<uint8_t> read(8 * kFrameSize, 0xEE);
    for (const Case& c : cases) {
        Put(0, c.bytes);
        EXPECT_FALSE(Replay_Load(0, read.data(), c.capacity, kFrameSize, c.expected)) << c.what;
    }
    EXPECT_FALSE(Replay_Load(1, read.data(), 8, kFrameSize, 7)) << "missing file";
    EXPECT_FALSE(Replay_Load(100000, read.data(), 8, kFrameSize, 7));
    EXPECT_STREQ(MiVPartida.e[0].szPais, "");
    EXPECT_EQ(g_iPaisJugador, 5);
    EXPECT_STREQ(g_ReplayHeader.szTexto, "kept");
    EXPECT_EQ(read[0], 0xEE);

    std::string steeple = with(52, 32);  // women's steeplechase, loaded as 15
    // Fills the whole text field up to the event at offset 52. The load has to end the string
    // itself, which leaves 51 characters and the terminator.
    memset(&steeple[0], 'z', 52);        // an unterminated text
    Put(0, steeple);
    EXPECT_TRUE(Replay_Load(0, read.data(), 8, kFrameSize, 15));
    EXPECT_EQ(strlen(g_ReplayHeader.szTexto), 51u);
}

}  // namespace

// Wave and Ogg readers over bytes written by the fixture writers.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/sound/Q7BlkData.h"
#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7WaveFile.h"
#include "tests/engine/sound/SoundTestEnv.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/WavWriter.h"

using fixtures::IndexedSamples;
using fixtures::MakeWav;
using fixtures::WavLoop;
using fixtures::WavLayout;
using soundtest::WriteBytes;

namespace {

// Leaves the other fields at their defaults, so a test can spoil one field of a valid layout at a
// time.
WavLayout Layout(uint16_t channels, uint16_t bits) {
    WavLayout s;
    s.channels = channels;
    s.bits = bits;
    return s;
}

// One file image and what opening it must give. For a refused file, size is 0, because GetSize
// must not report data from a failed open.
struct RiffCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool opens;
    uint32_t size;
};

// Works on its own copy, so the caller's bytes stay whole for the next case.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n) {
    bytes.resize(n);
    return bytes;
}

// Overwrites without the terminating zero and without growing the file. In the plain layout the
// tags sit at 0 (RIFF), 8 (WAVE), 12 (fmt) and 36 (data), so each patch breaks exactly one of
// them.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const char* text) {
    std::memcpy(bytes.data() + at, text, std::strlen(text));
    return bytes;
}

}  // namespace

TEST(WaveFileTest, OpensValidFilesAndRefusesDamagedOnes) {
    testsupport::ScopedTempDir dir;
    // 100 mono frames of 2 bytes give the 200 bytes expected below. As 8-bit stereo the same bytes
    // are again 100 frames.
    const auto data = IndexedSamples(100, 1, 16);
    WavLayout fmt18 = Layout(1, 16);
    fmt18.fmtSize = 18;
    WavLayout fmt66 = Layout(1, 16);
    fmt66.fmtSize = 66;
    WavLayout list = Layout(2, 8);
    list.listChunk = true;
    WavLayout huge = Layout(1, 16);
    // Close to 4 GB, so a 32-bit sum of the 44-byte header and this size wraps to 28 and looks as
    // if it fits. The reader must cut the size to the 200 bytes present.
    huge.declaredDataSize = 0xFFFFFFF0u;
    WavLayout adpcm = Layout(1, 16);
    adpcm.formatTag = 2;
    WavLayout rate0 = Layout(1, 16);
    rate0.rate = 0;
    const std::vector<RiffCase> cases = {
        {"16-bit mono", MakeWav(Layout(1, 16), data), true, 200},
        {"fmt of 18 bytes", MakeWav(fmt18, data), true, 200},
        {"fmt of 66 bytes", MakeWav(fmt66, data), false, 0},
        {"LIST before data, 8-bit stereo", MakeWav(list, data), true, 200},
        {"44-byte file", MakeWav(Layout(1, 16), {}), false, 0},
        {"data size past the file", MakeWav(huge, data), true, 200},
        {"odd data trimmed to frames", MakeWav(Layout(1, 16), Cut(data, 101)), true, 100},
        {"not RIFF", Patched(MakeWav(Layout(1, 16), data), 0, "RIFX"), false, 0},
        {"not WAVE", Patched(MakeWav(Layout(1, 16), data), 8, "AVI "), false, 0},
        {"no fmt first", Patched(MakeWav(Layout(1, 16), data), 12, "fact"), false, 0},
        {"no data chunk", Patched(MakeWav(Layout(1, 16), data), 36, "junk"), false, 0},
        {"not PCM", MakeWav(adpcm, data), false, 0},
        {"24-bit", MakeWav(Layout(1, 24), data), false, 0},
        {"32-bit", MakeWav(Layout(2, 32), data), false, 0},
        {"six channels", MakeWav(Layout(6, 16), data), false, 0},
        {"rate 0", MakeWav(rate0, data), false, 0},
        {"cut inside the header", Cut(MakeWav(Layout(1, 16), data), 40), false, 0},
    };
    // In the odd-length case, 101 bytes hold 50 whole frames of 2 bytes, so the last byte is
    // dropped and 100 remain.
    for (const RiffCase& c : cases) {
        WriteBytes("t.wav", c.bytes);
        CQ7WaveFile wave;
        EXPECT_EQ(wave.OpenRead("t.wav", CQ7WaveFile::kRiff), c.opens) << c.what;
        EXPECT_EQ(wave.GetSize(), c.size) << c.what;
        if (!c.opens) continue;
        std::vector<uint8_t> out(400);
        // Asks for more than any case holds, so a read that runs past the data chunk into later
        // bytes shows up in the count.
        uint32_t got = 0;
        wave.Read(out.data(), 400, &got);
        EXPECT_EQ(got, c.size) << c.what;
        // Comparing content also proves where the data starts, which matters when a LIST chunk or
        // a longer fmt chunk moves it.
        EXPECT_EQ(0, std::memcmp(out.data(), data.data(), got)) << c.what;
    }
}

TEST(WaveFileTest, ChunkWalkHonoursPadBytesAndStopsAtTheEnd) {
    testsupport::ScopedTempDir dir;
    fixtures::ByteWriter w;
    w.Text("RIFF");
    // The RIFF size is left at 0 and the file must still open, so the reader may not depend on
    // this field.
    w.U32(0);
    w.Text("WAVE");
    w.Text("fmt ");
    w.U32(16);
    w.U16(1), w.U16(1), w.U32(8000), w.U32(16000), w.U16(2), w.U16(16);
    w.Text("odd ");
    w.U32(3);
    w.Text("abc");
    // The three-byte body ends at offset 47 and the next chunk starts at 48. A walk that ignored
    // the pad byte would read its tag one byte early and miss the data chunk.
    w.U8(0);  // pad
    w.Text("data");
    w.U32(40);
    w.Zeros(40);
    WriteBytes("pad.wav", w.Data());
    CQ7WaveFile wave;
    EXPECT_TRUE(wave.OpenRead("pad.wav", CQ7WaveFile::kRiff));
    EXPECT_EQ(wave.GetSize(), 40u);

    // Offset 40 is the size field of the odd chunk. Added to its body at 44 in 32 bits, the size
    // wraps to 28, behind the current position, so the walk must stop instead of going back over
    // old bytes.
    w.PatchU32(40, 0xFFFFFFF0u);  // the odd chunk claims 4 GB
    WriteBytes("huge.wav", w.Data());
    CQ7WaveFile huge;
    EXPECT_FALSE(huge.OpenRead("huge.wav", CQ7WaveFile::kRiff));
}

// Loop points are stored in samples but reported in bytes: for 16-bit mono, start 10 and end 500
// become 20 and 1000. An unusable range falls back to the whole 2000 bytes, yet the count from the
// file is kept.
TEST(WaveFileTest, LoopInfoFromTheSamplerChunk) {
    testsupport::ScopedTempDir dir;
    struct Case {
        const char* what;
        bool smpl;
        std::vector<WavLoop> loops;
        Q7LoopInfo expected;
    };
    const std::vector<Case> cases = {
        {"no sampler chunk", false, {}, {0, 2000, 0}},
        {"sampler without loops", true, {}, {0, 2000, 0}},
        {"first of two loops", true, {{10, 500, 3}, {20, 30, 1}}, {20, 1000, 3}},
        {"start after end", true, {{600, 100, 2}}, {0, 2000, 2}},
        {"zero length", true, {{100, 100, 0}}, {0, 2000, 0}},
        {"end past the data", true, {{100, 5000, 0}}, {200, 2000, 0}},
    };
    for (const Case& c : cases) {
        WavLayout layout = Layout(1, 16);
        layout.smplChunk = c.smpl;
        layout.loops = c.loops;
        WriteBytes("loop.wav", MakeWav(layout, IndexedSamples(1000, 1, 16)));
        CQ7WaveFile wave;
        ASSERT_TRUE(wave.OpenRead("loop.wav", CQ7WaveFile::kRiff)) << c.what;
        // Left unset on purpose of the check: ReadLoopInfo has to fill all three fields even when
        // there is no sampler chunk.
        Q7LoopInfo loop;
        wave.ReadLoopInfo(&loop);
        EXPECT_EQ(loop.start, c.expected.start) << c.what;
        EXPECT_EQ(loop.end, c.expected.end) << c.what;
        EXPECT_EQ(loop.count, c.expected.count) << c.what;
        uint8_t first[4];
        uint32_t got = 0;
        // Looking for the sampler chunk must not move the read position. The second sample, at
        // byte 2, has index 1 only if reading starts at frame 0.
        wave.Read(first, 4, &got);
        EXPECT_EQ(fixtures::IndexedSampleAt(first, 2), 1) << c.what;  // still at the first frame
    }
}

// Writes one stereo stream of 30000 frames, which decodes to 120000 bytes, for the file reader and
// the memory reader to share.
class OggReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ogg = fixtures::MakeOggVorbis(2, 22050, 30000);
        ASSERT_FALSE(m_ogg.empty());
        WriteBytes("musica.ogg", m_ogg);
    }
    // The block list is global, so blocks still held when a test fails early would otherwise be
    // found by name in the next one.
    void TearDown() override { g_BlkDataList.ReleaseAll(); }

    // Takes a short read as the end. 120000 bytes arrive as two full chunks and one of 31808; an
    // exact multiple of the chunk size would end with a read of 0. A further call decodes the
    // stream from its start again.
    static std::vector<uint8_t> ReadAll(CQ7MemOgg& mem) {
        std::vector<uint8_t> pcm, chunk(44096);
        for (;;) {
            uint32_t got = 0;
            mem.Read(chunk.data(), 44096, &got);
            pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got);
            if (got < 44096) return pcm;
        }
    }

    testsupport::ScopedTempDir m_dir;
    std::vector<uint8_t> m_ogg;
};

TEST_F(OggReaderTest, FileAndMemoryDecodeTheSamePcm) {
    CQ7WaveFile file;
    ASSERT_TRUE(file.OpenRead("musica.ogg", CQ7WaveFile::kOgg));
    EXPECT_EQ(file.GetFormat().nChannels, 2);
    EXPECT_EQ(file.GetFormat().nSamplesPerSec, 22050u);
    EXPECT_EQ(file.GetFormat().wBitsPerSample, 16);
    EXPECT_EQ(file.GetSize(), 30000u * 2 * 2);
    // The 100 spare bytes let a read past the end show up in the count.
    std::vector<uint8_t> fromFile(file.GetSize() + 100);
    uint32_t got = 0;
    file.Read(fromFile.data(), static_cast<uint32_t>(fromFile.size()), &got);
    fromFile.resize(got);
    EXPECT_EQ(got, 30000u * 4);

    CQ7BlkData* block = Q7Ogg_Preload("musica.ogg");
    ASSERT_NE(block, nullptr);
    CQ7MemOgg mem(block);
    // The reader holds its own reference, so the block survives this release and goes away with
    // mem.
    Q7Ogg_ReleasePreload(block);
    EXPECT_EQ(ReadAll(mem), fromFile);
}

TEST_F(OggReaderTest, BlocksAreSharedByNameAndRestartAfterTheEnd) {
    CQ7BlkData* a = Q7Ogg_Preload("musica.ogg");
    // Names are matched without regard to case and stored in upper case, so this returns the first
    // block with one more reference.
    CQ7BlkData* b = Q7Ogg_Preload("MUSICA.OGG");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->m_iRefCount, 2);
    EXPECT_STREQ(a->m_pszName, "MUSICA.OGG");
    EXPECT_EQ(Q7Ogg_Preload("missing.ogg"), nullptr);
    Q7Ogg_ReleasePreload(b);
    {
        // With b released, the two references are a and this reader. The inner scope ends the
        // reader's share, so the last release can empty the list.
        CQ7MemOgg mem(a);
        const auto first = ReadAll(mem);
        const auto second = ReadAll(mem);
        EXPECT_EQ(first, second);
        EXPECT_EQ(a->m_iRefCount, 2);
    }
    Q7Ogg_ReleasePreload(a);
    EXPECT_EQ(g_BlkDataList.m_pFirst, nullptr);
}

// Positions count compressed bytes. From size - 10, a step of 4 gives size - 6. The two refused
// seeks leave that position alone, so the next read finds 6 bytes and the one after it none.
TEST_F(OggReaderTest, MemorySeekFromTheEndAndUnknownOrigins) {
    CQ7BlkData* block = Q7Ogg_Preload("musica.ogg");
    CQ7MemOgg mem(block);
    Q7Ogg_ReleasePreload(block);
    const long size = static_cast<long>(m_ogg.size());
    EXPECT_EQ(Q7Ogg_MemSeek(&mem, -10, SEEK_END), 0);
    EXPECT_EQ(Q7Ogg_MemTell(&mem), size - 10);
    EXPECT_EQ(Q7Ogg_MemSeek(&mem, 4, SEEK_CUR), 0);
    EXPECT_EQ(Q7Ogg_MemTell(&mem), size - 6);
    EXPECT_EQ(Q7Ogg_MemSeek(&mem, 0, 7), -1);
    EXPECT_EQ(Q7Ogg_MemSeek(&mem, -1, SEEK_SET), -1);
    EXPECT_EQ(Q7Ogg_MemTell(&mem), size - 6);
    uint8_t bytes[16];
    EXPECT_EQ(Q7Ogg_MemRead(bytes, 1, 16, &mem), 6u);
    EXPECT_EQ(Q7Ogg_MemRead(bytes, 1, 16, &mem), 0u);
    EXPECT_EQ(Q7Ogg_MemTell(nullptr), -1);
}

TEST_F(OggReaderTest, DamagedStreamsEndWithoutHanging) {
    auto flipped = m_ogg;
    // The first 200 bytes stay intact, so the damage starts behind the beginning of the stream.
    for (size_t i = 200; i < flipped.size(); i += 97) flipped[i] ^= 0x5A;
    std::vector<uint8_t> garbage(5000);
    // A fixed formula instead of random bytes, so a failure can be repeated.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 31 + 7);
    const std::vector<std::vector<uint8_t>> damaged = {
        {}, garbage, Cut(m_ogg, 60), Cut(m_ogg, m_ogg.size() / 2), flipped,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteBytes("bad.ogg", damaged[i]);
        CQ7WaveFile file;
        // Refusing the file and decoding part of it are both accepted; what counts is that reading
        // ends and stays near the real length.
        if (file.OpenRead("bad.ogg", CQ7WaveFile::kOgg)) {
            std::vector<uint8_t> out(200000);
            uint32_t got = 0;
            file.Read(out.data(), static_cast<uint32_t>(out.size()), &got);
            EXPECT_LE(got, 30000u * 4 + 8192) << i;
        }
        CQ7BlkData* block = Q7Ogg_Preload("bad.ogg");
        {
            CQ7MemOgg mem(block);
            EXPECT_LE(ReadAll(mem).size(), 30000u * 4 + 8192) << i;
        }
        // Blocks are shared by name and every case uses the same name, so without this release the
        // next pass would get the old bytes.
        Q7Ogg_ReleasePreload(block);
    }
}

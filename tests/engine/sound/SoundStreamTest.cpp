// Streaming: loop rules byte for byte, stream ends and restarts, music
// cross-fades and ducking, driven by manual timer passes.
#include <gtest/gtest.h>

#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/VLMMusic.h"
#include "tests/engine/sound/SoundTestEnv.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/WavWriter.h"

using namespace soundtest;

namespace {

// Frame indexes of 16-bit mono self-indexing samples, block after block.
std::vector<uint16_t> DrainFrames(CQ7SndSource& source, int maxBlocks) {
    std::vector<uint16_t> frames;
    std::vector<uint8_t> block(CQ7SndSource::kStreamBlock);
    // The block limit is what ends the drain for a loop that runs for ever.
    for (int i = 0; i < maxBlocks; ++i) {
        const uint32_t got = source.FillBlock(block.data(), CQ7SndSource::kStreamBlock);
        // FillBlock returns bytes, so two make one frame index; the bound keeps the pair inside
        // the delivered part.
        for (uint32_t b = 0; b + 1 < got; b += 2) frames.push_back(fixtures::IndexedSampleAt(block.data(), b));
        // A short block does not end the drain, only an empty one, so data delivered after a short
        // block would still be counted.
        if (got == 0) break;
    }
    return frames;
}

// Prepares a source by hand so that FillBlock can be called directly, without PlaySound filling
// buffers first. The loop points are byte offsets into the data.
void OpenWave(CQ7SndSource& source, const char* name, int32_t mode, Q7LoopInfo loop) {
    ASSERT_TRUE(source.m_File.OpenRead(name, CQ7WaveFile::kRiff));
    source.m_bEndReached = false;
    source.SetLoop(mode, loop);
}

}  // namespace

using StreamTest = SoundTest;

TEST_F(StreamTest, LoopSectionRepeatsAndNeverPassesItsEnd) {
    WriteIndexedWav("loop.wav", 30000);
    CQ7SndSource source;
    // Bytes 1000 to 50000 are frames 500 to 24999. The first pass starts at frame 0, and frames
    // from 25000 on are not heard.
    OpenWave(source, "loop.wav", 1, {1000, 50000, 0});
    const auto frames = DrainFrames(source, 12);
    // Every block must come back full, even where the loop end falls inside it; a short block
    // would leave a gap in the sound.
    ASSERT_EQ(frames.size(), 12u * CQ7SndSource::kStreamBlock / 2);
    uint32_t expected = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i], expected) << "at " << i;
        expected = expected + 1 == 25000 ? 500 : expected + 1;
    }
}

// A negative mode gives the number of repeats after the first play, so -2 yields 3 x 3000 frames.
// Mode 0 takes the count from the loop info instead. Broken loop points fall back to the whole
// 6000 bytes of data.
TEST_F(StreamTest, LoopCountsAndBrokenLoopPoints) {
    WriteIndexedWav("short.wav", 3000);
    const struct {
        const char* what;
        int32_t mode;
        Q7LoopInfo loop;
        size_t frames;
    } cases[] = {
        {"mode -2 plays three times", -2, {0, 6000, 0}, 9000},
        {"mode 0 with the file's count of 1", 0, {0, 6000, 1}, 6000},
        {"mode 0 without loops", 0, {0, 6000, 0}, 3000},
        {"zero-length loop loops the whole data", -1, {2000, 2000, 0}, 6000},
        {"loop end past the data is clamped", -1, {0, 90000, 0}, 6000},
        {"end before start", -1, {4000, 10, 0}, 6000},
    };
    for (const auto& c : cases) {
        CQ7SndSource source;
        OpenWave(source, "short.wav", c.mode, c.loop);
        // Ten blocks are more than any case needs, so a loop that failed to stop would show as too
        // many frames.
        const auto frames = DrainFrames(source, 10);
        EXPECT_EQ(frames.size(), c.frames) << c.what;
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(frames[i], i % 3000) << c.what << " at " << i;
        }
    }
}

// One block holds many passes of such short loops, so the repeat count has to go down inside a
// single FillBlock call and carry over to the next.
TEST_F(StreamTest, LoopsOfAFewSamplesSpanBlocksAndKeepTheirCount) {
    WriteIndexedWav("tiny.wav", 10);
    {
        CQ7SndSource source;
        OpenWave(source, "tiny.wav", -40, {0, 20, 0});  // 41 passes in all
        const auto frames = DrainFrames(source, 100);
        ASSERT_EQ(frames.size(), 410u);
        for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], i % 10) << i;
    }
    {
        CQ7SndSource source;
        // Bytes 8 to 10 are frame 4 alone, so the output runs 0, 1, 2, 3, 4, 4, 4 and so on.
        OpenWave(source, "tiny.wav", 1, {8, 10, 0});  // a loop of one frame, for ever
        const auto frames = DrainFrames(source, 40);
        // The file has only 10 frames, so more than 40 proves that the loop repeated.
        ASSERT_GT(frames.size(), 40u);
        for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], i < 4 ? i : 4) << i;
    }
    // A single sample decodes to 2 bytes, the hardest case for a looping decoder: it has to
    // restart for every 2 bytes of the buffer.
    WriteBytes("one.ogg", fixtures::MakeOggVorbis(1, 22050, 1));
    CQ7Sound* sound = g_SoundSystem.LoadSound("one.ogg", CQ7Sound::kGroupGain);
    CQ7SndSource* looped = g_SoundSystem.PlaySound(sound, 1.0f, 1, 1.0f);  // no stall
    ASSERT_NE(looped, nullptr);
    Render(44100 / 10);
    Pass(100);
    EXPECT_TRUE(looped->m_bStreamActive);
    g_SoundSystem.StopSound(sound);

    CQ7SndSource source;
    ASSERT_TRUE(source.OpenStream(sound, -40));
    // OpenStream has already used up data and repeats for its first buffers. Closing the decoder
    // makes the next fill start at the beginning, and the two lines after it restore the end flag
    // and the count.
    source.m_pBlockReader->CloseDecoder();
    source.m_bEndReached = false;
    source.SetLoop(-40, sound->m_Loop);
    std::vector<uint8_t> block(CQ7SndSource::kStreamBlock);
    uint32_t total = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t got = source.FillBlock(block.data(), CQ7SndSource::kStreamBlock);
        if (got == 0) break;
        total += got;
    }
    // One play and 40 repeats of 2 bytes make 82 bytes.
    EXPECT_EQ(total, 41u * 2);
    source.CloseStream();
}

// An endless loop over a source that delivers no data would spin inside FillBlock, so an empty
// read has to end the stream whatever the loop mode says.
TEST_F(StreamTest, ReadsThatDeliverNothingEndTheStream) {
    CQ7SndSource source;
    source.m_iLoopMode = 1;
    source.m_uLoopCount = 1;
    uint8_t block[64];
    EXPECT_EQ(source.FillBlock(block, sizeof block), 0u);  // wave reader closed
    WriteBytes("empty.ogg", {});
    CQ7Sound* sound = g_SoundSystem.LoadSound("empty.ogg", CQ7Sound::kStreamed);
    // Loading the empty file still gives a sound; the failure shows only when it is played.
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(g_SoundSystem.PlaySound(sound, 1.0f, 1, 1.0f), nullptr);  // no stream to open
}

TEST_F(StreamTest, OggBlockLoopsTheWholeStream) {
    // 5000 mono frames of 2 bytes are the 10000 bytes counted below.
    WriteBytes("m.ogg", fixtures::MakeOggVorbis(1, 22050, 5000));
    CQ7Sound* sound = g_SoundSystem.LoadSound("m.ogg", CQ7Sound::kGroupGain);
    CQ7SndSource source;
    ASSERT_TRUE(source.OpenStream(sound, -2));
    EXPECT_TRUE(source.m_bEndReached);  // 3 x 10000 bytes fit the first buffer
    g_SoundSystem.StopSound(sound);
    ASSERT_TRUE(source.OpenStream(sound, -2));
    // The first buffer took all three passes, so flag, decoder and loop count are reset to let
    // FillBlock deliver them once more.
    source.m_bEndReached = false;
    source.m_pBlockReader->CloseDecoder();
    source.SetLoop(-2, sound->m_Loop);
    std::vector<uint8_t> block(CQ7SndSource::kStreamBlock);
    // All three passes fit in one block, and the next call has to report the end with 0.
    EXPECT_EQ(source.FillBlock(block.data(), CQ7SndSource::kStreamBlock), 30000u);
    EXPECT_EQ(source.FillBlock(block.data(), CQ7SndSource::kStreamBlock), 0u);
    source.CloseStream();
}

TEST_F(StreamTest, ShortStreamEndsAtTheNextPassAfterItPlayed) {
    WriteIndexedWav("blip.wav", 2000);
    CQ7Sound* sound = g_SoundSystem.LoadSound("blip.wav", CQ7Sound::kStreamed | CQ7Sound::kGroupGain);
    CQ7SndSource* source = g_SoundSystem.PlaySound(sound, 1.0f, 0, 1.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->m_bStreamActive);
    // The whole sound fits the first buffer, so the second must stay unqueued; queueing it would
    // add stale data or a second copy.
    EXPECT_TRUE(source->m_abQueued[0]);
    EXPECT_FALSE(source->m_abQueued[1]);
    Pass(100);
    EXPECT_TRUE(source->m_bStreamActive);  // still playing
    // Render moves playback forward, while Pass only runs the timer work. The stream is therefore
    // closed by the Pass that follows, not by the rendering itself.
    Render(44100 / 5);                     // 0.2 s: the 0.09 s sound is over
    Pass(100);
    EXPECT_FALSE(source->m_bStreamActive);
    EXPECT_FALSE(source->IsPlaying());
}

// The loop mode belongs to the playing source, not to the shared sound: the same sound is played
// once and then endlessly, and later refills must keep the mode given at the start.
TEST_F(StreamTest, PlayedStreamsKeepTheLoopTheyOpenedWith) {
    WriteBytes("blip.ogg", fixtures::MakeOggVorbis(1, 22050, 2205));  // 0.1 s: one buffer
    CQ7Sound* sound = g_SoundSystem.LoadSound("blip.ogg", CQ7Sound::kGroupGain);
    CQ7SndSource* once = g_SoundSystem.PlaySound(sound, 1.0f, 0, 1.0f);
    ASSERT_NE(once, nullptr);
    Pass(100);
    EXPECT_TRUE(once->m_abQueued[0]);
    // A refill that took its loop from anywhere else could queue the sound again here.
    EXPECT_FALSE(once->m_abQueued[1]);  // played once: no second copy queued
    g_SoundSystem.StopSound(sound);

    CQ7SndSource* looped = g_SoundSystem.PlaySound(sound, 1.0f, 1, 1.0f);
    ASSERT_NE(looped, nullptr);
    for (int i = 0; i < 80; ++i) {  // 8 s, twice what the first four buffers hold
        Render(44100 / 10);
        Pass(100);
    }
    EXPECT_TRUE(looped->m_bStreamActive);
    EXPECT_EQ(SourceState(looped->m_uSource), AL_PLAYING);
}

TEST_F(StreamTest, StarvedSourceIsRestarted) {
    WriteIndexedWav("long.wav", 100000);
    CQ7Sound* sound = g_SoundSystem.LoadSound("long.wav", CQ7Sound::kStreamed | CQ7Sound::kGroupGain);
    CQ7SndSource* source = g_SoundSystem.PlaySound(sound, 1.0f, 0, 1.0f);
    ASSERT_NE(source, nullptr);
    // Rewinding puts the source in its initial state with the queue kept, so no buffer counts as
    // processed. The pass must restart it from its stopped state, not wait for a free buffer.
    alSourceRewind(source->m_uSource);  // all four buffers pending, not playing
    EXPECT_FALSE(source->IsPlaying());
    Pass(100);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->m_bStreamActive);
}

TEST_F(StreamTest, StreamPlaysThroughItsBuffersAndStops) {
    WriteIndexedWav("two.wav", 60000);  // 120000 bytes: three buffers
    CQ7Sound* sound = g_SoundSystem.LoadSound("two.wav", CQ7Sound::kStreamed | CQ7Sound::kGroupGain);
    CQ7SndSource* source = g_SoundSystem.PlaySound(sound, 1.0f, -1, 1.0f);  // twice
    ASSERT_NE(source, nullptr);
    int passes = 0;
    // The limit of 100 keeps a stream that does not end from hanging the test.
    while (source->m_bStreamActive && passes < 100) {
        Render(44100 / 10);
        Pass(100);
        ++passes;
    }
    EXPECT_FALSE(source->m_bStreamActive);
    // Each step renders 0.1 s, so about 5.4 s of sound needs roughly 55 passes; the bounds leave
    // room for the buffer in which the end is noticed.
    EXPECT_GE(passes, 50);  // 2 x 2.7 s of sound
    EXPECT_LE(passes, 60);
}

using MusicTest = SoundTest;

namespace {

CQ7Sound* LoadMusic(const char* name) {
    return g_SoundSystem.LoadSound(name, CQ7Sound::kStreamed | CQ7Sound::kGroupGain);
}

}  // namespace

// Fades follow the timer passes alone, so nothing is rendered here. A new track takes the other
// channel, while the old one fades out and is then stopped.
TEST_F(MusicTest, CrossFadeAlternatesChannels) {
    WriteIndexedWav("a.wav", 50000);
    WriteIndexedWav("b.wav", 50000);
    CQ7Sound* a = LoadMusic("a.wav");
    CQ7Sound* b = LoadMusic("b.wav");
    CQ7SndSource* ch = g_SoundSystem.m_pMusicChannels;
    g_SoundSystem.PlayMusic(&a, 1, 1.0f);
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 0);
    Pass(500);
    EXPECT_FLOAT_EQ(SourceGain(ch[0].m_uSource), 0.5f);
    // 1.1 s in all, past the 1 s fade, so the gain has to stop at 1 and not overshoot to 1.1.
    Pass(600);
    EXPECT_FLOAT_EQ(SourceGain(ch[0].m_uSource), 1.0f);
    g_SoundSystem.PlayMusic(&a, 1, 1.0f);  // already playing: nothing
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 0);

    g_SoundSystem.PlayMusic(&b, 1, 1.0f);
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 1);
    Pass(500);
    // Both fades are linear, so half-way through the second each channel is at 0.5.
    EXPECT_FLOAT_EQ(SourceGain(ch[0].m_uSource), 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(ch[1].m_uSource), 0.5f);
    Pass(500);
    EXPECT_FALSE(ch[0].IsPlaying());
    EXPECT_FALSE(ch[0].m_bStreamActive);
    EXPECT_FLOAT_EQ(SourceGain(ch[1].m_uSource), 1.0f);

    g_SoundSystem.PlayMusic(&a, 1, 0.0f);  // no fade: immediate switch
    // With a fade time of 0, the switch is complete on return, with no timer pass in between.
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 0);
    EXPECT_FALSE(ch[1].IsPlaying());
    EXPECT_FLOAT_EQ(SourceGain(ch[0].m_uSource), 1.0f);

    WriteBytes("bad.wav", {1, 2, 3});
    CQ7Sound* bad = LoadMusic("bad.wav");
    g_SoundSystem.PlayMusic(&bad, 1, 1.0f);
    // A track that cannot be opened leaves no current channel, shown as -1.
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, -1);
}

// The gain is the music volume times the duck factor. A duck of 0.5 for 3 s holds until 2 s and
// then rises linearly: at 2.5 s it is 0.5 + 0.5 x 0.5 = 0.75.
TEST_F(MusicTest, DuckHoldsThenRisesDuringItsLastSecond) {
    WriteIndexedWav("a.wav", 50000);
    CQ7Sound* a = LoadMusic("a.wav");
    g_SoundSystem.PlayMusic(&a, 1, 0.0f);
    const ALuint src = g_SoundSystem.m_pMusicChannels[0].m_uSource;
    g_SoundSystem.DuckMusic(1.0f, 3.0);
    // A factor of 1 has nothing to lower.
    EXPECT_EQ(g_SoundSystem.m_fDuckFactor, 1.0f);
    g_SoundSystem.DuckMusic(0.5f, 3.0);
    // The drop is immediate and needs no timer pass; only the rise is gradual.
    EXPECT_FLOAT_EQ(SourceGain(src), 0.5f);
    // 1.9 s is just before the rise starts.
    Pass(1900);
    EXPECT_FLOAT_EQ(SourceGain(src), 0.5f);
    Pass(600);  // 2.5 s: half-way through the last second
    EXPECT_FLOAT_EQ(SourceGain(src), 0.75f);
    Pass(600);
    EXPECT_EQ(g_SoundSystem.m_fDuckFactor, 1.0f);
    EXPECT_FLOAT_EQ(SourceGain(src), 1.0f);
    g_SoundSystem.SetMusicVolume(0.4f);
    // The duck is over, so the volume of 0.4 reaches the source unchanged.
    EXPECT_FLOAT_EQ(SourceGain(src), 0.4f);
}

TEST_F(MusicTest, MusicLoopsForEver) {
    WriteBytes("short.ogg", fixtures::MakeOggVorbis(2, 44100, 11025));  // 0.25 s
    VLMMusic music;
    music.LoadMusic("short.ogg");
    ASSERT_NE(music.m_pMusic, nullptr);
    const CQ7SndSource& ch = g_SoundSystem.m_pMusicChannels[0];
    // 30 steps of 0.2 s are 6 s, or 24 plays of the 0.25 s track, so refilling has to work long
    // after the first buffers are used up.
    for (int i = 0; i < 30; ++i) {
        Render(44100 / 5);
        Pass(200);
    }
    EXPECT_TRUE(ch.m_bStreamActive);
    EXPECT_EQ(SourceState(ch.m_uSource), AL_PLAYING);
    // Release stops the channel and gives up the last reference, which empties the sound list.
    music.Release();
    EXPECT_FALSE(ch.m_bStreamActive);
    EXPECT_EQ(g_SoundSystem.m_SoundList.m_pFirst, nullptr);
}

TEST_F(StreamTest, DamagedFilesPlayAsSilenceOrNotAtAll) {
    const auto ogg = fixtures::MakeOggVorbis(2, 22050, 20000);
    auto flipped = ogg;
    for (size_t i = 100; i < flipped.size(); i += 61) flipped[i] ^= 0xA5;
    fixtures::WavLayout huge;
    // The header claims almost 2 GB, but only 6000 bytes of samples follow.
    huge.declaredDataSize = 0x7FFFFFF0u;
    fixtures::WavLayout badLoop;
    badLoop.smplChunk = true;
    // Turned into bytes at 2 per sample, these points no longer fit in 32 bits: the start
    // 0xFFFFFFF0 would wrap to 0xFFFFFFE0. They must be handled as out of range.
    badLoop.loops = {{0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    auto cutWav = fixtures::MakeWav(fixtures::WavLayout{}, fixtures::IndexedSamples(5000, 1, 16));
    // Half of the file is gone while its header still declares all 5000 frames.
    cutWav.resize(cutWav.size() / 2);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + ogg.size() / 3)},
        {"flipped.ogg", flipped},
        {"noise.ogg", std::vector<uint8_t>(3000, 0x4F)},
        {"huge.wav", fixtures::MakeWav(huge, fixtures::IndexedSamples(3000, 1, 16))},
        {"badloop.wav", fixtures::MakeWav(badLoop, fixtures::IndexedSamples(3000, 1, 16))},
        {"cut.wav", cutWav},
    };
    for (const auto& f : files) {
        WriteBytes(f.name, f.bytes);
        for (uint32_t flags : {0x10u, 0x11u}) {
            CQ7Sound* sound = g_SoundSystem.LoadSound(f.name, flags);
            ASSERT_NE(sound, nullptr) << f.name;
            // The results are ignored because a null source is a valid answer for a file that
            // cannot play. The endless and the four-times play overlap, so one sound feeds two
            // sources where it does open.
            g_SoundSystem.PlaySound(sound, 1.0f, 1, 1.0f);
            g_SoundSystem.PlaySound(sound, 1.0f, -3, 1.0f);
            for (int i = 0; i < 20; ++i) {
                Render(44100 / 5);
                Pass(200);
            }
            // An endless play may still be running here, so the release has to cope with a sound
            // in use; it also clears the caller's pointer.
            g_SoundSystem.ReleaseSound(&sound);
            EXPECT_EQ(sound, nullptr) << f.name;
        }
    }
}

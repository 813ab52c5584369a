// The sound system on the loopback device: start-up rules, pools, the sound
// list, volumes and the lock.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "tests/engine/sound/SoundTestEnv.h"
#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/WavWriter.h"

using namespace soundtest;

namespace {

// Runs in a fresh process: OpenAL reads its configuration once per process.
// Exit codes: 0 started as expected, 1 refused, 2 wrong state afterwards.
void InitWithDeviceSources(int sources) {
    // mkstemp rewrites the six X's in place, so the path has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/q7alconfXXXXXX";
    const int fd = mkstemp(path);
    // Exit code 3 means the configuration file could not be made. Neither expectation below
    // accepts it, so a broken set-up cannot pass for a refusal.
    if (fd < 0) std::_Exit(3);
    const std::string text = "sources = " + std::to_string(sources) + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
    close(fd);
    // The variable must be in place before Init opens the device, because the source limit is
    // taken from this file at that moment.
    setenv("ALSOFT_CONF", path, 1);
    platform::SetTimerThreadsEnabled(false);
    InstallLoopback();
    const bool ok = g_SoundSystem.Init(nullptr, 512, 128, -1);
    // Removed before the result is judged: std::_Exit runs no destructors or exit handlers that
    // could do it later.
    unlink(path);
    // A refused Init must also leave m_pDevice null. A failure that keeps the device yields 2 and
    // so does not count as a proper refusal.
    if (!ok) std::_Exit(g_SoundSystem.m_pDevice == nullptr ? 1 : 2);
    // Two of the device's sources do not become effect sources: 27 available gives 27 - 2 = 25.
    std::_Exit(g_SoundSystem.m_uNumEffectSources == 25 ? 0 : 2);
}

}  // namespace

TEST(SoundInitDeathTest, NeedsTwentySevenSourcesFromTheDevice) {
    // The threadsafe style starts the test binary again for each EXPECT_EXIT, which gives each
    // source limit its own first reading of the OpenAL configuration.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InitWithDeviceSources(26), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(InitWithDeviceSources(27), ::testing::ExitedWithCode(0), "");
}

TEST(SoundInitTest, EffectSourcesCappedByPhysicalMemory) {
    platform::SetTimerThreadsEnabled(false);
    InstallLoopback();
    // The expected count is the smaller of the request less two and a cap set by memory: 28 below
    // 150 MB, 40 from 150, 80 from 220. At 270 MB the request decides, so 128 gives 126 and 30
    // gives 28. The pairs 149/150, 219/220 and 269/270 pin both sides of each step.
    const struct {
        uint32_t memoryMB, requested, expected;
    } cases[] = {{149, 128, 28}, {150, 128, 40}, {219, 128, 40}, {220, 128, 80},
                 {269, 128, 80}, {270, 128, 126}, {270, 30, 28},  {100, 26, 0}};
    for (const auto& c : cases) {
        // The probe asks for at most the request, so fewer than 27 fails.
        EXPECT_EQ(g_SoundSystem.Init(nullptr, c.memoryMB, c.requested, -1), c.expected > 0);
        // A refused start has no pools to look at and nothing to shut down.
        if (c.expected == 0) continue;
        EXPECT_EQ(g_SoundSystem.m_uNumEffectSources, c.expected) << c.memoryMB << " MB";
        EXPECT_EQ(g_SoundSystem.m_WholePool.m_uCount, c.expected);
        // The stream pool starts empty but with room for every effect source; a source enters it
        // when it plays a streamed sound.
        EXPECT_EQ(g_SoundSystem.m_StreamPool.m_uCount, 0u);
        EXPECT_EQ(g_SoundSystem.m_StreamPool.m_uCapacity, c.expected);
        // Shut down inside the loop so that the next row starts from an uninitialised system with
        // its own memory size and request.
        g_SoundSystem.Shutdown();
    }
    RemoveLoopback();
    platform::SetTimerThreadsEnabled(true);
}

TEST(SoundInitTest, UninitialisedSystemIgnoresEverythingButStoresMasterVolume) {
    CQ7SoundSystem& s = g_SoundSystem;
    // g_SoundSystem is one global shared by all tests, so this also checks that whatever ran
    // earlier shut it down.
    ASSERT_FALSE(s.m_bInitialized);
    EXPECT_EQ(s.LoadSound("a.wav", CQ7Sound::kGroupGain), nullptr);
    EXPECT_EQ(s.PlaySound(nullptr, 1.0f, 0, 1.0f), nullptr);
    // Values are clamped to 0..1 and NaN becomes full volume: 1.5 is stored as 1, -0.2 as 0, while
    // 0.25 stays as it is.
    const struct {
        float in, stored;
    } volumes[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 1.0f}, {0.25f, 0.25f}};
    for (const auto& v : volumes) {
        s.SetMasterVolume(v.in);
        EXPECT_EQ(s.m_fMasterVolume, v.stored) << v.in;
    }
    // The stored volume outlives this test, so full volume is put back.
    s.SetMasterVolume(1.0f);
}

TEST(SoundInitTest, TimerThreadRunsPassesUntilShutdown) {
    testsupport::ScopedTempDir dir;
    InstallLoopback();
    ASSERT_TRUE(g_SoundSystem.Init(nullptr, 512, 128, -1));
    EXPECT_EQ(g_SoundSystem.m_uTimerPeriod, 10u);
    EXPECT_NE(g_SoundSystem.m_uTimerId, 0u);
    // The timer thread advances m_dCurrentTime, so the read happens under the sound lock; without
    // it the two threads would race.
    auto passTime = [] {
        Q7SoundLock lock;
        return g_SoundSystem.m_dCurrentTime;
    };
    const double before = passTime();
    for (int i = 0; i < 1000 && passTime() == before; ++i) platform::SleepMs(5);  // up to 5 s on a loaded machine
    EXPECT_NE(passTime(), before);
    g_SoundSystem.Shutdown();
    EXPECT_EQ(g_SoundSystem.m_uTimerId, 0u);

    // Without timer capabilities Init still succeeds, but no timer is started: id and period both
    // stay 0.
    platform::SetTimerCapsAvailable(false);
    ASSERT_TRUE(g_SoundSystem.Init(nullptr, 512, 128, -1));
    EXPECT_EQ(g_SoundSystem.m_uTimerId, 0u);
    EXPECT_EQ(g_SoundSystem.m_uTimerPeriod, 0u);
    g_SoundSystem.Shutdown();
    // The switch is process-wide and would otherwise leave later tests without a timer.
    platform::SetTimerCapsAvailable(true);
    RemoveLoopback();
}

TEST(SoundInitTest, LockOnlyCountsAfterShutdown) {
    InstallLoopback();
    ASSERT_TRUE(g_SoundSystem.Init(nullptr, 512, 128, -1));
    g_SoundSystem.Shutdown();
    RemoveLoopback();
    // Held on this thread while another one locks too. After Shutdown the lock merely counts, so
    // the second Lock must return at once and not wait for the Unlock further down.
    g_SoundSystem.Lock();
    // launch::async forces a real second thread; a deferred task would run nothing until waited on
    // and wait_for would report deferred.
    auto other = std::async(std::launch::async, [] {
        g_SoundSystem.Lock();
        g_SoundSystem.Unlock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready);  // else it never would
    g_SoundSystem.Unlock();
    // Both Lock and Unlock pairs are balanced by now, so the count must be back at its
    // switched-off value exactly.
    EXPECT_EQ(g_SoundSystem.m_uLockCount.load(), CQ7SoundSystem::kLockOff);
}

using SoundListTest = SoundTest;

TEST_F(SoundListTest, SharedByNameIgnoringCase) {
    WriteIndexedWav("hit.wav", 1000);
    CQ7Sound* a = g_SoundSystem.LoadSound("hit.wav", CQ7Sound::kGroupGain);
    CQ7Sound* b = g_SoundSystem.LoadSound("HIT.WAV", CQ7Sound::kStreamed);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->m_iRefCount, 2);
    // The first load decides the flags; the kStreamed asked for by the second one is dropped.
    EXPECT_EQ(a->m_uFlags, CQ7Sound::kGroupGain);
    // 1000 mono frames of 2 bytes make 2000 bytes, and 1000 / 22050 is about 0.045 s.
    EXPECT_EQ(a->m_uSize, 2000u);
    EXPECT_FLOAT_EQ(a->m_fDuration, 1000.0f / 22050.0f);
    // ReleaseSound takes the pointer's address because it clears it, but not before the last
    // reference goes: count 2 to 1 leaves b as it was, 1 to 0 nulls it and empties the list.
    g_SoundSystem.ReleaseSound(&b);
    EXPECT_EQ(b, a);
    EXPECT_EQ(a->m_iRefCount, 1);
    g_SoundSystem.ReleaseSound(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(g_SoundSystem.m_SoundList.m_pFirst, nullptr);
    g_SoundSystem.ReleaseSound(&a);  // no longer in the list: ignored
}

TEST_F(SoundListTest, UnreadableAndOggFiles) {
    WriteBytes("empty.wav", {});
    fixtures::WavLayout wide;
    wide.bits = 24;
    WriteBytes("wide.wav", fixtures::MakeWav(wide, std::vector<uint8_t>(3000, 1)));
    WriteBytes("music.ogg", fixtures::MakeOggVorbis(1, 22050, 5000));
    // A file that cannot be used still yields a sound object, with size and duration 0, so callers
    // get something they can play and release as usual.
    for (const char* name : {"empty.wav", "wide.wav", "missing.wav"}) {
        CQ7Sound* s = g_SoundSystem.LoadSound(name, CQ7Sound::kGroupGain);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->m_uSize, 0u) << name;
        EXPECT_EQ(s->m_fDuration, 0.0f) << name;
        EXPECT_NE(g_SoundSystem.PlaySound(s, 1.0f, 0, 1.0f), nullptr) << name;  // silent
        g_SoundSystem.ReleaseSound(&s);
    }
    CQ7Sound* ogg = g_SoundSystem.LoadSound("music.ogg", CQ7Sound::kGroupGain);
    // The caller asked for kGroupGain alone; loading an Ogg file adds kOgg and kStreamed.
    EXPECT_EQ(ogg->m_uFlags, CQ7Sound::kGroupGain | CQ7Sound::kOgg | CQ7Sound::kStreamed);
    ASSERT_NE(ogg->m_pBlock, nullptr);
    // The size is that of the decoded audio: 5000 mono frames * 2 bytes = 10000.
    EXPECT_EQ(ogg->m_uSize, 10000u);
    CQ7SndSource* source = g_SoundSystem.PlaySound(ogg, 1.0f, 0, 1.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->m_pBlockReader, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(g_SoundSystem.m_StreamPool.m_uCount, 1u);
    EXPECT_EQ(g_SoundSystem.m_StreamPool.m_ppEntries[0], source);
}

TEST_F(SoundListTest, PoolsHandOutOnlyTheLeastRecentlyUsedEight) {
    CQ7SndSource* sources = g_SoundSystem.m_pEffectSources;
    CQ7SourcePool pool;
    // This pool borrows the running system's own effect sources; the arguments are the sources,
    // the count and the capacity.
    ASSERT_TRUE(pool.Init(sources, 1, 10));
    EXPECT_EQ(pool.Acquire(nullptr, 0), nullptr);  // a lone source is never given out

    ASSERT_TRUE(pool.Init(sources, 10, 10));
    // Entries 2 to 9 are made busy and 0 and 1 left free, so a null result shows that the front
    // two are passed over. That leaves 10 - 2 = 8 candidates.
    for (int i = 2; i < 10; ++i) sources[i].m_bStreamActive = true;
    EXPECT_EQ(pool.Acquire(nullptr, 0), nullptr);  // entries 0 and 1 are never examined
    sources[4].m_bStreamActive = false;
    EXPECT_EQ(pool.Acquire(nullptr, 0), &sources[4]);
    // The source handed out moves to the front and those before it shift back by one: old entries
    // 0..3 become 1..4, so entry 4 now holds sources[3]. Entry 5 lies behind the gap and does not
    // move.
    EXPECT_EQ(pool.m_ppEntries[0], &sources[4]);
    EXPECT_EQ(pool.m_ppEntries[4], &sources[3]);
    EXPECT_EQ(pool.m_ppEntries[5], &sources[5]);
    // The flags belong to sources of g_SoundSystem, not to the local pool, so they are cleared
    // before the fixture shuts the system down.
    for (int i = 0; i < 10; ++i) sources[i].m_bStreamActive = false;
}

TEST_F(SoundListTest, MasterVolumeAndMute) {
    g_SoundSystem.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    // Mute silences the listener without losing the stored volume, which is how Unmute can return
    // to 0.5.
    g_SoundSystem.Mute();
    EXPECT_FLOAT_EQ(ListenerGain(), 0.0f);
    g_SoundSystem.Unmute();
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    g_SoundSystem.SetMasterVolume(1.0f);
}

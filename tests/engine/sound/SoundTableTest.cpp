// The game's sound table and music holder.
#include <gtest/gtest.h>

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "platform/files.h"
#include "tests/engine/sound/SoundTestEnv.h"

using namespace soundtest;

namespace {

class SoundTableTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Folders are named with backslashes here and with slashes in the two writes below; both
        // must reach the same place, since Load uses the backslash form.
        ASSERT_TRUE(platform::MakeDirectory("sonidos"));
        ASSERT_TRUE(platform::MakeDirectory("sonidos\\saltos"));
        WriteIndexedWav("sonidos/saltos/030101.wav", 1000);
        WriteIndexedWav("sonidos/saltos/030102.wav", 1000);
    }
    void TearDown() override {
        // The table gives its sounds back while the sound system is still up; the base TearDown
        // shuts it down.
        m_table.ReleaseAll();
        SoundTest::TearDown();
    }
    int Load(const char* name) { return m_table.LoadFromFolder(name, "sonidos\\saltos\\"); }

    VLMSound m_table;
};

}  // namespace

TEST_F(SoundTableTest, HundredTwentyEightSlots) {
    // Handles start at 1, which leaves 0 free to mean failure. The same file may fill all 128
    // slots, and the 129th load finds none left.
    for (int i = 1; i <= 128; ++i) ASSERT_EQ(Load("030101.wav"), i);
    EXPECT_EQ(Load("030101.wav"), 0);
    EXPECT_EQ(m_table.m_iSndLoaded, 128);
    CQ7Sound* shared = m_table.Slot(1);
    // Each slot holds its own reference to the one shared sound.
    EXPECT_EQ(shared->m_iRefCount, 128);
    // Just the first of these calls has an effect. An empty slot and the handles 0, -3 and 129 are
    // ignored, so both counts drop from 128 to 127 and no further.
    m_table.ReleaseSound(5);
    m_table.ReleaseSound(5);
    m_table.ReleaseSound(0);
    m_table.ReleaseSound(-3);
    m_table.ReleaseSound(129);
    EXPECT_EQ(m_table.m_iSndLoaded, 127);
    EXPECT_EQ(shared->m_iRefCount, 127);
    // Slot 5 is the one free slot, so the next load must reuse it, now with a different sound.
    EXPECT_EQ(Load("030102.wav"), 5);
    EXPECT_NE(m_table.Slot(5), shared);
}

TEST_F(SoundTableTest, PlayReportsTheOutcomeAndLoopsOnlyForOne) {
    const int h = Load("030101.wav");
    const int missing = Load("nothere.wav");
    ASSERT_NE(h, 0);
    EXPECT_NE(missing, 0);  // a handle, but silent
    EXPECT_FALSE(m_table.PlaySound(0, 0));
    // Any non-zero value might be taken for true, so 2 is tried first: it must play once, and 1
    // must loop.
    for (int loop : {2, 1}) {
        ASSERT_TRUE(m_table.PlaySound(h, loop));
        CQ7Sound* sound = m_table.Slot(h);
        ALint looping = -1;
        // Handing out a source moves it to the front of its pool, so entry 0 is the one PlaySound
        // has just used.
        CQ7SndSource* source = g_SoundSystem.m_WholePool.m_ppEntries[0];
        ASSERT_EQ(source->m_pSound, sound);
        alGetSourcei(source->m_uSource, AL_LOOPING, &looping);
        EXPECT_EQ(looping, loop == 1 ? AL_TRUE : AL_FALSE);
        EXPECT_TRUE(m_table.IsPlaying(h));
        // The table takes volumes in percent: 50 becomes a source gain of 0.5.
        m_table.SetSoundVolume(h, 50);
        EXPECT_FLOAT_EQ(SourceGain(source->m_uSource), 0.5f);
        EXPECT_TRUE(m_table.StopSound(h));
        EXPECT_FALSE(m_table.IsPlaying(h));
    }
    // Every effect source busy: the play is refused and says so.
    for (uint32_t i = 0; i < g_SoundSystem.m_uNumEffectSources; ++i) {
        // A source with m_bStreamActive set is passed over by the pool, so flagging them all
        // leaves nothing to hand out without playing that many sounds.
        g_SoundSystem.m_pEffectSources[i].m_bStreamActive = true;
    }
    EXPECT_FALSE(m_table.PlaySound(Load("030102.wav"), 0));
    for (uint32_t i = 0; i < g_SoundSystem.m_uNumEffectSources; ++i) {
        // Cleared again so that teardown does not meet sources that claim to be streaming.
        g_SoundSystem.m_pEffectSources[i].m_bStreamActive = false;
    }
}

TEST_F(SoundTableTest, MasterVolumeAndMute) {
    m_table.SetMasterVolume(50);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    m_table.SetMute(true);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.0f);
    m_table.SetMute(false);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    // ToggleMute returns the new state: true once muted, false once the sound is back. The gain of
    // 0.5 must survive both ways of muting.
    EXPECT_TRUE(m_table.ToggleMute());
    EXPECT_FLOAT_EQ(ListenerGain(), 0.0f);
    EXPECT_FALSE(m_table.ToggleMute());
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    // The volume sits in the global sound system, not in m_table, so it is restored for later
    // tests.
    m_table.SetMasterVolume(100);
}

TEST_F(SoundTableTest, ShutdownReleasesTheGameTableAndMusicFirst) {
    ASSERT_NE(g_Sounds.LoadFromFolder("030101.wav", "sonidos\\saltos\\"), 0);
    g_Music.LoadMusic("sonidos\\saltos\\030102.wav");
    ASSERT_NE(g_Music.m_pMusic, nullptr);
    // Called with g_Sounds and g_Music still holding sounds. Shutdown has to empty both holders
    // itself, or they would keep pointers to sounds that are gone from the list.
    g_SoundSystem.Shutdown();
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 0);
    EXPECT_EQ(g_Sounds.Slot(1), nullptr);
    EXPECT_EQ(g_Music.m_pMusic, nullptr);
    EXPECT_EQ(g_SoundSystem.m_SoundList.m_pFirst, nullptr);
    EXPECT_EQ(g_Sounds.LoadFromFolder("030101.wav", "sonidos\\saltos\\"), 0);  // silent now
    // Started again so that the fixture's teardown finds the system running, as SetUp left it.
    ASSERT_TRUE(g_SoundSystem.Init(nullptr, 512, 128, -1));
}

TEST_F(SoundTableTest, MusicHolderCrossFadesEachNewMusic) {
    VLMMusic music;
    music.LoadMusic("sonidos\\saltos\\030101.wav");
    // Music alternates between two channels: the first load goes to 0, the second to 1, each
    // fading in.
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 0);
    EXPECT_EQ(g_SoundSystem.m_pMusicChannels[0].m_iFadeMode, CQ7SndSource::kFadeIn);
    music.LoadMusic("sonidos\\saltos\\030101.wav");  // the same one: released, faded in again
    EXPECT_EQ(g_SoundSystem.m_iCurrentMusic, 1);
    EXPECT_EQ(g_SoundSystem.m_pMusicChannels[1].m_iFadeMode, CQ7SndSource::kFadeIn);
    // The holder releases its old music before loading. Here that was the same sound, so channel 0
    // is stopped at once and does not fade out.
    EXPECT_FALSE(g_SoundSystem.m_pMusicChannels[0].m_bStreamActive);
    music.SetMusicVolume(30);
    EXPECT_FLOAT_EQ(g_SoundSystem.m_fMusicVolume, 0.3f);
    music.StopMusic();
    EXPECT_FALSE(g_SoundSystem.m_pMusicChannels[1].m_bStreamActive);
    // StopMusic ends playback but keeps the sound loaded; Release is what drops it.
    EXPECT_NE(music.m_pMusic, nullptr);
    music.Release();
    EXPECT_EQ(music.m_pMusic, nullptr);
}

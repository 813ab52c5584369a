// The events' sound banks over the game's sound table.
#include <gtest/gtest.h>

#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tests/engine/sound/SoundTestEnv.h"

using namespace soundtest;

namespace {

// Creates a small sound tree on disk, with far fewer files than the banks ask for. The counts
// expected below therefore include slots whose file does not exist.
class EventSoundsTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The parent folder comes first, so it is there when its subfolders are made.
        for (const char* dir : {"sonidos", "sonidos/saltos", "sonidos/lanza", "sonidos/vel", "sonidos/samples"}) {
            ASSERT_TRUE(platform::MakeDirectory(dir));
        }
        for (const char* name : {"saltos/030101.wav", "lanza/050101.wav", "vel/89.wav", "samples/01_1.wav",
                                 "samples/07_1.wav", "samples/02_2.wav"}) {
            WriteIndexedWav(std::string("sonidos/") + name, 4000);
        }
    }
    void TearDown() override {
        // Sounds are released before the base class shuts its part down, the reverse of the order
        // in SetUp.
        g_Sounds.ReleaseAll();
        SoundTest::TearDown();
    }

    // A seed whose first draw, modulo 1500, is `value`.
    static uint32_t SeedFor(int value) {
        // Tries seeds until one fits. The test draw has already moved the generator on, so callers
        // must seed again with the result before the code under test draws.
        for (uint32_t seed = 0;; ++seed) {
            platform::SeedRand(seed);
            if (platform::Rand() % 1500 == value) return seed;
        }
    }
};

}  // namespace

TEST_F(EventSoundsTest, JumpBankFillsAndReturnsTwentySevenSlots) {
    EventSounds_LoadJumps();
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 27);
    // Slots are numbered from 1, which leaves 0 free to mean that nothing is loaded.
    EXPECT_EQ(g_iSndJumps[0], 1);
    EXPECT_EQ(g_iSndJumpSamples[5], 27);
    EXPECT_STREQ(g_Sounds.Slot(g_iSndJumps[0])->m_pszName, "sonidos\\saltos\\030101.wav");
    // The 4000 samples written take two bytes each.
    EXPECT_EQ(g_Sounds.Slot(g_iSndJumps[0])->m_uSize, 8000u);
    EXPECT_STREQ(g_Sounds.Slot(g_iSndJumpSamples[0])->m_pszName, "sonidos\\samples\\01_1.wav");
    EventSounds_FreeJumps();
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 0);
    // Freeing also zeroes the handles, so a later use cannot reach a slot that has since been
    // given to another sound.
    EXPECT_EQ(g_iSndJumps[0], 0);
    EXPECT_EQ(g_SoundSystem.m_SoundList.m_pFirst, nullptr);
}

TEST_F(EventSoundsTest, SharedSampleSurvivesTheOtherBanksFree) {
    EventSounds_LoadJumps();
    EventSounds_LoadThrows();
    // The total counts slots, not distinct sounds: 27 + 17 = 44, although the sample checked below
    // is shared by both banks.
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 27 + 17);
    // This pointer stays valid after the jump bank is freed only because the throw bank still
    // holds a reference.
    CQ7Sound* crowd = g_Sounds.Slot(g_iSndThrowSamples[0]);
    EXPECT_EQ(g_Sounds.Slot(g_iSndJumpSamples[0]), crowd);
    EXPECT_EQ(crowd->m_iRefCount, 2);
    EventSounds_FreeJumps();
    EXPECT_EQ(crowd->m_iRefCount, 1);
    ASSERT_TRUE(g_Sounds.PlaySound(g_iSndThrowSamples[0], 1));
    EXPECT_TRUE(g_Sounds.IsPlaying(g_iSndThrowSamples[0]));

    // A second Free releases nothing the other bank holds.
    EventSounds_FreeJumps();
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 17);
    EXPECT_TRUE(g_Sounds.IsPlaying(g_iSndThrowSamples[0]));
    EventSounds_FreeThrows();
    EXPECT_EQ(g_Sounds.m_iSndLoaded, 0);
}

TEST_F(EventSoundsTest, CrowdPlaysOnFourDrawsInFifteenHundred) {
    EventSounds_LoadSpeed();
    // Copied now because freeing the bank zeroes the array, and the old slot number is needed
    // again at the end.
    const int crowd = g_iSndSpeedSamples[3];
    EXPECT_STREQ(g_Sounds.Slot(crowd)->m_pszName, "sonidos\\samples\\07_1.wav");
    // These are the nearest draws that must stay silent. The crowd plays for the four between
    // them, 1351 to 1354.
    for (int draw : {1350, 1355}) {
        platform::SeedRand(SeedFor(draw));
        EventSounds_RandomCrowd();
        EXPECT_FALSE(g_Sounds.IsPlaying(crowd)) << draw;
    }
    platform::SeedRand(SeedFor(1351));
    EventSounds_RandomCrowd();
    EXPECT_TRUE(g_Sounds.IsPlaying(crowd));
    EventSounds_FreeSpeed();

    // Not loaded: the zeroed handle plays nothing, even when another sound
    // now holds the crowd's old slot.
    g_Sounds.LoadFromFolder("01_1.wav", "sonidos\\samples\\");
    g_Sounds.ReleaseSound(1);
    // Loads until the old crowd slot is occupied again, so a handle that had not been cleared
    // would start the wrong sound.
    for (int i = 1; i <= crowd; ++i) g_Sounds.LoadFromFolder("02_2.wav", "sonidos\\samples\\");
    // 1352 is a draw that does play when the bank is loaded, so the silence comes from the zeroed
    // handle and not from the draw.
    platform::SeedRand(SeedFor(1352));
    EventSounds_RandomCrowd();
    EXPECT_FALSE(g_Sounds.IsPlaying(crowd));
}

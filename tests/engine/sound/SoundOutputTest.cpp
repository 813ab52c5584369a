// End to end: the sound system on OpenAL Soft's wave-writer output, with the
// real timer thread, writes a file that holds the sound it played.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Q7Clock.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"
#include "engine/sound/VLMMusic.h"
#include "engine/sound/VLMSound.h"
#include "platform/clock.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/OggWriter.h"

TEST(SoundOutputTest, WaveWriterRecordsMusicAndEffects) {
    testsupport::ScopedTempDir dir;
    const std::string out = dir.Path() + "/out.wav";
    ASSERT_TRUE(testsupport::WriteFile("alsoft.conf", "[general]\nsample-type = int16\n[wave]\nfile = " + out + "\n"));
    // This process has not touched OpenAL yet, so it reads these.
    setenv("ALSOFT_CONF", (dir.Path() + "/alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    Q7Clock_Init();
    ASSERT_TRUE(fixtures::SaveBytes("music.ogg", fixtures::MakeOggVorbis(2, 44100, 44100)));

    ASSERT_TRUE(g_SoundSystem.Init(nullptr, 512, 128, g_SoundSystem.GetDeviceIndex("DirectSound")));
    ASSERT_NE(g_SoundSystem.m_uTimerId, 0u);
    g_Music.LoadMusic("music.ogg");
    ASSERT_NE(g_Music.m_pMusic, nullptr);
    const int fx = g_Sounds.LoadFromFolder("music.ogg", "");
    ASSERT_TRUE(g_Sounds.PlaySound(fx, 0));
    platform::SleepMs(1500);  // the music fades in over 1 s
    g_SoundSystem.Shutdown();

    const auto bytes = testsupport::ReadFile(out);
    const std::string text(bytes.begin(), bytes.end());
    const size_t data = text.find("data", 12);
    ASSERT_NE(data, std::string::npos);
    ASSERT_GT(bytes.size(), data + 8 + 44100u);
    ASSERT_EQ(bytes[34], 16);  // 16-bit samples
    int peak = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const int v = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 3000);
}

/*
 * Drives the sound system without real hardware or real time. SetUp fixes the clock, turns timer
 * threads off and starts g_SoundSystem on the loopback device; a test then moves time with Pass
 * and audio with Render, independently of each other. The gain and state helpers read OpenAL
 * directly, so they need a running system. TearDown undoes it all.
 */
#include "tests/engine/sound/SoundTestEnv.h"

#include <AL/alext.h>

#include "engine/app/Q7Clock.h"
#include "engine/sound/Q7SoundSystem.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/WavWriter.h"

namespace soundtest {

void InstallLoopback() { CQ7SoundSystem::SetDeviceHooks(Q7Sound_LoopbackHooks()); }

void RemoveLoopback() { CQ7SoundSystem::SetDeviceHooks(nullptr); }

void Render(uint32_t frames) {
    // The render function is an OpenAL extension, so its address is asked for at run time.
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(g_SoundSystem.m_pDevice, "alcRenderSamplesSOFT"));
    // Room for 4096 stereo frames; 10000 frames are rendered as 4096, 4096 and 1808.
    std::vector<int16_t> out(4096 * 2);
    while (frames > 0) {
        const uint32_t n = frames < 4096 ? frames : 4096;
        render(g_SoundSystem.m_pDevice, out.data(), static_cast<ALCsizei>(n));
        frames -= n;
    }
}

float SourceGain(uint32_t source) {
    // Gains are not negative, so -1 shows a failed query.
    float gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

float ListenerGain() {
    float gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

int SourceState(uint32_t source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(fixtures::SaveBytes(name, bytes)) << name;
}

void WriteIndexedWav(const std::string& name, uint32_t frames) {
    WriteBytes(name, fixtures::MakeWav(fixtures::WavLayout{}, fixtures::IndexedSamples(frames, 1, 16)));
}

void SoundTest::SetUp() {
    // The clock starts from 1000 ms, so the further 1000 puts the engine clock at 1 s.
    platform::UseTestClock(true, 1000);
    Q7Clock_Init();
    platform::AdvanceTestClock(1000);
    platform::SetTimerThreadsEnabled(false);
    InstallLoopback();
    ASSERT_TRUE(g_SoundSystem.Init(nullptr, m_memoryMB, 128, -1));
}

void SoundTest::TearDown() {
    g_SoundSystem.Shutdown();
    RemoveLoopback();
    platform::SetTimerThreadsEnabled(true);
    platform::UseTestClock(false);
}

void SoundTest::Pass(uint32_t ms) {
    platform::AdvanceTestClock(ms);
    g_SoundSystem.TimerUpdate();
}

}  // namespace soundtest

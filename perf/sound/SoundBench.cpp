// Ogg decoding through the memory callbacks against a bare ov_read loop over
// the same file, and the time one timer pass holds the sound lock while
// eight streamed effects play.
#include <benchmark/benchmark.h>

#include <AL/alext.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "engine/sound/Q7BlkData.h"
#include "engine/app/Q7Clock.h"
#include "engine/sound/Q7MemOgg.h"
#include "engine/sound/Q7Sound.h"
#include "engine/sound/Q7SoundSystem.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/OggWriter.h"

namespace {

constexpr uint32_t kFrames = 44100 * 10;  // 10 s of stereo at 44.1 kHz

// A scratch folder holding "music.ogg"; the process stays in it.
const std::string& MusicFile() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/velmora-sound-bench-XXXXXX";
        if (!mkdtemp(tmpl) || chdir(tmpl) != 0) std::abort();
        if (!fixtures::SaveBytes("music.ogg", fixtures::MakeOggVorbis(2, 44100, kFrames))) std::abort();
        return std::string(tmpl) + "/music.ogg";
    }();
    return path;
}

void BM_OggDecodeMemoryCallbacks(benchmark::State& state) {
    MusicFile();
    CQ7BlkData* block = Q7Ogg_Preload("music.ogg");
    std::vector<uint8_t> out(44096);
    int64_t bytes = 0;
    for (auto _ : state) {
        CQ7MemOgg reader(block);
        uint32_t got = 0;
        do {
            reader.Read(out.data(), 44096, &got);
            bytes += got;
        } while (got == 44096);
    }
    Q7Ogg_ReleasePreload(block);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_OggDecodeMemoryCallbacks)->Unit(benchmark::kMillisecond);

void BM_OggDecodeBareOvRead(benchmark::State& state) {
    const std::string& path = MusicFile();
    std::vector<char> out(44096);
    int64_t bytes = 0;
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) != 0) std::abort();
        int section = 0;
        long got;
        while ((got = ov_read(&vf, out.data(), 44096, 0, 2, 1, &section)) > 0) bytes += got;
        ov_clear(&vf);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_OggDecodeBareOvRead)->Unit(benchmark::kMillisecond);

// Each iteration mixes 0.1 s (not timed), moves the clock 0.1 s and times
// one timer pass: duck and fades, then refills of the eight streams.
void BM_TimerPassEightStreams(benchmark::State& state) {
    MusicFile();
    CQ7SoundSystem::SetDeviceHooks(Q7Sound_LoopbackHooks());
    platform::SetTimerThreadsEnabled(false);
    platform::UseTestClock(true, 1000);
    Q7Clock_Init();
    if (!g_SoundSystem.Init(nullptr, 512, 128, -1)) {
        state.SkipWithError("no loopback device");
        return;
    }
    CQ7Sound* sound = g_SoundSystem.LoadSound("music.ogg", CQ7Sound::kGroupGain);
    for (int i = 0; i < 8; ++i) g_SoundSystem.PlaySound(sound, 1.0f, 1, 1.0f);
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(g_SoundSystem.m_pDevice, "alcRenderSamplesSOFT"));
    std::vector<int16_t> mix(4410 * 2);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        render(g_SoundSystem.m_pDevice, mix.data(), 4410);
        platform::AdvanceTestClock(100);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        g_SoundSystem.TimerUpdate();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (us > worst) worst = us;
    }
    state.counters["worst_us"] = worst;
    g_SoundSystem.Shutdown();
    platform::UseTestClock(false);
    CQ7SoundSystem::SetDeviceHooks(nullptr);
}
BENCHMARK(BM_TimerPassEightStreams)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

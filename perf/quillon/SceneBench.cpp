// The logo's three model files read from memory, and one particle update
// with 1,000 live particles.
#include <benchmark/benchmark.h>

#include <memory>

#include "quillon/particles/Particles.h"
#include "quillon/scene/EffectClock.h"
#include "quillon/scene/ZrmReader.h"
#include "tools/quillondata/SceneData.h"
#include "tools/fixtures/ZrmWriter.h"

namespace {

// Arg becomes state.range(0), which picks the tree to build. The bytes are made once, before the
// timed loop, so only reading them is measured. Each pass uses a new file object, so its
// construction and destruction count in the time too.
void BM_LoadLogoLevel(benchmark::State& state) {
    const std::vector<uint8_t> bytes = fixtures::WriteZrm(quillondata::LogoTree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        CQ7ModelFile file;
        benchmark::DoNotOptimize(file.LoadBytes(bytes.data(), bytes.size()));
    }
    // Passes times buffer size, so the report also gives bytes per second and the three sizes can
    // be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadLogoLevel)->Arg(3)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// Four effects of 250 long-lived particles each, stepped 1/60 s at a time.
void BM_ParticleUpdate1000(benchmark::State& state) {
    g_ParticleManager.LoadGfx(nullptr, "none");
    CQ7ParticleParams params;
    params.lifetime = 1.0e6f;
    params.bornRate = -1.0f;
    params.numPartBorn = 250;
    params.finalTime = 1.0e-3f;
    params.power = 1.0f;
    params.sizeCurve[0] = params.sizeCurve[1] = params.sizeCurve[2] = 1.0f;
    params.alphaCurve[0] = params.alphaCurve[1] = params.alphaCurve[2] = 1.0f;
    params.velocityCurve[0] = params.velocityCurve[1] = params.velocityCurve[2] = 1.0f;
    params.midColorTime = 0.5f;
    for (int e = 0; e < 4; ++e) {
        CQ7ParticleEffect* effect = new CQ7ParticleEffect;
        auto system = std::make_unique<CQ7ParticleSystem>(false);
        // The system keeps the address of this local, shared by all four effects, so params must
        // outlive them; FreeAll runs before it goes out of scope.
        system->params = &params;
        effect->systems.push_back(std::move(system));
        effect->direction = Vec3(0, 1, 0);
        g_ParticleManager.AddEffect(effect);
    }
    g_fEffectTime = 0.0f;
    g_fEffectStep = 1.0f / 60.0f;
    // One update at time zero stays outside the timing, so the loop doesn't pay for first-update
    // work.
    g_ParticleManager.Update();
    for (auto _ : state) {
        // Time moves by a fixed step per pass, whatever the real speed of the machine.
        g_fEffectTime += g_fEffectStep;
        g_ParticleManager.Update();
    }
    // Read before FreeAll, so the report shows how many particles the timed updates really
    // handled; 4 x 250 gives 1,000.
    state.counters["live"] = static_cast<double>(g_ParticleManager.normalLive);
    g_ParticleManager.FreeAll();
}
BENCHMARK(BM_ParticleUpdate1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Micro-benchmarks of the animated models: skinning an athlete-sized model
// (about 2,000 vertices in 30 objects) with the SSE and the scalar path, the
// pose update of 8 models, and reading a 500-frame animation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AthleteFixture.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"

namespace {

void Skinning(benchmark::State& state, bool sse) {
    auto model = LoadAthlete(30);
    model->SetUseSSE(sse);
    model->Update();
    for (auto _ : state) {
        model->m_fPos[0] += 1.0f;  // defeat the pose cache
        model->Skin();
        benchmark::DoNotOptimize(model->GetVertices());
    }
    state.SetItemsProcessed(state.iterations() * model->GetNumVertices());
}

void BM_SkinSSE(benchmark::State& state) { Skinning(state, true); }
void BM_SkinScalar(benchmark::State& state) { Skinning(state, false); }

void BM_PoseUpdate8(benchmark::State& state) {
    std::vector<uint8_t> anim = WriteAthlete(60);
    auto lib = std::make_unique<CAnimLib>();
    lib->AddAnimFromMemory(anim.data(), anim.size(), 1);
    std::vector<std::unique_ptr<CComplex2>> models;
    for (int i = 0; i < 8; ++i) {
        models.push_back(LoadAthlete(1));
        models.back()->SetAnimLib(lib.get());
    }
    for (auto _ : state) {
        for (auto& m : models) {
            m->Update();
            m->Advance(0);
        }
    }
}

void BM_LoadAnimation500(benchmark::State& state) {
    std::vector<uint8_t> anim = WriteAthlete(500);
    for (auto _ : state) {
        CAnimLib lib;
        benchmark::DoNotOptimize(lib.AddAnimFromMemory(anim.data(), anim.size(), 1));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(anim.size()));
}

}  // namespace

BENCHMARK(BM_SkinSSE);
BENCHMARK(BM_SkinScalar);
BENCHMARK(BM_PoseUpdate8);
BENCHMARK(BM_LoadAnimation500)->Unit(benchmark::kMillisecond);

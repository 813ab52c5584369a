// Micro-benchmarks of the animated models: skinning an athlete-sized model
// (about 2,000 vertices in 30 objects) with the SSE and the scalar path, the
// pose update of 8 models, and reading a 500-frame animation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Q7AnimLib.h"
#include "engine/Q7Complex2.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

using namespace fixtures;

const int kObjects = 30;
const int kVertsPerObject = 68;  // 2,040 vertices

O3DModel Athlete(int frames) {
    O3DModel m;
    for (int o = 0; o < kObjects; ++o) {
        O3DObject obj;
        obj.name = o == 0 ? "BASE" : "PART" + std::to_string(o);
        for (int v = 0; v < kVertsPerObject; ++v) {
            O3DVertex vx;
            float a = 0.37f * v;
            vx.x = std::cos(a) * 0.1f;
            vx.y = 0.01f * v;
            vx.z = std::sin(a) * 0.1f;
            vx.a = std::cos(a); vx.b = std::sin(a); vx.c = 0.1f;
            obj.vertices.push_back(vx);
        }
        for (int f = 0; f + 2 < kVertsPerObject; ++f) obj.faces.push_back({f, f + 1, f + 2, o % 3});
        for (int k = 0; k < frames; ++k) {
            float a = 0.05f * k + 0.1f * o;
            obj.keys.push_back(MakeKey(k, 0.01f * o, 1.0f + 0.02f * o, 0.05f * k,
                                       std::sin(a) * 0.3f, std::sin(a) * 0.4f, 0, std::cos(a) * 0.866f + 0.134f));
        }
        m.objects.push_back(obj);
    }
    m.materials.resize(3);
    for (int o = 1; o < kObjects; ++o) m.parents.push_back(o - 1);
    m.parents.insert(m.parents.begin(), -1);
    m.links = {{{1, 0}, {2, 5}}, {{3, 2}, {4, 0}, {5, 1}}};
    return m;
}

std::unique_ptr<CComplex2> LoadAthlete(int frames) {
    auto model = std::make_unique<CComplex2>();
    std::vector<uint8_t> bytes = WriteO3D(Athlete(frames));
    model->LoadModelFromMemory(bytes.data(), bytes.size(), nullptr);
    return model;
}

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
    std::vector<uint8_t> anim = WriteO3D(Athlete(60));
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
    std::vector<uint8_t> anim = WriteO3D(Athlete(500));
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

// Reading a 32 MB packed PACK entry against a bare zlib uncompress of the
// same stream: the archive should cost no more than the inflate and a copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "engine/files/Q7Pack.h"
#include "tools/fixtures/PackWriter.h"

namespace {

constexpr size_t kEntrySize = 32u << 20;

// Text-like content that deflate shrinks to roughly a third.
std::vector<uint8_t> Content() {
    std::vector<uint8_t> v(kEntrySize);
    uint32_t x = 1;
    for (size_t i = 0; i < v.size(); ++i) {
        x = x * 1103515245 + 12345;
        v[i] = static_cast<uint8_t>("etaoin shrdlu\r\n0123456789"[(x >> 16) % 25]);
    }
    return v;
}

struct Fixture {
    std::string dir;
    std::vector<uint8_t> packed;

    Fixture() {
        char tmpl[] = "/tmp/velmora-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        if (chdir(dir.c_str()) != 0) std::abort();
        std::vector<uint8_t> content = Content();
        packed = fixtures::ZlibCompress(content);
        fixtures::PackWriter w;
        w.Add("BIG.BIN", content, true);
        if (!w.Save("bench.dat")) std::abort();
    }
    ~Fixture() {
        std::remove((dir + "/bench.dat").c_str());
        rmdir(dir.c_str());
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_PackReadFile(benchmark::State& state) {
    Data();
    CQ7Pack pack("bench.dat");
    for (auto _ : state) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> out(pack.ReadFile("big.bin", &size));
        if (!out || size != kEntrySize) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

void BM_BareUncompress(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Data().packed;
    std::vector<uint8_t> out(kEntrySize);
    for (auto _ : state) {
        uLongf len = kEntrySize;
        if (uncompress(out.data(), &len, packed.data(), packed.size()) != Z_OK) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

}  // namespace

BENCHMARK(BM_PackReadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareUncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

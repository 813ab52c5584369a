// Reading a 32 MB packed PACK entry against the same work done by hand: the
// entry's packed bytes read from the archive file and a zlib uncompress into
// a new buffer each time. The ratio is the reader's own cost.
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

void BM_BareReadUncompress(benchmark::State& state) {
    const size_t packedSize = Data().packed.size();
    FILE* f = std::fopen("bench.dat", "rb");
    uint8_t record[28];
    if (!f || std::fseek(f, static_cast<long>(fixtures::PackWriter::RecordOffset(0)), SEEK_SET) != 0 ||
        std::fread(record, 1, sizeof record, f) != sizeof record) {
        if (f) std::fclose(f);
        return state.SkipWithError("no archive");
    }
    const long offset = record[16] | record[17] << 8 | record[18] << 16 | static_cast<long>(record[19]) << 24;
    std::vector<uint8_t> packed(packedSize);
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[kEntrySize]);
        uLongf len = kEntrySize;
        if (std::fseek(f, offset, SEEK_SET) != 0 || std::fread(packed.data(), 1, packedSize, f) != packedSize ||
            uncompress(out.get(), &len, packed.data(), packedSize) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.get());
    }
    std::fclose(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

}  // namespace

BENCHMARK(BM_PackReadFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareReadUncompress)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Extraction speed: a 64 MiB MSZIP cabinet through the reader against zlib's
// own inflate of the same blocks, the LZX and Quantum decoders, and a 30 MB
// runtime package (LZX:21 and stored) whose file table steps backwards.
//   cab_bench [benchmark flags] [--save=<folder>]
// --save writes the package cabinets (stepping and in-order file tables),
// the folder's bytes, an MSZIP cabinet of many files in folders and a small
// LZX cabinet, for timing whole extractions against other tools.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cabplugin/cab/CabReader.h"
#include "cabplugin/cab/Lzx.h"
#include "cabplugin/cab/Quantum.h"
#include "perf/cab/RuntimePackage.h"
#include "tools/fixtures/CabWriter.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/LzxWriter.h"
#include "tools/fixtures/QuantumWriter.h"

namespace {

constexpr size_t kMszipBytes = 64u << 20;
constexpr size_t kLzxBytes = 16u << 20;

// Text-like bytes: words of a small vocabulary with numbers between them.
std::vector<uint8_t> TextLike(size_t size) {
    static const char* kWords[] = {"stadium ", "runner ", "hurdle ", "javelin ", "record ", "lane ", "start ",
                                   "finish ", "medal ",  "relay ",  "athlete ", "throw ", "jump ",  "the "};
    std::vector<uint8_t> out;
    out.reserve(size);
    // A fixed seed, so each call and each run gives the same text and timings can be compared. A
    // shorter text is the beginning of a longer one.
    uint32_t seed = 12345;
    while (out.size() < size) {
        // Wraps modulo 2^32. The low bits of such a generator repeat after few steps, so the draws
        // below use shifted values.
        seed = seed * 1103515245u + 12345u;
        // 14 is the number of words in the table and must change with it.
        const char* w = kWords[(seed >> 16) % 14];
        out.insert(out.end(), w, w + strlen(w));
        // About one word in five is followed by a number below 100,000 and a line break.
        if ((seed >> 8) % 5 == 0) {
            char number[16];
            int n = snprintf(number, sizeof(number), "%u\n", (seed >> 4) % 100000);
            out.insert(out.end(), number, number + n);
        }
    }
    // The last word or number may run past the size asked for, so the excess is cut.
    out.resize(size);
    return out;
}

struct MszipCase {
    std::string path;
    // The same compressed blocks the cabinet holds, kept in memory for the zlib run.
    std::vector<fixtures::CabBlock> blocks;
};

const MszipCase& Mszip() {
    // Built on the first call and then shared. Benchmarks call this ahead of their loop so the
    // compression isn't timed.
    static const MszipCase c = [] {
        MszipCase m;
        auto data = TextLike(kMszipBytes);
        m.blocks = fixtures::MszipBlocks(data);
        fixtures::CabWriter w;
        // Adds the finished blocks as they are, so the reader and zlib decode identical data.
        w.AddRawFolder(1, m.blocks);
        // The entry carries no bytes of its own; it names a range of the folder, here the whole of
        // it.
        w.AddEntry({"big.txt", {}}, 0, uint32_t(data.size()));
        const char* tmp = getenv("TMPDIR");
        m.path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrune_bench.cab";
        fixtures::SaveBytes(m.path, w.Build());
        return m;
    }();
    return c;
}

// Declared early because Open needs it.
std::string TempPath(const std::string& name);

void* Alloc(uint32_t size) { return malloc(size); }
void Free(void* p) { free(p); }
// The reader's request for a scratch file ("*") gets an unlinked one.
int Open(const char* name, int flags, int mode) {
    // O_TMPFILE takes a directory, and an empty name gives just that: "/tmp/" when TMPDIR is
    // unset. The file never has a name, so nothing is left to delete.
    if (name[0] == '*' && name[1] == 0) return open(TempPath("").c_str(), O_TMPFILE | O_RDWR, 0600);
    return open(name, flags, mode);
}
int Read(int h, void* b, uint32_t n) { return int(read(h, b, n)); }
// Extracted files (handle 99) go nowhere; the reader's scratch file is written.
int Sink(int h, const void* b, uint32_t n) { return h == 99 ? int(n) : int(write(h, b, n)); }
// 99 is no real descriptor but the mark Notify hands out, so it must not reach close. Notify, Sink
// and this function have to agree on the number.
int Close(int h) { return h == 99 ? 0 : close(h); }
long Seek(int h, long o, int w) { return long(lseek(h, o, w)); }
// A file offered for copying is accepted with the mark 99, a finished one is confirmed with 1, and
// 0 lets the reader carry on after other notices.
int Notify(int code, CabNotification*) {
    if (code == kCabNotifyCopyFile) return 99;
    if (code == kCabNotifyCloseFile) return 1;
    return 0;
}

bool ExtractMszip() {
    CabErrorRecord error{};
    // Created and destroyed for each extraction, so the set-up is part of the measured time, as it
    // would be for a real caller.
    CCabContext* c = Cab_Create(Alloc, Free, Open, Read, Sink, Close, Seek, 1, &error);
    int ok = Cab_Copy(c, Mszip().path.c_str(), "", 0, Notify, nullptr, nullptr);
    Cab_Destroy(c);
    return ok == 1;
}

bool InflateWithZlib() {
    // Kept between calls so their allocation isn't timed. 32 KiB is both the largest output of an
    // MSZIP block and the history a block can refer to.
    static std::vector<uint8_t> window(0x8000), out(0x8000);
    z_stream z{};
    // A negative window size means raw deflate with no zlib header, which is what MSZIP blocks
    // hold.
    inflateInit2(&z, -15);
    bool ok = true;
    bool first = true;
    for (const fixtures::CabBlock& b : Mszip().blocks) {
        // Each block is a complete deflate stream, so the decoder starts anew. That also drops its
        // history, which is why the previous block's output is handed back as the dictionary.
        inflateReset(&z);
        // Takes a full 32 KiB, which holds because 64 MiB is exactly 2,048 blocks of that size.
        if (!first) inflateSetDictionary(&z, window.data(), 0x8000);
        first = false;
        // Skips the two signature bytes that precede the deflate data in an MSZIP block.
        z.next_in = const_cast<Bytef*>(b.data.data() + 2);
        z.avail_in = uInt(b.data.size() - 2);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        // The whole output buffer is offered at once, so a good block ends its stream in this
        // single call. One failure keeps ok false to the end.
        ok &= inflate(&z, Z_FINISH) == Z_STREAM_END;
        // Makes this output the next block's dictionary without copying it.
        window.swap(out);
    }
    inflateEnd(&z);
    return ok;
}

void BM_MszipCabinetExtract(benchmark::State& state) {
    Mszip();
    for (auto _ : state)
        if (!ExtractMszip()) state.SkipWithError("extraction failed");
    // Counts uncompressed bytes, so the rates of the benchmarks compare directly whatever the
    // compression.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMszipBytes));
}
BENCHMARK(BM_MszipCabinetExtract)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateSameBlocks(benchmark::State& state) {
    Mszip();
    for (auto _ : state)
        if (!InflateWithZlib()) state.SkipWithError("inflate failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMszipBytes));
}
BENCHMARK(BM_ZlibInflateSameBlocks)->Unit(benchmark::kMillisecond);

const std::vector<fixtures::CabBlock>& LzxFrames() {
    // 21 is the window size in bits, 2 MiB, and must match the window the decoder is created with.
    static const auto frames = fixtures::LzxBlocks(TextLike(kLzxBytes), 21, fixtures::LzxKind::kVerbatim);
    return frames;
}

// Decodes every frame of a folder per iteration, reset first.
template <typename Handle>
void DecodeFrames(benchmark::State& state, const std::vector<fixtures::CabBlock>& frames, size_t bytes, Handle* h,
                  int (*reset)(Handle*), int (*decompress)(Handle*, const uint8_t*, uint32_t, uint8_t*, uint32_t*)) {
    // One frame expands to at most 32 KiB. The buffer is overwritten by each frame, as the decoder
    // is timed and its output isn't kept.
    std::vector<uint8_t> out(0x8000);
    for (auto _ : state) {
        // Later frames refer back to earlier ones, so each pass has to start at the first frame
        // with a clean decoder.
        reset(h);
        for (const fixtures::CabBlock& b : frames) {
            // Passed by pointer, so each frame gets its own copy and the shared block stays
            // unchanged for the next pass.
            uint32_t count = b.uncompressed;
            if (decompress(h, b.data.data(), uint32_t(b.data.size()), out.data(), &count) != kCodecOk)
                state.SkipWithError("decoding failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_LzxDecode(benchmark::State& state) {
    uint32_t size = 0, allowance = 0;
    // The window is given in bytes here: 1 << 21 for the 21 bits used when compressing.
    LzxParams p{1u << 21, 0};
    LzxHandle* h = nullptr;
    Lzx_Create(&size, &p, Alloc, Free, &allowance, &h, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The frames are made while the arguments are evaluated, before the timed loop starts.
    DecodeFrames(state, LzxFrames(), kLzxBytes, h, Lzx_Reset, Lzx_Decompress);
    Lzx_Destroy(h);
}
BENCHMARK(BM_LzxDecode)->Unit(benchmark::kMillisecond);

constexpr size_t kQuantumBytes = 8u << 20;

void BM_QuantumDecode(benchmark::State& state) {
    // Static because the benchmark library may call this function several times with different
    // iteration counts; the text is compressed once.
    static const auto frames = fixtures::QuantumBlocks(TextLike(kQuantumBytes), 21);
    uint32_t size = 0, allowance = 0;
    // Takes the window in bits, unlike the LZX parameters, and it must equal the 21 passed to the
    // compressor.
    QuantumParams p{21, 1};
    QuantumHandle* h = nullptr;
    Quantum_Create(&size, &p, Alloc, Free, &allowance, &h, nullptr, nullptr, nullptr, nullptr, nullptr);
    DecodeFrames(state, frames, kQuantumBytes, h, Quantum_Reset, Quantum_Decompress);
    Quantum_Destroy(h);
}
BENCHMARK(BM_QuantumDecode)->Unit(benchmark::kMillisecond);

struct Package {
    std::vector<cabbench::PackageFile> files;
    size_t bytes = 0;
    std::string lzxPath, storedPath;
    // Kept after the cabinets are written: the decoding pass reads the LZX frames directly, and
    // SavePackage builds further cabinets from both sets without compressing again.
    std::vector<fixtures::CabBlock> lzxFrames, storedBlocks;
};

std::string TempPath(const std::string& name) {
    const char* tmp = getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Lets main find out whether the package files exist. Asking RuntimePackage() would build them
// first.
bool g_packageBuilt = false;

const Package& RuntimePackage() {
    static const Package p = [] {
        g_packageBuilt = true;
        Package k;
        k.files = cabbench::RuntimePackageFiles();
        k.bytes = cabbench::Concatenated(k.files).size();
        // The low digit 3 selects LZX and 0x15 is the window, 21 bits.
        k.lzxFrames = cabbench::PackageBlocks(k.files, 0x1503);
        k.storedBlocks = cabbench::PackageBlocks(k.files, 0);
        // One order for both cabinets, so they differ in their compression and not in their file
        // tables.
        auto order = cabbench::SteppingTableOrder(k.files.size());
        k.lzxPath = TempPath("kestrune_package_lzx.cab");
        k.storedPath = TempPath("kestrune_package_stored.cab");
        fixtures::SaveBytes(k.lzxPath, cabbench::PackageCabinet(k.files, 0x1503, k.lzxFrames, order));
        fixtures::SaveBytes(k.storedPath, cabbench::PackageCabinet(k.files, 0, k.storedBlocks, order));
        return k;
    }();
    return p;
}

// Like ExtractMszip, but for a given cabinet and write callback. True only when the reader returns
// 1.
bool ExtractTo(const std::string& cabinet, int (*write)(int, const void*, uint32_t)) {
    CabErrorRecord error{};
    CCabContext* c = Cab_Create(Alloc, Free, Open, Read, write, Close, Seek, 1, &error);
    int ok = Cab_Copy(c, cabinet.c_str(), "", 0, Notify, nullptr, nullptr);
    Cab_Destroy(c);
    return ok == 1;
}

// One decoding pass over the package's LZX frames.
void BM_LzxPackageDecodePass(benchmark::State& state) {
    uint32_t size = 0, allowance = 0;
    LzxParams p{1u << 21, 0};
    LzxHandle* h = nullptr;
    Lzx_Create(&size, &p, Alloc, Free, &allowance, &h, nullptr, nullptr, nullptr, nullptr, nullptr);
    DecodeFrames(state, RuntimePackage().lzxFrames, RuntimePackage().bytes, h, Lzx_Reset, Lzx_Decompress);
    Lzx_Destroy(h);
}
BENCHMARK(BM_LzxPackageDecodePass)->Unit(benchmark::kMillisecond);

// The whole package through the reader, its file table stepping backwards.
void BM_LzxPackageExtract(benchmark::State& state) {
    RuntimePackage(); // built before the timing starts
    for (auto _ : state)
        if (!ExtractTo(RuntimePackage().lzxPath, Sink)) state.SkipWithError("extraction failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(RuntimePackage().bytes));
}
BENCHMARK(BM_LzxPackageExtract)->Unit(benchmark::kMillisecond);

void BM_StoredPackageExtract(benchmark::State& state) {
    RuntimePackage();
    for (auto _ : state)
        if (!ExtractTo(RuntimePackage().storedPath, Sink)) state.SkipWithError("extraction failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(RuntimePackage().bytes));
}
BENCHMARK(BM_StoredPackageExtract)->Unit(benchmark::kMillisecond);

// The package's bytes `times` over as one stored file
// (full 32 KiB blocks but the last, as other readers expect).
std::vector<uint8_t> StoredOneFile(const Package& p, int times) {
    fixtures::CabEntry e{"package.bin", {}};
    const std::vector<uint8_t> once = cabbench::Concatenated(p.files);
    // Appends the package's bytes to the entry again and again; times = 8 gives one file eight
    // times the package's size.
    for (int i = 0; i < times; i++) e.bytes.insert(e.bytes.end(), once.begin(), once.end());
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile(e);
    return w.Build();
}

// Many files in nested folders, mixed text and program bytes, in one MSZIP
// folder: 3,284 files of about 64 MB.
std::vector<uint8_t> MszipManyFiles(const Package& p) {
    constexpr int kFiles = 3284;
    const std::vector<uint8_t> text = TextLike(8u << 20), program = cabbench::Concatenated(p.files);
    fixtures::CabWriter w;
    w.AddFolder(1);
    uint32_t seed = 777;
    size_t textAt = 0, programAt = 0;
    for (int i = 0; i < kFiles; i++) {
        seed = seed * 1103515245u + 12345u;
        // Sizes run from 256 to 40,255 bytes, about 20,250 on average, so 3,284 files come to
        // roughly 66 million bytes.
        size_t size = 256 + (seed >> 8) % 40000;
        // Files 0, 3, 6 and so on take program bytes, the rest text. Each source keeps its own
        // position.
        const std::vector<uint8_t>& from = i % 3 == 0 ? program : text;
        size_t& at = i % 3 == 0 ? programAt : textAt;
        // Starts over when the rest is too short for this file. A source must hold at least 40,255
        // bytes for the largest file to fit.
        if (at + size > from.size()) at = 0;
        fixtures::CabEntry e;
        // File 1234 becomes "pkg3\sub0\file1234.txt": 1234 / 400 is 3, 1234 / 80 is 15 and 15 % 5
        // is 0, and 1234 isn't a multiple of 3.
        e.name = "pkg" + std::to_string(i / 400) + "\\sub" + std::to_string(i / 80 % 5) + "\\file" + std::to_string(i) +
                 (i % 3 == 0 ? ".dll" : ".txt");
        e.bytes.assign(from.begin() + long(at), from.begin() + long(at + size));
        at += size;
        w.AddFile(e);
    }
    return w.Build();
}

// A cabinet of a few kilobytes: three small text files in one LZX:21 folder.
std::vector<uint8_t> SmallLzx() {
    std::vector<uint8_t> data = TextLike(9000);
    fixtures::CabWriter w;
    w.AddRawFolder(0x1503, fixtures::LzxBlocks(data, 21, fixtures::LzxKind::kVerbatim));
    // The three entries split the 9,000 bytes without a gap: 0 to 2,000, on to 5,000, and on to
    // 9,000. A new size has to keep that sum.
    w.AddEntry({"readme.txt", {}}, 0, 2000);
    w.AddEntry({"notes\\setup.ini", {}}, 2000, 3000);
    w.AddEntry({"notes\\license.txt", {}}, 5000, 4000);
    return w.Build();
}

bool SavePackage(const std::string& folder) {
    const Package& p = RuntimePackage();
    std::vector<size_t> inOrder(p.files.size());
    // Entry i is file i, the plain order to compare with the stepping one.
    for (size_t i = 0; i < inOrder.size(); i++) inOrder[i] = i;
    auto stepping = cabbench::SteppingTableOrder(p.files.size());
    // Picks the blocks that belong to the type. Both orders use the same blocks, so a pair of
    // cabinets differs in its file table alone.
    auto cabinet = [&](uint16_t type, const std::vector<size_t>& order) {
        return cabbench::PackageCabinet(p.files, type, type ? p.lzxFrames : p.storedBlocks, order);
    };
    // Stops at the first file that can't be saved; those already written stay in the folder.
    return fixtures::SaveBytes(folder + "/package_lzx21.cab", cabinet(0x1503, stepping)) &&
           fixtures::SaveBytes(folder + "/package_lzx21_inorder.cab", cabinet(0x1503, inOrder)) &&
           fixtures::SaveBytes(folder + "/package_stored.cab", cabinet(0, stepping)) &&
           fixtures::SaveBytes(folder + "/package_stored_inorder.cab", cabinet(0, inOrder)) &&
           fixtures::SaveBytes(folder + "/package_stored_onefile.cab", StoredOneFile(p, 1)) &&
           fixtures::SaveBytes(folder + "/package_stored_x8.cab", StoredOneFile(p, 8)) &&
           fixtures::SaveBytes(folder + "/package.bin", cabbench::Concatenated(p.files)) &&
           fixtures::SaveBytes(folder + "/mszip_many.cab", MszipManyFiles(p)) &&
           fixtures::SaveBytes(folder + "/lzx21_small.cab", SmallLzx());
}

double BestSeconds(bool (*run)()) {
    double best = 1e9;
    // The shortest of five runs is the one least disturbed by other work. It also leaves out the
    // cost of a first run that still has to build the cabinet.
    for (int i = 0; i < 5; i++) {
        auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // Removes the flags the library knows from argv, so the loop below looks through what remains.
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "--save=", 7) == 0) {
            // Saving replaces the benchmarks: the program ends here, with 1 if a file couldn't be
            // written.
            bool saved = SavePackage(argv[i] + 7);
            printf("%s the package cabinets to %s\n", saved ? "saved" : "could not save", argv[i] + 7);
            return saved ? 0 : 1;
        }
    benchmark::RunSpecifiedBenchmarks();
    // Decimal megabytes: 64 MiB count as about 67.1.
    double mb = double(kMszipBytes) / 1e6;
    double ours = mb / BestSeconds(ExtractMszip), zlib = mb / BestSeconds(InflateWithZlib);
    // The percentage is the reader's speed relative to zlib's: 300 against 400 MB/s prints 75%.
    printf("MSZIP cabinet extraction %.0f MB/s, zlib inflate of the same blocks %.0f MB/s: %.0f%%\n", ours, zlib,
           100.0 * ours / zlib);
    // The measurements above have built the cabinet by now, so this only looks up its path.
    unlink(Mszip().path.c_str());
    // With a filter that skips the package benchmarks nothing was built, and calling
    // RuntimePackage() would create the files just to delete them.
    if (g_packageBuilt) {
        unlink(RuntimePackage().lzxPath.c_str());
        unlink(RuntimePackage().storedPath.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

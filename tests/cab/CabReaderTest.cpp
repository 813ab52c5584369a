// The reader alone over the sample cabinets and cabinets of our writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cabplugin/cab/CabChecksum.h"
#include "cabplugin/cab/CabContext.h"
#include "cabplugin/cab/CabReader.h"
#include "tests/cab/Md5.h"
#include "tests/cab/MemoryCabIo.h"
#include "tests/cab/SampleList.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/CabWriter.h"
#include "tools/fixtures/LzxWriter.h"

namespace {

std::string Slashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<uint8_t> Pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; i++) {
        seed = seed * 1103515245u + 12345u;
        v[i] = uint8_t("the quick brown fox "[(seed >> 16) % 20] ^ ((i % 97) == 0 ? 1 : 0));
    }
    return v;
}

int ExtractBytes(const std::vector<uint8_t>& cab, CabErrorRecord* error) {
    memio::Reset();
    memio::AddFile("t.cab", cab);
    return memio::Extract("t.cab", error);
}

std::map<std::string, std::vector<uint8_t>> OutputMap() {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const memio::Extracted& e : memio::Outputs()) out[e.name] = e.bytes;
    return out;
}

TEST(CabReader, ValidSamplesExtractExactly) {
    VELMORA_NEED_SAMPLES("cab");
    auto samples = ValidSamples();
    ASSERT_GE(samples.size(), 20u) << "sample list not read from " << SamplePath("README.md");
    for (const auto& [cabinet, files] : samples) {
        SCOPED_TRACE(cabinet);
        if (cabinet.rfind("search_", 0) == 0) continue; // no search for a header: see below
        memio::Reset();
        memio::AllowDisk(true);
        CabErrorRecord error;
        ASSERT_EQ(1, memio::Extract(cabinet, &error, SamplePath(""))) << error.code;
        EXPECT_EQ(0, memio::OpenHandles());
        auto out = OutputMap();
        ASSERT_EQ(files.size(), out.size());
        EXPECT_EQ(files.size(), memio::Outputs().size()); // each offered once
        for (const SampleFile& f : files) {
            auto it = std::find_if(out.begin(), out.end(), [&](const auto& o) { return Slashes(o.first) == f.name; });
            ASSERT_NE(it, out.end()) << f.name;
            EXPECT_EQ(f.size, it->second.size());
            EXPECT_EQ(f.md5, Md5Hex(it->second)) << f.name;
        }
    }
}

// Later members of a set offer their entries only as partial files.
TEST(CabReader, LaterSetMembersGivePartialFiles) {
    VELMORA_NEED_SAMPLES("cab");
    auto later = LaterSetMembers();
    ASSERT_EQ(4u, later.size());
    const size_t entries = ValidSamples()["cabd_multi_basic_pt1.cab"].size();
    for (const std::string& cabinet : later) {
        SCOPED_TRACE(cabinet);
        memio::Reset();
        memio::AllowDisk(true);
        CabErrorRecord error;
        ASSERT_EQ(1, memio::Extract(cabinet, &error, SamplePath(""))) << error.code;
        EXPECT_TRUE(memio::Outputs().empty());
        size_t partial = 0, offered = 0;
        for (const memio::Notice& n : memio::Notices()) {
            partial += n.code == kCabNotifyPartialFile;
            offered += n.code == kCabNotifyCopyFile;
        }
        EXPECT_EQ(entries, partial);
        EXPECT_EQ(0u, offered);
    }
}

TEST(CabReader, LeadingBytesAreNotSearched) {
    VELMORA_NEED_SAMPLES("cab");
    for (const char* cabinet : {"search_basic.cab", "search_tricky1.cab"}) {
        memio::Reset();
        memio::AllowDisk(true);
        CabErrorRecord error;
        EXPECT_EQ(0, memio::Extract(cabinet, &error, SamplePath("")));
        EXPECT_TRUE(error.code == kCabErrNotCabinet || error.code == kCabErrVersion) << error.code;
    }
}

TEST(CabReader, AnEmptySampleExtractsNothing) {
    VELMORA_NEED_SAMPLES("cab");
    for (const std::string& cabinet : EmptySamples()) {
        SCOPED_TRACE(cabinet);
        memio::Reset();
        memio::AllowDisk(true);
        CabErrorRecord error{0, 0, 0};
        EXPECT_EQ(1, memio::Extract(cabinet, &error, SamplePath(""))) << error.code;
        EXPECT_TRUE(memio::Outputs().empty());
        EXPECT_EQ(0, memio::OpenHandles());
    }
}

TEST(CabReader, DamagedSamplesFailCleanly) {
    VELMORA_NEED_SAMPLES("cab");
    auto damaged = DamagedSamples();
    ASSERT_GT(damaged.size(), 30u);
    for (const std::string& cabinet : damaged) {
        SCOPED_TRACE(cabinet);
        memio::Reset();
        memio::AllowDisk(true);
        CabErrorRecord error;
        CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                    memio::Close, memio::Seek, 1, &error);
        error = CabErrorRecord{0, 0, 0};
        int handle = memio::Open(SamplePath(cabinet).c_str(), 0, 0);
        CabInfo info;
        int isCabinet = Cab_IsCabinet(c, handle, &info);
        memio::Close(handle);
        if (isCabinet) {
            EXPECT_EQ(0, Cab_Copy(c, cabinet.c_str(), SamplePath("").c_str(), 0, memio::Notify, nullptr, nullptr));
            EXPECT_EQ(1, error.set);
            EXPECT_GE(error.code, 1);
        }
        Cab_Destroy(c);
        EXPECT_EQ(0, memio::OpenHandles());
    }
}

TEST(CabReader, StoredAndMszipFoldersAcrossBlocks) {
    for (uint16_t method : {0, 1}) {
        SCOPED_TRACE(method);
        fixtures::CabWriter w;
        w.AddFolder(method);
        auto big = Pattern(80000, 1), small = Pattern(50, 2);
        w.AddFile({"sub\\big.bin", big});
        w.AddFile({"small.bin", small});
        w.AddFile({"empty.bin", {}});
        CabErrorRecord error;
        ASSERT_EQ(1, ExtractBytes(w.Build(), &error)) << error.code;
        auto out = OutputMap();
        EXPECT_EQ(big, out["sub\\big.bin"]);
        EXPECT_EQ(small, out["small.bin"]);
        EXPECT_TRUE(out.count("empty.bin") && out["empty.bin"].empty());
        for (const memio::Extracted& e : memio::Outputs()) EXPECT_TRUE(e.closed);
        // Stored data after the block in hand goes out in large writes.
        const std::vector<uint32_t> perBlock = {32768, 32768, 14464}, large = {32768, 47232};
        EXPECT_EQ(method ? perBlock : large, memio::Outputs()[0].writes);
    }
}

TEST(CabReader, StoredFilesAreWrittenInLargePieces) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    auto big = Pattern(1200000, 3);
    w.AddFile({"head.bin", Pattern(100, 4)});
    w.AddFile({"big.bin", big});
    CabErrorRecord error;
    ASSERT_EQ(1, ExtractBytes(w.Build(), &error)) << error.code;
    ASSERT_EQ(2u, memio::Outputs().size());
    EXPECT_EQ(big, memio::Outputs()[1].bytes);
    // The block in hand, then whole runs, then the rest.
    std::vector<uint32_t> pieces = {32668};
    uint32_t left = 1200000 - 32668;
    for (; left > kCabStoredRun; left -= kCabStoredRun) pieces.push_back(kCabStoredRun);
    pieces.push_back(left);
    EXPECT_EQ(pieces, memio::Outputs()[1].writes);
}

// An LZX folder gets its declared window (2 MiB here) only once it outgrows
// a small first one: a small folder never asks for the large block, and a
// larger one that cannot have it fails as out of memory.
TEST(CabReader, LzxWindowGrowsWithTheFolder) {
    for (size_t size : {size_t(60000), size_t(150000)}) {
        SCOPED_TRACE(size);
        auto data = Pattern(size, 7);
        memcpy(&data[size - 5000], &data[1000], 4000); // a match from before the growth
        fixtures::CabWriter w;
        w.AddRawFolder(0x1503, fixtures::LzxBlocks(data, 21, fixtures::LzxKind::kVerbatim));
        w.AddEntry({"a.bin", {}}, 0, uint32_t(size));
        auto cab = w.Build();
        CabErrorRecord error;
        memio::Reset(1u << 20); // no block above 1 MiB
        memio::AddFile("t.cab", cab);
        if (size < 65536) {
            ASSERT_EQ(1, memio::Extract("t.cab", &error)) << error.code;
            EXPECT_EQ(data, OutputMap()["a.bin"]);
        } else {
            EXPECT_EQ(0, memio::Extract("t.cab", &error));
            EXPECT_EQ(kCabErrNoMemory, error.code);
        }
        ASSERT_EQ(1, ExtractBytes(cab, &error)) << error.code;
        EXPECT_EQ(data, OutputMap()["a.bin"]);
    }
}

TEST(CabReader, FileBeforeTheBlockInHandRestartsTheFolder) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    auto data = Pattern(70000, 3);
    w.AddFile({"all.bin", data});
    w.AddEntry({"late.bin", {}}, 66000, 100);
    w.AddEntry({"early.bin", {}}, 10, 40000);
    CabErrorRecord error;
    ASSERT_EQ(1, ExtractBytes(w.Build(), &error)) << error.code;
    auto out = OutputMap();
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 66000, data.begin() + 66100), out["late.bin"]);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 10, data.begin() + 40010), out["early.bin"]);
}

int NoteFolder(CabFolderBlock*) { return 0; }

// A file table that steps backwards in a compressed folder: the files come
// out exactly as when the folder is decoded again from its start (same
// notifications, same write calls), but from the cached output, unless the
// bytes wanted have left the cache.
TEST(CabReader, SteppingBackUsesTheFolderCache) {
    auto data = Pattern(5 * 30000, 11);
    for (uint16_t type : {uint16_t(1), uint16_t(0x1003)})
    for (bool scratch : {true, false}) { // the cache in a scratch file, or in memory
        SCOPED_TRACE(type);
        SCOPED_TRACE(scratch);
        fixtures::CabWriter w;
        if (type == 1) {
            w.AddRawFolder(1, fixtures::MszipBlocks(data));
        } else {
            w.AddRawFolder(type, fixtures::LzxBlocks(data, 16, fixtures::LzxKind::kVerbatim));
        }
        for (uint32_t i : {4u, 0u, 3u, 1u, 2u})
            w.AddEntry({std::string(1, char('a' + i)) + ".bin", {}}, i * 30000, 30000);
        auto cab = w.Build();
        struct Run {
            std::vector<memio::Notice> notices;
            std::vector<memio::Extracted> outputs;
            uint64_t read;
            size_t scratchFiles;
        };
        auto run = [&](bool folderCallback, uint32_t cacheLimit) {
            memio::Reset();
            memio::AllowScratch(scratch);
            memio::AddFile("t.cab", cab);
            CabErrorRecord error{};
            CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                        memio::Close, memio::Seek, 1, &error);
            c->cacheLimit = cacheLimit;
            EXPECT_EQ(1, Cab_Copy(c, "t.cab", "", 0, memio::Notify, folderCallback ? NoteFolder : nullptr, nullptr));
            Cab_Destroy(c);
            EXPECT_EQ(0, memio::OpenHandles());
            return Run{memio::Notices(), memio::Outputs(), memio::BytesRead(), memio::ScratchFiles()};
        };
        Run decodedAgain = run(true, kCabCacheBlocks), cached = run(false, kCabCacheBlocks),
            evicted = run(false, 3);
        for (const Run* r : {&decodedAgain, &cached, &evicted}) {
            ASSERT_EQ(5u, r->outputs.size());
            for (const memio::Extracted& e : r->outputs) {
                uint32_t i = uint32_t(e.name[0] - 'a');
                EXPECT_EQ(std::vector<uint8_t>(data.begin() + i * 30000, data.begin() + (i + 1) * 30000), e.bytes);
                EXPECT_EQ(decodedAgain.outputs[&e - r->outputs.data()].writes, e.writes);
            }
            ASSERT_EQ(decodedAgain.notices.size(), r->notices.size());
            for (size_t i = 0; i < r->notices.size(); i++) EXPECT_EQ(decodedAgain.notices[i].code, r->notices[i].code);
        }
        // Decoding again starts over for a.bin and b.bin. Only the four
        // blocks (of five) that hold files the table comes back to are
        // cached; three cached blocks have lost a.bin's.
        EXPECT_LT(cached.read, uint64_t(cab.size()) * 11 / 10); // every block read once
        EXPECT_GT(decodedAgain.read, uint64_t(cab.size()) * 3 / 2);
        EXPECT_GT(evicted.read, cached.read);
        EXPECT_LE(evicted.read, decodedAgain.read);
        EXPECT_EQ(scratch ? 1u : 0u, cached.scratchFiles);
    }
}

// A scratch file that loses what is written to it: the files still come
// out whole, decoded again from where the cache failed.
int g_lossyScratch = -1;
int LossyOpen(const char* name, int flags, int mode) {
    int handle = memio::Open(name, flags, mode);
    if (name[0] == '*' && name[1] == 0) g_lossyScratch = handle;
    return handle;
}
int LossyWrite(int handle, const void* buffer, uint32_t count) {
    return handle == g_lossyScratch ? int(count) : memio::Write(handle, buffer, count);
}

TEST(CabReader, CacheFallsBackWhenItsScratchFileFails) {
    auto data = Pattern(5 * 30000, 12);
    fixtures::CabWriter w;
    w.AddRawFolder(1, fixtures::MszipBlocks(data));
    for (uint32_t i : {4u, 0u, 3u, 1u, 2u})
        w.AddEntry({std::string(1, char('a' + i)) + ".bin", {}}, i * 30000, 30000);
    memio::Reset();
    memio::AddFile("t.cab", w.Build());
    CabErrorRecord error{};
    CCabContext* c = Cab_Create(memio::Alloc, memio::Free, LossyOpen, memio::Read, LossyWrite, memio::Close,
                                memio::Seek, 1, &error);
    EXPECT_EQ(1, Cab_Copy(c, "t.cab", "", 0, memio::Notify, nullptr, nullptr)) << error.code;
    Cab_Destroy(c);
    g_lossyScratch = -1;
    ASSERT_EQ(5u, memio::Outputs().size());
    for (const memio::Extracted& e : memio::Outputs()) {
        uint32_t i = uint32_t(e.name[0] - 'a');
        EXPECT_EQ(std::vector<uint8_t>(data.begin() + i * 30000, data.begin() + (i + 1) * 30000), e.bytes) << e.name;
    }
    EXPECT_EQ(0, memio::OpenHandles());
}

// The block checksum against a word-by-word reference, for every length
// modulo 32 and a continued seed.
TEST(CabReader, ChecksumOfEveryLength) {
    auto data = Pattern(100, 21);
    for (size_t size = 0; size <= 70; size++) {
        uint32_t expected = 0x12345678;
        size_t i = 0;
        for (; i + 4 <= size; i += 4)
            expected ^= uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 |
                        uint32_t(data[i + 3]) << 24;
        uint32_t tail = 0;
        for (; i < size; i++) tail = (tail << 8) | data[i];
        EXPECT_EQ(expected ^ tail, Cab_Checksum(data.data(), size, 0x12345678)) << size;
    }
}

TEST(CabReader, ReservesAndChecksums) {
    fixtures::CabWriter w;
    w.SetReserves(20, 3, 7);
    w.AddFolder(1);
    auto data = Pattern(40000, 4);
    w.AddFile({"a.bin", data});
    auto cab = w.Build();
    CabErrorRecord error;
    ASSERT_EQ(1, ExtractBytes(cab, &error));
    EXPECT_EQ(data, OutputMap()["a.bin"]);

    size_t block = w.BlockOffsets().at(1);
    cab[block + 8 + 7 + 5] ^= 0x10; // one bit of the second block's data
    ASSERT_EQ(0, ExtractBytes(cab, &error));
    EXPECT_EQ(kCabErrCorrupt, error.code);

    fixtures::CabWriter plain;
    plain.SetChecksums(false);
    plain.AddFolder(0);
    plain.AddFile({"b.bin", data});
    auto unchecked = plain.Build();
    unchecked[plain.BlockOffsets()[0] + 8 + 100] ^= 1;
    ASSERT_EQ(1, ExtractBytes(unchecked, &error));
    EXPECT_NE(data, OutputMap()["b.bin"]);
}

TEST(CabReader, HeaderAndFolderErrors) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile({"a.txt", Pattern(10, 5)});
    const auto good = w.Build();
    struct Case {
        const char* what;
        size_t offset;
        uint16_t value;
        int error;
    };
    const size_t folderType = 36 + 6, fileFolder = 36 + 8 + 8;
    const Case cases[] = {
        {"version 1.4", 24, 0x0104, kCabErrVersion},
        {"method 4", folderType, 4, kCabErrCompression},
        {"method 15", folderType, 15, kCabErrCompression},
        {"lzx window 22", folderType, 0x1603, kCabErrDecompress},
        {"lzx window 14", folderType, 0x0E03, kCabErrDecompress},
        {"quantum window 9", folderType, 0x0902, kCabErrDecompress},
        {"folder index beyond", fileFolder, 1, kCabErrCorrupt},
        {"no folders", 26, 0, kCabErrCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cab = good;
        cab[c.offset] = uint8_t(c.value);
        cab[c.offset + 1] = uint8_t(c.value >> 8);
        CabErrorRecord error;
        EXPECT_EQ(0, ExtractBytes(cab, &error));
        EXPECT_EQ(c.error, error.code);
        if (c.error == kCabErrVersion) {
            EXPECT_EQ(0x0104, error.value);
        }
    }
}

TEST(CabReader, IsCabinetReportsTheHeader) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile({"a.txt", Pattern(10, 5)});
    auto cab = w.Build();
    memio::Reset();
    memio::AddFile("t.cab", cab);
    auto bad = cab;
    bad[24] = 4;
    memio::AddFile("v.cab", bad);
    memio::AddFile("short.cab", std::vector<uint8_t>(cab.begin(), cab.begin() + 35));
    CabErrorRecord error{0, 0, 0};
    CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                memio::Close, memio::Seek, 1, &error);
    CabInfo info{};
    EXPECT_EQ(1, Cab_IsCabinet(c, memio::Open("t.cab", 0, 0), &info));
    EXPECT_EQ(cab.size(), info.cabinetSize);
    EXPECT_EQ(1, info.folderCount);
    EXPECT_EQ(1, info.fileCount);
    EXPECT_EQ(0, Cab_IsCabinet(c, memio::Open("short.cab", 0, 0), &info));
    EXPECT_EQ(0, error.set);
    EXPECT_EQ(0, Cab_IsCabinet(c, memio::Open("v.cab", 0, 0), &info));
    EXPECT_EQ(kCabErrVersion, error.code);
    EXPECT_EQ(0x0104, error.value);
    Cab_Destroy(c);
}

// Three cabinets: a.bin continues from the first into the second through a
// split block, b.bin lies in the second, c.bin spans the second and third.
std::vector<std::vector<uint8_t>> BuildSet(uint16_t method, std::vector<std::vector<uint8_t>>* data,
                                           bool reserves = false) {
    fixtures::CabWriter w;
    if (reserves) w.SetReserves(0, 1, 1);
    w.AddFolder(method);
    *data = {Pattern(40000, 7), Pattern(30000, 8), Pattern(50000, 9)};
    w.AddFile({"a.bin", (*data)[0]});
    w.AddFile({"b.bin", (*data)[1]});
    w.AddFile({"c.bin", (*data)[2]});
    return w.BuildSet({{1, 300}, {3, 0}}, {"s1.cab", "s2.cab", "s3.cab"});
}

// Copy-file and partial-file notifications of the last run, by name.
std::vector<std::string> Noticed(int code) {
    std::vector<std::string> names;
    for (const memio::Notice& n : memio::Notices())
        if (n.code == code) names.push_back(n.name);
    return names;
}

int CopySetMember(CCabContext* c, const std::vector<std::vector<uint8_t>>& set, const char* member) {
    memio::Reset();
    for (size_t i = 0; i < set.size(); i++) memio::AddFile("s" + std::to_string(i + 1) + ".cab", set[i]);
    return Cab_Copy(c, member, "", 0, memio::Notify, nullptr, nullptr);
}

// The file table is read where the header's offset points, which need not
// follow the folder table; an offset past the end of the file is damage.
TEST(CabReader, TheFileTableIsWhereTheHeaderPutsIt) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    auto data = Pattern(5000, 11);
    w.AddFile({"a.bin", data});
    // Bytes that read as an entry of a file "gap" in a folder that is not there.
    std::vector<uint8_t> gap = {5, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0x20, 0, 'g', 'a', 'p', 0};
    w.SetTableGap(gap);
    auto cab = w.Build();
    CabErrorRecord error;
    ASSERT_EQ(1, ExtractBytes(cab, &error)) << error.code;
    EXPECT_EQ((std::vector<std::string>{"a.bin"}), Noticed(kCabNotifyCopyFile));
    EXPECT_EQ(data, OutputMap()["a.bin"]);

    for (uint32_t offset : {uint32_t(cab.size() + 1), 0xFFFFFFF0u}) {
        auto outside = cab;
        for (int i = 0; i < 4; i++) outside[16 + i] = uint8_t(offset >> (8 * i));
        EXPECT_EQ(0, ExtractBytes(outside, &error));
        EXPECT_EQ(kCabErrCorrupt, error.code);
    }
}

// A cabinet without files, or without folders and files, is read and
// extracts nothing; its file table offset must still lie inside the file.
TEST(CabReader, EmptyCabinetsExtractNothing) {
    fixtures::CabWriter noFiles;
    noFiles.AddFolder(1);
    fixtures::CabWriter nothing;
    for (fixtures::CabWriter* w : {&noFiles, &nothing}) {
        auto cab = w->Build();
        CabErrorRecord error{0, 0, 0};
        EXPECT_EQ(1, ExtractBytes(cab, &error)) << error.code;
        EXPECT_EQ(0, error.set);
        EXPECT_TRUE(Noticed(kCabNotifyCopyFile).empty());
        EXPECT_TRUE(memio::Outputs().empty());
        EXPECT_EQ(0, memio::OpenHandles());
        cab[16] = uint8_t(cab.size() + 1);
        EXPECT_EQ(0, ExtractBytes(cab, &error));
        EXPECT_EQ(kCabErrCorrupt, error.code);
    }
}

// A run walks one cabinet's file table: it completes the files continued
// into the next cabinet and ends before the files that begin there; a run on
// the next cabinet gets the continued files (and the others of that folder,
// whose data begins in the first cabinet) as partial files.
TEST(CabReader, SetRunsCoverTheirOwnCabinet) {
    for (uint16_t method : {0, 1}) {
        SCOPED_TRACE(method);
        fixtures::CabWriter w;
        w.AddFolder(method);
        auto a = Pattern(0x10000, 7), b = Pattern(30000, 8), d = Pattern(5000, 9); // b.bin: in block 2
        w.AddFile({"a.bin", a});
        w.AddFile({"b.bin", b});
        w.AddFolder(method);
        w.AddFile({"d.bin", d});
        auto set = w.BuildSet({{1, 300}}, {"s1.cab", "s2.cab"});
        ASSERT_EQ(2u, set.size());
        CabErrorRecord error;
        CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                    memio::Close, memio::Seek, 1, &error);
        ASSERT_EQ(1, CopySetMember(c, set, "s1.cab")) << error.code;
        EXPECT_EQ(std::vector<std::string>{"a.bin"}, Noticed(kCabNotifyCopyFile));
        EXPECT_TRUE(Noticed(kCabNotifyPartialFile).empty());
        EXPECT_EQ(a, OutputMap()["a.bin"]);

        ASSERT_EQ(1, CopySetMember(c, set, "s2.cab")) << error.code;
        EXPECT_EQ((std::vector<std::string>{"a.bin", "b.bin"}), Noticed(kCabNotifyPartialFile));
        EXPECT_EQ(std::vector<std::string>{"d.bin"}, Noticed(kCabNotifyCopyFile));
        EXPECT_EQ(1u, memio::Outputs().size());
        EXPECT_EQ(d, OutputMap()["d.bin"]);
        Cab_Destroy(c);
        EXPECT_EQ(0, memio::OpenHandles());
    }
}

// One block split over three cabinets holds two files: the run on the first
// passes over the same continued entries at each change and offers each once.
TEST(CabReader, BlockSplitOverThreeCabinets) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    auto x = Pattern(1000, 1), y = Pattern(1000, 2);
    w.AddFile({"x.bin", x});
    w.AddFile({"y.bin", y});
    auto set = w.BuildSet({{0, 500}, {0, 1200}}, {"s1.cab", "s2.cab", "s3.cab"});
    ASSERT_EQ(3u, set.size());
    CabErrorRecord error;
    CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                memio::Close, memio::Seek, 1, &error);
    ASSERT_EQ(1, CopySetMember(c, set, "s1.cab")) << error.code;
    EXPECT_EQ((std::vector<std::string>{"x.bin", "y.bin"}), Noticed(kCabNotifyCopyFile));
    EXPECT_EQ(x, OutputMap()["x.bin"]);
    EXPECT_EQ(y, OutputMap()["y.bin"]);
    for (const char* later : {"s2.cab", "s3.cab"}) {
        ASSERT_EQ(1, CopySetMember(c, set, later)) << error.code;
        EXPECT_EQ((std::vector<std::string>{"x.bin", "y.bin"}), Noticed(kCabNotifyPartialFile));
        EXPECT_TRUE(memio::Outputs().empty());
    }
    Cab_Destroy(c);
}

// The error codes the next-cabinet requests carried, in order.
std::vector<int32_t> NextCabinetErrors() {
    std::vector<int32_t> errors;
    for (const memio::Notice& n : memio::Notices())
        if (n.code == kCabNotifyNextCabinet) errors.push_back(n.error);
    return errors;
}

TEST(CabReader, BrokenSetsEndWithAnError) {
    std::vector<std::vector<uint8_t>> data;
    auto set = BuildSet(0, &data);
    CabErrorRecord error;

    memio::Reset();
    memio::AddFile("s1.cab", set[0]);
    EXPECT_EQ(0, memio::Extract("s1.cab", &error));
    EXPECT_EQ(kCabErrOpenCabinet, error.code);
    EXPECT_EQ((std::vector<int32_t>{0, kCabErrOpenCabinet}), NextCabinetErrors());

    memio::Reset();
    memio::AddFile("s1.cab", set[0]);
    auto other = set[1];
    other[32] ^= 0xFF; // another set id
    memio::AddFile("s2.cab", other);
    EXPECT_EQ(0, memio::Extract("s1.cab", &error));
    EXPECT_EQ(kCabErrWrongCabinet, error.code);
    EXPECT_EQ((std::vector<int32_t>{0, kCabErrWrongCabinet}), NextCabinetErrors());

    memio::Reset();
    memio::AddFile("s1.cab", set[0]);
    memio::AddFile("s2.cab", BuildSet(0, &data, true)[1]); // other reserve sizes
    EXPECT_EQ(0, memio::Extract("s1.cab", &error));
    EXPECT_EQ(kCabErrReserve, error.code);

    // In the continued folder a file cannot begin before the block in hand:
    // the folder's start lies in the previous cabinet.
    fixtures::CabWriter two;
    two.AddFolder(0);
    two.AddFile({"a.bin", data[0]});
    two.AddFile({"b.bin", data[1]});
    auto pair = two.BuildSet({{1, 300}}, {"s1.cab", "s2.cab"});
    memio::Reset();
    memio::AddFile("s1.cab", pair[0]);
    auto early = pair[1];
    auto name = std::search(early.begin(), early.end(), std::begin("b.bin"), std::end("b.bin") - 1);
    ASSERT_NE(name, early.end());
    std::fill(name - 12, name - 8, 0); // its offset in the folder: 0
    memio::AddFile("s2.cab", early);
    EXPECT_EQ(0, memio::Extract("s1.cab", &error));
    EXPECT_EQ(kCabErrCorrupt, error.code);

    // Nor can the next cabinet's entry of the file being written move it back:
    // the rest would come from before the block in hand.
    fixtures::CabWriter three;
    three.AddFolder(0);
    three.AddFile({"z.bin", Pattern(1000, 3)});
    three.AddFile({"a.bin", data[0]});  // from offset 1000 into the next cabinet
    auto spanning = three.BuildSet({{1, 300}}, {"s1.cab", "s2.cab"});
    auto moved = spanning[1];
    name = std::search(moved.begin(), moved.end(), std::begin("a.bin"), std::end("a.bin") - 1);
    ASSERT_NE(name, moved.end());
    ASSERT_EQ(1000, name[-12] | name[-11] << 8);
    name[-12] = uint8_t(900);
    name[-11] = uint8_t(900 >> 8);
    memio::Reset();
    memio::AddFile("s1.cab", spanning[0]);
    memio::AddFile("s2.cab", moved);
    EXPECT_EQ(0, memio::Extract("s1.cab", &error));
    EXPECT_EQ(kCabErrCorrupt, error.code);

    // A next-cabinet name that leaves the cabinet's folder is not opened.
    for (const char* next : {"../s2.cab", "sub\\s2.cab", ".."}) {
        SCOPED_TRACE(next);
        fixtures::CabWriter w;
        w.AddFolder(0);
        w.AddFile({"a.bin", data[0]});
        auto escaping = w.BuildSet({{1, 300}}, {"s1.cab", next});
        memio::Reset();
        memio::AddFile("s1.cab", escaping[0]);
        memio::AddFile(next, escaping[1]);
        EXPECT_EQ(0, memio::Extract("s1.cab", &error));
        EXPECT_EQ(kCabErrCorrupt, error.code);
        EXPECT_EQ((std::vector<int32_t>{0, kCabErrCorrupt}), NextCabinetErrors());
    }
}

// A folder is continued by the first folder of the next cabinet, which must
// have the same compression type: another type would need another codec
// (and its buffers) in the middle of the folder, of a block even. Such a
// next cabinet is refused like a wrong one, and the caller is asked again.
TEST(CabReader, ContinuedFolderOfAnotherTypeIsRefused) {
    struct Case {
        const char* what;
        uint16_t method;
        fixtures::CabCut cut;
        uint16_t nextType;
    };
    const Case cases[] = {
        {"mszip, then stored at a block start", 1, {1, 0}, 0},
        {"mszip, then stored inside a split block", 1, {1, 300}, 0},
        {"mszip, then another mszip type", 1, {1, 0}, 0x0801},
        {"stored, then mszip at a block start", 0, {1, 0}, 1},
        {"stored, then mszip inside a split block", 0, {1, 300}, 1},
    };
    auto data = Pattern(70000, 12);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fixtures::CabWriter w;
        w.AddFolder(k.method);
        w.AddFile({"a.bin", data});
        auto set = w.BuildSet({k.cut}, {"s1.cab", "s2.cab"});
        ASSERT_EQ(2u, set.size());
        auto& next = set[1];
        // The folder table ends where the file table begins.
        size_t folderType = CabGetU32(next.data() + 16) - 8 + 6;
        next[folderType] = uint8_t(k.nextType);
        next[folderType + 1] = uint8_t(k.nextType >> 8);
        memio::Reset();
        memio::AddFile("s1.cab", set[0]);
        memio::AddFile("s2.cab", next);
        CabErrorRecord error;
        EXPECT_EQ(0, memio::Extract("s1.cab", &error));
        EXPECT_EQ(kCabErrCorrupt, error.code);
        EXPECT_EQ((std::vector<int32_t>{0, kCabErrCorrupt}), NextCabinetErrors());
        ASSERT_EQ(1u, memio::Outputs().size());
        const auto& written = memio::Outputs()[0].bytes;
        EXPECT_FALSE(memio::Outputs()[0].closed);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), data.begin())); // what came before stays
        EXPECT_EQ(0, memio::OpenHandles());
    }
}

std::vector<CabFolderBlock> g_folderCalls;
int g_folderAbortAt = -1;

int RecordFolder(CabFolderBlock* b) {
    g_folderCalls.push_back(*b);
    return int(g_folderCalls.size()) - 1 == g_folderAbortAt ? -1 : 0;
}

TEST(CabReader, FolderCallbackSeesCabinetFolderAndBlocks) {
    fixtures::CabWriter w;
    w.SetReserves(4, 2, 3);
    w.AddFolder(0);
    w.AddFile({"a.bin", Pattern(40000, 1)});
    memio::Reset();
    memio::AddFile("t.cab", w.Build());
    CabErrorRecord error{};
    CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                memio::Close, memio::Seek, 1, &error);
    g_folderCalls.clear();
    g_folderAbortAt = -1;
    ASSERT_EQ(1, Cab_Copy(c, "t.cab", "", 0, memio::Notify, RecordFolder, nullptr));
    ASSERT_EQ(4u, g_folderCalls.size());
    EXPECT_EQ(kCabFolderCabinet, g_folderCalls[0].code);
    EXPECT_EQ(4, g_folderCalls[0].reserveSize);
    EXPECT_EQ(kCabFolderOpen, g_folderCalls[1].code);
    EXPECT_EQ(2, g_folderCalls[1].reserveSize);
    EXPECT_EQ(kCabFolderBlock, g_folderCalls[2].code);
    EXPECT_EQ(3, g_folderCalls[2].reserveSize);
    EXPECT_EQ(0x8000, g_folderCalls[2].dataSize);
    EXPECT_EQ(40000 - 0x8000, g_folderCalls[3].dataSize);

    g_folderAbortAt = 2;
    g_folderCalls.clear();
    EXPECT_EQ(0, Cab_Copy(c, "t.cab", "", 0, memio::Notify, RecordFolder, nullptr));
    EXPECT_EQ(kCabErrAborted, error.code);
    Cab_Destroy(c);
    EXPECT_EQ(0, memio::OpenHandles());
}

// The enumerate notification before the first entry may change how many
// entries are walked and where they are read; -1 aborts the run.
struct EnumerateAnswer {
    int count;       // -1: keep
    int skipEntries; // entries of 22 bytes to move the position on
    int result;
    bool done;
};
EnumerateAnswer g_enumerate;

int ChangeTheWalk(int code, CabNotification* b) {
    if (code != kCabNotifyEnumerate || g_enumerate.done) return memio::Notify(code, b);
    g_enumerate.done = true;
    if (g_enumerate.count >= 0) b->folderIndex = uint16_t(g_enumerate.count);
    b->size += 22 * g_enumerate.skipEntries;
    return g_enumerate.result;
}

TEST(CabReader, TheEnumerateNotificationChangesTheWalk) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) w.AddFile({name, Pattern(100, 3)});
    const auto cab = w.Build();
    const struct {
        EnumerateAnswer answer;
        int result;
        std::vector<std::string> copied;
    } cases[] = {
        {{-1, 0, 0, false}, 1, {"a.bin", "b.bin", "c.bin"}},
        {{1, 0, 0, false}, 1, {"a.bin"}},
        {{2, 1, 0, false}, 1, {"b.bin", "c.bin"}},
        {{-1, 0, -1, false}, 0, {}},
    };
    for (const auto& c : cases) {
        memio::Reset();
        memio::AddFile("t.cab", cab);
        CabErrorRecord error{0, 0, 0};
        CCabContext* context = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                          memio::Close, memio::Seek, 1, &error);
        g_enumerate = c.answer;
        EXPECT_EQ(c.result, Cab_Copy(context, "t.cab", "", 0, ChangeTheWalk, nullptr, nullptr));
        EXPECT_EQ(c.copied, Noticed(kCabNotifyCopyFile));
        if (c.result == 0) EXPECT_EQ(kCabErrAborted, error.code);
        Cab_Destroy(context);
        EXPECT_EQ(0, memio::OpenHandles());
    }
}

TEST(CabReader, SkippedFilesAreNotWritten) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"a.bin", Pattern(1000, 1)});
    CabErrorRecord error;
    memio::Reset();
    memio::AddFile("t.cab", w.Build());
    memio::SetSkipAll(true);
    EXPECT_EQ(1, memio::Extract("t.cab", &error));
    EXPECT_TRUE(memio::Outputs().empty());
}

}  // namespace

// Writes the seed cabinets of the reader's fuzz run from our own writers:
// every compression method, reserves, several folders, and sets given as
// the two cabinets one after the other (as the fuzz target splits them).
//   cab_fuzz_seeds <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fixtures/CabWriter.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/LzxWriter.h"
#include "tools/fixtures/QuantumWriter.h"

namespace {

std::vector<uint8_t> Text(size_t size, uint32_t seed) {
    static const char* kWords[] = {"lane ", "hurdle ", "record ", "javelin ", "\n", "42 ", "\xE8\x01\x02 "};
    std::vector<uint8_t> v;
    while (v.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const char* w = kWords[(seed >> 16) % 7];
        v.insert(v.end(), w, w + std::string(w).size());
    }
    v.resize(size);
    return v;
}

// One folder of `type` over the files' bytes, a few entries into it.
std::vector<uint8_t> OneFolder(uint16_t type, std::vector<fixtures::CabBlock> (*encode)(const std::vector<uint8_t>&)) {
    auto data = Text(3000, type);
    fixtures::CabWriter w;
    w.AddRawFolder(type, encode(data));
    w.AddEntry({"a.txt", {}}, 0, 1000);
    w.AddEntry({"sub\\b.txt", {}}, 1000, 1990);
    w.AddEntry({"empty", {}}, 2990, 0);
    w.AddEntry({"c.txt", {}}, 2990, 10);
    return w.Build();
}

std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& set) {
    std::vector<uint8_t> out;
    for (const auto& cab : set) out.insert(out.end(), cab.begin(), cab.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    for (uint16_t method : {0, 1}) {
        fixtures::CabWriter w;
        w.AddFolder(method);
        w.AddFile({"a.txt", Text(700, 1)});
        w.AddFile({"dir\\b.txt", Text(300, 2)});
        w.AddFolder(method);
        w.AddFile({"c.txt", Text(200, 3)});
        seeds.emplace_back(method ? "mszip.cab" : "stored.cab", w.Build());
    }
    seeds.emplace_back("lzx_verbatim.cab", OneFolder(0x1003, [](const std::vector<uint8_t>& d) {
        return fixtures::LzxBlocks(d, 16, fixtures::LzxKind::kVerbatim);
    }));
    seeds.emplace_back("lzx_aligned_e8.cab", OneFolder(0x1503, [](const std::vector<uint8_t>& d) {
        return fixtures::LzxBlocks(d, 21, fixtures::LzxKind::kAligned, 12000000);
    }));
    seeds.emplace_back("lzx_uncompressed.cab", OneFolder(0x0F03, [](const std::vector<uint8_t>& d) {
        return fixtures::LzxBlocks(d, 15, fixtures::LzxKind::kUncompressed);
    }));
    seeds.emplace_back("quantum.cab", OneFolder(0x1002, [](const std::vector<uint8_t>& d) {
        return fixtures::QuantumBlocks(d, 16);
    }));
    {
        fixtures::CabWriter w;
        w.SetReserves(6, 2, 3);
        w.AddFolder(1);
        w.AddFile({"r.txt", Text(500, 4)});
        seeds.emplace_back("reserves.cab", w.Build());
    }
    {
        fixtures::CabWriter w;
        w.AddFolder(1);
        w.AddFile({"g.txt", Text(300, 5)});
        w.SetTableGap(std::vector<uint8_t>(24, 0x41));
        seeds.emplace_back("table_gap.cab", w.Build());
        fixtures::CabWriter empty;
        empty.AddFolder(0);
        seeds.emplace_back("no_files.cab", empty.Build());
    }
    {
        // A file continued through a split block into the next cabinet.
        fixtures::CabWriter w;
        w.AddFolder(1);
        w.AddFile({"a.txt", Text(1500, 5)});
        w.AddFile({"b.txt", Text(500, 6)});
        seeds.emplace_back("set_split_block.cab", Joined(w.BuildSet({{0, 200}}, {"s1.cab", "s2.cab"})));
    }
    {
        // A set whose second cabinet starts a folder of its own.
        fixtures::CabWriter w;
        w.AddFolder(1);
        w.AddFile({"a.txt", Text(0x8000, 7)});
        w.AddFile({"b.txt", Text(100, 8)});
        w.AddFolder(0);
        w.AddFile({"d.txt", Text(100, 9)});
        seeds.emplace_back("set_two_folders.cab", Joined(w.BuildSet({{1, 0}}, {"s1.cab", "s2.cab"})));
    }
    {
        // File tables that step backwards over several blocks (the folder
        // cache), in LZX and MSZIP folders.
        auto data = Text(80000, 10);
        fixtures::CabWriter lzx, mszip;
        lzx.AddRawFolder(0x1003, fixtures::LzxBlocks(data, 16, fixtures::LzxKind::kVerbatim));
        mszip.AddRawFolder(1, fixtures::MszipBlocks(data));
        for (fixtures::CabWriter* w : {&lzx, &mszip}) {
            w->AddEntry({"c.txt", {}}, 60000, 20000);
            w->AddEntry({"a.txt", {}}, 0, 30000);
            w->AddEntry({"b.txt", {}}, 30000, 30000);
            w->AddEntry({"d.txt", {}}, 100, 40000);
        }
        seeds.emplace_back("lzx_steps_back.cab", lzx.Build());
        seeds.emplace_back("mszip_steps_back.cab", mszip.Build());
    }
    {
        // A stored file over several blocks (written in runs), and a step back.
        fixtures::CabWriter w;
        w.AddFolder(0);
        w.AddFile({"head.txt", Text(100, 11)});
        w.AddFile({"long.txt", Text(70000, 12)});
        w.AddEntry({"again.txt", {}}, 50, 200);
        seeds.emplace_back("stored_run.cab", w.Build());
    }
    {
        // A set whose first cabinet steps back before its folder continues.
        fixtures::CabWriter w;
        w.AddRawFolder(1, fixtures::MszipBlocks(Text(70000, 13)));
        w.AddEntry({"b.txt", {}}, 30000, 10000);
        w.AddEntry({"a.txt", {}}, 0, 20000);
        w.AddEntry({"c.txt", {}}, 40000, 30000);
        seeds.emplace_back("set_steps_back.cab", Joined(w.BuildSet({{2, 100}}, {"s1.cab", "s2.cab"})));
    }
    for (const auto& [name, bytes] : seeds)
        if (!fixtures::SaveBytes(std::string(argv[1]) + "/" + name, bytes)) {
            fprintf(stderr, "cannot write %s/%s\n", argv[1], name.c_str());
            return 1;
        }
    return 0;
}

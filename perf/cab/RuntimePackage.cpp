/*
 * Builds a repeatable set of library-like and text files, joins their bytes into one folder, cuts
 * that into data blocks and wraps them in a cabinet. One fixed-seed generator is passed by
 * reference through all the file builders, so adding, dropping or moving a single draw changes
 * everything generated after it. The blocks and the file table are made separately from the same
 * list: the list given to PackageCabinet must be the one its blocks were cut from, with the same
 * type, or the offsets point at the wrong bytes.
 */
#include "perf/cab/RuntimePackage.h"

#include <algorithm>
#include <cstring>

#include "tools/fixtures/LzxWriter.h"

namespace cabbench {

namespace {

// A xorshift generator: state zero would stay zero for good, so the seed must be nonzero.
struct Random {
    uint64_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 16);
    }
    // n must not be zero, as it is the divisor; results run from 0 to n - 1.
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// Identifier draws from exactly these 32 entries, so its bound must change with the list.
const char* const kWords[] = {"Get",    "Set",     "Create", "Destroy", "Module", "Handle", "File",   "Thread",
                              "Memory", "Virtual", "Alloc",  "Free",    "Read",   "Write",  "Process", "Heap",
                              "Lock",   "Event",   "Wait",   "Object",  "Window", "Message", "Locale", "String",
                              "Time",   "System",  "Info",   "Proc",    "Address", "Critical", "Section", "Init"};

// Low byte first: 0x12345678 is appended as 78 56 34 12.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; i++) v.push_back(uint8_t(x >> (8 * i)));
}

void PutText(std::vector<uint8_t>& v, const std::string& s) { v.insert(v.end(), s.begin(), s.end()); }

std::string Identifier(Random& r) {
    std::string s;
    for (uint32_t n = 2 + r.Below(3); n > 0; n--) s += kWords[r.Below(32)];
    return s;
}

// Counts from the start of the vector, so padding follows file offsets, not the start of a
// section; an aligned vector gets nothing.
void Align(std::vector<uint8_t>& v, size_t to, uint8_t fill) {
    while (v.size() % to) v.push_back(fill);
}

// x86-like code: functions of instruction templates, calls to the module's
// own functions (E8 with a relative target) and through an import table.
void Code(std::vector<uint8_t>& v, Random& r, size_t size, uint32_t base) {
    std::vector<uint32_t> functions;
    size_t end = v.size() + size;
    while (v.size() < end) {
        Align(v, 16, 0xCC);
        // Recorded before the body is written, so the list is never empty when a call picks a
        // target, and a function may call itself.
        functions.push_back(base + uint32_t(v.size()));
        v.insert(v.end(), {0x55, 0x8B, 0xEC, 0x83, 0xEC, uint8_t(4 * (1 + r.Below(16)))});
        for (uint32_t n = 8 + r.Below(60); n > 0 && v.size() < end; n--) {
            // A negative signed byte, from 0xFC (-4) down to 0xE0 (-32): a local below the frame
            // pointer.
            uint8_t disp = uint8_t(0x100 - 4 * (1 + r.Below(8)));
            switch (r.Below(10)) {
            case 0:
            case 1: {
                uint32_t target = functions[r.Below(uint32_t(functions.size()))];
                v.push_back(0xE8);
                // The target is relative to the end of the call, and the size already counts the
                // E8, so 4 more bytes are added. With E8 at offset 0x100 and a function at 0x20,
                // this is 0x20 - 0x105, which wraps to 0xFFFFFF1B.
                Put32(v, target - (base + uint32_t(v.size()) + 4));
                break;
            }
            case 2: v.insert(v.end(), {0xFF, 0x15}); Put32(v, base + 0x1000 + 4 * r.Below(120)); break;
            case 3: v.insert(v.end(), {0x8B, 0x45, disp}); break;
            case 4: v.insert(v.end(), {0x89, 0x45, disp}); break;
            case 5: v.insert(v.end(), {0x50, 0x51, 0x8B, 0x4D, disp}); break;
            case 6: v.insert(v.end(), {uint8_t(0x74 + r.Below(2)), uint8_t(r.Below(40))}); break;
            case 7: v.insert(v.end(), {0x6A, uint8_t(r.Below(4))}); break;
            case 8: v.push_back(0x68); Put32(v, base + 0x20000 + 8 * r.Below(500)); break;
            default: v.insert(v.end(), {0x85, 0xC0, 0x0F, 0x84}); Put32(v, r.Below(300)); break;
            }
        }
        v.insert(v.end(), {0x8B, 0xE5, 0x5D, 0xC3});
    }
    // The last template, epilogue or padding can run past the end; cutting it gives exactly the
    // size asked for.
    v.resize(end);
}

// The percentages below are marks in the whole file, not section lengths: code comes after the
// 0x400 header, names fill up to 75%, data to 85%, strings to 95% and relocations the rest.
// RuntimePackageFiles relies on the strings lying between 85% and 95%.
std::vector<uint8_t> Library(Random& r, size_t size) {
    std::vector<uint8_t> v;
    PutText(v, "MZ");
    v.resize(0x4E, 0);
    PutText(v, "This program cannot be run in DOS mode.\r\r\n$");
    v.resize(0x80, 0);
    PutText(v, "PE");
    v.resize(0x400, 0);
    for (size_t i = 0x88; i < 0x180; i += 4) v[i] = uint8_t(r.Below(4) ? 0 : r.Next());
    uint32_t base = 0x10000000 + 0x100000 * r.Below(64);
    Code(v, r, size * 6 / 10, base);
    Align(v, 512, 0);
    // Import names, then a table of addresses.
    while (v.size() < size * 75 / 100) {
        v.push_back(uint8_t(r.Below(200)));
        v.push_back(0);
        PutText(v, Identifier(r) + (r.Below(2) ? "W" : "A"));
        v.push_back(0);
        if (r.Below(8) == 0)
            for (int i = 0; i < 16; i++) Put32(v, base + 0x30000 + 16 * r.Below(4096));
    }
    Align(v, 512, 0);
    // Data: mostly zeros, some numbers.
    while (v.size() < size * 85 / 100) {
        if (r.Below(4) == 0) Put32(v, r.Below(1000));
        else v.insert(v.end(), 4 * (1 + r.Below(16)), 0);
    }
    // Resources: UTF-16 strings.
    while (v.size() < size * 95 / 100) {
        std::string s = Identifier(r) + " " + Identifier(r) + ".";
        for (char c : s) {
            v.push_back(uint8_t(c));
            v.push_back(0);
        }
        v.insert(v.end(), {0, 0});
    }
    // Relocations: rising 12-bit offsets in 4 KiB pages.
    uint32_t page = 0x1000;
    while (v.size() < size) {
        Put32(v, page);
        // The block's length counts its own 8-byte header and 32 entries of two bytes, 72 in all.
        Put32(v, 8 + 2 * 32);
        uint16_t at = 0;
        for (int i = 0; i < 32; i++) {
            // Steps are 4 to 123, so 32 of them reach at most 3936 and stay within 12 bits. The
            // high byte carries type 3 in its top four bits: offset 0x123 is stored as 23 31.
            at = uint16_t(at + 4 + r.Below(120));
            v.push_back(uint8_t(at & 0xFF));
            v.push_back(uint8_t(0x30 | ((at >> 8) & 0x0F)));
        }
        page += 0x1000;
    }
    v.resize(size);
    return v;
}

// The text is cut at the exact size, so it can end in the middle of an element.
std::vector<uint8_t> TextFile(Random& r, size_t size) {
    std::vector<uint8_t> v;
    PutText(v, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<assembly manifestVersion=\"1.0\">\r\n");
    while (v.size() < size) {
        PutText(v, "  <file name=\"" + Identifier(r) + ".dll\" hash=\"");
        for (int i = 0; i < 40; i++) v.push_back(uint8_t("0123456789abcdef"[r.Below(16)]));
        PutText(v, "\" hashalg=\"SHA1\"/>\r\n");
        if (r.Below(3) == 0) PutText(v, "  <!-- " + Identifier(r) + " " + Identifier(r) + " -->\r\n");
    }
    v.resize(size);
    return v;
}

}  // namespace

std::vector<PackageFile> RuntimePackageFiles() {
    Random r{0x9E3779B97F4A7C15ull};
    std::vector<PackageFile> files;
    // Resource libraries, one per language: the same layout, other strings.
    const std::vector<uint8_t> resources = Library(r, 300000);
    for (int i = 0; i < 101; i++) {
        PackageFile f;
        if (i % 5 == 3) {
            f.name = "lang\\" + std::to_string(1030 + i) + "\\resources.dll";
            f.bytes = resources;
            // Touches only the string part of the shared library, bytes 255000 to 284999 of
            // 300000, so code and layout stay identical between languages.
            for (size_t k = f.bytes.size() * 85 / 100; k < f.bytes.size() * 95 / 100; k += 2 + r.Below(60))
                f.bytes[k] = uint8_t('a' + r.Below(26));
        } else if (i % 5 == 4) {
            f.name = "manifests\\" + Identifier(r) + ".manifest";
            f.bytes = TextFile(r, 4000 + r.Below(60000));
        } else if (i % 5 == 1 && !files.empty() && files.back().bytes.size() > 100000) {
            // A second build of the previous library: mostly the same bytes.
            f.name = files.back().name.substr(0, files.back().name.size() - 4) + "d.dll";
            f.bytes = files.back().bytes;
            // One write per 256 bytes at random places, which may coincide: a 256000-byte library
            // gets 1000 writes. A previous library of 100000 bytes or less is not copied, and a
            // fresh one is made instead.
            for (size_t k = 0; k < f.bytes.size() / 256; k++) f.bytes[r.Below(uint32_t(f.bytes.size()))] = uint8_t(r.Next());
        } else {
            f.name = (i % 2 ? "system\\" : "") + Identifier(r) + ".dll";
            f.bytes = Library(r, 60000 + r.Below(r.Below(8) == 0 ? 2400000 : 500000));
        }
        files.push_back(std::move(f));
    }
    return files;
}

std::vector<uint8_t> Concatenated(const std::vector<PackageFile>& files) {
    std::vector<uint8_t> all;
    for (const PackageFile& f : files) all.insert(all.end(), f.bytes.begin(), f.bytes.end());
    return all;
}

std::vector<size_t> SteppingTableOrder(size_t count) {
    // Runs of rising offsets: 40-59%, 20-39%, 60-100%, 10-19%, 0-9%.
    const double runs[][2] = {{0.4, 0.6}, {0.2, 0.4}, {0.6, 1.0}, {0.1, 0.2}, {0.0, 0.1}};
    // Neighbouring runs share the same bound and rounding, so each index appears exactly once. For
    // 101 files the runs are 40-59, 20-39, 60-100, 10-19 and 0-9.
    std::vector<size_t> order;
    for (const auto& run : runs)
        for (size_t i = size_t(run[0] * double(count)); i < size_t(run[1] * double(count)); i++) order.push_back(i);
    return order;
}

std::vector<fixtures::CabBlock> PackageBlocks(const std::vector<PackageFile>& files, uint16_t type) {
    std::vector<uint8_t> all = Concatenated(files);
    // The window size sits in bits 8 to 12 of the type: 0x1503 gives 0x15, or 21.
    if (type != 0) return fixtures::LzxBlocks(all, (type >> 8) & 0x1F, fixtures::LzxKind::kAligned, 12000000);
    std::vector<fixtures::CabBlock> blocks;
    for (size_t at = 0; at < all.size(); at += 0x8000) {
        // Only the last block can be shorter: 70000 bytes give 32768, 32768 and 4464. No bytes
        // give no blocks.
        size_t n = std::min<size_t>(0x8000, all.size() - at);
        blocks.push_back({{all.begin() + long(at), all.begin() + long(at + n)}, uint16_t(n)});
    }
    return blocks;
}

std::vector<uint8_t> PackageCabinet(const std::vector<PackageFile>& files, uint16_t type,
                                    const std::vector<fixtures::CabBlock>& blocks, const std::vector<size_t>& order) {
    fixtures::CabWriter cab;
    cab.AddRawFolder(type, blocks);
    std::vector<uint32_t> offsets;
    uint32_t at = 0;
    // Offsets are summed in folder order first, because the table order jumps about and could not
    // give them as it goes.
    for (const PackageFile& f : files) {
        offsets.push_back(at);
        at += uint32_t(f.bytes.size());
    }
    // The entry's own bytes stay empty, since the data is already in the raw folder. Each index
    // must be below the file count; a file left out of the order keeps its bytes in the folder but
    // gets no entry.
    for (size_t i : order) cab.AddEntry({files[i].name, {}}, offsets[i], uint32_t(files[i].bytes.size()));
    return cab.Build();
}

}  // namespace cabbench

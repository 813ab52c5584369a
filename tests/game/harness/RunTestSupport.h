#pragma once
// What the harness's end-to-end tests read back from a run's folder: whole
// files, the screenshots in number order and their pixels.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace runtest {

// The current folder as a game's: the kit linked in, a 640 x 480 window,
// options with the alternate running keys (C and B, jump V; player two
// keypad 4 and 6, jump 5), the script as "script.txt", a screenshots folder.
inline void PrepareFolder(const std::string& script) {
    std::string error;
    ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    testsupport::WriteFile("system.cfg", std::string("ScrWd: 640\nScrHg: 480\nEND\n"));
    testsupport::WriteFile("setup.ini",
                           std::string("[GLOBAL]\r\nSESTADIO=1\r\nFIGURANTES=0\r\nLOD=2\r\nCORTINAS=0\r\nCONTROL=1\r\n"));
    testsupport::WriteFile("script.txt", script);
    mkdir("screenshots", 0755);
}

// A value at a byte offset of a file's bytes (0 past the end).
template <typename T>
T At(const std::string& bytes, size_t offset) {
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Offsets in "testblock.sav" (the arcade state: 12 bytes, then the block).
constexpr size_t kBlock = 12;
inline size_t Abierta(int e) { return kBlock + 248 + 4 * e; }
inline size_t Mejor(int e) { return kBlock + 744 + 4 * e; }
inline size_t Medalla(int e, int k) { return kBlock + 868 + 12 * e + 4 * k; }
inline size_t Country(int c) { return kBlock + 1240 + 2708 * static_cast<size_t>(c); }
inline size_t Puesto(int c) { return Country(c) + 12; }
inline size_t Resultado(int c) { return Country(c) + 20; }

inline std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// "screenshots/*.tga" of the current folder, sorted.
inline std::vector<std::string> Screenshots() {
    std::vector<std::string> names;
    if (DIR* d = opendir("screenshots")) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".tga")) names.push_back(std::string("screenshots/") + e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An uncompressed 32-bit TGA.
struct Tga {
    int width = 0, height = 0;
    bool topDown = false;
    std::vector<uint8_t> pixels;  // BGRA
    // RGB at (x, y), y from the top.
    uint32_t At(int x, int y) const {
        const int row = topDown ? y : height - 1 - y;
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * width + x) * 4];
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
};

// Empty (width 0) for anything else or a short file.
inline Tga ReadTga(const std::string& bytes) {
    Tga t;
    if (bytes.size() < 18 || bytes[2] != 2 || static_cast<uint8_t>(bytes[16]) != 32) return t;
    const auto u16 = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
    t.width = u16(12);
    t.height = u16(14);
    t.topDown = (bytes[17] & 0x20) != 0;
    const size_t start = 18 + static_cast<uint8_t>(bytes[0]);
    if (bytes.size() < start + static_cast<size_t>(t.width) * t.height * 4) return Tga();
    t.pixels.assign(bytes.begin() + static_cast<long>(start), bytes.end());
    return t;
}

}  // namespace runtest

// libFuzzer target: the input is a cabinet and, to reach set handling, the
// next cabinet of its set: the bytes after a second "MSCF" signature, else a
// copy of the first with the next index. It is served under the next-cabinet
// name of the first header. The reader must end with a result, never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cabplugin/cab/CabReader.h"
#include "tests/cab/MemoryCabIo.h"

namespace {

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? uint16_t(b[at] | (b[at + 1] << 8)) : 0;
}

// The zero-terminated text at `*at`, which moves past it; empty when cut.
std::string Text(const std::vector<uint8_t>& b, size_t* at) {
    std::string text;
    while (*at < b.size() && b[*at] != 0) text += char(b[(*at)++]);
    if (*at >= b.size()) return std::string();
    ++*at;
    return text;
}

// The next-cabinet name of the header, or "" when it has none.
std::string NextName(const std::vector<uint8_t>& b) {
    uint16_t flags = U16(b, 30);
    if (b.size() < 36 || !(flags & 2)) return std::string();
    size_t at = 36;
    if (flags & 4) at += 4 + U16(b, 36);
    if (flags & 1) {
        Text(b, &at);
        Text(b, &at);
    }
    return Text(b, &at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> first(data, data + size);
    static const uint8_t kSignature[] = {'M', 'S', 'C', 'F'};
    auto split = size > 4 ? std::search(first.begin() + 4, first.end(), kSignature, kSignature + 4) : first.end();
    std::vector<uint8_t> second(split, first.end());
    if (split != first.end()) {
        first.erase(split, first.end());
    } else if (first.size() >= 36) {
        second = first;
        uint16_t index = uint16_t(U16(second, 34) + 1);
        second[34] = uint8_t(index);
        second[35] = uint8_t(index >> 8);
    }
    memio::Reset(8u << 20);
    memio::AddFile("f.cab", first);
    std::string next = NextName(first);
    if (!next.empty()) memio::AddFile(next, second);
    CabErrorRecord error;
    memio::Extract("f.cab", &error);
    return 0;
}

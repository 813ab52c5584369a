// libFuzzer target: the input is a cabinet and, to reach set handling, the
// next cabinet of its set: the bytes after a second "MSCF" signature, else a
// copy of the first with the next index. It is served under the next-cabinet
// name of the first header. The reader must end with a result, never crash.
// Each input is read twice, the second time with a folder callback, which
// turns the folder cache off: both runs must give the same notifications,
// writes and result. Inputs of odd length get a cache of three blocks, so
// that blocks leave it.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cabplugin/cab/CabContext.h"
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

struct Outcome {
    int result;
    CabErrorRecord error;
    std::vector<memio::Notice> notices;
    std::vector<memio::Extracted> outputs;
};

// `writeCalls`: also the same write calls (not when one run gathered them).
bool Same(const Outcome& a, const Outcome& b, bool writeCalls) {
    if (a.result != b.result || a.error.code != b.error.code || a.error.value != b.error.value ||
        a.notices.size() != b.notices.size() || a.outputs.size() != b.outputs.size())
        return false;
    for (size_t i = 0; i < a.notices.size(); i++)
        if (a.notices[i].code != b.notices[i].code || a.notices[i].name != b.notices[i].name ||
            a.notices[i].error != b.notices[i].error)
            return false;
    for (size_t i = 0; i < a.outputs.size(); i++)
        if (a.outputs[i].name != b.outputs[i].name || a.outputs[i].bytes != b.outputs[i].bytes ||
            a.outputs[i].closed != b.outputs[i].closed || (writeCalls && a.outputs[i].writes != b.outputs[i].writes))
            return false;
    return true;
}

int WatchFolder(CabFolderBlock*) { return 0; }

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
    std::string next = NextName(first);
    const bool gather = (size & 2) != 0;
    auto run = [&](CabFolderFn folderCallback) {
        memio::Reset(8u << 20);
        memio::AllowScratch((size & 4) == 0); // the cache in a scratch file or in memory
        memio::AddFile("f.cab", first);
        if (!next.empty()) memio::AddFile(next, second);
        Outcome o{};
        CCabContext* c = Cab_Create(memio::Alloc, memio::Free, memio::Open, memio::Read, memio::Write,
                                    memio::Close, memio::Seek, 1, &o.error);
        if (c) {
            if (size & 1) c->cacheLimit = 3;
            if (gather) Cab_SetGatherWrite(c, memio::WriteV);
            o.result = Cab_Copy(c, "f.cab", "", 0, memio::Notify, folderCallback, nullptr);
            Cab_Destroy(c);
        }
        o.notices = memio::Notices();
        o.outputs = memio::Outputs();
        return o;
    };
    Outcome cached = run(nullptr);
    // The cache and the stored runs must not change what comes out.
    if (!Same(cached, run(WatchFolder), !gather)) abort();
    return 0;
}

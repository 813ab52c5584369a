// libFuzzer target: the input is a cabinet (and, to reach set handling, the
// next cabinet of its set); the reader must end with a result, never crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cabplugin/cab/CabReader.h"
#include "tests/cab/MemoryCabIo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    memio::Reset(8u << 20);
    memio::AddFile("f.cab", bytes);
    memio::AddFile("f2.cab", bytes);
    CabErrorRecord error;
    memio::Extract("f.cab", &error);
    return 0;
}

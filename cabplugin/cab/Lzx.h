#pragma once
// LZX: one frame per data block; window, trees and repeated offsets persist
// within a folder until the next reset.
#include <cstdint>
#include "cabplugin/cab/CabReader.h"
#include "cabplugin/cab/CodecResult.h"

struct LzxHandle;

struct LzxParams {
    uint32_t windowSize; // a power of two from 2^15 to 2^21
    uint32_t reserved;
};

int Lzx_Create(uint32_t* blockSize, const LzxParams* params, CabAllocFn alloc, CabFreeFn free,
               uint32_t* allowance, LzxHandle** handle, CabOpenFn open, CabReadFn read,
               CabWriteFn write, CabCloseFn close, CabSeekFn seek);
// Decodes exactly *count bytes (one frame); *count becomes 0 on failure
// (1, out of memory, when the window buffer cannot grow to the window).
int Lzx_Decompress(LzxHandle* handle, const uint8_t* input, uint32_t inputLength,
                   uint8_t* output, uint32_t* count);
int Lzx_Reset(LzxHandle* handle);
int Lzx_Destroy(LzxHandle* handle);

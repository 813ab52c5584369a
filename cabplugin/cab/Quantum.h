#pragma once
// Quantum: adaptive arithmetic coding of literals and matches into a window
// of 2^10 to 2^21 bytes, kept in memory or paged through a spill file.
#include <cstdint>
#include "cabplugin/cab/CabReader.h"
#include "cabplugin/cab/CodecResult.h"

struct QuantumHandle;

struct QuantumParams {
    uint32_t windowBits;
    int cpuType;
};

// Size of a spill-file page; the spill request is the name "*", its zero and
// the window size as a little-endian u32.
constexpr uint32_t kQuantumPageSize = 4096;

int Quantum_Create(uint32_t* blockSize, const QuantumParams* params, CabAllocFn alloc,
                   CabFreeFn free, uint32_t* allowance, QuantumHandle** handle, CabOpenFn open,
                   CabReadFn read, CabWriteFn write, CabCloseFn close, CabSeekFn seek);
// Decodes exactly *count bytes; any shortage of input is a data error.
int Quantum_Decompress(QuantumHandle* handle, const uint8_t* input, uint32_t inputLength,
                       uint8_t* output, uint32_t* count);
int Quantum_Reset(QuantumHandle* handle);
int Quantum_Destroy(QuantumHandle* handle);

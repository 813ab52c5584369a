#pragma once
// MSZIP: per data block, "CK" then deflate data whose matches may reach into
// the previous block's output, which the caller's output buffer still holds.
#include <cstdint>
#include "cabplugin/cab/CabReader.h"
#include "cabplugin/cab/CodecResult.h"

struct MszipHandle;

// Clamps *blockSize to 1..0x8000 and answers the compressed allowance; with a
// null `handle` nothing is allocated.
int Mszip_Create(uint32_t* blockSize, CabAllocFn alloc, CabFreeFn free, uint32_t* allowance,
                 MszipHandle** handle);
// Decodes one block into `output` (the same 32 KiB buffer on every call);
// *count is the room on entry and the bytes produced on return.
int Mszip_Decompress(MszipHandle* handle, const uint8_t* input, uint32_t inputLength,
                     uint8_t* output, uint32_t* count);
int Mszip_Reset(MszipHandle* handle);
int Mszip_Destroy(MszipHandle* handle);

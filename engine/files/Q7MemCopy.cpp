/*
 * Copies a block with memcpy; a zero count touches neither pointer.
 */
#include "engine/files/Q7MemCopy.h"

#include <cstring>

void Q7_MemCopyMMX(void* destination, const void* source, size_t byteCount) {
    if (byteCount) std::memcpy(destination, source, byteCount);
}

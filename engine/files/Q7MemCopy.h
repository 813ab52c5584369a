#pragma once
// Block copy for large blocks read once. The areas must not overlap.
#include <cstddef>

void Q7_MemCopyMMX(void* destination, const void* source, size_t byteCount);

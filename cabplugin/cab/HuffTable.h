#pragma once
// MSB-first prefix-code tables: a direct lookup of `bits` bits, with longer
// codes continued in a binary tree of overflow nodes (internal).
#include <cstdint>

constexpr int16_t kHuffInvalid = INT16_MIN;

// Fills `table` (1 << bits entries; symbols, or ~node for overflow nodes) and
// `children` (2 per node, room for 2 * count). Lengths of at most 16 bits must
// form a complete code or be all zero (an empty table of kHuffInvalid).
bool Huff_Build(const uint8_t* lengths, unsigned count, unsigned bits, int16_t* table,
                int16_t* children);

#pragma once
// MSB-first prefix-code tables: a direct lookup of `bits` bits whose entries
// give the symbol and its code length, with longer codes continued in a
// binary tree of overflow nodes (internal).
#include <cstdint>

constexpr int16_t kHuffInvalid = INT16_MIN;
constexpr uint16_t kHuffOverflow = 0x8000;
constexpr unsigned kHuffLengthShift = 10;
constexpr uint16_t kHuffSymbolMask = 0x3FF;

// Fills `table` (1 << bits entries, at least 4: symbol in the low 10 bits,
// code length in bits 10-14; kHuffOverflow | node for a longer code) and
// `children` (2 per node, room for 2 * count: symbols, ~node or
// kHuffInvalid). Lengths of at most 16 bits must form a complete code or be
// all zero (an empty table, true); otherwise false. An empty or refused
// table leads every look-up to kHuffInvalid. At most 1024 symbols.
bool Huff_BuildPacked(const uint8_t* lengths, unsigned count, unsigned bits, uint16_t* table,
                      int16_t* children);

// Looks up the code at the top of `code` (at least 16 bits of it in hand):
// its symbol and *length, or -1 for a code that leads nowhere.
inline int Huff_Lookup(const uint16_t* table, const int16_t* children, unsigned bits, uint64_t code,
                       unsigned* length) {
    unsigned e = table[code >> (64 - bits)];
    if (e & kHuffOverflow) {
        unsigned used = bits;
        int16_t c = int16_t(~(e & ~kHuffOverflow));
        do {
            c = children[2 * ~c + ((code >> (63 - used)) & 1)];
            used++;
        } while (c < 0 && c != kHuffInvalid);
        *length = used;
        return c == kHuffInvalid ? -1 : c;
    }
    *length = e >> kHuffLengthShift;
    return int(e & kHuffSymbolMask);
}

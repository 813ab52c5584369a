#include "cabplugin/cab/HuffTable.h"

#include <cstring>

namespace {

// `n` entries (a power of two, as is their start's index) of `entry`.
inline void Fill(uint16_t* at, unsigned n, uint16_t entry) {
    if (n < 4) {
        for (unsigned i = 0; i < n; i++) at[i] = entry;
        return;
    }
    const uint64_t four = entry * 0x0001000100010001ull;
    for (unsigned i = 0; i < n; i += 4) memcpy(at + i, &four, sizeof(four));
}

}  // namespace

bool Huff_BuildPacked(const uint8_t* lengths, unsigned count, unsigned bits, uint16_t* table,
                      int16_t* children) {
    unsigned size = 1u << bits;
    uint32_t counts[17] = {0};
    bool valid = true;
    for (unsigned i = 0; i < count; i++) {
        if (lengths[i] > 16) valid = false;
        else counts[lengths[i]]++;
    }
    uint32_t weight = 0;
    for (unsigned len = 1; len <= 16; len++) weight += counts[len] << (16 - len);
    if (!valid || weight != 65536) {
        // Every entry leads to a node with no codes: any look-up fails.
        Fill(table, size, uint16_t(kHuffOverflow | 0));
        children[0] = children[1] = kHuffInvalid;
        return valid && weight == 0;
    }
    // The symbols in code order: by length, then by value (unused ones after them).
    uint16_t sorted[1024];
    uint32_t place[17];
    place[1] = 0;
    for (unsigned len = 1; len < 16; len++) place[len + 1] = place[len] + counts[len];
    place[0] = place[16] + counts[16];
    for (unsigned symbol = 0; symbol < count; symbol++) sorted[place[lengths[symbol]]++] = uint16_t(symbol);
    // A complete code fills the table from its start in code order: the
    // short codes' entries, then the long codes' first nodes.
    unsigned at = 0, k = 0;
    for (unsigned len = 1; len <= bits && len <= 16; len++) {
        const unsigned run = 1u << (bits - len);
        for (uint32_t n = counts[len]; n > 0; n--, k++, at += run)
            Fill(table + at, run, uint16_t(sorted[k] | (len << kHuffLengthShift)));
    }
    if (at == size) return true;
    memset(table + at, 0, (size - at) * sizeof(uint16_t));
    uint32_t code = uint32_t(at) << 1; // the first code of length bits + 1
    int nodes = 0;
    for (unsigned len = bits + 1; len <= 16; code <<= 1, len++) {
        for (uint32_t n = counts[len]; n > 0; n--, k++, code++) {
            const uint32_t c = code;
            uint16_t* first = &table[c >> (len - bits)];
            if (*first == 0) {
                children[2 * nodes] = children[2 * nodes + 1] = kHuffInvalid;
                *first = uint16_t(kHuffOverflow | nodes);
                nodes++;
            }
            int16_t* slot = &children[2 * (*first & ~kHuffOverflow) + ((c >> (len - bits - 1)) & 1)];
            for (int b = int(len - bits) - 2; b >= 0; b--) {
                if (*slot == kHuffInvalid) {
                    children[2 * nodes] = children[2 * nodes + 1] = kHuffInvalid;
                    *slot = int16_t(~nodes);
                    nodes++;
                }
                slot = &children[2 * ~*slot + ((c >> b) & 1)];
            }
            *slot = int16_t(sorted[k]);
        }
    }
    return true;
}

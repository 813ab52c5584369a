#include "cabplugin/cab/HuffTable.h"

#include <cstring>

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
        memset(table, 0, size * sizeof(uint16_t));
        return valid && weight == 0;
    }
    uint32_t next[18];
    uint32_t code = 0;
    for (unsigned len = 1; len <= 17; len++) {
        code = (code + counts[len - 1] * (len > 1)) << 1;
        next[len] = code;
    }
    // A complete code fills every entry: the short codes the entries below
    // the first long code's prefix, the long codes' first nodes the rest,
    // which start cleared.
    if (bits < 16) {
        unsigned longFrom = next[bits + 1] >> 1;
        memset(table + longFrom, 0, (size - longFrom) * sizeof(uint16_t));
    }
    int nodes = 0;
    for (unsigned symbol = 0; symbol < count; symbol++) {
        unsigned len = lengths[symbol];
        if (len == 0) continue;
        uint32_t c = next[len]++;
        if (len <= bits) {
            unsigned start = c << (bits - len);
            uint16_t entry = uint16_t(symbol | (len << kHuffLengthShift));
            for (unsigned i = 0; i < (1u << (bits - len)); i++) table[start + i] = entry;
            continue;
        }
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
        *slot = int16_t(symbol);
    }
    return true;
}

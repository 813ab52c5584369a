#include "cabplugin/cab/HuffTable.h"

#include <cstring>

bool Huff_BuildPacked(const uint8_t* lengths, unsigned count, unsigned bits, uint16_t* table,
                      int16_t* children) {
    unsigned size = 1u << bits;
    memset(table, 0, size * sizeof(uint16_t));
    uint32_t counts[17] = {0};
    for (unsigned i = 0; i < count; i++) {
        if (lengths[i] > 16) return false;
        counts[lengths[i]]++;
    }
    uint32_t weight = 0;
    for (unsigned len = 1; len <= 16; len++) weight += counts[len] << (16 - len);
    if (weight == 0) return true;
    if (weight != 65536) return false;
    uint32_t next[17];
    uint32_t code = 0;
    for (unsigned len = 1; len <= 16; len++) {
        code = (code + counts[len - 1] * (len > 1)) << 1;
        next[len] = code;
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

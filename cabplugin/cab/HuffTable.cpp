#include "cabplugin/cab/HuffTable.h"

bool Huff_Build(const uint8_t* lengths, unsigned count, unsigned bits, int16_t* table,
                int16_t* children) {
    unsigned size = 1u << bits;
    for (unsigned i = 0; i < size; i++) table[i] = kHuffInvalid;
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
            for (unsigned i = 0; i < (1u << (bits - len)); i++) table[start + i] = int16_t(symbol);
            continue;
        }
        int16_t* slot = &table[c >> (len - bits)];
        for (int b = int(len - bits) - 1; b >= 0; b--) {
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

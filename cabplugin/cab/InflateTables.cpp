/*
 * Turns lists of deflate code lengths into flat tables that a decoder indexes with the next input
 * bits. The builder checks that the lengths form a usable code, numbers the symbols canonically,
 * then writes each code's entry at every index that begins with it. Codes longer than the
 * first-level index go to sub-tables placed after that level in the same array and reached through
 * link entries. The fixed code goes through the same builder once, and its tables are then shared
 * by all callers.
 */
#include "cabplugin/cab/InflateTables.h"

#include <cstring>

// Length codes 286 and 287 and distance codes 30 and 31 are invalid (extra 99).
const uint16_t kInflateLengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,
                                         17, 19, 23, 27, 31, 35, 43, 51, 59,  67,  83,
                                         99, 115, 131, 163, 195, 227, 258, 0, 0};
// Length symbol 265 has index 8: base 11 and one extra bit, so it covers lengths 11 and 12.
const uint8_t kInflateLengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                         3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};
const uint16_t kInflateDistanceBase[32] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0, 0};
const uint8_t kInflateDistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                           7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 99, 99};

namespace {

constexpr unsigned kMaxBits = 15;

// An entry whose extra is 99 stays kInfInvalid but keeps its bit count, so such a symbol still
// takes its place in the code.
InflateEntry MakeEntry(unsigned symbol, unsigned bits, unsigned simple, const uint16_t* base,
                       const uint8_t* extra) {
    InflateEntry e{kInfInvalid, uint8_t(bits), 0, 0, 0};
    if (symbol < simple) {
        e.kind = symbol == 256 ? kInfEnd : kInfLiteral;
        e.value = uint16_t(symbol);
    } else if (extra[symbol - simple] != 99) {
        e.kind = kInfBase;
        e.value = base[symbol - simple];
        e.extra = extra[symbol - simple];
    }
    return e;
}

// Deflate packs a code's first bit lowest in the input, so the canonical code is mirrored to serve
// as an index: 110 becomes 011.
unsigned Reverse(unsigned code, unsigned bits) {
    unsigned r = 0;
    for (unsigned i = 0; i < bits; i++, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

// The index bits above a code can be anything, so its entry repeats: a 3-bit code in a 9-bit table
// fills 64 entries, 8 apart.
void Fill(InflateEntry* table, unsigned start, unsigned step, unsigned size, InflateEntry e) {
    for (unsigned i = start; i < size; i += step) table[i] = e;
}

// Index bits of a sub-table whose first code has `length`, given the
// codes not yet placed.
unsigned SubTableBits(unsigned length, unsigned root, unsigned maxLength, const uint16_t* left) {
    // Widens the sub-table until the remaining codes fill it. With root 9, one 10-bit code and two
    // 11-bit codes left of a code reaching 12 bits, room goes 2, 1, 2, 0 and the result is 2 bits.
    unsigned bits = length - root;
    int room = 1 << bits;
    while (bits + root < maxLength) {
        room -= left[bits + root];
        if (room <= 0) break;
        bits++;
        room <<= 1;
    }
    return bits;
}

}  // namespace

// Lengths must be at most 15 and `count` at most 320, the sizes of the local arrays. *lookup
// changes only on success.
int Inflate_BuildTable(const uint8_t* lengths, unsigned count, unsigned simple,
                       const uint16_t* base, const uint8_t* extra, InflateEntry* table,
                       unsigned limit, unsigned* lookup) {
    uint16_t counts[kMaxBits + 1] = {0};
    for (unsigned i = 0; i < count; i++) counts[lengths[i]]++;
    unsigned maxLength = kMaxBits;
    while (maxLength > 0 && counts[maxLength] == 0) maxLength--;
    const InflateEntry invalid{kInfInvalid, 1, 0, 0, 0};
    if (maxLength == 0) {
        table[0] = table[1] = invalid;
        *lookup = 1;
        return kBuildOk;
    }
    unsigned minLength = 1;
    while (counts[minLength] == 0) minLength++;
    unsigned root = *lookup;
    if (root < minLength) root = minLength;
    if (root > maxLength) root = maxLength;
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; len++) {
        left = (left << 1) - counts[len];
        if (left < 0) return kBuildOversubscribed;
    }
    // `left` counts the codes still free at the longest length. The one incomplete code accepted
    // is a single 1-bit code, whose other index stays invalid.
    if (left > 0 && maxLength != 1) return kBuildIncomplete;

    uint16_t next[kMaxBits + 2];
    uint16_t offsets[kMaxBits + 2];
    uint16_t sorted[320];
    offsets[1] = 0;
    for (unsigned len = 1; len <= kMaxBits; len++) offsets[len + 1] = uint16_t(offsets[len] + counts[len]);
    for (unsigned i = 0; i < count; i++)
        if (lengths[i]) sorted[offsets[lengths[i]]++] = uint16_t(i);
    unsigned code = 0;
    // Unused symbols take no code space; counting them would shift the first code of every length.
    counts[0] = 0;
    for (unsigned len = 1; len <= kMaxBits; len++) {
        code = (code + counts[len - 1]) << 1;
        next[len] = uint16_t(code);
    }

    unsigned used = 1u << root;
    if (used > limit) return kBuildTooBig;
    Fill(table, 0, 1, used, invalid);
    unsigned rootMask = used - 1;
    unsigned currentPrefix = ~0u;
    unsigned subStart = 0, subBits = 0;
    unsigned placed = 0;
    uint16_t left16[kMaxBits + 1];
    memcpy(left16, counts, sizeof(left16));
    for (unsigned len = 1; len <= maxLength; len++) {
        for (unsigned k = 0; k < counts[len]; k++, placed++) {
            unsigned symbol = sorted[placed];
            unsigned rev = Reverse(next[len]++, len);
            if (len <= root) {
                Fill(table, rev, 1u << len, 1u << root, MakeEntry(symbol, len, simple, base, extra));
            } else {
                unsigned prefix = rev & rootMask;
                // Canonical order keeps codes with the same first `root` bits together, so
                // comparing with the last prefix is enough to start each sub-table once.
                if (prefix != currentPrefix) {
                    currentPrefix = prefix;
                    subBits = SubTableBits(len, root, maxLength, left16);
                    subStart = used;
                    used += 1u << subBits;
                    if (used > limit) return kBuildTooBig;
                    Fill(table, subStart, 1, used, invalid);
                    table[prefix] = InflateEntry{kInfLink, uint8_t(root), uint8_t(subBits), 0,
                                                 uint16_t(subStart)};
                }
                // The link has already consumed `root` bits, so this entry consumes just the rest.
                InflateEntry e = MakeEntry(symbol, len - root, simple, base, extra);
                Fill(table + subStart, rev >> root, 1u << (len - root), 1u << subBits, e);
            }
            // Done after placement, so SubTableBits still counts the code that opens a sub-table.
            left16[len]--;
        }
    }
    *lookup = root;
    return kBuildOk;
}

const InflateFixed& Inflate_FixedTables() {
    static InflateEntry lengths[520];
    static InflateEntry distances[32];
    static const InflateFixed fixed = [] {
        uint8_t l[288];
        memset(l, 8, 144);
        memset(l + 144, 9, 112);
        memset(l + 256, 7, 24);
        memset(l + 280, 8, 8);
        unsigned lb = 9, db = 5;
        Inflate_BuildTable(l, 288, 257, kInflateLengthBase, kInflateLengthExtra, lengths, 520, &lb);
        uint8_t d[32];
        // All 32 distance codes are needed to make the 5-bit code complete, though 30 and 31
        // become invalid entries.
        memset(d, 5, 32);
        Inflate_BuildTable(d, 32, 0, kInflateDistanceBase, kInflateDistanceExtra, distances, 32, &db);
        return InflateFixed{lengths, distances, lb, db};
    }();
    return fixed;
}

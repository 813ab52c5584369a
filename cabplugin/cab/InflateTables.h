#pragma once
// Decoding tables of the deflate decoder (internal).
#include <cstdint>

enum InflateKind : uint8_t {
    kInfLiteral = 0, // value: the byte
    kInfBase = 1,    // value: length or distance base, `extra` bits follow
    kInfEnd = 2,     // end of the deflate block
    kInfLink = 3,    // value: sub-table offset, `extra`: its index bits
    kInfInvalid = 4,
};

struct InflateEntry {
    uint8_t kind;
    uint8_t bits; // bits this entry consumes
    uint8_t extra;
    uint8_t unused;
    uint16_t value;
};

// Largest tables any complete code can need with 9 and 6 lookup bits.
constexpr unsigned kInflateLengthArea = 852;
constexpr unsigned kInflateDistanceArea = 592;

enum InflateBuild : int { kBuildOk = 0, kBuildIncomplete = 1, kBuildOversubscribed = 2, kBuildTooBig = 3 };

// Builds a table for `count` code lengths; symbols below `simple` are
// literals (256 is the end code), the rest take `base`/`extra` by index.
// *lookup holds the wanted first-level bits and receives the ones used.
int Inflate_BuildTable(const uint8_t* lengths, unsigned count, unsigned simple,
                       const uint16_t* base, const uint8_t* extra, InflateEntry* table,
                       unsigned limit, unsigned* lookup);

// The fixed-code tables, built on first use.
struct InflateFixed {
    const InflateEntry* lengths;
    const InflateEntry* distances;
    unsigned lengthBits;
    unsigned distanceBits;
};
const InflateFixed& Inflate_FixedTables();

extern const uint16_t kInflateLengthBase[31];
extern const uint8_t kInflateLengthExtra[31];
extern const uint16_t kInflateDistanceBase[32];
extern const uint8_t kInflateDistanceExtra[32];

/*
 * Inflates MSZIP blocks straight into the caller's buffer, which is also the history that matches
 * copy from. Each call restarts the bit reader, then reads deflate blocks until the final one or
 * until the room is full; stored, fixed and dynamic blocks share one bit buffer and one output
 * cursor. The handle keeps only scratch state between calls, so blocks must be decoded in order
 * into the same 32 KiB buffer.
 */
#include "cabplugin/cab/Mszip.h"

#include <cstring>

#include "cabplugin/cab/InflateTables.h"
#include "cabplugin/cab/MatchCopy.h"

namespace {

constexpr uint32_t kSignature = 0x4349444D; // "MDIC"
constexpr uint32_t kWindow = 0x8000;
constexpr uint32_t kInputSlack = 12;

struct InflateState {
    // Input: bytes consumed into the bit buffer; `pad` counts zero bytes
    // added past the end, which must never be consumed.
    const uint8_t* input;
    uint32_t length;
    uint32_t position;
    uint32_t pad;
    // The next bit of the stream is bit 0; bits above `count` may already hold input that Refill
    // will OR in again with the same value.
    uint64_t bits;
    unsigned count;
    // Output: the caller's 32 KiB buffer, which holds the previous block.
    uint8_t* out;
    uint32_t cursor;
    uint32_t room;
    bool final;
    // Dynamic first builds the code-length code here, then overwrites it with the literal/length
    // code.
    InflateEntry lengths[kInflateLengthArea];
    InflateEntry distances[kInflateDistanceArea];
};

}  // namespace

struct MszipHandle {
    uint32_t signature;
    CabFreeFn free;
    uint32_t blockSize;
    InflateState* state;
};

namespace {

// Tops the buffer up to at least 56 bits. The fast path loads eight bytes but counts only the
// whole ones that fit: with 13 bits held, (63 - 13) >> 3 = 6 bytes are taken and 13 | 56 = 61 = 13
// + 48. Near the end it goes byte by byte and pads with zeros, so decoding needs no end check at
// each step.
inline void Refill(InflateState* s) {
    if (s->length - s->position >= 8) {
        uint64_t v;
        memcpy(&v, s->input + s->position, 8);
        s->bits |= v << s->count;
        s->position += (63 - s->count) >> 3;
        s->count |= 56;
        return;
    }
    while (s->count <= 56) {
        uint64_t byte = 0;
        if (s->position < s->length)
            byte = s->input[s->position++];
        else
            s->pad++;
        s->bits |= byte << s->count;
        s->count += 8;
    }
}

inline uint32_t Take(InflateState* s, unsigned n) {
    uint32_t v = uint32_t(s->bits & ((uint64_t(1) << n) - 1));
    s->bits >>= n;
    s->count -= n;
    return v;
}

// True when bits past the input's end were consumed.
inline bool Overrun(const InflateState* s) { return s->pad * 8 > s->count; }

// A link entry consumes its own bits, then the next `extra` bits index a second table that starts
// at `value`. The caller must have refilled before.
inline InflateEntry Decode(InflateState* s, const InflateEntry* table, unsigned lookup) {
    InflateEntry e = table[s->bits & ((1u << lookup) - 1)];
    if (e.kind == kInfLink) {
        Take(s, e.bits);
        e = table[e.value + (s->bits & ((1u << e.extra) - 1))];
    }
    Take(s, e.bits);
    return e;
}

inline void CopyMatch(InflateState* s, uint32_t distance, uint32_t length) {
    uint8_t* out = s->out;
    uint32_t dst = s->cursor;
    s->cursor += length;
    if (distance <= dst) {
        uint8_t* to = out + dst;
        const uint8_t* from = to - distance;
        // Near the end of the room, or with a distance of 2 to 7, the byte loop repeats what it
        // has just written: after ab, distance 2 and length 5 add ababa.
        if (distance >= 8 && dst + length + 16 <= s->room) {
            // The bytes past the match (the previous block's) are kept.
            Cab_CopyMatchChunks(to, from, length);
        } else if (distance == 1) {
            memset(to, from[0], length);
        } else {
            for (uint32_t i = 0; i < length; i++) to[i] = from[i];
        }
        return;
    }
    // The match starts in the previous block's output, still lying beyond the cursor: at cursor
    // 100 with distance 300 the source is 32568, and after 200 bytes it wraps to 0 and goes on
    // with this block's output.
    uint32_t src = dst + kWindow - distance;
    for (uint32_t i = 0; i < length; i++) {
        out[dst + i] = out[src];
        src = (src + 1) & (kWindow - 1);
    }
}

// Decodes literal/length and distance codes until the end code or the room.
bool Codes(InflateState* s, const InflateEntry* lt, unsigned lb, const InflateEntry* dt,
           unsigned db) {
    while (s->cursor < s->room) {
        // One refill serves a whole match: deflate needs at most 15 + 5 bits for the length and 15
        // + 13 for the distance, 48 in all.
        Refill(s);
        InflateEntry e = Decode(s, lt, lb);
        if (e.kind == kInfLiteral) {
            s->out[s->cursor++] = uint8_t(e.value);
            continue;
        }
        if (e.kind == kInfEnd) return true;
        if (e.kind != kInfBase) return false;
        uint32_t length = e.value + Take(s, e.extra);
        InflateEntry d = Decode(s, dt, db);
        if (d.kind != kInfBase) return false;
        uint32_t distance = d.value + Take(s, d.extra);
        // CopyMatch relies on this limit: a larger distance could take its source index below
        // zero.
        if (distance > kWindow) return false;
        // A match running past the room is cut, and the loop then ends without reading the end
        // code.
        if (length > s->room - s->cursor) length = s->room - s->cursor;
        CopyMatch(s, distance, length);
    }
    return true;
}

bool Stored(InflateState* s) {
    // Input enters in whole bytes, so dropping count & 7 bits lands on a byte boundary.
    Take(s, s->count & 7);
    Refill(s);
    uint32_t length = Take(s, 16);
    uint32_t complement = Take(s, 16);
    if (length + complement != 0xFFFF || Overrun(s)) return false;
    // Hand the whole bytes still buffered back to the input.
    s->position -= (s->count / 8) - s->pad;
    s->pad = 0;
    // Bits left above `count` would no longer match the moved position, so the buffer restarts
    // empty.
    s->bits = 0;
    s->count = 0;
    if (length > s->length - s->position) return false;
    uint32_t n = length < s->room - s->cursor ? length : s->room - s->cursor;
    memcpy(s->out + s->cursor, s->input + s->position, n);
    s->cursor += n;
    s->position += length;
    return true;
}

// The literal and distance code lengths form one sequence, so a repeat may cross from one to the
// other; both tables are built only once the sequence is complete.
bool Dynamic(InflateState* s) {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    Refill(s);
    unsigned literals = Take(s, 5) + 257;
    unsigned distances = Take(s, 5) + 1;
    unsigned codeLengths = Take(s, 4) + 4;
    // The fields can express up to 288 and 32, more than the 286 and 30 allowed; the limit also
    // keeps the total, at most 316, inside `all`.
    if (literals > 286 || distances > 30) return false;
    uint8_t lengths[320] = {0};
    for (unsigned i = 0; i < codeLengths; i++) {
        Refill(s);
        lengths[kOrder[i]] = uint8_t(Take(s, 3));
    }
    unsigned lookup = 7;
    if (Inflate_BuildTable(lengths, 19, 19, nullptr, nullptr, s->lengths, kInflateLengthArea,
                           &lookup) != kBuildOk)
        return false;
    uint8_t all[320] = {0};
    unsigned total = literals + distances;
    for (unsigned i = 0; i < total;) {
        Refill(s);
        InflateEntry e = Decode(s, s->lengths, lookup);
        if (e.kind == kInfInvalid) return false;
        unsigned symbol = e.value;
        if (symbol < 16) {
            all[i++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            value = i ? all[i - 1] : 0;
            repeat = 3 + Take(s, 2);
        } else if (symbol == 17) {
            repeat = 3 + Take(s, 3);
        } else {
            repeat = 11 + Take(s, 7);
        }
        if (i + repeat > total) return false;
        memset(all + i, value, repeat);
        i += repeat;
    }
    if (Overrun(s)) return false;
    unsigned lb = 9, db = 6;
    if (Inflate_BuildTable(all, literals, 257, kInflateLengthBase, kInflateLengthExtra, s->lengths,
                           kInflateLengthArea, &lb) != kBuildOk ||
        Inflate_BuildTable(all + literals, distances, 0, kInflateDistanceBase, kInflateDistanceExtra,
                           s->distances, kInflateDistanceArea, &db) != kBuildOk)
        return false;
    return Codes(s, s->lengths, lb, s->distances, db);
}

bool Block(InflateState* s) {
    Refill(s);
    s->final = Take(s, 1) != 0;
    switch (Take(s, 2)) {
    case 0: return Stored(s);
    case 1: {
        const InflateFixed& f = Inflate_FixedTables();
        return Codes(s, f.lengths, f.lengthBits, f.distances, f.distanceBits);
    }
    case 2: return Dynamic(s);
    default: return false;
    }
}

// Overrun is tested after each block, not each code: output stays within the room meanwhile, and
// once padding is used the test stays true, because more padding raises both of its sides by eight
// bits.
bool Inflate(InflateState* s) {
    do {
        if (!Block(s) || Overrun(s)) return false;
    } while (!s->final && s->cursor < s->room);
    return true;
}

bool Valid(const MszipHandle* h) { return h && h->signature == kSignature; }

}  // namespace

// A block size of 0 or above kCodecMaxBlock becomes kCodecMaxBlock.
int Mszip_Create(uint32_t* blockSize, CabAllocFn alloc, CabFreeFn free, uint32_t* allowance,
                 MszipHandle** handle) {
    if (*blockSize == 0 || *blockSize > kCodecMaxBlock) *blockSize = kCodecMaxBlock;
    *allowance = *blockSize + kInputSlack;
    if (!handle) return kCodecOk;
    Inflate_FixedTables();
    auto* h = static_cast<MszipHandle*>(alloc(sizeof(MszipHandle)));
    if (!h) return kCodecNoMemory;
    h->state = static_cast<InflateState*>(alloc(sizeof(InflateState)));
    if (!h->state) {
        free(h);
        return kCodecNoMemory;
    }
    memset(h->state, 0, sizeof(InflateState));
    h->signature = kSignature;
    h->free = free;
    h->blockSize = *blockSize;
    *handle = h;
    return kCodecOk;
}

// On failure *count is left as it was, though part of the output may have been written.
int Mszip_Decompress(MszipHandle* h, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                     uint32_t* count) {
    if (!Valid(h)) return kCodecBadHandle;
    if (inputLength > h->blockSize + kInputSlack) return kCodecTooLarge;
    if (inputLength < 2 || input[0] != 'C' || input[1] != 'K') return kCodecDataError;
    InflateState* s = h->state;
    s->input = input + 2;
    s->length = inputLength - 2;
    s->position = s->pad = 0;
    s->bits = 0;
    s->count = 0;
    s->final = false;
    s->out = output;
    s->cursor = 0;
    // The output buffer doubles as the 32 KiB window, so room never exceeds it.
    uint32_t capacity = h->blockSize < kWindow ? h->blockSize : kWindow;
    s->room = *count < capacity ? *count : capacity;
    if (!Inflate(s)) return kCodecDataError;
    *count = s->cursor;
    return kCodecOk;
}

// The handle carries no history from block to block, so there is only the handle itself to check.
int Mszip_Reset(MszipHandle* h) { return Valid(h) ? kCodecOk : kCodecBadHandle; }

int Mszip_Destroy(MszipHandle* h) {
    if (!Valid(h)) return kCodecBadHandle;
    h->signature = 0;
    CabFreeFn free = h->free;
    free(h->state);
    free(h);
    return kCodecOk;
}

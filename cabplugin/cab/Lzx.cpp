#include "cabplugin/cab/Lzx.h"

#include <cstring>

#include "cabplugin/cab/HuffTable.h"
#include "cabplugin/cab/MatchCopy.h"

namespace {

constexpr uint32_t kSignature = 0x4349444C; // "LDIC"
constexpr uint32_t kInputSlack = 6144;
constexpr unsigned kMirror = 257;
constexpr unsigned kMaxSlots = 50;
constexpr unsigned kMainMax = 256 + 8 * kMaxSlots;
constexpr unsigned kLengthCount = 249;
constexpr unsigned kMainBits = 12, kLengthBits = 10, kPreBits = 8, kAlignedBits = 7;
constexpr uint32_t kMaxFrames = 32768;
// Bytes the bit reader may read past a block's data, as zeros.
constexpr uint32_t kReadPad = 4;
// Bytes after the window's mirror that a match copy may read.
constexpr uint32_t kCopySlack = 16;
// A folder's first frames get a window buffer of this size (or the declared
// window, when smaller); it grows to the declared window when they need more,
// so a small folder never maps and unmaps a large one.
constexpr uint32_t kFirstWindow = 1u << 16;

enum BlockType { kNone = 0, kVerbatim = 1, kAligned = 2, kUncompressed = 3 };

struct Tables {
    uint16_t mainTable[1 << kMainBits];
    int16_t mainChildren[2 * kMainMax];
    uint16_t lengthTable[1 << kLengthBits];
    int16_t lengthChildren[2 * kLengthCount];
    uint16_t alignedTable[1 << kAlignedBits];
    int16_t alignedChildren[16];
};

struct LzxState {
    // The window buffer: `capacity` bytes of window, the mirror of its
    // first kMirror bytes, then kCopySlack bytes. The capacity is the
    // declared window size once the position has gone past kFirstWindow.
    uint8_t* window;
    uint32_t capacity;
    uint32_t windowSize;
    uint32_t windowMask;
    unsigned slots;
    uint8_t mainLengths[kMainMax];
    uint8_t mainPrevious[kMainMax];
    uint8_t lengthLengths[kLengthCount];
    uint8_t lengthPrevious[kLengthCount];
    uint8_t alignedLengths[8];
    Tables t;
    uint32_t r0, r1, r2;
    uint32_t position;
    // Set once the window has been filled since the reset: before that,
    // bytes before the folder's start read as zeros.
    bool filled;
    // Bit input: MSB-first 16-bit little-endian words, taken into a 64-bit
    // buffer from its top. Words past the data (and its zero pad) read as
    // zeros; consuming their bits is an overrun.
    const uint8_t* input;
    uint32_t inputLength;
    uint32_t cursor;
    uint64_t bits;
    unsigned count;
    int blockType;
    uint32_t blockSize;
    uint32_t blockLeft;
    bool headerDue;
    bool firstFrame;
    int32_t translationSize;
    uint32_t e8Position;
    uint32_t frames;
};

uint8_t FooterBits(unsigned slot) {
    if (slot < 4) return 0;
    if (slot >= 36) return 17;
    return uint8_t((slot - 2) / 2);
}

uint32_t PositionBase(unsigned slot) {
    uint32_t base = 0;
    for (unsigned i = 0; i < slot; i++) base += 1u << FooterBits(i);
    return base;
}

struct SlotTable {
    uint32_t base[kMaxSlots + 1];
    uint8_t footer[kMaxSlots + 1];
    SlotTable() {
        for (unsigned i = 0; i <= kMaxSlots; i++) {
            base[i] = PositionBase(i);
            footer[i] = FooterBits(i);
        }
    }
};
const SlotTable kSlots;

unsigned SlotCount(uint32_t windowSize) {
    unsigned count = 4;
    uint32_t total = 4;
    while (total < windowSize) total += 1u << kSlots.footer[count++];
    return count;
}

// A little-endian value of 32 or 64 bits as loaded.
template <typename T>
inline T FromLittleEndian(T v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    if constexpr (sizeof(T) == 8) return __builtin_bswap64(v);
    else return __builtin_bswap32(v);
#else
    return v;
#endif
}

uint8_t InputByte(const LzxState* s, uint32_t i) { return i < s->inputLength ? s->input[i] : 0; }

// Tops the bit buffer up to at least 49 bits.
inline void Refill(LzxState* s) {
    while (s->count <= 48) {
        uint32_t word;
        if (s->cursor + 2 <= s->inputLength)
            word = s->input[s->cursor] | (uint32_t(s->input[s->cursor + 1]) << 8);
        else
            word = InputByte(s, s->cursor) | (uint32_t(InputByte(s, s->cursor + 1)) << 8);
        s->cursor += 2;
        s->bits |= uint64_t(word) << (48 - s->count);
        s->count += 16;
    }
}

// Whether bits past the data and its pad were consumed.
bool Overrun(const LzxState* s) {
    uint64_t consumed = uint64_t(s->cursor) * 8 - s->count;
    return consumed > uint64_t((s->inputLength + kReadPad) & ~1u) * 8;
}

inline uint32_t PeekBits(const LzxState* s, unsigned n) { return n ? uint32_t(s->bits >> (64 - n)) : 0; }

inline void DropBits(LzxState* s, unsigned n) {
    s->bits = n < 64 ? s->bits << n : 0;
    s->count -= n;
}

// At most 32 bits.
uint32_t ReadBits(LzxState* s, unsigned n) {
    Refill(s);
    if (n > 17) {
        uint32_t high = PeekBits(s, n - 16);
        DropBits(s, n - 16);
        return (high << 16) | ReadBits(s, 16);
    }
    uint32_t v = PeekBits(s, n);
    DropBits(s, n);
    return v;
}

// The bit input of the decoding loops, held in locals (written back to the
// state when the loop ends): same reading as Refill, but topped up 32 bits
// at a time.
struct LocalBits {
    uint64_t bits;
    unsigned count;
    uint32_t cursor;
    const uint8_t* input;
    uint32_t length;

    explicit LocalBits(const LzxState* s)
        : bits(s->bits), count(s->count), cursor(s->cursor), input(s->input), length(s->inputLength) {}
    void Store(LzxState* s) const {
        s->bits = bits;
        s->count = count;
        s->cursor = cursor;
    }
    uint32_t Byte(uint32_t i) const { return i < length ? input[i] : 0; }
    // At least 33 bits in the buffer afterwards.
    inline void Refill() {
        if (count > 32) return;
        uint32_t words;
        if (cursor + 4 <= length) {
            // Two little-endian words, the first on top.
            uint32_t pair;
            memcpy(&pair, input + cursor, sizeof(pair));
            pair = FromLittleEndian(pair);
            words = (pair << 16) | (pair >> 16);
        } else
            words = (uint32_t(Byte(cursor) | (Byte(cursor + 1) << 8)) << 16) | Byte(cursor + 2) |
                    (Byte(cursor + 3) << 8);
        cursor += 4;
        bits |= uint64_t(words) << (32 - count);
        count += 32;
    }
    // At least 48 bits afterwards, without a branch on the bits held while
    // eight bytes of data are in hand: the words that fit below the held
    // bits are counted; the bits of one that fits in part are its own and
    // are put in the same place again later.
    inline void TopUp() {
        if (cursor + 8 > length) {
            while (count < 48) {
                bits |= uint64_t(Byte(cursor) | (Byte(cursor + 1) << 8)) << (48 - count);
                cursor += 2;
                count += 16;
            }
            return;
        }
        uint64_t x;
        memcpy(&x, input + cursor, sizeof(x));
        x = FromLittleEndian(x);
        // Four little-endian words, the first on top.
        x = (x << 48) | ((x & 0xFFFF0000ull) << 16) | ((x >> 16) & 0xFFFF0000ull) | (x >> 48);
        bits |= x >> count;
        const unsigned words = (63 - count) >> 4;
        cursor += 2 * words;
        count += 16 * words;
    }
    // The next `n` bits (at most 32; none gives 0), left in the buffer.
    inline uint32_t Peek(unsigned n) const { return uint32_t((bits >> (63 - n)) >> 1); }
    inline void Drop(unsigned n) {
        bits <<= n;
        count -= n;
    }
    // At most 16 bits; the buffer must hold them.
    inline uint32_t Take(unsigned n) {
        uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    // Whether bits past the data and its pad were consumed.
    bool Overrun() const {
        uint64_t consumed = uint64_t(cursor) * 8 - count;
        return consumed > uint64_t((length + kReadPad) & ~1u) * 8;
    }
    // A symbol, or -1 for a code that leads nowhere (any code of an empty
    // table). The buffer must hold at least 16 bits.
    inline int Symbol(const uint16_t* table, const int16_t* children, unsigned tableBits) {
        unsigned used;
        int symbol = Huff_Lookup(table, children, tableBits, bits, &used);
        if (symbol >= 0) Drop(used);
        return symbol;
    }
};

// The code length a pretree symbol of 0-16 gives against the previous
// length (0-16): the previous one less the symbol, modulo 17.
inline uint8_t LengthFrom(uint8_t previous, unsigned symbol) {
    unsigned v = previous + 17u - symbol;
    return uint8_t(v >= 17 ? v - 17 : v);
}

// Reads `n` code lengths coded against `previous` with a fresh pretree.
bool ReadLengths(LzxState* s, uint8_t* lengths, const uint8_t* previous, unsigned n) {
    uint8_t pre[20];
    uint16_t preTable[1 << kPreBits];
    int16_t preChildren[40];
    LocalBits in(s);
    for (unsigned i = 0; i < 20; i++) {
        in.Refill();
        pre[i] = uint8_t(in.Take(4));
    }
    bool ok = Huff_BuildPacked(pre, 20, kPreBits, preTable, preChildren);
    for (unsigned i = 0; ok && i < n;) {
        in.Refill();
        int symbol = in.Symbol(preTable, preChildren, kPreBits);
        if (symbol < 0 || in.Overrun()) {
            ok = false;
        } else if (symbol <= 16) {
            lengths[i] = LengthFrom(previous[i], unsigned(symbol));
            i++;
        } else {
            unsigned run;
            uint8_t value = 0;
            if (symbol == 17) {
                run = 4 + in.Take(4);
            } else if (symbol == 18) {
                run = 20 + in.Take(5);
            } else {
                run = 4 + in.Take(1);
                in.Refill();
                int next = in.Symbol(preTable, preChildren, kPreBits);
                ok = next >= 0 && next <= 16;
                value = LengthFrom(previous[i], unsigned(next));
            }
            if (run > n - i) run = n - i;
            memset(lengths + i, value, run);
            i += run;
        }
    }
    in.Store(s);
    return ok && !in.Overrun();
}

bool ReadTrees(LzxState* s) {
    unsigned mainCount = 256 + 8 * s->slots;
    memcpy(s->mainPrevious, s->mainLengths, sizeof(s->mainLengths));
    memcpy(s->lengthPrevious, s->lengthLengths, sizeof(s->lengthLengths));
    if (!ReadLengths(s, s->mainLengths, s->mainPrevious, 256) ||
        !ReadLengths(s, s->mainLengths + 256, s->mainPrevious + 256, mainCount - 256) ||
        !Huff_BuildPacked(s->mainLengths, mainCount, kMainBits, s->t.mainTable, s->t.mainChildren) ||
        !ReadLengths(s, s->lengthLengths, s->lengthPrevious, kLengthCount) ||
        !Huff_BuildPacked(s->lengthLengths, kLengthCount, kLengthBits, s->t.lengthTable, s->t.lengthChildren))
        return false;
    return true;
}

// Drops the 1 to 16 bits up to the next 16-bit boundary and hands the
// buffered whole words back to the byte input.
void AlignToBytes(LzxState* s) {
    unsigned partial = s->count % 16;
    if (partial == 0) {
        Refill(s);
        partial = 16;
    }
    DropBits(s, partial);
    s->cursor -= s->count / 8;
    s->bits = 0;
    s->count = 0;
}

uint32_t ReadU32(LzxState* s) {
    uint32_t v = 0;
    for (unsigned i = 0; i < 4; i++) v |= uint32_t(InputByte(s, s->cursor + i)) << (8 * i);
    s->cursor += 4;
    return v;
}

bool ReadBlockHeader(LzxState* s) {
    if (s->firstFrame) {
        s->firstFrame = false;
        if (ReadBits(s, 1)) s->translationSize = int32_t(ReadBits(s, 32));
    }
    if (s->blockType == kUncompressed && (s->blockSize & 1)) {
        if (s->cursor < s->inputLength) s->cursor++;
        s->bits = 0;
        s->count = 0;
    }
    s->blockType = int(ReadBits(s, 3));
    s->blockSize = s->blockLeft = ReadBits(s, 24);
    if (s->blockType == kAligned) {
        for (unsigned i = 0; i < 8; i++) s->alignedLengths[i] = uint8_t(ReadBits(s, 3));
        if (!Huff_BuildPacked(s->alignedLengths, 8, kAlignedBits, s->t.alignedTable, s->t.alignedChildren))
            return false;
    }
    if (s->blockType == kVerbatim || s->blockType == kAligned) return ReadTrees(s) && !Overrun(s);
    if (s->blockType != kUncompressed || Overrun(s)) return false;
    AlignToBytes(s);
    if (s->inputLength < s->cursor || s->inputLength - s->cursor < 12) return false;
    s->r0 = ReadU32(s);
    s->r1 = ReadU32(s);
    s->r2 = ReadU32(s);
    return true;
}

void PutByte(LzxState* s, uint8_t byte) {
    s->window[s->position] = byte;
    if (s->position < kMirror) s->window[s->capacity + s->position] = byte;
    s->position++;
}

// The offset of a match of position slot `slot` (3 and up), its footer read.
// The buffer must hold at least 17 bits.
inline uint32_t FooterOffset(const LzxState* s, LocalBits& in, unsigned slot, bool aligned) {
    unsigned footer = kSlots.footer[slot];
    uint32_t offset = kSlots.base[slot] - 2;
    if (aligned && footer >= 3) {
        offset += in.Peek(footer - 3) << 3;
        in.Drop(footer - 3);
        if (in.count < 16) in.Refill();
        int low = in.Symbol(s->t.alignedTable, s->t.alignedChildren, kAlignedBits);
        if (low < 0) return 0; // no offset 0: the caller refuses it
        return offset + uint32_t(low);
    }
    offset += in.Peek(footer);
    in.Drop(footer);
    return offset;
}

// Copies a match whose source and destination lie in the window (the
// source may run into the mirror of the window's start); `capacity` is the
// window buffer's.
inline void CopyMatch(uint8_t* window, uint32_t capacity, uint32_t windowMask, uint32_t position, uint32_t src,
                      uint32_t length) {
    uint8_t* dst = window + position;
    const uint8_t* from = window + src;
    // The distance in the window (a repeated offset from an uncompressed
    // block's header may exceed the window).
    uint32_t distance = (position - src) & windowMask;
    if (distance >= 8 && position + length + 16 <= capacity) {
        // The window ahead still holds the previous pass's bytes: kept.
        Cab_CopyMatchChunks(dst, from, length);
    } else if (distance == 1) {
        memset(dst, from[0], length);
    } else {
        for (uint32_t i = 0; i < length; i++) dst[i] = from[i];
    }
}

// Decodes literals and matches until `end` (a window position). The input
// may run out inside the frame: bits past it read as zeros, and the
// overrun is found once the frame's bytes are all there.
bool DecodeCompressed(LzxState* s, uint32_t end) {
    const bool aligned = s->blockType == kAligned;
    const uint16_t* mainTable = s->t.mainTable;
    const int16_t* mainChildren = s->t.mainChildren;
    uint8_t* const window = s->window;
    const uint32_t capacity = s->capacity, windowMask = s->windowMask;
    uint32_t position = s->position;
    uint32_t r0 = s->r0, r1 = s->r1, r2 = s->r2;
    const unsigned slots = s->slots;
    const bool filled = s->filled;
    LocalBits in(s);
    bool ok = true;
    while (position < end) {
        in.TopUp();
        int symbol = in.Symbol(mainTable, mainChildren, kMainBits);
        if (symbol < 0) {
            ok = false;
            break;
        }
        if (symbol < 256) {
            if (position < kMirror) window[capacity + position] = uint8_t(symbol);
            window[position++] = uint8_t(symbol);
            continue;
        }
        unsigned m = unsigned(symbol) - 256;
        uint32_t length = m & 7;
        if (length == 7) {
            int extra = in.Symbol(s->t.lengthTable, s->t.lengthChildren, kLengthBits);
            if (extra < 0) {
                ok = false;
                break;
            }
            length += uint32_t(extra);
        }
        length += 2;
        unsigned slot = m >> 3;
        uint32_t offset;
        if (slot == 0) {
            offset = r0;
        } else if (slot <= 2) {
            uint32_t& r = slot == 1 ? r1 : r2;
            offset = r;
            r = r0;
            r0 = offset;
        } else {
            if (slot >= slots) {
                ok = false;
                break;
            }
            if (in.count < 17) in.Refill();
            offset = FooterOffset(s, in, slot, aligned);
            if (offset == 0) {
                ok = false;
                break;
            }
            r2 = r1;
            r1 = r0;
            r0 = offset;
        }
        if (length > end - position) {
            ok = false;
            break;
        }
        if (offset >= 8 && offset <= windowMask && (filled || offset <= position) && position >= kMirror &&
            position + length + 16 <= capacity) {
            // Most matches: from earlier in this pass, eight bytes away or
            // more, or from the previous pass, ahead of the match (where a
            // forward copy reads each byte before it is written).
            Cab_CopyMatchChunks(window + position, window + ((position - offset) & windowMask), length);
            position += length;
            continue;
        }
        uint32_t src = (position - offset) & windowMask;
        if (position >= kMirror && (filled || offset <= position)) {
            CopyMatch(window, capacity, windowMask, position, src, length);
            position += length;
            continue;
        }
        // Near the window's start: the mirror is kept, and before the
        // window is first filled, bytes before the folder's start read as zeros.
        s->position = position;
        if (!filled && offset > position) {
            for (uint32_t i = 0; i < length; i++)
                PutByte(s, offset > s->position ? 0 : window[s->position - offset]);
        } else {
            for (uint32_t i = 0; i < length; i++) PutByte(s, window[src + i]);
        }
        position = s->position;
    }
    s->position = position;
    s->r0 = r0;
    s->r1 = r1;
    s->r2 = r2;
    in.Store(s);
    return ok && !Overrun(s);
}

bool CopyUncompressed(LzxState* s, uint32_t n) {
    if (s->inputLength < s->cursor || s->inputLength - s->cursor < n) return false;
    for (uint32_t i = 0; i < n; i++) PutByte(s, s->input[s->cursor + i]);
    s->cursor += n;
    return true;
}

void TranslateE8(LzxState* s, uint8_t* data, uint32_t length) {
    if (length < 6) return;
    uint8_t saved[6];
    uint8_t* last = data + length - 6;
    memcpy(saved, last, 6);
    memset(last, 0xE8, 6); // sentinels: the scan always finds one
    uint32_t size = uint32_t(s->translationSize);
    for (uint8_t* p = data;;) {
        p = static_cast<uint8_t*>(memchr(p, 0xE8, size_t(data + length - p)));
        if (p >= last) break;
        uint32_t e = s->e8Position + uint32_t(p - data);
        uint32_t v = uint32_t(p[1]) | (uint32_t(p[2]) << 8) | (uint32_t(p[3]) << 16) | (uint32_t(p[4]) << 24);
        if (int32_t(v) >= 0 && v < size)
            v -= e;
        else if (int32_t(v) < 0 && 0u - v <= e)
            v += size;
        p[1] = uint8_t(v);
        p[2] = uint8_t(v >> 8);
        p[3] = uint8_t(v >> 16);
        p[4] = uint8_t(v >> 24);
        p += 5;
    }
    memcpy(last, saved, 6);
}

bool DecodeFrame(LzxState* s, uint32_t wanted) {
    uint32_t frameEnd = s->position + wanted;
    while (s->position < frameEnd) {
        if (s->headerDue) {
            if (!ReadBlockHeader(s)) return false;
            s->headerDue = false;
        }
        uint32_t n = frameEnd - s->position;
        if (n > s->blockLeft) n = s->blockLeft;
        bool ok = s->blockType == kUncompressed ? CopyUncompressed(s, n)
                                                 : DecodeCompressed(s, s->position + n);
        if (!ok) return false;
        s->blockLeft -= n;
        if (s->blockLeft == 0) s->headerDue = true;
    }
    return true;
}

void ResetState(LzxState* s) {
    memset(s->mainLengths, 0, sizeof(s->mainLengths));
    memset(s->mainPrevious, 0, sizeof(s->mainPrevious));
    memset(s->lengthLengths, 0, sizeof(s->lengthLengths));
    memset(s->lengthPrevious, 0, sizeof(s->lengthPrevious));
    memset(s->alignedLengths, 0, sizeof(s->alignedLengths));
    s->r0 = s->r1 = s->r2 = 1;
    s->position = 0;
    s->filled = false;
    s->blockType = kNone;
    s->blockSize = s->blockLeft = 0;
    s->headerDue = true;
    s->firstFrame = true;
    s->translationSize = 0;
    s->frames = 0;
    s->e8Position = 0;
}

}  // namespace

struct LzxHandle {
    uint32_t signature;
    CabIo io;
    uint32_t blockSize;
    uint32_t reserved;
    LzxState state;
};

namespace {

bool Valid(const LzxHandle* h) { return h && h->signature == kSignature; }

// A window buffer of `capacity` bytes of window; null when memory runs out.
uint8_t* NewWindow(CabAllocFn alloc, uint32_t capacity) {
    auto* window = static_cast<uint8_t*>(alloc(capacity + kMirror + kCopySlack));
    if (window) memset(window + capacity + kMirror, 0, kCopySlack);
    return window;
}

// Gives the window buffer the declared window size, keeping the bytes
// before the position (and the mirror of the first ones).
bool GrowWindow(LzxHandle* h) {
    LzxState* s = &h->state;
    uint8_t* window = NewWindow(h->io.alloc, s->windowSize);
    if (!window) return false;
    memcpy(window, s->window, s->position);
    memcpy(window + s->windowSize, window, kMirror);
    h->io.free(s->window);
    s->window = window;
    s->capacity = s->windowSize;
    return true;
}

bool ValidWindow(uint32_t size) {
    return size >= (1u << 15) && size <= (1u << 21) && (size & (size - 1)) == 0;
}

}  // namespace

int Lzx_Create(uint32_t* blockSize, const LzxParams* params, CabAllocFn alloc, CabFreeFn free,
               uint32_t* allowance, LzxHandle** handle, CabOpenFn open, CabReadFn read,
               CabWriteFn write, CabCloseFn close, CabSeekFn seek) {
    if (!ValidWindow(params->windowSize)) return kCodecBadParameters;
    if (*blockSize == 0 || *blockSize > kCodecMaxBlock) *blockSize = kCodecMaxBlock;
    *allowance = *blockSize + kInputSlack;
    if (!handle) return kCodecOk;
    auto* h = static_cast<LzxHandle*>(alloc(sizeof(LzxHandle)));
    if (!h) return kCodecNoMemory;
    memset(h, 0, sizeof(*h));
    LzxState* s = &h->state;
    s->windowSize = params->windowSize;
    s->windowMask = s->windowSize - 1;
    s->slots = SlotCount(s->windowSize);
    s->capacity = s->windowSize < kFirstWindow ? s->windowSize : kFirstWindow;
    s->window = NewWindow(alloc, s->capacity);
    if (!s->window) {
        free(h);
        return kCodecNoMemory;
    }
    h->signature = kSignature;
    h->io = CabIo{alloc, free, open, read, write, close, seek};
    h->blockSize = *blockSize;
    h->reserved = params->reserved;
    ResetState(s);
    *handle = h;
    return kCodecOk;
}

int Lzx_Decompress(LzxHandle* h, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                   uint32_t* count) {
    if (!Valid(h)) return kCodecBadHandle;
    if (*count > h->blockSize) return kCodecTooLarge;
    LzxState* s = &h->state;
    uint32_t wanted = *count;
    *count = 0;
    if (s->position >= s->windowSize) {
        s->position = 0;
        s->filled = true;
    }
    if (wanted > s->windowSize - s->position) return kCodecDataError;
    if (wanted > s->capacity - s->position && !GrowWindow(h)) return kCodecNoMemory;
    s->input = input;
    s->inputLength = inputLength;
    s->cursor = 0;
    s->bits = 0;
    s->count = 0;
    uint32_t start = s->position;
    if (!DecodeFrame(s, wanted)) return kCodecDataError;
    memcpy(output, s->window + start, wanted);
    if (s->translationSize != 0 && s->frames < kMaxFrames) TranslateE8(s, output, wanted);
    s->e8Position += wanted;
    s->frames++;
    *count = wanted;
    return kCodecOk;
}

int Lzx_Reset(LzxHandle* h) {
    if (!Valid(h)) return kCodecBadHandle;
    ResetState(&h->state);
    return kCodecOk;
}

int Lzx_Destroy(LzxHandle* h) {
    if (!Valid(h)) return kCodecBadHandle;
    h->signature = 0;
    CabFreeFn free = h->io.free;
    free(h->state.window);
    free(h);
    return kCodecOk;
}

/*
 * Decodes Quantum blocks with an adaptive arithmetic coder: a selector symbol picks a literal
 * range or a kind of match, further symbols and raw bits give the byte, length or distance, and
 * the result goes both to the window and to the caller's output. The coder's registers and the bit
 * reader restart at each call, while the models, the window and the output count carry over until
 * a reset, so blocks must be decoded in order. Failures raise flags that end the loop and become
 * one error code.
 */
#include "cabplugin/cab/Quantum.h"

#include <cstring>

#include "cabplugin/cab/QuantumModel.h"
#include "cabplugin/cab/QuantumWindow.h"

namespace {

constexpr uint32_t kSignature = 0x43494451; // "QDIC"
constexpr uint32_t kInputSlack = 10240;
const QuantumSlots& kSlots = Quantum_Slots();

struct Decoder {
    QuantumModels m;
    // Masked, this is the window position; wrapping past 2^32 does no harm, as the window size is
    // a power of two.
    uint32_t output; // bytes output since the reset
    // Per block.
    const uint8_t* input;
    uint32_t inputLength;
    uint32_t inputPosition;
    unsigned bitIndex;
    uint16_t low, high, code;
    uint8_t* out;
    uint32_t wanted;
    bool exhausted, tooLong, broken;
};

}  // namespace

struct QuantumHandle {
    uint32_t signature;
    CabIo io;
    uint32_t blockSize;
    int cpuType;
    uint32_t windowBits;
    QuantumWindow window;
    Decoder d;
};

namespace {

void InitModels(QuantumHandle* h) { Quantum_InitModels(&h->d.m, h->window.size); }

// Bits come from the top of each byte down. Past the end it answers 0 and sets `exhausted`, which
// ends decoding after the current item.
unsigned NextBit(Decoder& d) {
    if (d.inputPosition >= d.inputLength) {
        d.exhausted = true;
        return 0;
    }
    unsigned bit = (d.input[d.inputPosition] >> (7 - d.bitIndex)) & 1;
    if (++d.bitIndex == 8) {
        d.bitIndex = 0;
        d.inputPosition++;
    }
    return bit;
}

uint32_t RawBits(Decoder& d, unsigned n) {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; i++) v = (v << 1) | NextBit(d);
    return v;
}

// Finds the entry whose share of low..high holds `code`, narrows the range to it and updates the
// model. A new selector model sums to 7: with low 0, high 0xFFFF and code 0x8000 the target is 3,
// so entry 3 is chosen and the range becomes 0x6DB6..0x9248.
unsigned DecodeSymbol(Decoder& d, QuantumModel* m) {
    QuantumModelEntry* e = m->entries;
    uint32_t range = uint32_t(d.high) - d.low + 1;
    uint32_t total = e[0].cumulative;
    if (d.high < d.low || total == 0) {
        d.broken = true;
        return 0;
    }
    // Quantum_Update rescales sums above 3800, so 65536 times a sum fits in 32 bits.
    uint16_t target = uint16_t(((uint32_t(d.code) - d.low + 1) * total - 1) / range);
    unsigned i = 0;
    while (e[i + 1].cumulative > target) i++;
    // Taken before the update, which may reorder the entries.
    unsigned symbol = e[i].symbol;
    uint16_t low = d.low;
    d.high = uint16_t(low + (e[i].cumulative * range) / total - 1);
    d.low = uint16_t(low + (e[i + 1].cumulative * range) / total);
    for (;;) {
        if ((d.low ^ d.high) & 0x8000) {
            // Here low begins with bits 01 and high with 10, so the top bits may never agree while
            // the range shrinks. Dropping the second bit of all three widens it again:
            // 0x6DB6..0x9248 becomes 0x5B6C..0xA491 after the shift.
            if ((d.low & 0x4000) && !(d.high & 0x4000)) {
                d.code ^= 0x4000;
                d.low &= 0x3FFF;
                d.high |= 0x4000;
            } else {
                break;
            }
        }
        d.low = uint16_t(d.low << 1);
        d.high = uint16_t((d.high << 1) | 1);
        d.code = uint16_t((d.code << 1) | NextBit(d));
    }
    Quantum_Update(m, i);
    return symbol;
}

void Literal(QuantumHandle* h, uint8_t byte) {
    Decoder& d = h->d;
    d.wanted--;
    QuantumWindow_Put(&h->window, d.output++, byte);
    *d.out++ = byte;
    if (h->window.failed) d.wanted = 0;
}

void Match(QuantumHandle* h, uint32_t length, uint32_t distance) {
    Decoder& d = h->d;
    // A match may not cross the block's end; it is refused whole, with nothing written.
    if (length > d.wanted) {
        d.tooLong = true;
        d.wanted = 0;
        return;
    }
    d.wanted -= length;
    // With a 1024-byte window, output 5 and distance 10 give source 1019.
    uint32_t source = (d.output - distance) & h->window.mask;
    QuantumWindow_Copy(&h->window, d.output, source, length, d.out);
    d.output += length;
    d.out += length;
    if (h->window.failed) d.wanted = 0;
}

uint32_t Distance(Decoder& d, QuantumModel* m) {
    unsigned slot = DecodeSymbol(d, m);
    // Slot 5 has base 6 and one extra bit, so a raw 1 gives 6 + 1 + 1 = 8.
    return kSlots.positionBase[slot] + RawBits(d, kSlots.positionExtra[slot]) + 1;
}

void DecodeItem(QuantumHandle* h) {
    Decoder& d = h->d;
    unsigned selector = DecodeSymbol(d, &d.m.selector);
    if (selector < 4) {
        unsigned symbol = DecodeSymbol(d, &d.m.literals[selector]);
        Literal(h, uint8_t(symbol + 64 * selector));
    } else if (selector == 4) {
        Match(h, 3, Distance(d, &d.m.position3));
    } else if (selector == 5) {
        Match(h, 4, Distance(d, &d.m.position4));
    } else {
        unsigned slot = DecodeSymbol(d, &d.m.lengths);
        // Slot 6 has base 6 and one extra bit, so a raw 1 gives length 12. The length's raw bits
        // come before the distance in the stream, so they must be read first.
        uint32_t length = kSlots.lengthBase[slot] + RawBits(d, kSlots.lengthExtra[slot]) + 5;
        Match(h, length, Distance(d, &d.m.positionLong));
    }
}

bool Valid(const QuantumHandle* h) { return h && h->signature == kSignature; }

}  // namespace

int Quantum_Create(uint32_t* blockSize, const QuantumParams* params, CabAllocFn alloc,
                   CabFreeFn free, uint32_t* allowance, QuantumHandle** handle, CabOpenFn open,
                   CabReadFn read, CabWriteFn write, CabCloseFn close, CabSeekFn seek) {
    if (params->windowBits < 10 || params->windowBits > 21) return kCodecBadParameters;
    if (*blockSize == 0 || *blockSize > kCodecMaxBlock) *blockSize = kCodecMaxBlock;
    *allowance = *blockSize + kInputSlack;
    if (!handle) return kCodecOk;
    auto* h = static_cast<QuantumHandle*>(alloc(sizeof(QuantumHandle)));
    if (!h) return kCodecNoMemory;
    memset(h, 0, sizeof(*h));
    h->io = CabIo{alloc, free, open, read, write, close, seek};
    h->blockSize = *blockSize;
    h->cpuType = params->cpuType;
    h->windowBits = params->windowBits;
    if (!QuantumWindow_Init(&h->window, h->io, 1u << params->windowBits)) {
        free(h);
        return kCodecNoMemory;
    }
    h->signature = kSignature;
    // Needs window.size, which QuantumWindow_Init sets.
    InitModels(h);
    *handle = h;
    return kCodecOk;
}

int Quantum_Decompress(QuantumHandle* h, const uint8_t* input, uint32_t inputLength,
                       uint8_t* output, uint32_t* count) {
    if (!Valid(h)) return kCodecBadHandle;
    if (*count > h->blockSize) return kCodecTooLarge;
    Decoder& d = h->d;
    d.input = input;
    d.inputLength = inputLength;
    d.inputPosition = 0;
    d.bitIndex = 0;
    d.out = output;
    d.wanted = *count;
    d.exhausted = d.tooLong = d.broken = false;
    // The first 16 bits prime the coder. The flags must be cleared before this, because a short
    // input sets `exhausted` here.
    d.code = uint16_t(RawBits(d, 16));
    d.low = 0;
    d.high = 0xFFFF;
    while (d.wanted > 0 && !d.exhausted && !d.broken) DecodeItem(h);
    bool failed = d.exhausted || d.tooLong || d.broken || h->window.failed;
    return failed ? kCodecDataError : kCodecOk;
}

int Quantum_Reset(QuantumHandle* h) {
    if (!Valid(h)) return kCodecBadHandle;
    h->d.output = 0;
    QuantumWindow_Reset(&h->window);
    InitModels(h);
    return kCodecOk;
}

int Quantum_Destroy(QuantumHandle* h) {
    if (!Valid(h)) return kCodecBadHandle;
    QuantumWindow_Free(&h->window);
    h->signature = 0;
    CabFreeFn free = h->io.free;
    free(h);
    return kCodecOk;
}

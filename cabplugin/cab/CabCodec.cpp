/*
 * Puts stored data and the MSZIP, Quantum and LZX decoders behind one interface that switches on
 * the low bits of a folder's compression type. Selecting a type tears down the old codec, asks the
 * new one for its sizes, allocates both block buffers from them and only then creates the decoder.
 * Decoding then works on the block that the folder reader left in the context, and points
 * blockData at the result. The codec pointer, the buffers and compressionType change together,
 * since the type alone tells which decoder the untyped pointer belongs to.
 */
#include <cstring>

#include "cabplugin/cab/CabContext.h"
#include "cabplugin/cab/Lzx.h"
#include "cabplugin/cab/Mszip.h"
#include "cabplugin/cab/Quantum.h"

namespace {

enum Method : uint16_t { kStored = 0, kMszip = 1, kQuantum = 2, kLzx = 3 };

uint16_t MethodOf(uint16_t type) { return type & 0x0F; }
// For example, type 0x1503 gives method 3 (LZX) and 0x15 = 21 window bits, so a window of 1 << 21
// bytes, 2 MiB.
uint32_t WindowBitsOf(uint16_t type) { return (type >> 8) & 0x1F; }

// Asks the codec of `type` for its sizes only.
int QuerySizes(CCabContext* c, uint16_t type) {
    // The create calls take this by pointer, so it goes in as the largest block wanted; the null
    // handle argument makes them a size query.
    c->outBlockSize = kCodecMaxBlock;
    switch (MethodOf(type)) {
    case kStored:
        c->allowance = kCodecMaxBlock;
        return kCodecOk;
    case kMszip:
        return Mszip_Create(&c->outBlockSize, c->io.alloc, c->io.free, &c->allowance, nullptr);
    case kQuantum: {
        QuantumParams p{WindowBitsOf(type), c->cpuType};
        return Quantum_Create(&c->outBlockSize, &p, c->io.alloc, c->io.free, &c->allowance, nullptr,
                              c->io.open, c->io.read, c->io.write, c->io.close, c->io.seek);
    }
    default: {
        uint32_t bits = WindowBitsOf(type);
        LzxParams p{bits < 32 ? 1u << bits : 0u, 0};
        return Lzx_Create(&c->outBlockSize, &p, c->io.alloc, c->io.free, &c->allowance, nullptr,
                          c->io.open, c->io.read, c->io.write, c->io.close, c->io.seek);
    }
    }
}

int CreateCodec(CCabContext* c, uint16_t type) {
    // Locals take whatever the create call writes back, so the context keeps the sizes its buffers
    // were allocated with.
    uint32_t size = c->outBlockSize;
    uint32_t allowance = 0;
    switch (MethodOf(type)) {
    case kStored:
        return kCodecOk;
    case kMszip:
        return Mszip_Create(&size, c->io.alloc, c->io.free, &allowance,
                            reinterpret_cast<MszipHandle**>(&c->codec));
    case kQuantum: {
        QuantumParams p{WindowBitsOf(type), c->cpuType};
        return Quantum_Create(&size, &p, c->io.alloc, c->io.free, &allowance,
                              reinterpret_cast<QuantumHandle**>(&c->codec), c->io.open, c->io.read,
                              c->io.write, c->io.close, c->io.seek);
    }
    default: {
        LzxParams p{1u << WindowBitsOf(type), 0};
        return Lzx_Create(&size, &p, c->io.alloc, c->io.free, &allowance,
                          reinterpret_cast<LzxHandle**>(&c->codec), c->io.open, c->io.read, c->io.write,
                          c->io.close, c->io.seek);
    }
    }
}

void FreeBuffers(CCabContext* c) {
    if (c->compressed) c->io.free(c->compressed);
    if (c->output) c->io.free(c->output);
    c->compressed = c->output = nullptr;
}

// Destroys the codec in hand; false when it refuses.
bool DestroyCodec(CCabContext* c) {
    int result = kCodecOk;
    if (c->codec) {
        switch (MethodOf(c->compressionType)) {
        case kMszip: result = Mszip_Destroy(static_cast<MszipHandle*>(c->codec)); break;
        case kQuantum: result = Quantum_Destroy(static_cast<QuantumHandle*>(c->codec)); break;
        case kLzx: result = Lzx_Destroy(static_cast<LzxHandle*>(c->codec)); break;
        default: break;
        }
    }
    // Cleared even when the decoder refused, so a later call can't destroy the same handle twice.
    c->codec = nullptr;
    FreeBuffers(c);
    c->compressionType = kCabNoCodec;
    return result == kCodecOk;
}

// On failure one of the two buffers may still be held; the caller releases it with FreeBuffers.
bool AllocateBuffers(CCabContext* c, uint16_t type) {
    // The extra 267 bytes hold the 4 zeroed pad bytes, or the next block's header of up to 263
    // bytes that ReadDataBlock reads along with the data.
    c->compressed = static_cast<uint8_t*>(c->io.alloc(c->allowance + kCabInputPad + kCabHeaderRoom));
    c->output = static_cast<uint8_t*>(c->io.alloc(c->outBlockSize));
    if (!c->compressed || !c->output) return false;
    // Only MSZIP reads the output buffer before writing it (a first block's
    // match reaching back before its start): fresh pages are left untouched
    // for the others.
    if (MethodOf(type) == kMszip) memset(c->output, 0, c->outBlockSize);
    return true;
}

}  // namespace

bool Cab_SetCompression(CCabContext* c, uint16_t type) {
    if (MethodOf(type) > kLzx) return Cab_Fail(c, kCabErrCompression);
    // The whole type is compared, so a new window size rebuilds the codec, while an equal type
    // keeps the decoder with its history; a continued folder depends on that.
    if (type == c->compressionType) return true;
    if (!DestroyCodec(c)) return Cab_Fail(c, kCabErrDecompress);
    if (QuerySizes(c, type) != kCodecOk) return Cab_Fail(c, kCabErrDecompress);
    if (!AllocateBuffers(c, type)) {
        FreeBuffers(c);
        return Cab_Fail(c, kCabErrNoMemory);
    }
    int result = CreateCodec(c, type);
    if (result != kCodecOk) {
        c->codec = nullptr;
        FreeBuffers(c);
        return Cab_Fail(c, result == kCodecNoMemory ? kCabErrNoMemory : kCabErrDecompress);
    }
    // Set last: after a failure past the teardown the type stays kCabNoCodec, so decoding is
    // refused and asking for the same type again starts afresh.
    c->compressionType = type;
    return true;
}

bool Cab_CodecReset(CCabContext* c) {
    int result = kCodecOk;
    // Without a decoder, as before the first folder or for stored data, there is nothing to reset
    // and the call succeeds.
    switch (c->codec ? MethodOf(c->compressionType) : uint16_t(kStored)) {
    case kMszip: result = Mszip_Reset(static_cast<MszipHandle*>(c->codec)); break;
    case kQuantum: result = Quantum_Reset(static_cast<QuantumHandle*>(c->codec)); break;
    case kLzx: result = Lzx_Reset(static_cast<LzxHandle*>(c->codec)); break;
    default: break;
    }
    return result == kCodecOk || Cab_Fail(c, kCabErrDecompress);
}

bool Cab_CodecDecompress(CCabContext* c, uint32_t* produced) {
    if (c->compressionType == kCabNoCodec) return Cab_Fail(c, kCabErrCompression);
    // Goes in as the size the block header promises and comes back as the size decoded.
    uint32_t count = c->blockUncompressed;
    int result = kCodecOk;
    c->blockData = c->output;
    switch (MethodOf(c->compressionType)) {
    case kStored:
        // Stored bytes are written from where they were read.
        if (c->blockCompressed > c->outBlockSize) return Cab_Fail(c, kCabErrDecompress);
        c->blockData = c->blockInput;
        count = c->blockCompressed;
        break;
    case kMszip:
        // MSZIP is offered the whole output buffer instead; Cab_NextBlock compares the count with
        // the header's size afterwards.
        count = c->outBlockSize;
        result = Mszip_Decompress(static_cast<MszipHandle*>(c->codec), c->compressed,
                                  c->blockCompressed, c->output, &count);
        break;
    case kQuantum:
        result = Quantum_Decompress(static_cast<QuantumHandle*>(c->codec), c->compressed,
                                    c->blockCompressed, c->output, &count);
        break;
    case kLzx:
        result = Lzx_Decompress(static_cast<LzxHandle*>(c->codec), c->compressed,
                                c->blockCompressed, c->output, &count);
        break;
    default:
        return Cab_Fail(c, kCabErrCompression);
    }
    if (result != kCodecOk) return Cab_Fail(c, result == kCodecNoMemory ? kCabErrNoMemory : kCabErrDecompress);
    *produced = count;
    return true;
}

// A refusal by the decoder is dropped here, as the context is emptied either way.
void Cab_CodecDestroy(CCabContext* c) { DestroyCodec(c); }

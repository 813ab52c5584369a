#include <algorithm>
#include <cstring>

#include "cabplugin/cab/CabChecksum.h"
#include "cabplugin/cab/CabContext.h"
#include "cabplugin/cab/CodecResult.h"

namespace {

bool NotifyFolder(CCabContext* c, int code) {
    if (!c->folderCallback) return true;
    CabFolderBlock& b = c->folderBlock;
    b.code = code;
    b.userData = c->userData;
    return c->folderCallback(&b) != -1 || Cab_Fail(c, kCabErrAborted);
}

// Reads a data block's header and compressed bytes to `offset` in the
// compressed buffer, checking the allowance and the checksum.
// The next block of the folder in this cabinet has its header read with this
// block's data, so each block takes one read.
bool ReadDataBlock(CCabContext* c, uint32_t offset) {
    const uint32_t headerSize = c->blockHeaderSize;
    uint8_t* next = c->blockHeader + headerSize;
    uint32_t missing = headerSize - std::min(c->nextHeaderBytes, headerSize);
    if (missing > 0 && c->io.read(c->dataHandle, next + headerSize - missing, missing) != int(missing))
        return Cab_Fail(c, kCabErrCorrupt);
    memcpy(c->blockHeader, next, headerSize);
    c->nextHeaderBytes = 0;
    uint32_t checksum = CabGetU32(c->blockHeader);
    uint32_t size = CabGetU16(c->blockHeader + 4);
    if (offset + size > c->allowance) return Cab_Fail(c, kCabErrCorrupt);
    uint8_t* data = c->blockInput + offset;
    bool headerFollows = c->blocksRemaining > 0 && CabGetU16(c->blockHeader + 6) != 0;
    int got = c->io.read(c->dataHandle, data, size + (headerFollows ? headerSize : 0));
    if (got < int(size)) return Cab_Fail(c, kCabErrCorrupt);
    c->nextHeaderBytes = uint32_t(got) - size;
    memcpy(next, data + size, c->nextHeaderBytes);
    if (checksum != 0) {
        uint32_t sum = Cab_Checksum(data, size, 0);
        sum = Cab_Checksum(c->blockHeader + 4, c->blockHeaderSize - 4u, sum);
        if (sum != checksum) return Cab_Fail(c, kCabErrCorrupt);
    }
    c->blockCompressed = offset + size;
    c->blockUncompressed = CabGetU16(c->blockHeader + 6);
    memset(c->blockInput + c->blockCompressed, 0, kCabInputPad);
    CabFolderBlock& b = c->folderBlock;
    b.reserve = c->blockHeaderSize > 8 ? c->blockHeader + 8 : nullptr;
    b.reserveSize = uint16_t(c->blockHeaderSize - 8);
    b.data = data;
    b.dataSize = uint16_t(size);
    b.split = (offset != 0 || c->blockUncompressed == 0) ? 1 : 0;
    b.splitOffset = uint16_t(offset);
    return NotifyFolder(c, kCabFolderBlock);
}

uint16_t ResolvedFolder(const CCabContext* c, uint16_t folder) {
    return folder >= kCabContinuedTo ? uint16_t(CabFolderCount(c) - 1) : folder;
}

// Blocks are cached for compressed folders when the file table steps
// backwards and no folder callback watches the blocks being read.
bool Caching(const CCabContext* c) {
    return c->cacheWanted && !c->folderCallback && (c->compressionType & 0x0F) != 0;
}

CabCachedBlock& CacheEntry(CCabContext* c, uint32_t i) { return c->cache[(c->cacheFirst + i) % c->cacheCapacity]; }

// Whether the block in hand holds bytes the file table comes back to.
bool BlockWanted(const CCabContext* c) {
    if (c->cacheAll) return true;
    const uint64_t begin = c->blockStart, end = c->blockStart + c->blockUncompressed;
    for (uint32_t i = 0; i < c->cacheRangeCount; i++) {
        const CabFolderRange& r = c->cacheRanges[i];
        if (r.folder == c->currentFolder && r.begin < end && begin < r.end) return true;
    }
    return false;
}

// Asks for a scratch file for the cached blocks, once a run.
void OpenCacheFile(CCabContext* c) {
    c->cacheFileTried = true;
    char request[6] = {'*', 0, 0, 0, 0, 0}; // no size: it grows as blocks come
    c->cacheBuffer = static_cast<uint8_t*>(c->io.alloc(kCodecMaxBlock));
    if (c->cacheBuffer) c->cacheFile = c->io.open(request, kCabOpenScratch, kCabOpenMode);
    c->cacheFileAt = 0;
}

// Moves the scratch file to `at`; blocks written or read one after the
// other need no seek.
bool SeekCacheFile(CCabContext* c, long at) {
    if (c->cacheFileAt == at) return true;
    c->cacheFileAt = c->io.seek(c->cacheFile, at, 0);
    return c->cacheFileAt == at;
}

// The bytes of cached block `i`, or null when they cannot be read back.
const uint8_t* CachedData(CCabContext* c, uint32_t i) {
    const CabCachedBlock& e = CacheEntry(c, i);
    if (c->cacheFile == -1) return e.data;
    long at = long((c->cacheFirst + i) % c->cacheCapacity) * long(kCodecMaxBlock);
    if (!SeekCacheFile(c, at) || c->io.read(c->cacheFile, c->cacheBuffer, e.size) != int(e.size)) {
        // The scratch file fails us: the cache goes on in memory.
        c->io.close(c->cacheFile);
        c->cacheFile = -1;
        c->cacheCount = 0;
        return nullptr;
    }
    c->cacheFileAt = at + long(e.size);
    return c->cacheBuffer;
}

// Appends the block in hand to the cache when it is wanted, dropping the
// oldest when full.
void CacheBlockInHand(CCabContext* c) {
    if (!Caching(c) || c->cacheLimit == 0 || c->continuing || !BlockWanted(c)) return;
    if (!c->cache) {
        uint32_t entries = std::min(c->cacheLimit, kCabCacheBlocks);
        c->cache = static_cast<CabCachedBlock*>(c->io.alloc(uint32_t(sizeof(CabCachedBlock)) * entries));
        if (!c->cache) return;
        memset(c->cache, 0, sizeof(CabCachedBlock) * entries);
        c->cacheCapacity = std::min(c->cacheLimit, kCabCacheBlocks);
    }
    if (c->cacheCount == c->cacheCapacity) {
        c->cacheFirst = (c->cacheFirst + 1) % c->cacheCapacity;
        c->cacheCount--;
    }
    if (!c->cacheFileTried) OpenCacheFile(c);
    if (c->blockUncompressed > kCodecMaxBlock) return;
    uint32_t slot = (c->cacheFirst + c->cacheCount) % c->cacheCapacity;
    CabCachedBlock& e = c->cache[slot];
    if (c->cacheFile != -1) {
        long at = long(slot) * long(kCodecMaxBlock);
        e.data = nullptr;
        if (!SeekCacheFile(c, at) ||
            c->io.write(c->cacheFile, c->blockData, c->blockUncompressed) != int(c->blockUncompressed)) {
            c->cacheFileAt = -1;
            return;
        }
        c->cacheFileAt = at + long(c->blockUncompressed);
    } else {
        uint8_t*& chunk = c->cacheChunks[slot / kCabCacheChunkBlocks];
        if (!chunk) chunk = static_cast<uint8_t*>(c->io.alloc(kCabCacheChunkBlocks * kCodecMaxBlock));
        if (!chunk) return;
        e.data = chunk + (slot % kCabCacheChunkBlocks) * kCodecMaxBlock;
        memcpy(e.data, c->blockData, c->blockUncompressed);
    }
    e.start = c->blockStart;
    e.size = c->blockUncompressed;
    c->cacheCount++;
}

// The cached block holding folder offset `position`, or -1.
int64_t CachedBlockAt(CCabContext* c, uint64_t position) {
    if (c->cacheCount == 0 || position < CacheEntry(c, 0).start) return -1;
    uint32_t low = 0, high = c->cacheCount - 1;
    while (low < high) {
        uint32_t mid = (low + high + 1) / 2;
        if (CacheEntry(c, mid).start <= position) low = mid;
        else high = mid - 1;
    }
    const CabCachedBlock& e = CacheEntry(c, low);
    return position < e.start + e.size ? int64_t(low) : -1;
}

// Makes `folder` the current one, read from its first block.
bool SeekFolder(CCabContext* c, uint16_t folder) {
    if (c->continuing) return true;
    folder = ResolvedFolder(c, folder);
    if (folder == c->currentFolder) return true;
    Cab_ClearCache(c, false);
    if (!Cab_CodecReset(c) || !Cab_OpenFolder(c, folder)) return false;
    c->blockStart = 0;
    c->blockUncompressed = 0;
    return Cab_NextBlock(c);
}

// Writes the file's bytes that the block in hand holds.
bool WriteFromBlock(CCabContext* c, uint64_t* done) {
    uint64_t position = uint64_t(c->file.offset) + *done;
    // The next cabinet's entry of a continued file can place it outside the block in hand.
    if (position < c->blockStart || position - c->blockStart > c->blockUncompressed)
        return Cab_Fail(c, kCabErrCorrupt);
    uint64_t inBlock = position - c->blockStart;
    uint64_t n = std::min<uint64_t>(c->blockUncompressed - inBlock, c->file.size - *done);
    if (c->io.write(c->outputHandle, c->blockData + inBlock, uint32_t(n)) != int(n))
        return Cab_Fail(c, kCabErrTarget);
    *done += n;
    return true;
}

// Writes the file's bytes held in cached blocks before the block in hand,
// block by block as decoding them again would. 1: done, the rest of the
// file (if any) begins at the block in hand; 0: they are not all cached
// (or could not be read back), the rest from *done is decoded again; -1: a
// write failed.
int WriteFromCache(CCabContext* c, uint64_t* done) {
    if (c->continuing || ResolvedFolder(c, c->file.folder) != c->currentFolder || c->cacheCount == 0) return 0;
    int64_t at = CachedBlockAt(c, c->file.offset);
    if (at < 0) return 0;
    // The cached blocks must run on without a gap up to the block in hand
    // or the file's end.
    const uint64_t end = std::min<uint64_t>(uint64_t(c->file.offset) + c->file.size, c->blockStart);
    uint64_t covered = c->file.offset;
    for (uint32_t i = uint32_t(at); i < c->cacheCount && covered < end; i++) {
        const CabCachedBlock& e = CacheEntry(c, i);
        if (e.start > covered) return 0;
        covered = e.start + e.size;
    }
    if (covered < end) return 0;
    for (uint32_t i = uint32_t(at); c->file.offset + *done < end; i++) {
        const CabCachedBlock& e = CacheEntry(c, i);
        uint64_t inBlock = c->file.offset + *done - e.start;
        uint64_t n = std::min<uint64_t>(e.size - inBlock, end - c->file.offset - *done);
        const uint8_t* data = CachedData(c, i);
        if (!data) return 0; // the rest is decoded again
        if (c->io.write(c->outputHandle, data + inBlock, uint32_t(n)) != int(n)) {
            Cab_Fail(c, kCabErrTarget);
            return -1;
        }
        *done += n;
    }
    return 1;
}

// The data size of the stored block whose header is at `p` (`avail` bytes
// in hand from there) when it is whole in hand, sound and its checksum
// holds; else 0, and Cab_NextBlock reads it and says what is wrong.
uint32_t SoundStoredBlock(const CCabContext* c, const uint8_t* p, uint32_t avail) {
    const uint32_t headerSize = c->blockHeaderSize;
    if (avail < headerSize) return 0;
    uint32_t size = CabGetU16(p + 4);
    if (size == 0 || size != CabGetU16(p + 6) || size > c->allowance || size > c->outBlockSize ||
        avail - headerSize < size)
        return 0;
    uint32_t checksum = CabGetU32(p);
    if (checksum != 0 &&
        Cab_Checksum(p + 4, headerSize - 4u, Cab_Checksum(p + headerSize, size, 0)) != checksum)
        return 0;
    return size;
}

// Reads the file's following stored blocks in this cabinet with one call,
// checks their headers and checksums in memory and writes the file's bytes
// from them with one call; the last block becomes the block in hand. A
// block the run does not take (split, beyond the cabinet, unsound, or any
// block while a folder callback watches) is left to Cab_NextBlock.
// 1: written; 0: nothing taken (nothing done); -1: failed.
int WriteStoredRun(CCabContext* c, uint64_t* done) {
    if (c->folderCallback || c->blocksRemaining == 0) return 0;
    if (!c->storedRun) {
        c->storedRun = static_cast<uint8_t*>(c->io.alloc(kCabStoredRunBuffer + kCabInputPad));
        if (!c->storedRun) return 0;
    }
    const uint32_t headerSize = c->blockHeaderSize;
    const uint64_t left = c->file.size - *done;
    // Whole blocks for the rest of the file, as far as the run goes, and
    // the header after them.
    uint64_t blocks = std::min<uint64_t>((left + kCodecMaxBlock - 1) / kCodecMaxBlock,
                                         std::min<uint32_t>(c->blocksRemaining, kCabStoredRun / kCodecMaxBlock));
    uint32_t want = uint32_t(blocks * (kCodecMaxBlock + headerSize) + headerSize);
    // The bytes of the next header already read come first.
    uint8_t* buffer = c->storedRun;
    uint32_t held = std::min<uint32_t>(c->nextHeaderBytes, headerSize);
    memcpy(buffer, c->blockHeader + headerSize, held);
    int got = want > held ? c->io.read(c->dataHandle, buffer + held, want - held) : 0;
    if (got < 0) {
        Cab_Fail(c, kCabErrCorrupt);
        return -1;
    }
    const uint32_t total = held + uint32_t(got);
    uint32_t at = 0, used = 0;
    uint64_t fileLeft = left;
    int pieces = 0;
    while (fileLeft > 0 && used < kCabStoredRun && pieces < int(kCabRunPieces) && c->blocksRemaining > 0) {
        uint32_t size = SoundStoredBlock(c, buffer + at, total - at);
        if (size == 0) break;
        memcpy(c->blockHeader, buffer + at, headerSize);
        c->blocksRemaining--;
        c->blockStart += c->blockUncompressed;
        c->blockUncompressed = c->blockCompressed = size;
        c->blockInput = buffer + at + headerSize;
        c->blockData = c->blockInput;
        uint32_t n = uint32_t(std::min<uint64_t>(size, fileLeft));
        c->pieces[pieces++] = CabPiece{c->blockData, n};
        fileLeft -= n;
        used += size;
        at += headerSize + size;
    }
    // Bytes read past the blocks taken: the start of the next header is
    // kept as when a block is read alone; more is read again.
    uint32_t rest = total - at;
    if (rest <= headerSize) {
        memcpy(c->blockHeader + headerSize, buffer + at, rest);
        c->nextHeaderBytes = rest;
    } else {
        c->nextHeaderBytes = 0;
        if (c->io.seek(c->dataHandle, -long(rest), 1) < 0) {
            Cab_Fail(c, kCabErrCorrupt);
            return -1;
        }
    }
    if (pieces == 0) return 0;
    const uint32_t bytes = uint32_t(left - fileLeft);
    bool written = true;
    if (c->writeV) {
        written = c->writeV(c->outputHandle, c->pieces, pieces) == int(bytes);
    } else {
        for (int i = 0; i < pieces && written; i++)
            written = c->io.write(c->outputHandle, c->pieces[i].data, c->pieces[i].size) == int(c->pieces[i].size);
    }
    if (!written) {
        Cab_Fail(c, kCabErrTarget);
        return -1;
    }
    *done += bytes;
    return 1;
}

bool WriteData(CCabContext* c) {
    uint64_t done = 0;
    int cached = 0;
    if (c->file.offset < c->blockStart) {
        cached = WriteFromCache(c, &done);
        if (cached < 0) return false;
        if (cached == 0) c->currentFolder = kCabNoFolder;
    }
    if (!cached) {
        if (!SeekFolder(c, c->file.folder)) return false;
        // A continued folder cannot be read again from its start.
        if (c->file.offset + done < c->blockStart) return Cab_Fail(c, kCabErrCorrupt);
        while (c->blockStart + c->blockUncompressed <= c->file.offset + done)
            if (!Cab_NextBlock(c)) return false;
    }
    const bool stored = (c->compressionType & 0x0F) == 0;
    while (done < c->file.size) {
        if (!WriteFromBlock(c, &done)) return false;
        while (stored && done < c->file.size) {
            int run = WriteStoredRun(c, &done);
            if (run < 0) return false;
            if (run == 0) break;
        }
        if (done < c->file.size && !Cab_NextBlock(c)) return false;
    }
    return true;
}

bool CloseFile(CCabContext* c) {
    c->block.size = (c->file.attributes & 0x40) ? 1 : 0;
    c->block.name = c->fileName;
    c->block.handle = c->outputHandle;
    c->block.date = c->file.date;
    c->block.time = c->file.time;
    c->block.attributes = uint16_t(c->file.attributes & ~0x40);
    c->block.folderIndex = c->file.folder;
    c->block.userData = c->userData;
    int answer = c->notify(kCabNotifyCloseFile, &c->block);
    if (answer == -1) {
        c->io.close(c->outputHandle);
        c->outputHandle = -1;
        return Cab_Fail(c, kCabErrAborted);
    }
    c->outputHandle = -1;
    return answer != 0 || Cab_Fail(c, kCabErrTarget);
}

}  // namespace

bool Cab_OpenFolder(CCabContext* c, uint16_t folder, bool continued) {
    c->currentFolder = folder;
    if (folder >= CabFolderCount(c)) return Cab_Fail(c, kCabErrCorrupt);
    long entry = c->folderTablePos + long(folder) * c->folderEntrySize;
    if (c->io.seek(c->dataHandle, entry, 0) != entry ||
        c->io.read(c->dataHandle, c->folderEntry, c->folderEntrySize) != c->folderEntrySize)
        return Cab_Fail(c, kCabErrCorrupt);
    long first = long(CabGetU32(c->folderEntry));
    if (c->io.seek(c->dataHandle, first, 0) != first) return Cab_Fail(c, kCabErrCorrupt);
    c->blocksRemaining = CabGetU16(c->folderEntry + 4);
    c->nextHeaderBytes = 0;
    uint16_t type = CabGetU16(c->folderEntry + 6);
    // The rest of a folder is decoded with the codec state, and into the
    // buffers, that its start was: another type cannot continue it.
    if (continued && type != c->compressionType) return Cab_Fail(c, kCabErrCorrupt);
    if (!Cab_SetCompression(c, type)) return false;
    c->folderBlock.reserve = c->folderEntrySize > 8 ? c->folderEntry + 8 : nullptr;
    c->folderBlock.reserveSize = uint16_t(c->folderEntrySize - 8);
    c->folderBlock.folderIndex = folder;
    return NotifyFolder(c, kCabFolderOpen);
}

void Cab_SetGatherWrite(CCabContext* c, CabWriteVFn writeV) { c->writeV = writeV; }

bool Cab_NextBlock(CCabContext* c) {
    c->blockStart += c->blockUncompressed;
    c->blockUncompressed = 0;
    c->blockInput = c->compressed;
    if (c->blocksRemaining == 0 && !Cab_NextCabinet(c)) return false;
    if (c->blocksRemaining == 0) return Cab_Fail(c, kCabErrCorrupt);
    c->blocksRemaining--;
    if (!ReadDataBlock(c, 0)) return false;
    // A split block continues at the start of the next cabinet, possibly
    // through several cabinets.
    while (c->blockUncompressed == 0) {
        uint32_t held = c->blockCompressed;
        if (!Cab_NextCabinet(c)) return false;
        if (c->blocksRemaining == 0) return Cab_Fail(c, kCabErrCorrupt);
        c->blocksRemaining--;
        if (!ReadDataBlock(c, held)) return false;
    }
    uint32_t produced = 0;
    if (!Cab_CodecDecompress(c, &produced)) return false;
    if (produced != c->blockUncompressed) return Cab_Fail(c, kCabErrDecompress);
    CacheBlockInHand(c);
    return true;
}

void Cab_ClearCache(CCabContext* c, bool release) {
    if (release && c->storedRun) {
        c->io.free(c->storedRun);
        c->storedRun = nullptr;
    }
    if (release && c->cache) {
        for (uint8_t*& chunk : c->cacheChunks) {
            if (chunk) c->io.free(chunk);
            chunk = nullptr;
        }
        c->io.free(c->cache);
        c->cache = nullptr;
    }
    if (release) {
        if (c->cacheFile != -1) c->io.close(c->cacheFile);
        if (c->cacheBuffer) c->io.free(c->cacheBuffer);
        c->cacheFile = -1;
        c->cacheBuffer = nullptr;
        c->cacheFileTried = false;
    }
    c->cacheFirst = c->cacheCount = 0;
}

bool Cab_WriteFileData(CCabContext* c) {
    if (c->file.size != 0 && !WriteData(c)) {
        c->io.close(c->outputHandle);
        c->outputHandle = -1;
        return false;
    }
    return CloseFile(c);
}

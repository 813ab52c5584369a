#pragma once
// The reader's context and the steps its files share (internal).
#include <cstdint>
#include "cabplugin/cab/CabReader.h"

constexpr uint16_t kCabNoFolder = 0xFFFF;
constexpr uint16_t kCabNoCodec = 15;
constexpr uint16_t kCabUnset = 0xFFFF;
constexpr uint16_t kCabContinuedFrom = 0xFFFD;
constexpr uint16_t kCabContinuedTo = 0xFFFE;
constexpr uint16_t kCabContinuedBoth = 0xFFFF;
constexpr int kCabHeaderSize = 36;
constexpr int kCabNameSize = 257;
constexpr int kCabPathSize = 2 * kCabNameSize;
// Bytes after a block's data that the decoders may touch; kept zero.
constexpr uint32_t kCabInputPad = 4;
// Room after a block's data for the next block's header (8 bytes and a
// data reserve of at most 255), read with the data in one call.
constexpr uint32_t kCabHeaderRoom = 8 + 255;
// Stored data of one file is read a run of blocks at a time, up to this
// many data bytes (and at most kCabRunPieces blocks), and written in one call.
// Small enough that the run stays in a core's cache from the read through
// the checksum to the write: 1 MiB runs made the kernel's two copies fetch
// it from memory again (about 10 % more time into tmpfs).
constexpr uint32_t kCabStoredRun = 6 * 32768;
constexpr uint32_t kCabRunPieces = 64;
// The run buffer: the data, a block beyond it and the blocks' headers.
constexpr uint32_t kCabStoredRunBuffer = kCabStoredRun + 32768 + (kCabRunPieces + 1) * kCabHeaderRoom;

// The file table is read through a buffer of this size.
constexpr uint32_t kCabTableBuffer = 65 * 1024;

// Blocks of a folder's output kept for files that begin before the block in
// hand (64 MiB at most), so that the folder is not decoded again.
constexpr uint32_t kCabCacheBlocks = 2048;
// The cached blocks' memory comes in chunks of 2 MiB.
constexpr uint32_t kCabCacheChunkBlocks = 64;

// Folder ranges that the file table comes back to: only blocks that hold
// some of them are cached (all blocks when there are more ranges).
constexpr uint32_t kCabCacheRanges = 64;

struct CabFolderRange {
    uint16_t folder;
    uint64_t begin, end;
};

struct CabCachedBlock {
    uint8_t* data;
    uint64_t start;
    uint32_t size;
};

struct CabFileEntry {
    uint32_t size;
    uint32_t offset;
    uint16_t folder;
    uint16_t date;
    uint16_t time;
    uint16_t attributes;
};

struct CCabContext {
    CabErrorRecord* error;
    CabIo io;
    int cpuType;
    CabNotifyFn notify;
    CabFolderFn folderCallback;
    long folderTablePos;
    uint64_t blockStart;
    void* codec;
    void* userData;
    uint8_t* compressed;
    uint8_t* output;
    uint8_t* folderEntry;
    uint8_t* blockHeader; // the block's header, then room for the next one's
    uint32_t nextHeaderBytes; // bytes of the next block's header already read
    uint8_t* headerReserve;
    uint8_t header[kCabHeaderSize];
    // The file table's bytes read ahead from the header handle: `tableFill`
    // bytes from cabinet offset `tableStart`, `tableUsed` of them taken.
    uint8_t* table;
    long tableStart;
    uint32_t tableFill;
    uint32_t tableUsed;
    uint32_t tableChunk; // bytes the next read asks for
    CabFileEntry file;
    int dataHandle;
    int headerHandle;
    int outputHandle;
    uint16_t currentFolder;
    uint32_t outBlockSize;
    uint32_t allowance;
    int continuing;
    uint16_t headerReserveSize;
    uint16_t folderEntrySize;
    uint16_t blockHeaderSize;
    uint16_t filesRemaining;
    uint16_t filesToSkip;
    uint16_t blocksRemaining;
    // Entries passed over at the last cabinet change, and whether the file
    // table was read since; a block split over several cabinets changes
    // cabinet again within one file, and the same entries are passed over.
    uint16_t lastSkipped;
    int readSinceSkip;
    uint16_t compressionType;
    // The block in hand: its sizes as read (compressed counts both split parts)
    // and its output (the output buffer, or for stored data the input).
    uint32_t blockCompressed;
    uint32_t blockUncompressed;
    // Where its bytes were read (the compressed buffer or the run buffer);
    // taken before a cabinet change, which therefore never replaces the codec.
    uint8_t* blockInput;
    const uint8_t* blockData;
    uint8_t* storedRun;  // the run buffer (kCabStoredRunBuffer + kCabInputPad), on first use
    CabWriteVFn writeV;  // optional gather write
    CabPiece pieces[kCabRunPieces];
    // A ring of the current folder's latest decoded blocks, the block in
    // hand last; entries are allocated on first use.
    CabCachedBlock* cache;
    uint8_t* cacheChunks[kCabCacheBlocks / kCabCacheChunkBlocks];
    // Or a scratch file, when the caller gives one: its pages need no
    // clearing, as fresh memory does. Read back through cacheBuffer.
    int cacheFile;
    long cacheFileAt; // its position, -1 when unknown
    bool cacheFileTried;
    uint8_t* cacheBuffer;
    bool cacheWanted;       // the run's file table steps backwards
    bool cacheAll;          // too many ranges to keep: every block is cached
    uint32_t cacheRangeCount;
    CabFolderRange cacheRanges[kCabCacheRanges];
    uint32_t cacheLimit;    // ring entries (kCabCacheBlocks; tests make it smaller)
    uint32_t cacheCapacity; // entries of the ring allocated
    uint32_t cacheFirst;
    uint32_t cacheCount;
    char fileName[kCabNameSize];
    char prevCabinet[kCabNameSize];
    char prevDisk[kCabNameSize];
    char nextCabinet[kCabNameSize];
    char nextDisk[kCabNameSize];
    char folderPath[kCabNameSize];
    char fullPath[kCabPathSize];
    CabNotification block;
    CabFolderBlock folderBlock;
};

inline uint16_t CabGetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t CabGetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t CabFolderCount(const CCabContext* c) { return CabGetU16(c->header + 26); }
inline uint16_t CabSetId(const CCabContext* c) { return CabGetU16(c->header + 32); }
inline uint16_t CabIndex(const CCabContext* c) { return CabGetU16(c->header + 34); }

// Each returns true on success, false with the error record set.
bool Cab_Fail(CCabContext* c, int code, int value = 0);
bool Cab_OpenCabinet(CCabContext* c, const char* name, uint16_t setId, uint16_t index);
bool Cab_NextCabinet(CCabContext* c);
bool Cab_ReadFileEntry(CCabContext* c);
bool Cab_WriteFileData(CCabContext* c);
// A `continued` folder (the first of a next cabinet, carrying on the folder
// being read) must have the current compression type; it keeps the codec.
bool Cab_OpenFolder(CCabContext* c, uint16_t folder, bool continued = false);
// Reads and decodes the next block of the current folder.
bool Cab_NextBlock(CCabContext* c);
void Cab_CloseCabinets(CCabContext* c);
// Forgets the cached blocks; `release` also frees their memory and the
// stored-run buffer.
void Cab_ClearCache(CCabContext* c, bool release);

// Codec layer, by compression type.
bool Cab_SetCompression(CCabContext* c, uint16_t type);
bool Cab_CodecReset(CCabContext* c);
// Decodes the block in hand into the output buffer; false on error 6 or 7.
bool Cab_CodecDecompress(CCabContext* c, uint32_t* produced);
void Cab_CodecDestroy(CCabContext* c);

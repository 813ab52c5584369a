#include "cabplugin/cab/CabContext.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kSignature = 0x4643534D; // "MSCF"
constexpr uint16_t kVersion = 0x0103;
constexpr uint16_t kFlagPrevious = 1;
constexpr uint16_t kFlagNext = 2;
constexpr uint16_t kFlagReserve = 4;
constexpr int kEntrySize = 16;
constexpr uint32_t kTableFirstRead = 4096;
// Folders whose ranges the table scan follows; later ones cache every block.
constexpr uint16_t kCabTrackedFolders = 256;

bool CopyText(char* dst, size_t size, const char* src) {
    size_t n = strlen(src);
    if (n >= size) return false;
    memcpy(dst, src, n + 1);
    return true;
}

// Reads a zero-terminated name of at most 255 characters at the handle's
// position and leaves the handle just after its zero.
bool ReadName(CCabContext* c, int handle, char* out) {
    long pos = c->io.seek(handle, 0, 1);
    if (pos < 0) return false;
    int n = c->io.read(handle, out, kCabNameSize - 1);
    if (n <= 0) return false;
    const void* zero = memchr(out, 0, size_t(n));
    if (!zero) return false;
    long length = static_cast<const char*>(zero) - out;
    return c->io.seek(handle, pos + length + 1, 0) == pos + length + 1;
}

bool ReadExact(CCabContext* c, int handle, void* buffer, uint32_t count) {
    return c->io.read(handle, buffer, count) == int(count);
}

// The file table is read from the header handle through the table buffer,
// many entries a call; the handle stands at tableStart + tableFill.
void TableReset(CCabContext* c, long position) {
    c->tableStart = position;
    c->tableFill = c->tableUsed = 0;
    c->tableChunk = kTableFirstRead;
}

long TableTell(const CCabContext* c) { return c->tableStart + long(c->tableUsed); }

bool TableSeek(CCabContext* c, long position) {
    if (position >= c->tableStart && position <= c->tableStart + long(c->tableFill)) {
        c->tableUsed = uint32_t(position - c->tableStart);
        return true;
    }
    if (c->io.seek(c->headerHandle, position, 0) != position) return false;
    TableReset(c, position);
    return true;
}

// Bytes in hand after reading more when fewer than `count` are.
uint32_t TableEnsure(CCabContext* c, uint32_t count) {
    while (c->tableFill - c->tableUsed < count) {
        memmove(c->table, c->table + c->tableUsed, c->tableFill - c->tableUsed);
        c->tableStart += long(c->tableUsed);
        c->tableFill -= c->tableUsed;
        c->tableUsed = 0;
        // Small tables are read without much of the data after them.
        uint32_t want = std::min(kCabTableBuffer - c->tableFill, c->tableChunk);
        c->tableChunk = std::min(2 * c->tableChunk, kCabTableBuffer);
        int got = c->io.read(c->headerHandle, c->table + c->tableFill, want);
        if (got <= 0) break;
        c->tableFill += uint32_t(got);
    }
    return c->tableFill - c->tableUsed;
}

bool TableRead(CCabContext* c, void* out, uint32_t count) {
    if (TableEnsure(c, count) < count) return false;
    memcpy(out, c->table + c->tableUsed, count);
    c->tableUsed += count;
    return true;
}

// A zero-terminated name of at most 255 characters from the table.
bool TableName(CCabContext* c, char* out) {
    uint32_t n = std::min<uint32_t>(TableEnsure(c, kCabNameSize - 1), kCabNameSize - 1);
    const uint8_t* at = c->table + c->tableUsed;
    const void* zero = memchr(at, 0, n);
    if (!zero) return false;
    uint32_t length = uint32_t(static_cast<const uint8_t*>(zero) - at);
    memcpy(out, at, length + 1);
    c->tableUsed += length + 1;
    return true;
}

void FillCabinetNotification(CCabContext* c) {
    c->block.name = c->nextCabinet;
    c->block.name2 = c->nextDisk;
    c->block.name3 = c->folderPath;
    c->block.userData = c->userData;
    c->block.setId = CabSetId(c);
    c->block.cabinetIndex = CabIndex(c);
}

bool NotifyCabinetInfo(CCabContext* c) {
    FillCabinetNotification(c);
    if (c->notify(kCabNotifyCabinetInfo, &c->block) == -1) return Cab_Fail(c, kCabErrAborted);
    if (c->folderCallback) {
        c->folderBlock.code = kCabFolderCabinet;
        c->folderBlock.userData = c->userData;
        c->folderBlock.reserve = c->headerReserveSize ? c->headerReserve : nullptr;
        c->folderBlock.reserveSize = c->headerReserveSize;
        c->folderBlock.setId = CabSetId(c);
        c->folderBlock.cabinetIndex = CabIndex(c);
        if (c->folderCallback(&c->folderBlock) == -1) return Cab_Fail(c, kCabErrAborted);
    }
    return true;
}

bool NotifyEnumerate(CCabContext* c) {
    long pos = TableTell(c);
    c->block.size = int32_t(pos);
    c->block.userData = c->userData;
    c->block.setId = CabSetId(c);
    c->block.folderIndex = c->filesRemaining;
    if (c->notify(kCabNotifyEnumerate, &c->block) == -1) return Cab_Fail(c, kCabErrAborted);
    c->filesRemaining = c->block.folderIndex;
    if (c->filesRemaining != 0 && c->block.size != pos && (c->block.size < 0 || !TableSeek(c, c->block.size)))
        return Cab_Fail(c, kCabErrAborted);
    return true;
}

// Reserve sizes and the header reserve; buffers allocated on first use.
bool ReadReserves(CCabContext* c) {
    uint16_t flags = CabGetU16(c->header + 30);
    uint16_t headerReserve = 0;
    uint8_t folderReserve = 0, dataReserve = 0;
    if (flags & kFlagReserve) {
        uint8_t sizes[4];
        if (!ReadExact(c, c->headerHandle, sizes, 4)) return Cab_Fail(c, kCabErrNotCabinet);
        headerReserve = CabGetU16(sizes);
        folderReserve = sizes[2];
        dataReserve = sizes[3];
    }
    if (c->headerReserveSize == kCabUnset) {
        c->headerReserveSize = headerReserve;
        if (headerReserve) {
            c->headerReserve = static_cast<uint8_t*>(c->io.alloc(headerReserve));
            if (!c->headerReserve) return Cab_Fail(c, kCabErrNoMemory);
        }
    }
    if (c->headerReserveSize &&
        !ReadExact(c, c->headerHandle, c->headerReserve, c->headerReserveSize))
        return Cab_Fail(c, kCabErrNotCabinet);
    if (c->folderEntrySize == kCabUnset) {
        c->folderEntry = static_cast<uint8_t*>(c->io.alloc(8u + folderReserve));
        c->blockHeader = static_cast<uint8_t*>(c->io.alloc(2 * (8u + dataReserve)));
        if (!c->folderEntry || !c->blockHeader) return Cab_Fail(c, kCabErrNoMemory);
        c->folderEntrySize = uint16_t(8 + folderReserve);
        c->blockHeaderSize = uint16_t(8 + dataReserve);
    } else if (c->folderEntrySize != 8 + folderReserve || c->blockHeaderSize != 8 + dataReserve) {
        return Cab_Fail(c, kCabErrReserve);
    }
    return true;
}

bool ReadSetNames(CCabContext* c) {
    uint16_t flags = CabGetU16(c->header + 30);
    c->prevCabinet[0] = c->prevDisk[0] = c->nextCabinet[0] = c->nextDisk[0] = 0;
    if ((flags & kFlagPrevious) && (!ReadName(c, c->headerHandle, c->prevCabinet) ||
                                    !ReadName(c, c->headerHandle, c->prevDisk)))
        return Cab_Fail(c, kCabErrCorrupt);
    if ((flags & kFlagNext) && (!ReadName(c, c->headerHandle, c->nextCabinet) ||
                                !ReadName(c, c->headerHandle, c->nextDisk)))
        return Cab_Fail(c, kCabErrCorrupt);
    return true;
}

void FillCopyNotification(CCabContext* c) {
    c->block.size = int32_t(c->file.size);
    c->block.name = c->fileName;
    c->block.name2 = c->prevCabinet;
    c->block.name3 = c->prevDisk;
    c->block.userData = c->userData;
    c->block.date = c->file.date;
    c->block.time = c->file.time;
    c->block.attributes = c->file.attributes;
    c->block.folderIndex = c->file.folder;
}

bool IsContinuedFrom(uint16_t folder) {
    return folder == kCabContinuedFrom || folder == kCabContinuedBoth;
}

// Offers one file entry to the caller and writes it when asked to.
bool CopyOneFile(CCabContext* c) {
    int answer = c->notify(kCabNotifyCopyFile, &c->block);
    if (answer == -1) return Cab_Fail(c, kCabErrAborted);
    if (answer == 0) {
        if (c->file.folder == kCabContinuedTo || c->file.folder == kCabContinuedBoth)
            c->filesToSkip++;
        return true;
    }
    c->outputHandle = answer;
    return Cab_WriteFileData(c);
}

uint16_t ResolvedFolder(const CCabContext* c) {
    return c->file.folder >= kCabContinuedTo ? uint16_t(CabFolderCount(c) - 1) : c->file.folder;
}

// A run walks one cabinet's file table. Files continued from an earlier
// cabinet come as partial files, and so do the others of that continued
// folder: its data begins in an earlier cabinet and cannot be decoded from
// here. Once the run has followed a folder into the next cabinet it
// completes the continued files there and ends before the files that begin
// in that cabinet.
bool RunFileTable(CCabContext* c) {
    bool firstFolderContinued = false;
    for (;;) {
        if (c->filesRemaining == 0) return true;
        c->filesRemaining--;
        if (!Cab_ReadFileEntry(c)) return false;
        c->readSinceSkip = 1;
        FillCopyNotification(c);
        bool continued = IsContinuedFrom(c->file.folder);
        if (continued && !c->continuing) firstFolderContinued = true;
        if (c->continuing && !continued) {
            c->filesRemaining = 0; // begins in this cabinet: left to a run on it
        } else if (!c->continuing && (continued || (firstFolderContinued && ResolvedFolder(c) == 0))) {
            if (c->notify(kCabNotifyPartialFile, &c->block) == -1) return Cab_Fail(c, kCabErrAborted);
        } else if (!CopyOneFile(c)) {
            return false;
        }
        if (c->filesRemaining == 0 && !NotifyEnumerate(c)) return false;
    }
}

// Notes a folder range that the file table comes back to.
void WantRange(CCabContext* c, uint16_t folder, uint64_t begin, uint64_t end) {
    if (c->cacheRangeCount == kCabCacheRanges) {
        c->cacheAll = true;
        return;
    }
    c->cacheRanges[c->cacheRangeCount++] = CabFolderRange{folder, begin, end};
}

// Whether a file of the table ahead begins before the end of the file
// before it in the same folder, so that the reader would go back in that
// folder and its output is worth caching; and which ranges of the folders
// the table comes back to after the decoding has passed them. Reads the
// entries ahead and returns to where it was (false with error 4 when it
// cannot); a table it cannot read is left to the walk.
bool ScanTable(CCabContext* c) {
    c->cacheWanted = c->cacheAll = false;
    c->cacheRangeCount = 0;
    long start = TableTell(c);
    const uint16_t folders = CabFolderCount(c);
    // How far each folder has been decoded: the furthest end of its files so far.
    uint64_t reached[kCabTrackedFolders] = {};
    uint16_t previousFolder = kCabNoFolder;
    uint64_t previousEnd = 0;
    for (uint16_t i = 0; i < c->filesRemaining; i++) {
        uint8_t e[kEntrySize];
        if (!TableRead(c, e, kEntrySize) || !TableName(c, c->fileName)) break;
        uint16_t folder = CabGetU16(e + 8);
        if (folder == kCabContinuedFrom) folder = 0;
        if (folder >= kCabContinuedTo) folder = uint16_t(folders - 1);
        uint64_t offset = CabGetU32(e + 4), end = offset + CabGetU32(e);
        if (folder == previousFolder && offset < previousEnd) c->cacheWanted = true;
        previousFolder = folder;
        previousEnd = end;
        if (folder >= kCabTrackedFolders) {
            c->cacheAll = true;
        } else {
            if (offset < reached[folder]) WantRange(c, folder, offset, std::min(end, reached[folder]));
            reached[folder] = std::max(reached[folder], end);
        }
    }
    c->fileName[0] = 0;
    return TableSeek(c, start) || Cab_Fail(c, kCabErrCorrupt);
}

// Reserve sizes are taken from the first cabinet of each run.
void ForgetReserves(CCabContext* c) {
    if (c->headerReserve) c->io.free(c->headerReserve);
    if (c->table) c->io.free(c->table);
    c->table = nullptr;
    if (c->folderEntry) c->io.free(c->folderEntry);
    if (c->blockHeader) c->io.free(c->blockHeader);
    c->headerReserve = c->folderEntry = c->blockHeader = nullptr;
    c->headerReserveSize = c->folderEntrySize = c->blockHeaderSize = kCabUnset;
}

}  // namespace

bool Cab_IsPlainName(const char* name) {
    return name[0] != 0 && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && !strpbrk(name, "/\\");
}

void Cab_SetError(CabErrorRecord* error, int code, int value) {
    error->code = code;
    error->value = value;
    error->set = 1;
}

bool Cab_Fail(CCabContext* c, int code, int value) {
    Cab_SetError(c->error, code, value);
    return false;
}

CCabContext* Cab_Create(CabAllocFn alloc, CabFreeFn free, CabOpenFn open, CabReadFn read,
                        CabWriteFn write, CabCloseFn close, CabSeekFn seek, int cpuType,
                        CabErrorRecord* error) {
    auto* c = static_cast<CCabContext*>(alloc(sizeof(CCabContext)));
    if (!c) {
        Cab_SetError(error, kCabErrNoMemory, 0);
        return nullptr;
    }
    memset(c, 0, sizeof(*c));
    c->error = error;
    c->io = CabIo{alloc, free, open, read, write, close, seek};
    c->cpuType = cpuType;
    c->compressionType = kCabNoCodec;
    c->headerReserveSize = c->folderEntrySize = c->blockHeaderSize = kCabUnset;
    c->dataHandle = c->headerHandle = c->outputHandle = c->cacheFile = -1;
    c->currentFolder = kCabNoFolder;
    c->cacheLimit = kCabCacheBlocks;
    return c;
}

int Cab_Destroy(CCabContext* c) {
    Cab_CodecDestroy(c);
    ForgetReserves(c);
    Cab_CloseCabinets(c);
    Cab_ClearCache(c, true);
    c->io.free(c);
    return 1;
}

int Cab_IsCabinet(CCabContext* c, int handle, CabInfo* info) {
    uint8_t h[kCabHeaderSize];
    if (c->io.read(handle, h, kCabHeaderSize) != kCabHeaderSize) return 0;
    if (CabGetU32(h) != kSignature) return 0;
    uint16_t version = CabGetU16(h + 24);
    if (version != kVersion) {
        Cab_SetError(c->error, kCabErrVersion, version);
        return 0;
    }
    uint16_t flags = CabGetU16(h + 30);
    info->cabinetSize = CabGetU32(h + 8);
    info->folderCount = CabGetU16(h + 26);
    info->fileCount = CabGetU16(h + 28);
    info->setId = CabGetU16(h + 32);
    info->cabinetIndex = CabGetU16(h + 34);
    info->hasReserve = (flags & kFlagReserve) ? 1 : 0;
    info->hasPrevious = (flags & kFlagPrevious) ? 1 : 0;
    info->hasNext = (flags & kFlagNext) ? 2 : 0;
    return 1;
}

void Cab_CloseCabinets(CCabContext* c) {
    if (c->dataHandle != -1) c->io.close(c->dataHandle);
    if (c->headerHandle != -1) c->io.close(c->headerHandle);
    c->dataHandle = c->headerHandle = -1;
}

bool Cab_OpenCabinet(CCabContext* c, const char* name, uint16_t setId, uint16_t index) {
    size_t folderLength = strlen(c->folderPath);
    if (folderLength + strlen(name) >= sizeof(c->fullPath)) return Cab_Fail(c, kCabErrOpenCabinet);
    memcpy(c->fullPath, c->folderPath, folderLength);
    strcpy(c->fullPath + folderLength, name);
    c->headerHandle = c->io.open(c->fullPath, kCabOpenRead, kCabOpenMode);
    if (c->headerHandle == -1) return Cab_Fail(c, kCabErrOpenCabinet);
    c->dataHandle = c->io.open(c->fullPath, kCabOpenRead, kCabOpenMode);
    if (c->dataHandle == -1) return Cab_Fail(c, kCabErrOpenCabinet);

    if (!ReadExact(c, c->headerHandle, c->header, kCabHeaderSize) ||
        CabGetU32(c->header) != kSignature)
        return Cab_Fail(c, kCabErrNotCabinet);
    uint16_t version = CabGetU16(c->header + 24);
    if (version != kVersion) return Cab_Fail(c, kCabErrVersion, version);
    if (index != 0xFFFF && (CabSetId(c) != setId || CabIndex(c) != index))
        return Cab_Fail(c, kCabErrWrongCabinet);
    if (!ReadReserves(c) || !ReadSetNames(c)) return false;

    // The folder table follows; the file table is where the header says,
    // which must lie inside the file. A cabinet may hold no folder or file.
    c->folderTablePos = c->io.seek(c->headerHandle, 0, 1);
    long files = long(CabGetU32(c->header + 16));
    long end = c->folderTablePos < 0 ? -1 : c->io.seek(c->headerHandle, 0, 2);
    if (end < 0 || files > end || c->io.seek(c->headerHandle, files, 0) != files)
        return Cab_Fail(c, kCabErrCorrupt);
    if (!c->table && !(c->table = static_cast<uint8_t*>(c->io.alloc(kCabTableBuffer))))
        return Cab_Fail(c, kCabErrNoMemory);
    TableReset(c, files);
    c->filesRemaining = CabGetU16(c->header + 28);
    return NotifyCabinetInfo(c);
}

bool Cab_ReadFileEntry(CCabContext* c) {
    uint8_t e[kEntrySize];
    if (!TableRead(c, e, kEntrySize) || !TableName(c, c->fileName) || c->fileName[0] == 0)
        return Cab_Fail(c, kCabErrCorrupt);
    c->file.size = CabGetU32(e);
    c->file.offset = CabGetU32(e + 4);
    c->file.folder = CabGetU16(e + 8);
    c->file.date = CabGetU16(e + 10);
    c->file.time = CabGetU16(e + 12);
    c->file.attributes = CabGetU16(e + 14);
    uint16_t folders = CabFolderCount(c);
    bool special = c->file.folder >= kCabContinuedFrom;
    if (folders == 0 || (!special && c->file.folder >= folders)) return Cab_Fail(c, kCabErrCorrupt);
    return true;
}

bool Cab_NextCabinet(CCabContext* c) {
    FillCabinetNotification(c);
    uint16_t setId = CabSetId(c);
    uint16_t index = uint16_t(CabIndex(c) + 1);
    c->block.cabinetIndex = index;
    c->block.error = 0;
    // A failed attempt may overwrite the header and the names; retries use ours.
    uint8_t header[kCabHeaderSize];
    char next[kCabNameSize], nextDisk[kCabNameSize];
    memcpy(header, c->header, sizeof(header));
    memcpy(next, c->nextCabinet, sizeof(next));
    memcpy(nextDisk, c->nextDisk, sizeof(nextDisk));
    for (;;) {
        bool closed = true;
        if (c->dataHandle != -1 && c->io.close(c->dataHandle) != 0) closed = false;
        if (c->headerHandle != -1 && c->io.close(c->headerHandle) != 0) closed = false;
        c->dataHandle = c->headerHandle = -1;
        if (!closed) return Cab_Fail(c, kCabErrCorrupt);
        // Giving up after a failed attempt reports that attempt's error.
        if (c->notify(kCabNotifyNextCabinet, &c->block) == -1)
            return Cab_Fail(c, c->block.error ? c->block.error : int(kCabErrAborted));
        char name[kCabNameSize];
        memcpy(name, c->nextCabinet, kCabNameSize);
        bool opened = Cab_IsPlainName(name)
                          ? Cab_OpenCabinet(c, name, setId, index) && Cab_OpenFolder(c, 0, true)
                          : Cab_Fail(c, kCabErrCorrupt);
        if (opened) break;
        if (c->error->code == kCabErrAborted) return false;
        memcpy(c->header, header, sizeof(header));
        memcpy(c->nextCabinet, next, sizeof(next));
        memcpy(c->nextDisk, nextDisk, sizeof(nextDisk));
        FillCabinetNotification(c);
        c->block.cabinetIndex = index;
        c->block.error = c->error->code;
    }
    uint16_t skip = c->readSinceSkip ? uint16_t(c->filesToSkip + 1) : c->lastSkipped;
    c->lastSkipped = skip;
    for (; skip > 0 && c->filesRemaining > 0; skip--) {
        c->filesRemaining--;
        if (!Cab_ReadFileEntry(c)) return false;
    }
    c->filesToSkip = 0;
    c->readSinceSkip = 0;
    c->continuing = 1;
    return true;
}

int Cab_Copy(CCabContext* c, const char* name, const char* folder, int /*flags*/,
             CabNotifyFn notify, CabFolderFn folderCallback, void* userData) {
    ForgetReserves(c);
    c->userData = userData;
    c->notify = notify;
    c->folderCallback = folderCallback;
    c->filesToSkip = 0;
    memset(&c->block, 0, sizeof(c->block));
    bool ok = CopyText(c->folderPath, sizeof(c->folderPath), folder);
    if (!ok) Cab_Fail(c, kCabErrOpenCabinet);
    ok = ok && Cab_OpenCabinet(c, name, 0, 0xFFFF);
    if (ok) {
        c->continuing = 0;
        c->currentFolder = kCabNoFolder;
        ok = NotifyEnumerate(c) && ScanTable(c) && RunFileTable(c);
    }
    Cab_CloseCabinets(c);
    Cab_ClearCache(c, true); // a context between runs holds no folder output
    return ok ? 1 : 0;
}

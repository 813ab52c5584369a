#include <algorithm>
#include <cstring>

#include "cabplugin/cab/CabChecksum.h"
#include "cabplugin/cab/CabContext.h"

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
bool ReadDataBlock(CCabContext* c, uint32_t offset) {
    if (c->io.read(c->dataHandle, c->blockHeader, c->blockHeaderSize) != c->blockHeaderSize)
        return Cab_Fail(c, kCabErrCorrupt);
    uint32_t checksum = CabGetU32(c->blockHeader);
    uint32_t size = CabGetU16(c->blockHeader + 4);
    if (offset + size > c->allowance) return Cab_Fail(c, kCabErrCorrupt);
    uint8_t* data = c->compressed + offset;
    if (c->io.read(c->dataHandle, data, size) != int(size)) return Cab_Fail(c, kCabErrCorrupt);
    if (checksum != 0) {
        uint32_t sum = Cab_Checksum(data, size, 0);
        sum = Cab_Checksum(c->blockHeader + 4, c->blockHeaderSize - 4u, sum);
        if (sum != checksum) return Cab_Fail(c, kCabErrCorrupt);
    }
    c->blockCompressed = offset + size;
    c->blockUncompressed = CabGetU16(c->blockHeader + 6);
    memset(c->compressed + c->blockCompressed, 0, kCabInputPad);
    CabFolderBlock& b = c->folderBlock;
    b.reserve = c->blockHeaderSize > 8 ? c->blockHeader + 8 : nullptr;
    b.reserveSize = uint16_t(c->blockHeaderSize - 8);
    b.data = data;
    b.dataSize = uint16_t(size);
    b.split = (offset != 0 || c->blockUncompressed == 0) ? 1 : 0;
    b.splitOffset = uint16_t(offset);
    return NotifyFolder(c, kCabFolderBlock);
}

// Makes `folder` the current one, read from its first block.
bool SeekFolder(CCabContext* c, uint16_t folder) {
    if (c->continuing) return true;
    if (folder >= kCabContinuedTo) folder = uint16_t(CabFolderCount(c) - 1);
    if (folder == c->currentFolder) return true;
    if (!Cab_CodecReset(c) || !Cab_OpenFolder(c, folder)) return false;
    c->blockStart = 0;
    c->blockUncompressed = 0;
    return Cab_NextBlock(c);
}

// Writes the file's bytes that the block in hand holds.
bool WriteFromBlock(CCabContext* c, uint64_t* done) {
    uint64_t position = uint64_t(c->file.offset) + *done;
    uint64_t inBlock = position - c->blockStart;
    uint64_t n = std::min<uint64_t>(c->blockUncompressed - inBlock, c->file.size - *done);
    if (c->io.write(c->outputHandle, c->output + inBlock, uint32_t(n)) != int(n))
        return Cab_Fail(c, kCabErrTarget);
    *done += n;
    return true;
}

bool WriteData(CCabContext* c) {
    if (c->file.offset < c->blockStart) c->currentFolder = kCabNoFolder;
    if (!SeekFolder(c, c->file.folder)) return false;
    // A continued folder cannot be read again from its start.
    if (c->file.offset < c->blockStart) return Cab_Fail(c, kCabErrCorrupt);
    while (c->blockStart + c->blockUncompressed <= c->file.offset)
        if (!Cab_NextBlock(c)) return false;
    uint64_t done = 0;
    for (;;) {
        if (!WriteFromBlock(c, &done)) return false;
        if (done >= c->file.size) return true;
        if (!Cab_NextBlock(c)) return false;
    }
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

bool Cab_OpenFolder(CCabContext* c, uint16_t folder) {
    c->currentFolder = folder;
    if (folder >= CabFolderCount(c)) return Cab_Fail(c, kCabErrCorrupt);
    long entry = c->folderTablePos + long(folder) * c->folderEntrySize;
    if (c->io.seek(c->dataHandle, entry, 0) != entry ||
        c->io.read(c->dataHandle, c->folderEntry, c->folderEntrySize) != c->folderEntrySize)
        return Cab_Fail(c, kCabErrCorrupt);
    long first = long(CabGetU32(c->folderEntry));
    if (c->io.seek(c->dataHandle, first, 0) != first) return Cab_Fail(c, kCabErrCorrupt);
    c->blocksRemaining = CabGetU16(c->folderEntry + 4);
    if (!Cab_SetCompression(c, CabGetU16(c->folderEntry + 6))) return false;
    c->folderBlock.reserve = c->folderEntrySize > 8 ? c->folderEntry + 8 : nullptr;
    c->folderBlock.reserveSize = uint16_t(c->folderEntrySize - 8);
    c->folderBlock.folderIndex = folder;
    return NotifyFolder(c, kCabFolderOpen);
}

bool Cab_NextBlock(CCabContext* c) {
    c->blockStart += c->blockUncompressed;
    c->blockUncompressed = 0;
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
    return true;
}

bool Cab_WriteFileData(CCabContext* c) {
    if (c->file.size != 0 && !WriteData(c)) {
        c->io.close(c->outputHandle);
        c->outputHandle = -1;
        return false;
    }
    return CloseFile(c);
}

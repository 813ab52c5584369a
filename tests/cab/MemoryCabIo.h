#pragma once
// Reader callbacks over in-memory files, for tests and the fuzzer: cabinets
// are registered by name, extracted files land in memory. Process-wide.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cabplugin/cab/CabReader.h"

namespace memio {

struct Extracted {
    std::string name;
    std::vector<uint8_t> bytes;
    bool closed = false;
    std::vector<uint32_t> writes; // the count of each write call
};

struct Notice {
    int code;
    std::string name;
    int32_t error;
};

// Clears files, outputs and notices; `allocLimit` fails larger allocations.
void Reset(uint32_t allocLimit = 0xFFFFFFFF);
// Fails every allocation of exactly `size` bytes.
void FailSize(uint32_t size);
// Lets `successes` allocations of exactly `size` bytes succeed, then fails them.
void FailSizeAfter(uint32_t size, uint32_t successes);
void AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
// Opens a real file too: names not registered are read from disk.
void AllowDisk(bool allow);
// Whether requests for a scratch file ("*") are served (as after a reset).
void AllowScratch(bool allow);

void* Alloc(uint32_t size);
void Free(void* memory);
int Open(const char* name, int flags, int mode);
int Read(int handle, void* buffer, uint32_t count);
int Write(int handle, const void* buffer, uint32_t count);
// Writes the pieces as one write call (as Extract's contexts do).
int WriteV(int handle, const CabPiece* pieces, int count);
int Close(int handle);
long Seek(int handle, long offset, int origin);

// A notification handler that extracts every file (or none when `skipAll`),
// records every notice, and gives up on a next cabinet after one failure.
int Notify(int code, CabNotification* block);
void SetSkipAll(bool skip);

const std::vector<Extracted>& Outputs();
const std::vector<Notice>& Notices();
int OpenHandles();
// Bytes read from the registered files since the reset.
uint64_t BytesRead();
// Scratch files served to "*" requests.
size_t ScratchFiles();

// Runs one extraction of `name` with a fresh context; the reader's answer.
int Extract(const std::string& name, CabErrorRecord* error, const std::string& folder = "",
            CabFolderFn folderCallback = nullptr);

}  // namespace memio

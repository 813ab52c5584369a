#pragma once
// Cabinet reader: walks the file table of a cabinet (and of the cabinets its
// folders continue into) and extracts what the notification callback asks
// for. All file and memory access goes through the caller's callbacks.
#include <cstdint>

// Handles are small non-negative ints, -1 when none.
typedef void* (*CabAllocFn)(uint32_t size);
typedef void (*CabFreeFn)(void* memory);
typedef int (*CabOpenFn)(const char* name, int flags, int mode);
typedef int (*CabReadFn)(int handle, void* buffer, uint32_t count);
typedef int (*CabWriteFn)(int handle, const void* buffer, uint32_t count);
typedef int (*CabCloseFn)(int handle);
typedef long (*CabSeekFn)(int handle, long offset, int origin);
// One piece of a gather write.
struct CabPiece {
    const void* data;
    uint32_t size;
};
// Writes the pieces in order; returns the bytes written, or -1.
typedef int (*CabWriteVFn)(int handle, const CabPiece* pieces, int count);

// The caller's callbacks, as the reader and its codecs keep them.
struct CabIo {
    CabAllocFn alloc;
    CabFreeFn free;
    CabOpenFn open;
    CabReadFn read;
    CabWriteFn write;
    CabCloseFn close;
    CabSeekFn seek;
};

// Open flags the reader and its codecs pass to the open callback.
enum : int {
    kCabOpenRead = 0,       // read-only, binary
    kCabOpenScratch = 0x42, // read and write, create (the Quantum spill file)
    kCabOpenMode = 0600,    // permission: read and write
};

enum CabErrorCode : int {
    kCabErrNone = 0,
    kCabErrOpenCabinet = 1,
    kCabErrNotCabinet = 2,
    kCabErrVersion = 3,
    kCabErrCorrupt = 4,
    kCabErrNoMemory = 5,
    kCabErrCompression = 6,
    kCabErrDecompress = 7,
    kCabErrTarget = 8,
    kCabErrReserve = 9,
    kCabErrWrongCabinet = 10,
    kCabErrAborted = 11,
};

// Owned by the caller; Cab_SetError overwrites it and sets `set`.
struct CabErrorRecord {
    int code;
    int value;
    int set;
};

enum CabNotifyCode : int {
    kCabNotifyCabinetInfo = 0,
    kCabNotifyPartialFile = 1,
    kCabNotifyCopyFile = 2,
    kCabNotifyCloseFile = 3,
    kCabNotifyNextCabinet = 4,
    kCabNotifyEnumerate = 5,
};

struct CabNotification {
    int32_t size;
    char* name;
    char* name2;
    char* name3;
    void* userData;
    int32_t handle;
    uint16_t date;
    uint16_t time;
    uint16_t attributes;
    uint16_t setId;
    uint16_t cabinetIndex;
    uint16_t folderIndex; // also the file count of the enumerate notification
    int32_t error;
};
typedef int (*CabNotifyFn)(int code, CabNotification* block);

enum CabFolderCode : int { kCabFolderCabinet = 0, kCabFolderOpen = 1, kCabFolderBlock = 2 };

struct CabFolderBlock {
    int32_t code;
    void* userData;
    void* reserve;
    uint16_t reserveSize;
    uint16_t setId;        // code 0
    uint16_t cabinetIndex; // code 0
    uint16_t folderIndex;  // code 1
    void* data;            // code 2
    uint16_t dataSize;     // code 2
    uint16_t split;        // code 2
    uint16_t splitOffset;  // code 2
};
typedef int (*CabFolderFn)(CabFolderBlock* block);

struct CabInfo {
    uint32_t cabinetSize;
    uint16_t folderCount;
    uint16_t fileCount;
    uint16_t setId;
    uint16_t cabinetIndex;
    int hasReserve;
    int hasPrevious;
    int hasNext;
};

struct CCabContext;

// A new context, or null with error 5 when its allocation fails.
CCabContext* Cab_Create(CabAllocFn alloc, CabFreeFn free, CabOpenFn open, CabReadFn read,
                        CabWriteFn write, CabCloseFn close, CabSeekFn seek, int cpuType,
                        CabErrorRecord* error);
// Lets the reader write the pieces of a run of stored blocks in one call
// (without it they are joined in memory and written with the write callback).
void Cab_SetGatherWrite(CCabContext* context, CabWriteVFn writeV);
// Frees the codec, the buffers and the context; closes open cabinets. Returns 1.
int Cab_Destroy(CCabContext* context);
// Reads 36 bytes from `handle`; 1 with `info` filled for a cabinet of version
// 1.3, else 0 (error 3 with the version for another version).
int Cab_IsCabinet(CCabContext* context, int handle, CabInfo* info);
// Extracts from cabinet `folder` + `name`; 1 on success, 0 with the error set.
int Cab_Copy(CCabContext* context, const char* name, const char* folder, int flags,
             CabNotifyFn notify, CabFolderFn folderCallback, void* userData);

void Cab_SetError(CabErrorRecord* error, int code, int value);
// A cabinet name without folders: the cabinets of a set are looked up in the
// folder of the first one only.
bool Cab_IsPlainName(const char* name);

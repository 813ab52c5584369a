/*
 * Serves named byte vectors to the cabinet reader and collects what it extracts, all in one global
 * state. Extract builds a context on these callbacks; the reader opens and reads cabinets through
 * handles, Notify answers a copy request with an output handle, and Write or WriteV appends to
 * that output. Nothing is cleared between extractions, so call Reset first, then add files and set
 * switches, and read the results before the next Reset.
 */
#include "tests/cab/MemoryCabIo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace memio {

namespace {

// Handles below this index g.handles, the others index g.outputs. Closed slots are not reused, so
// the ranges stay apart for up to 1000 opens per reset.
constexpr int kOutputBase = 1000;

struct Handle {
    // Not owned: points into g.files, g.disk or g.scratch, whose elements must keep their address
    // while the handle is in use.
    std::vector<uint8_t>* file;
    long position;
    bool open;
    bool scratch;
};

struct State {
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, std::vector<uint8_t>> disk;
    std::vector<Handle> handles;
    // A deque keeps its elements in place when it grows at the end; a vector would move them and
    // leave the handles dangling.
    std::deque<std::vector<uint8_t>> scratch;
    std::vector<Extracted> outputs;
    std::vector<Notice> notices;
    uint32_t allocLimit = 0xFFFFFFFF;
    uint32_t failSize = 0;
    uint32_t budgetSize = 0;
    uint32_t budget = 0;
    bool allowDisk = false;
    bool allowScratch = true;
    bool skipAll = false;
    uint64_t bytesRead = 0;
};
State g;

std::vector<uint8_t>* Find(const std::string& name) {
    auto it = g.files.find(name);
    if (it != g.files.end()) return &it->second;
    if (!g.allowDisk) return nullptr;
    auto d = g.disk.find(name);
    if (d != g.disk.end()) return &d->second;
    if (!std::filesystem::is_regular_file(name)) return nullptr;
    std::ifstream in(name, std::ios::binary);
    // The content is kept, so later opens share one vector and the pointers in older handles stay
    // valid.
    g.disk[name] = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    return &g.disk[name];
}

}  // namespace

void Reset(uint32_t allocLimit) {
    g = State();
    g.allocLimit = allocLimit;
}

void AddFile(const std::string& name, const std::vector<uint8_t>& bytes) { g.files[name] = bytes; }
void AllowDisk(bool allow) { g.allowDisk = allow; }
void AllowScratch(bool allow) { g.allowScratch = allow; }
void SetSkipAll(bool skip) { g.skipAll = skip; }

void FailSize(uint32_t size) { g.failSize = size; }

void FailSizeAfter(uint32_t size, uint32_t successes) {
    g.budgetSize = size;
    g.budget = successes;
}

void* Alloc(uint32_t size) {
    // With failSize at its default of 0, a request for zero bytes gets null.
    if (size > g.allocLimit || size == g.failSize) return nullptr;
    if (g.budgetSize && size == g.budgetSize) {
        // After FailSizeAfter(64, 2), two requests for 64 bytes bring the budget to 0 and the
        // third gets null. Other sizes do not touch the budget.
        if (g.budget == 0) return nullptr;
        g.budget--;
    }
    return malloc(size);
}
void Free(void* memory) { free(memory); }

int Open(const char* name, int, int) {
    if (name[0] == '*' && name[1] == 0) {
        if (!g.allowScratch) return -1;
        uint32_t size;
        // The wanted size sits in the four bytes after the name's terminator. They may be
        // unaligned, hence the memcpy.
        memcpy(&size, name + 2, 4);
        g.scratch.emplace_back(size);
        g.handles.push_back(Handle{&g.scratch.back(), 0, true, true});
        return int(g.handles.size() - 1);
    }
    std::vector<uint8_t>* file = Find(name);
    if (!file) return -1;
    g.handles.push_back(Handle{file, 0, true, false});
    return int(g.handles.size() - 1);
}

int Read(int handle, void* buffer, uint32_t count) {
    if (handle < 0 || size_t(handle) >= g.handles.size() || !g.handles[handle].open) return -1;
    Handle& h = g.handles[handle];
    long size = long(h.file->size());
    // Seek may leave the position past the end, where a read returns 0. With 10 bytes, position 8
    // and count 5, the read returns 2.
    long n = h.position >= size ? 0 : std::min<long>(count, size - h.position);
    if (n > 0) memcpy(buffer, h.file->data() + h.position, size_t(n));
    h.position += n;
    if (!h.scratch) g.bytesRead += uint64_t(n);
    return int(n);
}

int Write(int handle, const void* buffer, uint32_t count) {
    if (handle >= 0 && size_t(handle) < g.handles.size() && g.handles[handle].scratch) {
        Handle& h = g.handles[handle];
        // Only scratch files grow; a gap left by an earlier seek is filled with zeros.
        if (h.file->size() < size_t(h.position) + count) h.file->resize(size_t(h.position) + count);
        memcpy(h.file->data() + h.position, buffer, count);
        h.position += count;
        return int(count);
    }
    if (handle < kOutputBase || size_t(handle - kOutputBase) >= g.outputs.size()) return -1;
    auto* p = static_cast<const uint8_t*>(buffer);
    Extracted& out = g.outputs[size_t(handle - kOutputBase)];
    out.bytes.insert(out.bytes.end(), p, p + count);
    out.writes.push_back(count);
    return int(count);
}

int WriteV(int handle, const CabPiece* pieces, int count) {
    if (handle < kOutputBase || size_t(handle - kOutputBase) >= g.outputs.size()) return -1;
    Extracted& out = g.outputs[size_t(handle - kOutputBase)];
    uint32_t total = 0;
    for (int i = 0; i < count; i++) {
        auto* p = static_cast<const uint8_t*>(pieces[i].data);
        out.bytes.insert(out.bytes.end(), p, p + pieces[i].size);
        total += pieces[i].size;
    }
    // Pieces of 10, 20 and 5 bytes leave a single entry of 35.
    out.writes.push_back(total);
    return int(total);
}

int Close(int handle) {
    // Outputs have no entry in g.handles; Notify marks them closed.
    if (handle >= kOutputBase) return 0;
    if (handle < 0 || size_t(handle) >= g.handles.size() || !g.handles[handle].open) return -1;
    g.handles[handle].open = false;
    return 0;
}

long Seek(int handle, long offset, int origin) {
    if (handle < 0 || size_t(handle) >= g.handles.size() || !g.handles[handle].open) return -1;
    Handle& h = g.handles[handle];
    long base = origin == 0 ? 0 : origin == 1 ? h.position : long(h.file->size());
    if (base + offset < 0) return -1;
    h.position = base + offset;
    return h.position;
}

int Notify(int code, CabNotification* block) {
    g.notices.push_back(Notice{code, block->name ? block->name : "", block->error});
    switch (code) {
    case kCabNotifyCopyFile:
        if (g.skipAll) return 0;
        g.outputs.push_back(Extracted{block->name, {}, false, {}});
        // The first output gets handle 1000, the second 1001.
        return int(kOutputBase + g.outputs.size() - 1);
    case kCabNotifyCloseFile:
        // at() throws for a handle that is not an output's.
        g.outputs.at(size_t(block->handle - kOutputBase)).closed = true;
        return 1;
    case kCabNotifyNextCabinet: return block->error ? -1 : 0;
    default: return 0;
    }
}

const std::vector<Extracted>& Outputs() { return g.outputs; }
const std::vector<Notice>& Notices() { return g.notices; }

size_t ScratchFiles() { return g.scratch.size(); }
uint64_t BytesRead() { return g.bytesRead; }

int OpenHandles() {
    int n = 0;
    for (const Handle& h : g.handles) n += h.open ? 1 : 0;
    return n;
}

int Extract(const std::string& name, CabErrorRecord* error, const std::string& folder,
            CabFolderFn folderCallback) {
    *error = CabErrorRecord{0, 0, 0};
    CCabContext* c = Cab_Create(Alloc, Free, Open, Read, Write, Close, Seek, 1, error);
    if (!c) return 0;
    Cab_SetGatherWrite(c, WriteV);
    int result = Cab_Copy(c, name.c_str(), folder.c_str(), 0, Notify, folderCallback, nullptr);
    Cab_Destroy(c);
    return result;
}

}  // namespace memio

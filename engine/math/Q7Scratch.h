#pragma once
// Scratch arena: a bump allocator over one 16 MiB block for the temporary
// blocks of the file loaders. Nothing is freed one by one; a block stays
// valid until the arena wraps around to its start.
//
// Requests the block cannot hold whole come from the heap instead of running
// past its end. While a CQ7ScratchScope is open (a loader's live temporaries)
// the arena never wraps: a request that would wrap also comes from the heap.
// Heap blocks are freed when the outermost scope closes, or, outside any
// scope, by the next heap request or wrap (the same lifetime as arena blocks).
#include <cstddef>
#include <cstdint>
#include <vector>

class CQ7Scratch {
public:
    static const size_t kDefaultSize = 0x1000000;

    explicit CQ7Scratch(size_t size = kDefaultSize);
    ~CQ7Scratch();
    CQ7Scratch(const CQ7Scratch&) = delete;
    CQ7Scratch& operator=(const CQ7Scratch&) = delete;

    // n bytes aligned to 32; null only when even the heap refuses.
    void* Alloc(size_t n);

    uint8_t* Start() const { return m_start; }
    uint8_t* Current() const { return m_current; }
    size_t Size() const { return m_size; }
    // Moves the bump position to start + offset (offset is clamped to the size).
    void SetOffset(size_t offset);

private:
    friend class CQ7ScratchScope;
    void* HeapAlloc(size_t n);
    void FreeHeapBlocks();

    uint8_t* m_start = nullptr;
    uint8_t* m_current = nullptr;
    size_t m_size = 0;
    int m_scopes = 0;
    std::vector<void*> m_heapBlocks;
};

// Marks the lifetime of a loader's temporaries: blocks allocated while it is
// open stay valid until it closes.
class CQ7ScratchScope {
public:
    explicit CQ7ScratchScope(CQ7Scratch& arena) : m_arena(arena) { ++m_arena.m_scopes; }
    ~CQ7ScratchScope();
    CQ7ScratchScope(const CQ7ScratchScope&) = delete;
    CQ7ScratchScope& operator=(const CQ7ScratchScope&) = delete;

private:
    CQ7Scratch& m_arena;
};

extern CQ7Scratch g_Scratch;
extern const size_t g_ScratchSize;

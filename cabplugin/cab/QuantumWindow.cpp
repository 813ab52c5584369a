/*
 * Holds the sliding window in one memory block or, when that cannot be allocated, in a set of
 * pages backed by a spill file. The pages form a list from most to least recently used; a missing
 * page takes over the tail, which is stored first if dirty. Paged writes go to `current` at
 * `currentOffset`, so after a reset positions must start at 0 and advance without gaps. A failed
 * paged write or copy sets `failed`, which stops further paged output until the next reset.
 */
#include "cabplugin/cab/QuantumWindow.h"

#include <cstring>

#include "cabplugin/cab/Quantum.h"

namespace {

// A copy shorter than a page can touch two source pages besides the page being written.
constexpr uint32_t kMinPages = 3;

void Unlink(QuantumWindow* w, QuantumPage* p) {
    (p->previous ? p->previous->next : w->head) = p->next;
    (p->next ? p->next->previous : w->tail) = p->previous;
    p->previous = p->next = nullptr;
}

void PushHead(QuantumWindow* w, QuantumPage* p) {
    p->next = w->head;
    p->previous = nullptr;
    if (w->head) w->head->previous = p;
    w->head = p;
    if (!w->tail) w->tail = p;
}

// Moves whole kQuantumPageSize records even when the window uses smaller pages; a short transfer
// counts as failure.
bool Transfer(QuantumWindow* w, int32_t index, QuantumPage* p, bool store) {
    long at = long(index) * long(kQuantumPageSize);
    if (w->io.seek(w->spill, at, 0) != at) return false;
    int n = store ? w->io.write(w->spill, p->data, kQuantumPageSize)
                  : w->io.read(w->spill, p->data, kQuantumPageSize);
    return n == int(kQuantumPageSize);
}

// Makes page `index` resident and most recently used. Null means that no page could be given up, a
// transfer failed, or the page to be read has no contents yet.
QuantumPage* GetPage(QuantumWindow* w, uint32_t index, bool forWrite) {
    QuantumPageSlot& slot = w->table[index];
    if (QuantumPage* p = slot.resident) {
        Unlink(w, p);
        PushHead(w, p);
        p->dirty = p->dirty || forWrite;
        return p;
    }
    QuantumPage* p = w->tail;
    // The page being written must stay resident; NextPage clears `current` first so that a
    // finished page can go.
    if (p == w->current) return nullptr;
    if (p->index >= 0) {
        w->table[p->index].resident = nullptr;
        if (p->dirty) {
            if (!Transfer(w, p->index, p, true)) return nullptr;
            w->table[p->index].written = true;
        }
        p->index = -1;
    }
    Unlink(w, p);
    PushHead(w, p);
    slot.resident = p;
    // Earlier contents are loaded even for writing, because matches can still reach bytes that the
    // new pass has not overwritten.
    if (slot.written) {
        if (!Transfer(w, int32_t(index), p, false)) {
            slot.resident = nullptr;
            return nullptr;
        }
    } else if (!forWrite) {
        slot.resident = nullptr;
        return nullptr;
    }
    p->dirty = forWrite;
    p->index = int32_t(index);
    return p;
}

bool OpenSpill(QuantumWindow* w) {
    if (!w->io.open) return false;
    char request[6] = {'*', 0};
    // For a window of 0x8000 bytes the size is sent as 00 80 00 00.
    for (int i = 0; i < 4; i++) request[2 + i] = char((w->size >> (8 * i)) & 0xFF);
    w->spill = w->io.open(request, kCabOpenScratch, kCabOpenMode);
    if (w->spill == -1) return false;
    w->pageBytes = w->size < kQuantumPageSize ? w->size : kQuantumPageSize;
    w->pageCount = w->size / w->pageBytes;
    uint32_t records = w->pageCount < kMinPages ? kMinPages : w->pageCount;
    w->table = static_cast<QuantumPageSlot*>(w->io.alloc(records * sizeof(QuantumPageSlot)));
    if (!w->table) {
        w->io.close(w->spill);
        w->spill = -1;
        return false;
    }
    uint32_t had = 0;
    // Fewer pages than the window has will do, down to kMinPages; the spill file holds the rest.
    for (; had < records; had++) {
        auto* p = static_cast<QuantumPage*>(w->io.alloc(sizeof(QuantumPage)));
        if (!p) break;
        memset(p, 0, sizeof(*p));
        PushHead(w, p);
    }
    if (had < kMinPages) {
        QuantumWindow_Free(w);
        return false;
    }
    // The table is still uninitialised here; the reset fills it and makes page 0 current.
    return QuantumWindow_Reset(w);
}

void NextPage(QuantumWindow* w, uint32_t position) {
    if (w->currentOffset < w->pageBytes) return;
    uint32_t index = (position & w->mask) / w->pageBytes;
    w->current = nullptr;
    QuantumPage* p = GetPage(w, index, true);
    if (!p) {
        w->failed = true;
        return;
    }
    w->current = p;
    w->currentOffset = 0;
}

}  // namespace

bool QuantumWindow_Init(QuantumWindow* w, const CabIo& io, uint32_t size) {
    memset(w, 0, sizeof(*w));
    w->io = io;
    w->size = size;
    w->mask = size - 1;
    // QuantumWindow_Free takes -1 to mean that there is no spill file to close.
    w->spill = -1;
    w->memory = static_cast<uint8_t*>(io.alloc(size));
    if (w->memory) {
        memset(w->memory, 0, size);
        return true;
    }
    return OpenSpill(w);
}

void QuantumWindow_Free(QuantumWindow* w) {
    if (w->memory) w->io.free(w->memory);
    while (QuantumPage* p = w->head) {
        Unlink(w, p);
        w->io.free(p);
    }
    if (w->table) w->io.free(w->table);
    if (w->spill != -1) w->io.close(w->spill);
    w->memory = nullptr;
    w->table = nullptr;
    w->spill = -1;
}

bool QuantumWindow_Reset(QuantumWindow* w) {
    w->failed = false;
    if (w->memory) {
        memset(w->memory, 0, w->size);
        return true;
    }
    // With index and dirty cleared, old contents are dropped without being stored.
    for (QuantumPage* p = w->head; p; p = p->next) {
        p->index = -1;
        p->dirty = false;
    }
    for (uint32_t i = 0; i < w->pageCount; i++) w->table[i] = QuantumPageSlot{nullptr, false};
    w->current = nullptr;
    w->current = GetPage(w, 0, true);
    w->currentOffset = 0;
    return w->current != nullptr;
}

void QuantumWindow_Put(QuantumWindow* w, uint32_t position, uint8_t byte) {
    if (w->memory) {
        w->memory[position & w->mask] = byte;
        return;
    }
    if (w->failed || !w->current) {
        w->failed = true;
        return;
    }
    NextPage(w, position);
    if (w->failed) return;
    w->current->data[w->currentOffset++] = byte;
}

void QuantumWindow_Copy(QuantumWindow* w, uint32_t position, uint32_t source, uint32_t length,
                        uint8_t* out) {
    if (w->memory) {
        // Going byte by byte lets an overlapping match read bytes it has just written.
        for (uint32_t i = 0; i < length; i++) {
            uint8_t b = w->memory[(source + i) & w->mask];
            w->memory[(position + i) & w->mask] = b;
            out[i] = b;
        }
        return;
    }
    if (w->failed || !w->current) {
        w->failed = true;
        return;
    }
    // Source pages of earlier matches may have pushed the write page to the tail, where GetPage
    // would give up; this puts it back at the head.
    GetPage(w, uint32_t(w->current->index), true);
    for (uint32_t i = 0; i < length && !w->failed;) {
        uint32_t from = (source + i) & w->mask;
        QuantumPage* page = GetPage(w, from / w->pageBytes, false);
        NextPage(w, position + i);
        if (!page || w->failed) {
            w->failed = true;
            return;
        }
        // A run ends with the source page, the write page or the match, whichever comes first:
        // with 4096-byte pages, source 4090, write offset 100 and length 10, it takes 6 bytes,
        // then 4 from the next page.
        uint32_t run = w->pageBytes - from % w->pageBytes;
        if (run > w->pageBytes - w->currentOffset) run = w->pageBytes - w->currentOffset;
        if (run > length - i) run = length - i;
        for (uint32_t k = 0; k < run; k++) {
            uint8_t b = page->data[from % w->pageBytes + k];
            w->current->data[w->currentOffset++] = b;
            out[i + k] = b;
        }
        i += run;
    }
}

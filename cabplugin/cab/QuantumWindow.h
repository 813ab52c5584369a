#pragma once
// The Quantum window: whole in memory, or paged through a spill file with a
// most-recently-used list of 4096-byte pages (internal).
#include <cstdint>

#include "cabplugin/cab/CabReader.h"

struct QuantumPage {
    QuantumPage* previous;
    QuantumPage* next;
    int32_t index; // -1 when empty
    bool dirty;
    uint8_t data[4096];
};

struct QuantumPageSlot {
    QuantumPage* resident;
    bool written;
};

struct QuantumWindow {
    CabIo io;
    uint32_t size;
    uint32_t mask;
    uint8_t* memory; // null in spill mode
    // Spill mode.
    int spill;
    uint32_t pageCount;  // pages the window spans
    uint32_t pageBytes;  // bytes of a page in use: min(4096, size)
    QuantumPageSlot* table;
    QuantumPage* head;
    QuantumPage* tail;
    QuantumPage* current;
    uint32_t currentOffset;
    bool failed;
};

// Sets up memory or spill mode; false when neither works.
bool QuantumWindow_Init(QuantumWindow* w, const CabIo& io, uint32_t size);
void QuantumWindow_Free(QuantumWindow* w);
// Back to position 0 with no page holding data.
bool QuantumWindow_Reset(QuantumWindow* w);
// Appends one byte at window position `position` (the running output count).
void QuantumWindow_Put(QuantumWindow* w, uint32_t position, uint8_t byte);
// Copies `length` bytes from masked `source` to the window at `position`,
// also into `out`. Sets `failed` when a page cannot be had.
void QuantumWindow_Copy(QuantumWindow* w, uint32_t position, uint32_t source, uint32_t length,
                        uint8_t* out);

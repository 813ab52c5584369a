#pragma once
// Quantum's adaptive frequency models and slot tables, shared by the decoder
// and by encoders of test data. Entry i holds the summed frequency of the
// symbols in entries i and after; the last entry is a sentinel of 0.
#include <cstdint>

struct QuantumModelEntry {
    uint16_t cumulative;
    uint16_t symbol;
};

struct QuantumModel {
    unsigned count;
    int rescale;
    QuantumModelEntry entries[65];
};

constexpr unsigned kQuantumPositionSlots = 42;
constexpr unsigned kQuantumLengthSlots = 27;

struct QuantumSlots {
    uint32_t positionBase[kQuantumPositionSlots];
    uint8_t positionExtra[kQuantumPositionSlots];
    uint32_t lengthBase[kQuantumLengthSlots];
    uint8_t lengthExtra[kQuantumLengthSlots];
};

inline const QuantumSlots& Quantum_Slots() {
    static const QuantumSlots slots = [] {
        QuantumSlots s{};
        uint32_t base = 0;
        for (unsigned i = 0; i < kQuantumPositionSlots; i++) {
            s.positionExtra[i] = uint8_t(i < 4 ? 0 : (i - 2) / 2);
            s.positionBase[i] = base;
            base += 1u << s.positionExtra[i];
        }
        base = 0;
        for (unsigned i = 0; i < kQuantumLengthSlots; i++) {
            s.lengthExtra[i] = uint8_t(i < 6 || i == 26 ? 0 : (i - 2) / 4);
            s.lengthBase[i] = base;
            base += 1u << s.lengthExtra[i];
        }
        return s;
    }();
    return slots;
}

// The seven models of a window: selector, four literal ranges, match
// length, and positions for matches of length 3, 4 and longer.
struct QuantumModels {
    QuantumModel selector;
    QuantumModel literals[4];
    QuantumModel lengths;
    QuantumModel position3, position4, positionLong;
};

inline void Quantum_InitModel(QuantumModel* m, unsigned count) {
    m->count = count;
    m->rescale = 4;
    for (unsigned i = 0; i <= count; i++) m->entries[i] = QuantumModelEntry{uint16_t(count - i), uint16_t(i)};
}

inline unsigned Quantum_SlotsBelow(uint32_t limit, uint32_t windowSize) {
    const QuantumSlots& s = Quantum_Slots();
    unsigned n = 0;
    while (n < kQuantumPositionSlots && s.positionBase[n] < limit && s.positionBase[n] < windowSize) n++;
    return n;
}

inline void Quantum_InitModels(QuantumModels* m, uint32_t windowSize) {
    Quantum_InitModel(&m->selector, 7);
    for (QuantumModel& literal : m->literals) Quantum_InitModel(&literal, 64);
    Quantum_InitModel(&m->lengths, kQuantumLengthSlots);
    Quantum_InitModel(&m->position3, Quantum_SlotsBelow(4096, windowSize));
    Quantum_InitModel(&m->position4, Quantum_SlotsBelow(0x40000, windowSize));
    Quantum_InitModel(&m->positionLong, Quantum_SlotsBelow(0xFFFFFFFF, windowSize));
}

// Halves the frequencies, or every fourth time (then every fiftieth) rebuilds
// the model sorted by falling frequency.
inline void Quantum_Rescale(QuantumModel* m) {
    QuantumModelEntry* e = m->entries;
    if (--m->rescale != 0) {
        for (int i = int(m->count) - 1; i >= 0; i--) {
            e[i].cumulative >>= 1;
            if (e[i].cumulative <= e[i + 1].cumulative) e[i].cumulative = uint16_t(e[i + 1].cumulative + 1);
        }
        return;
    }
    m->rescale = 50;
    for (unsigned i = 0; i < m->count; i++) {
        unsigned own = unsigned(e[i].cumulative - e[i + 1].cumulative);
        e[i].cumulative = uint16_t((own + 1) / 2);
    }
    for (unsigned i = 0; i + 1 < m->count; i++)
        for (unsigned j = i + 1; j < m->count; j++)
            if (e[j].cumulative > e[i].cumulative) {
                QuantumModelEntry t = e[i];
                e[i] = e[j];
                e[j] = t;
            }
    for (int i = int(m->count) - 1; i >= 0; i--) e[i].cumulative = uint16_t(e[i].cumulative + e[i + 1].cumulative);
}

// After coding entry i: its frequency rises by 8.
inline void Quantum_Update(QuantumModel* m, unsigned i) {
    for (unsigned k = 0; k <= i; k++) m->entries[k].cumulative = uint16_t(m->entries[k].cumulative + 8);
    if (m->entries[0].cumulative > 3800) Quantum_Rescale(m);
}

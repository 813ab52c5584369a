// Save-slot files: their names are read whatever the file holds, and a game
// is loaded only from a whole, sound competition slot, with every text of the
// block terminated; a refused load leaves the running block as it was.
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "game/framework/VelmGlobals.h"
#include "game/framework/data/AthleteRecord.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

namespace {

Bytes SlotFile(const char* name, int used, const std::vector<uint8_t>& body) {
    const std::string bytes = Slots_FileBytes(name, used, body.data(), body.size());
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    std::vector<uint8_t> state(static_cast<size_t>(kArcadeStateSize), 0);
    const int32_t head[3] = {1, 1, 9};  // handicap, sex, country
    std::memcpy(state.data(), head, sizeof head);
    seeds->push_back({"saved", SlotFile("GARA1", 1, state)});
    seeds->push_back({"new", SlotFile(kSlotEmptyName, 0, {})});
    seeds->push_back({"short", SlotFile("GARA2", 1, std::vector<uint8_t>(state.begin(), state.begin() + 100))});
}

void Run(const uint8_t* data, size_t size) {
    g_nPaises = 10;
    g_iTipoSlots = 0;
    mkdir("sav", 0777);
    WriteFile("sav/arcad000.sav", data, size);
    LeeNombresSlots();
    for (const char* name : g_aszNombresSlots)
        if (strnlen(name, kSlotNameSize) >= static_cast<size_t>(kSlotNameSize)) __builtin_trap();
    uint8_t before[kArcadeStateSize];
    ArcadeState_ToBytes(before);
    if (CargaSlot(0) == 1) {
        for (const CountryRecord& c : MiVPartida.e)
            if (strnlen(c.szPais, sizeof c.szPais) >= sizeof c.szPais) __builtin_trap();
    } else {
        uint8_t after[kArcadeStateSize];
        ArcadeState_ToBytes(after);
        if (std::memcmp(before, after, sizeof before) != 0) __builtin_trap();
    }
    if (strnlen(g_aszNombresSlots[0], kSlotNameSize) >= static_cast<size_t>(kSlotNameSize)) __builtin_trap();
}

}  // namespace q7fuzz

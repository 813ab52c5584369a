// The arcade state of save slots and replays: the whole state is taken only
// when complete and sound, with every text terminated.
#include <cstdio>
#include <cstring>

#include "game/framework/VelmGlobals.h"
#include "game/framework/services/venue/GameBlock.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    Bytes state(static_cast<size_t>(kArcadeStateSize), 0);
    const int32_t head[3] = {1, 0, 2};
    std::memcpy(state.data(), head, sizeof head);
    seeds->push_back({"state", state});
}

void Run(const uint8_t* data, size_t size) {
    g_nPaises = 10;
    WriteFile("arcade.sav", data, size);
    FILE* file = std::fopen("arcade.sav", "rb");
    if (!file) return;
    if (ArcadeState_Read(file)) {
        for (const CountryRecord& c : MiVPartida.e)
            if (std::strlen(c.szPais) >= sizeof c.szPais || std::strlen(c.p[13].szPiel) >= sizeof c.p[13].szPiel)
                __builtin_trap();
    }
    std::fclose(file);
}

}  // namespace q7fuzz

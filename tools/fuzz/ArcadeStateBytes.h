#pragma once
// The arcade state of the game block in memory, as the game writes it into
// saves and replay files (the replay targets' seeds).
#include <cstdio>
#include <cstdlib>

#include "game/framework/services/venue/GameBlock.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

inline Bytes ArcadeStateBytes() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory) return {};
    const bool written = ArcadeState_Write(memory);
    std::fclose(memory);
    Bytes out;
    if (written) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace q7fuzz

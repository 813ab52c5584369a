// The races' replay files, checked whole before anything is taken (no
// graphics here: the fuzz target links this file alone).
#include <cstring>
#include <string>

#include "game/events/track/CarreraReplay.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/data/AthleteRecord.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/files.h"

bool CarreraReplay_Comprueba(const uint8_t* file, size_t size, int capacity, int frameSize, CuadrosValidos valid) {
    // The size is tested before the header is copied, so a short file is never read past its end.
    if (!file || size < sizeof(ReplayHeader) || frameSize <= 0) return false;
    ReplayHeader header;
    std::memcpy(&header, file, sizeof header);
    if (header.iFrames < 1 || header.iFrames > capacity || header.iEstadio < 0 || header.iEstadio >= kNumEstadios)
        return false;
    const size_t head = sizeof(ReplayHeader) + static_cast<size_t>(kArcadeStateSize);
    // The size must match exactly: 100 sprint frames need 12800 bytes after the head, and one byte
    // more or less is refused. This also guarantees that `valid` gets iFrames complete frames.
    if (size != head + static_cast<size_t>(header.iFrames) * static_cast<size_t>(frameSize)) return false;
    return !valid || valid(file + head, header.iFrames);
}

bool CarreraReplay_Carga(int n, uint8_t* frames, int capacity, int frameSize, int event, CuadrosValidos valid) {
    char name[32];
    Replay_FileName(n, name, sizeof name);
    std::string file;
    if (!platform::ReadWholeFile(name, &file)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    // The check and the load work on the same bytes in memory, and a failed check stops before
    // Replay_LoadBytes, so `frames` stays untouched.
    return CarreraReplay_Comprueba(bytes, file.size(), capacity, frameSize, valid) &&
           Replay_LoadBytes(bytes, file.size(), frames, capacity, frameSize, event);
}

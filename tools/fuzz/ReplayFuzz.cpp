// Replay files "rep\rep%05d.sav": a file is taken only whole and sound (the
// header's text terminated, its frames within the buffer); a refused file
// leaves the game block as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/framework/VelmGlobals.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/files.h"
#include "tools/fuzz/ArcadeStateBytes.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {
namespace {

constexpr int kFrameSize = 36;
// Together with kFrameSize this fixes the frame buffer at 64 * 36 = 2304 bytes. Both numbers also
// go to Replay_Load, so the limit it is told and the memory it gets must change together.
constexpr int kCapacity = 64;

// Takes the event number from the input itself, so that a mutated file can still agree with the
// event asked for. The size test keeps the four-byte copy at offset 52 within the input; shorter
// input gets 7, the iPrueba of the seed.
int EventOf(const uint8_t* data, size_t size) {
    int32_t event = 7;
    if (size >= 56) std::memcpy(&event, data + 52, sizeof event);
    return event;
}

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    g_nPaises = 10;
    // The globals are filled before ArcadeStateBytes is called, since that call takes no argument
    // to say which state is wanted.
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    std::strcpy(MiVPartida.e[0].szPais, "ITALIA");
    ReplayHeader header = {};
    std::strcpy(header.szTexto, "Salto de altura/ROSSI/2.31");
    header.iPrueba = 7;
    header.iFrames = 5;
    header.iEstadio = 4;
    Bytes file(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    const Bytes state = ArcadeStateBytes();
    file.insert(file.end(), state.begin(), state.end());
    // Five frames of 36 bytes, filled with 1 to 5, add the 180 bytes that iFrames announces.
    for (int f = 0; f < header.iFrames; ++f) file.insert(file.end(), kFrameSize, static_cast<uint8_t>(f + 1));
    seeds->push_back({"replay", file});
}

void Run(const uint8_t* data, size_t size) {
    g_nPaises = 10;
    if (!platform::MakeDirectory("rep")) std::abort();
    WriteFile("rep/rep00000.sav", data, size);
    // The copy is taken before the load, because only then can a refusal be checked byte for byte
    // against the earlier block.
    auto before = std::make_unique<PartidaData>(MiVPartida);
    auto frames = std::make_unique<uint8_t[]>(static_cast<size_t>(kCapacity) * kFrameSize);
    if (Replay_Load(0, frames.get(), kCapacity, kFrameSize, EventOf(data, size))) {
        if (std::strlen(g_ReplayHeader.szTexto) >= sizeof g_ReplayHeader.szTexto) __builtin_trap();
        if (g_ReplayHeader.iFrames < 0 || g_ReplayHeader.iFrames > kCapacity) __builtin_trap();
        for (const CountryRecord& c : MiVPartida.e)
            if (std::strlen(c.szPais) >= sizeof c.szPais || std::strlen(c.p[0].szModelo) >= sizeof c.p[0].szModelo)
                __builtin_trap();
    } else if (std::memcmp(before.get(), &MiVPartida, sizeof MiVPartida) != 0) {
        __builtin_trap();  // a refused file changed the game block
    }
}

}  // namespace q7fuzz

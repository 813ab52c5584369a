// The races' replay files (sprints, hurdles, relays, swimming): the first
// byte picks the race, the rest is "rep\rep00000.sav". A file is taken only
// whole, with every frame passing its race's check; a refused file leaves
// the frames and the game block as they were.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/events/swimming/Natacion.h"
#include "game/events/track/CarreraReplay.h"
#include "game/events/track/RelevosModelo.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/files.h"
#include "tools/fuzz/ArcadeStateBytes.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {
namespace {

// Room in frames, not bytes. The seeds hold 2 to 5 frames, so they fit, and a header claiming more
// than 12 must not be taken.
constexpr int kCapacity = 12;
// Not zero, because the frames are largely zeros and a stray write of them would not show against
// a zeroed buffer.
constexpr uint8_t kUntouched = 0xA5;

// frameSize is the stride of a frame both in the file and in the buffer; valid is null for the
// races that bring no check of their own.
struct Race {
    int event, frameSize;
    CuadrosValidos valid;
};
// The position here is the kind used everywhere below: Run picks it with the first byte modulo 4,
// File branches on 2 and 3, and the names in Seeds follow the same order.
const Race kRaces[4] = {{0, static_cast<int>(sizeof(CuadroCarrera)), nullptr},
                        {3, static_cast<int>(sizeof(CuadroVallas)), nullptr},
                        {17, static_cast<int>(sizeof(CuadroRelevos)), Relevos_CuadrosRepe},
                        {19, static_cast<int>(sizeof(CuadroNatacion)), Natacion_CuadrosValidos}};

// The game block is global and outlives a run, so both Seeds and Run start from this same known
// state.
void NewBlock() {
    g_nPaises = 10;
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    std::strcpy(MiVPartida.e[0].szPais, "ITALIA");
}

// A file as the races write it: `frames` frames of the race, posed along
// the lanes as a recording would leave them.
Bytes File(int kind, int frames) {
    const Race& r = kRaces[kind];
    ReplayHeader header = {};
    std::snprintf(header.szTexto, sizeof header.szTexto, "Carrera %d/ITALIA/22.41", r.event);
    header.iPrueba = r.event;
    header.iFrames = frames;
    header.iEstadio = kind == 3 ? 14 : 2;
    // The layout is header, arcade state, then the frames back to back with nothing after them;
    // Run's size check counts on exactly that.
    Bytes file(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    const Bytes state = ArcadeStateBytes();
    file.insert(file.end(), state.begin(), state.end());
    for (int f = 0; f < frames; ++f) {
        Bytes frame(static_cast<size_t>(r.frameSize), 0);
        if (kind == 2) {
            CuadroRelevos q = {};
            for (int t = 0; t < 8; ++t) {
                // Multiplying first spreads the four legs over the recording: with the relay
                // seed's 4 frames, f = 0, 1, 2, 3 gives legs 0, 1, 2, 3. As f stays below frames,
                // the leg never reaches 4.
                q.aiActual[t] = f * 4 / frames;
                q.afX[q.aiActual[t]][t] = 2273.0f - 10.0f * f;
                q.aiVisible[q.aiActual[t]][t] = 1;
            }
            std::memcpy(frame.data(), &q, sizeof q);
        } else if (kind == 3) {
            CuadroNatacion q = {};
            for (int i = 0; i < 8; ++i) {
                q.aiAnim[i] = NAT_NADO;
                q.aiCuadro[i] = static_cast<int16_t>(f % 11);
                q.afX[i] = 1290.0f - 40.0f * f;
                q.afZ[i] = 250.0f * i;
                q.afRumbo[i] = kRumboIda;
                q.aaiVisibleEf[EF_ESTELA][i] = 1;
                q.aafPosEf[EF_ESTELA][i][1] = 283.0f;
            }
            std::memcpy(frame.data(), &q, sizeof q);
        } else {
            // Sprint and hurdles share this branch. A hurdles frame is sized by CuadroVallas, so
            // this fills only its front and the rest stays zero; CuadroCarrera must not outgrow
            // it, or the copy would overrun the frame.
            CuadroCarrera q = {};
            for (int i = 0; i < 8; ++i) {
                q.aiAnim[i] = 2;
                q.aiCuadro[i] = static_cast<int16_t>(f);
                q.afX[i] = 10.0f * f;
                q.afZ[i] = 120.0f * i;
            }
            std::memcpy(frame.data(), &q, sizeof q);
        }
        file.insert(file.end(), frame.begin(), frame.end());
    }
    return file;
}

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    NewBlock();
    const char* const names[4] = {"sprint", "hurdles", "relay", "swimming"};
    for (int kind = 0; kind < 4; ++kind) {
        Bytes seed(1, static_cast<uint8_t>(kind));
        // Gives 2, 3, 4 and 5 frames, so the relay gets one frame for each leg.
        const Bytes file = File(kind, kind + 2);
        seed.insert(seed.end(), file.begin(), file.end());
        seeds->push_back({names[kind], seed});
    }
}

void Run(const uint8_t* data, size_t size) {
    NewBlock();
    // The directory has to be there before the file is written. Failing here is a fault of the
    // set-up, not of the input.
    if (!platform::MakeDirectory("rep")) std::abort();
    Input in(data, size);
    const Race& race = kRaces[in.Byte() % 4];
    const Bytes file = in.Rest();
    WriteFile("rep/rep00000.sav", file.data(), file.size());
    const size_t bytes = static_cast<size_t>(kCapacity) * static_cast<size_t>(race.frameSize);
    auto frames = std::make_unique<uint8_t[]>(bytes);
    std::memset(frames.get(), kUntouched, bytes);
    // Copied after NewBlock and before the load, to compare with when the file is refused.
    auto before = std::make_unique<PartidaData>(MiVPartida);
    if (CarreraReplay_Carga(0, frames.get(), kCapacity, race.frameSize, race.event, race.valid)) {
        const int n = g_ReplayHeader.iFrames;
        if (n < 1 || n > kCapacity || g_ReplayHeader.iEstadio < 0 || g_ReplayHeader.iEstadio > 14) __builtin_trap();
        if (std::strlen(g_ReplayHeader.szTexto) >= sizeof g_ReplayHeader.szTexto) __builtin_trap();
        // A taken file has to match its frame count to the byte. With n = 2 that is 64 bytes of
        // header, the arcade state and two frames; one byte more or less traps.
        if (file.size() != 64 + static_cast<size_t>(kArcadeStateSize) + static_cast<size_t>(n) * race.frameSize)
            __builtin_trap();
        // The frames are the file's tail, so they are found by counting back from its end. The
        // size check above keeps this subtraction from wrapping.
        if (std::memcmp(frames.get(), file.data() + file.size() - static_cast<size_t>(n) * race.frameSize,
                        static_cast<size_t>(n) * race.frameSize) != 0)
            __builtin_trap();  // the frames taken are not the file's
        // The check function tells which race was picked, and so which frame type the raw bytes
        // are read as.
        if (race.valid == Natacion_CuadrosValidos)
            for (int f = 0; f < n; ++f) {
                CuadroNatacion q;
                std::memcpy(&q, frames.get() + static_cast<size_t>(f) * sizeof q, sizeof q);
                for (int i = 0; i < 8; ++i)
                    if (!std::isfinite(q.afX[i]) || !std::isfinite(q.aafAngEf[EF_LLEGADA][i][2])) __builtin_trap();
            }
        if (race.valid == Relevos_CuadrosRepe)
            for (int f = 0; f < n; ++f) {
                CuadroRelevos q;
                std::memcpy(&q, frames.get() + static_cast<size_t>(f) * sizeof q, sizeof q);
                // The leg is an index into the per-leg arrays, as in File, so one outside 0 to 3
                // would reach beyond them.
                for (int32_t leg : q.aiActual)
                    if (leg < 0 || leg > 3) __builtin_trap();
            }
    } else {
        // After a refusal nothing may have changed: the block is compared whole, and the buffer is
        // searched over its full capacity, not just the frames the header claimed.
        if (std::memcmp(before.get(), &MiVPartida, sizeof MiVPartida) != 0) __builtin_trap();
        for (size_t i = 0; i < bytes; ++i)
            if (frames[i] != kUntouched) __builtin_trap();  // a refused file wrote frames
    }
}

}  // namespace q7fuzz

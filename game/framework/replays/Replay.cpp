/*
 * Writes and reads replay files laid out as the raw ReplayHeader, the arcade state of
 * kArcadeStateSize bytes, then the frames as one block. Replay_SetHeader has to run before
 * Replay_Save, which takes the frame count from g_ReplayHeader to size the block. Loading goes
 * through Replay_LoadBytes, which checks the header and sizes before it replaces the arcade state,
 * the global header and the caller's frames.
 */
#include "game/framework/replays/Replay.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/files.h"

ReplayHeader g_ReplayHeader = {};
int g_bRepeticion = 0;
int g_iRepeticion = 0;

namespace {

constexpr size_t kHeadSize = sizeof(ReplayHeader) + static_cast<size_t>(kArcadeStateSize);
constexpr long long kMaxFramesBytes = 256LL << 20;

// Events 15 and 32 count as the same one, so a replay stored with 32 loads where 15 is expected.
bool SameEvent(int a, int b) {
    if (a == 32) a = 15;
    if (b == 32) b = 15;
    return a == b;
}

// The arcade state as ArcadeState_Write gives it.
bool ArcadeStateBytes(std::string* out) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    const bool written = ArcadeState_Write(memory);
    // A memory stream's buffer and size are settled by a flush or close, so size is read after
    // this; the buffer is then ours to free.
    if (memory) std::fclose(memory);
    if (written && size == static_cast<size_t>(kArcadeStateSize)) out->assign(buffer, size);
    std::free(buffer);
    // Needs out empty on entry, because leftover contents would read as success.
    return !out->empty();
}

}  // namespace

void Replay_FileName(int number, char* out, int size) { std::snprintf(out, static_cast<size_t>(size), "rep\\rep%05d.sav", number); }

void Replay_SetHeader(int frames, int venue, int event, const char* text) {
    // The whole text field goes into the file, so the rest of a longer earlier text is wiped
    // first.
    std::memset(g_ReplayHeader.szTexto, 0, sizeof g_ReplayHeader.szTexto);
    if (text) std::strncpy(g_ReplayHeader.szTexto, text, kReplayHeaderTextMax);
    g_ReplayHeader.iPrueba = event;
    g_ReplayHeader.iFrames = frames;
    g_ReplayHeader.iEstadio = venue;
}

bool Replay_Save(const void* frames, int frameSize) {
    // Multiplied in 64 bits, so a large count cannot overflow before the 256 MiB limit is tested.
    const long long bytes = static_cast<long long>(g_ReplayHeader.iFrames) * frameSize;
    if (g_ReplayHeader.iFrames < 0 || frameSize <= 0 || bytes > kMaxFramesBytes || (bytes > 0 && !frames))
        return false;
    platform::MakeDirectory("rep");
    char name[32];
    int number = 0;
    // Takes the lowest number whose file does not open: with 0, 1 and 3 present it picks 2. When
    // all are taken, number ends one past the maximum.
    for (; number <= kReplayMaxNumber; ++number) {
        Replay_FileName(number, name, sizeof name);
        FILE* existing = platform::OpenFile(name, "rb");
        if (!existing) break;
        std::fclose(existing);
    }
    if (number > kReplayMaxNumber) return false;
    std::string file(reinterpret_cast<const char*>(&g_ReplayHeader), sizeof g_ReplayHeader);
    std::string state;
    if (!ArcadeStateBytes(&state)) return false;
    file += state;
    if (bytes > 0) file.append(static_cast<const char*>(frames), static_cast<size_t>(bytes));
    if (!platform::ReplaceFile(name, file.data(), file.size())) {
        Q7_Log("#! Replay_Save: no se pudo escribir %s\n", name);
        return false;
    }
    return true;
}

bool Replay_Load(int number, void* frames, int capacity, int frameSize, int expectedEvent) {
    if (number < 0 || number > kReplayMaxNumber) return false;
    char name[32];
    Replay_FileName(number, name, sizeof name);
    std::string file;
    if (!platform::ReadWholeFile(name, &file)) return false;
    return Replay_LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), frames, capacity, frameSize,
                            expectedEvent);
}

bool Replay_LoadBytes(const uint8_t* file, size_t size, void* frames, int capacity, int frameSize, int expectedEvent) {
    if (!file || frameSize <= 0 || capacity < 0 || size < kHeadSize) return false;
    ReplayHeader header;
    std::memcpy(&header, file, sizeof header);
    const bool eventOk = (header.iPrueba >= 0 && header.iPrueba <= 30) || header.iPrueba == 32;
    if (!eventOk || !SameEvent(header.iPrueba, expectedEvent) || header.iEstadio < 0 ||
        header.iEstadio >= kNumEstadios || header.iFrames < 0 || header.iFrames > capacity)
        return false;
    const size_t frameBytes = static_cast<size_t>(header.iFrames) * static_cast<size_t>(frameSize);
    // The subtraction cannot wrap, since size was checked against kHeadSize above. Extra bytes at
    // the end are accepted, and a replay of zero frames may come with null frames.
    if (size - kHeadSize < frameBytes || (frameBytes > 0 && !frames)) return false;
    // The last step that can fail, so a refusal here leaves g_ReplayHeader and the caller's frames
    // as they were.
    if (!ArcadeState_FromBytes(file + sizeof header, static_cast<size_t>(kArcadeStateSize))) return false;
    header.szTexto[51] = 0;
    g_ReplayHeader = header;
    if (frameBytes > 0) std::memcpy(frames, file + kHeadSize, frameBytes);
    Records_Load();
    return true;
}

#pragma once
// Replay files "rep\rep%05d.sav": a 64-byte header (text, event, frame
// count, venue), the arcade state of the game block and the recorded
// frames of a size fixed per event. One header record is kept in memory:
// the last one set or read.
#include <cstddef>
#include <cstdint>

struct ReplayHeader {
    char szTexto[52];  // NUL-terminated; the replays list shows it
    int32_t iPrueba;   // g_iPrueba at recording (0-30, or 32)
    int32_t iFrames;
    int32_t iEstadio;  // g_estadio at recording (0-14)
};
static_assert(sizeof(ReplayHeader) == 64, "the replay header is 64 bytes");

constexpr int kReplayHeaderTextMax = 49;  // characters a header keeps
constexpr int kReplayMaxNumber = 99999;

extern ReplayHeader g_ReplayHeader;

// Fills the header record; the text's first 49 characters are kept (null:
// an empty text).
void Replay_SetHeader(int frames, int venue, int event, const char* text);
// Writes the header record, the arcade state and frame count x frameSize
// bytes of `frames` to the first free "rep\rep%05d.sav" (0-99999), created
// whole or not at all. False when nothing was written.
bool Replay_Save(const void* frames, int frameSize);
// Reads "rep\rep%05d.sav" of that number whole. It is taken only when it is
// complete and sound: the event is `expectedEvent` (15 and 32 alike) and one
// of 0-30 or 32, the venue 0-14, at most `capacity` frames of frameSize
// bytes, and an arcade state that installs; then the arcade state is
// installed, the header record and the frames copied, and the records
// reloaded. Otherwise false and nothing changes.
bool Replay_Load(int number, void* frames, int capacity, int frameSize, int expectedEvent);
// The same over a whole file's bytes already read.
bool Replay_LoadBytes(const uint8_t* file, size_t size, void* frames, int capacity, int frameSize, int expectedEvent);
// "rep\rep%05d.sav" of the number.
void Replay_FileName(int number, char* out, int size);

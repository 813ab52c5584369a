/*
 * Loads named wave files from archives into g_Sounds and keeps the returned handles in global
 * arrays that run parallel to the name tables. Each bank has two halves, one from its own archive
 * and one from the shared samples archive, and its Load and Free handle both together. A sound is
 * then reached by its array position or, in two of the banks, by its file name. A second Load
 * overwrites the handles, so a bank needs its Free before it is loaded again.
 */
#include "game/framework/services/EventSounds.h"

#include <cstring>
#include <new>

#include "engine/files/Q7Pack.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "platform/random.h"

// Entry i is the handle of name i in the matching table below, 0 before a Load and after a Free.
// LoadInto deduces one length for both arrays, so a pair of different sizes does not compile.
int g_iSndJumps[21];
int g_iSndJumpSamples[6];
int g_iSndThrows[11];
int g_iSndThrowSamples[6];
int g_iSndSpeed[24];
int g_iSndSpeedSamples[6];
int g_iSndDistance[18];
int g_iSndDistanceSamples[4];

namespace {

const char* const kSamplesArchive = "sonidos\\samples.dat";

// The position counts, not the number in the name: "030406.wav" is entry 18, after "030304.wav" at
// 17. Inserting or sorting names shifts the handles of the entries behind them.
const char* const kJumps[21] = {
    "030101.wav",   "030102.wav",   "030103.wav",   "03020101.wav", "03020201.wav", "03020202.wav",
    "03020203.wav", "03020204.wav", "03020205.wav", "030401.wav",   "030402.wav",   "030403.wav",
    "030404.wav",   "030405.wav",   "030301.wav",   "030302.wav",   "030303.wav",   "030304.wav",
    "030406.wav",   "040401.wav",   "040302.wav"};
const char* const kJumpSamples[6] = {"01_1.wav", "02_2.wav", "06_2.wav", "11_1.wav", "14_19.wav", "14_13.wav"};
const char* const kThrows[11] = {"050101.wav", "050102.wav", "050103.wav", "050201.wav",
                                 "050202.wav", "050203.wav", "050204.wav", "050301.wav",
                                 "050302.wav", "050401.wav", "050402.wav"};
// Differs from the jump samples in entry 2 only.
const char* const kThrowSamples[6] = {"01_1.wav", "02_2.wav", "18_1.wav", "11_1.wav", "14_19.wav", "14_13.wav"};
const char* const kSpeed[24] = {
    "89.wav",       "89_BIS.wav",   "90.wav",       "91.wav",       "92.wav",       "010103.wav",
    "010104.wav",   "010105.wav",   "010101.wav",   "010102.wav",   "01030101.wav", "01030102.wav",
    "01030103.wav", "01030201.wav", "01030202.wav", "01020101.wav", "01020102.wav", "010401.wav",
    "010402.wav",   "010403.wav",   "010404.wav",   "01060101.wav", "01060201.wav", "01060202.wav"};
const char* const kSpeedSamples[6] = {"01_1.wav", "02_2.wav", "11_1.wav", "07_1.wav", "07_2.wav", "07_3.wav"};
// Some names are in the sprint table too, at other positions: "010104.wav" is entry 16 here and
// entry 6 there.
const char* const kDistance[18] = {
    "010101.wav",   "010102.wav", "020101.wav", "010403.wav", "010404.wav", "01060101.wav",
    "01060201.wav", "01060202.wav", "020301.wav", "020302.wav", "020303.wav", "020501.wav",
    "020503.wav",   "020504.wav", "020505.wav", "010103.wav", "010104.wav", "89_BIS.wav"};
const char* const kDistanceSamples[4] = {"01_1.wav", "02_2.wav", "11_1.wav", "bellring.wav"};

// An index into kSpeedSamples, so it has to follow that name if the table is reordered.
constexpr int kCrowdSample = 3;  // "07_1.wav" of the sprint bank's samples

template <int N>
void LoadInto(const char* archivePath, const char* const (&names)[N], int (&handles)[N]) {
    // One pack object serves all N loads and is deleted after the last. If it cannot be allocated,
    // the names are still tried, with a null archive.
    CQ7Pack* archive = new (std::nothrow) CQ7Pack(archivePath);
    for (int i = 0; i < N; ++i) handles[i] = g_Sounds.Load(names[i], archive);
    delete archive;
}

// Stops and releases every handle and zeroes it, so a second Free or a
// late play cannot reach a slot that another sound now holds.
template <int N>
void FreeHandles(int (&handles)[N]) {
    for (int& h : handles) {
        // Stopped first, while the handle still belongs to this sound.
        g_Sounds.StopSound(h);
        g_Sounds.ReleaseSound(h);
        h = 0;
    }
}

}  // namespace

void EventSounds_LoadJumps() {
    LoadInto("sonidos\\saltos.dat", kJumps, g_iSndJumps);
    LoadInto(kSamplesArchive, kJumpSamples, g_iSndJumpSamples);
}

void EventSounds_FreeJumps() {
    FreeHandles(g_iSndJumps);
    FreeHandles(g_iSndJumpSamples);
}

void EventSounds_LoadThrows() {
    LoadInto("sonidos\\lanza.dat", kThrows, g_iSndThrows);
    LoadInto(kSamplesArchive, kThrowSamples, g_iSndThrowSamples);
}

void EventSounds_FreeThrows() {
    FreeHandles(g_iSndThrows);
    FreeHandles(g_iSndThrowSamples);
}

void EventSounds_LoadSpeed() {
    LoadInto("sonidos\\vel.dat", kSpeed, g_iSndSpeed);
    LoadInto(kSamplesArchive, kSpeedSamples, g_iSndSpeedSamples);
}

void EventSounds_FreeSpeed() {
    FreeHandles(g_iSndSpeed);
    FreeHandles(g_iSndSpeedSamples);
}

void EventSounds_LoadDistance() {
    LoadInto("sonidos\\fondo.dat", kDistance, g_iSndDistance);
    LoadInto(kSamplesArchive, kDistanceSamples, g_iSndDistanceSamples);
}

void EventSounds_FreeDistance() {
    FreeHandles(g_iSndDistance);
    FreeHandles(g_iSndDistanceSamples);
}

namespace {

// Searches the bank's own names first, then its samples, with an exact, case-sensitive comparison.
// A table entry left null would reach strcmp, so each table must be filled to its declared size.
template <int N, int M>
int HandleOf(const char* name, const char* const (&names)[N], const int (&handles)[N],
             const char* const (&samples)[M], const int (&sampleHandles)[M]) {
    if (!name) return 0;
    for (int i = 0; i < N; ++i)
        if (std::strcmp(names[i], name) == 0) return handles[i];
    for (int i = 0; i < M; ++i)
        if (std::strcmp(samples[i], name) == 0) return sampleHandles[i];
    return 0;
}

}  // namespace

int EventSounds_SpeedHandle(const char* name) {
    return HandleOf(name, kSpeed, g_iSndSpeed, kSpeedSamples, g_iSndSpeedSamples);
}

int EventSounds_DistanceHandle(const char* name) {
    return HandleOf(name, kDistance, g_iSndDistance, kDistanceSamples, g_iSndDistanceSamples);
}

void EventSounds_RandomCrowd() {
    // A remainder of 1351 to 1354 plays the sample; 1350 and 1355 do not.
    const int r = platform::Rand() % 1500;
    if (r >= 1351 && r <= 1354) g_Sounds.PlaySound(g_iSndSpeedSamples[kCrowdSample], 0);
}

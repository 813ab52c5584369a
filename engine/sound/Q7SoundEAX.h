#pragma once
// EAX 4.0 as the sound system speaks it: property-set identifiers, property
// numbers, the reverb record, and the two entry points fetched at run time.
#include <cstdint>

#include <AL/al.h>

struct Q7Guid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

bool operator==(const Q7Guid& a, const Q7Guid& b);
inline bool operator!=(const Q7Guid& a, const Q7Guid& b) { return !(a == b); }

extern const Q7Guid kEAX40_Context;
extern const Q7Guid kEAX40_Source;
extern const Q7Guid kEAX40_FXSlot[4];
extern const Q7Guid kEAX_ReverbEffect;
extern const Q7Guid kEAX_NullGuid;

enum : uint32_t {
    kEAXContext_CommitDeferred = 0,
    kEAXContext_PrimaryFXSlotID = 2,
    kEAXContext_DistanceFactor = 3,
    kEAXReverb_AllParameters = 1,
    kEAXFXSlot_LoadEffect = 0x10002,
    kEAXFXSlot_Lock = 0x10004,
    kEAXSource_Room = 7,
    kEAXSource_Obstruction = 9,
    kEAXSource_DopplerFactor = 18,
    kEAXSource_ActiveFXSlotID = 27,
};

struct Q7EAXVector {
    float x, y, z;
};

// The reverb all-parameters record (112 bytes).
struct Q7EAXReverb {
    uint32_t ulEnvironment;
    float flEnvironmentSize;
    float flEnvironmentDiffusion;
    int32_t lRoom;
    int32_t lRoomHF;
    int32_t lRoomLF;
    float flDecayTime;
    float flDecayHFRatio;
    float flDecayLFRatio;
    int32_t lReflections;
    float flReflectionsDelay;
    Q7EAXVector vReflectionsPan;
    int32_t lReverb;
    float flReverbDelay;
    Q7EAXVector vReverbPan;
    float flEchoTime;
    float flEchoDepth;
    float flModulationTime;
    float flModulationDepth;
    float flAirAbsorptionHF;
    float flHFReference;
    float flLFReference;
    float flRoomRolloffFactor;
    uint32_t ulFlags;
};
static_assert(sizeof(Q7EAXReverb) == 112, "EAX reverb record is 112 bytes");

// The Generic preset sent to the listener environment at start.
extern const Q7EAXReverb kEAXReverbGeneric;

using Q7EAXProc = ALenum (*)(const Q7Guid* propertySet, ALuint property, ALuint source,
                             ALvoid* value, ALuint size);

// Entry points fetched by CQ7SoundSystem::InitEAX4; null without EAX.
extern Q7EAXProc g_pfnEAXSet;
extern Q7EAXProc g_pfnEAXGet;

// How EAX is looked up. The default asks OpenAL (alIsExtensionPresent,
// alGetProcAddress); a test installs its own to stand in for a device with
// EAX. Null restores the default.
struct Q7EAXLookup {
    bool (*isExtensionPresent)(const char* name);
    void* (*getProcAddress)(const char* name);
};
void Q7EAX_SetLookup(const Q7EAXLookup* lookup);
const Q7EAXLookup& Q7EAX_Lookup();

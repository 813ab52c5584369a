/*
 * Finds EAX 4.0 at run time and sends reverb and source properties through it. InitEAX4 asks the
 * installed lookup for the extension, fetches both entry points and then writes the defaults.
 * Later writes go through g_pfnEAXSet, guarded by m_bEAXPresent, so without EAX they do nothing
 * and callers need no check of their own.
 */
#include "engine/sound/Q7SoundEAX.h"

#include "engine/app/Q7Log.h"
#include "engine/sound/Q7SndSource.h"
#include "engine/sound/Q7SoundSystem.h"

Q7EAXProc g_pfnEAXSet = nullptr;
Q7EAXProc g_pfnEAXGet = nullptr;

namespace {

bool OpenALHasExtension(const char* name) { return alIsExtensionPresent(name) == AL_TRUE; }
void* OpenALProc(const char* name) { return alGetProcAddress(name); }

const Q7EAXLookup kOpenALLookup = {OpenALHasExtension, OpenALProc};
Q7EAXLookup g_lookup = kOpenALLookup;

}  // namespace

// The struct is copied, so the caller's may be temporary. A new lookup takes effect at the next
// InitEAX4.
void Q7EAX_SetLookup(const Q7EAXLookup* lookup) { g_lookup = lookup ? *lookup : kOpenALLookup; }
const Q7EAXLookup& Q7EAX_Lookup() { return g_lookup; }

void CQ7SoundSystem::InitEAX4() {
    Q7_Log("InitEAX4");
    m_bEAXPresent = m_bEAXEmulated = m_bEAXReady = false;
    g_pfnEAXSet = g_pfnEAXGet = nullptr;
    // The native extension is tried first; the emulated one also counts as present, but
    // SetEffectSlots ignores calls under it.
    if (g_lookup.isExtensionPresent("EAX4.0")) {
        m_bEAXPresent = true;
        Q7_Log("Soportado EAX4.0");
    } else if (g_lookup.isExtensionPresent("EAX4.0Emulated")) {
        m_bEAXPresent = m_bEAXEmulated = true;
        Q7_Log("Soportado EAX4.0 Emulado");
    } else {
        Q7_Log("EAX no soportado");
        return;
    }
    g_pfnEAXSet = reinterpret_cast<Q7EAXProc>(g_lookup.getProcAddress("EAXSet"));
    g_pfnEAXGet = reinterpret_cast<Q7EAXProc>(g_lookup.getProcAddress("EAXGet"));
    // Both pointers are required. If one is missing, flags and pointers are reset so that later
    // calls see no EAX at all.
    if (!g_pfnEAXSet || !g_pfnEAXGet) {
        Q7_Log("Se devuelve EAX4 pero no el puntero a las funciones");
        m_bEAXPresent = m_bEAXEmulated = false;
        g_pfnEAXSet = g_pfnEAXGet = nullptr;
    } else {
        // SetEAXDefValues and EAXSetProperty refuse to work until this flag is set, so it is
        // raised just for the defaults. Init starts the timer only after this call and sets the
        // flag for good at its own end.
        m_bInitialized = true;
        SetEAXDefValues();
        m_bInitialized = false;
        m_bEAXReady = true;
    }
    Q7_Log("<-- InitEAX4");
}

void CQ7SoundSystem::SetEAXDefValues() {
    if (!m_bInitialized) {
        Q7_Log("SetEAXDefValues !Initialized");
        return;
    }
    if (!m_bEAXPresent) return;
    Q7SoundLock lock;
    Q7EAXReverb reverb = kEAXReverbGeneric;
    Q7Guid slot0 = kEAX40_FXSlot[0];
    float distanceFactor = 1.0f;
    int32_t locked = 1;
    Q7Guid effect = kEAX_ReverbEffect;
    EAXSetProperty(kEAX40_FXSlot[0], kEAXReverb_AllParameters, &reverb, sizeof reverb);
    EAXSetProperty(kEAX40_Context, kEAXContext_PrimaryFXSlotID, &slot0, sizeof slot0);
    EAXSetProperty(kEAX40_Context, kEAXContext_DistanceFactor, &distanceFactor, sizeof distanceFactor);
    // The effect is loaded into slot 2 before its parameters are written, because those parameters
    // belong to the loaded reverb.
    EAXSetProperty(kEAX40_FXSlot[2], kEAXFXSlot_Lock, &locked, sizeof locked);
    EAXSetProperty(kEAX40_FXSlot[2], kEAXFXSlot_LoadEffect, &effect, sizeof effect);
    EAXSetProperty(kEAX40_FXSlot[2], kEAXReverb_AllParameters, &reverb, sizeof reverb);
}

// Passes source 0, since context and slot properties belong to no source. True means that the call
// was made and reported no error.
bool CQ7SoundSystem::EAXSetProperty(const Q7Guid& propertySet, uint32_t property, void* data,
                                    uint32_t size) {
    if (!m_bEAXPresent || !m_bInitialized || !g_pfnEAXSet) return false;
    Q7SoundLock lock;
    return g_pfnEAXSet(&propertySet, property, 0, data, size) == 0;
}

void CQ7SndSource::SetEAXProperty(uint32_t property, const void* data, uint32_t size) {
    if (!g_SoundSystem.m_bEAXPresent || !g_pfnEAXSet) return;
    Q7SoundLock lock;
    g_pfnEAXSet(&kEAX40_Source, property, m_uSource, const_cast<void*>(data), size);
}

void CQ7SndSource::SetEffectSlots(int a, int b) {
    if (!g_SoundSystem.m_bEAXPresent || g_SoundSystem.m_bEAXEmulated) return;
    // One index above 3 replaces both: (5, 1) becomes (0, 2). A negative index is valid and
    // selects the null GUID, so (1, -1) sends slot 1 and no second slot.
    if (a > 3 || b > 3) {
        Q7_Log("Slots fuera de rango %d %d", a, b);
        a = 0;
        b = 2;
    }
    Q7Guid slots[2] = {a < 0 ? kEAX_NullGuid : kEAX40_FXSlot[a], b < 0 ? kEAX_NullGuid : kEAX40_FXSlot[b]};
    SetEAXProperty(kEAXSource_ActiveFXSlotID, slots, sizeof slots);
    // Keeps a copy of what was sent; the early return above leaves the previous copy in place.
    m_aEffectSlots[0] = slots[0];
    m_aEffectSlots[1] = slots[1];
}

void CQ7SndSource::SetDopplerFactor(float factor) {
    if (!g_SoundSystem.m_bEAXPresent || !g_SoundSystem.m_b3DVelocity) return;
    SetEAXProperty(kEAXSource_DopplerFactor, &factor, sizeof factor);
}

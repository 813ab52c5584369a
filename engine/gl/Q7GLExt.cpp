/*
 * Finds out which GL and window-system extensions exist and fetches their entry points. One
 * include list is expanded several times with different macros, giving the flags, the pointers and
 * two tables, so their order agrees by construction. OGL_GetProcsFrom walks these tables, sets
 * each flag from the extension strings and fills the pointers through a lookup function. The
 * window-system string is itself reached through a fetched pointer, so that one has to be fetched
 * first.
 */
#include "engine/gl/Q7GLExt.h"

#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "platform/gl_proc.h"

#define Q7_GLEXT(name) uint8_t g_b##name = 0;
#define Q7_GLPROC(type, name) type q7p_##name = nullptr;
#include "engine/gl/Q7GLExtList.inc"
#undef Q7_GLEXT
#undef Q7_GLPROC

PFNWGLGETEXTENSIONSSTRINGARBPROC q7p_wglGetExtensionsStringARB = nullptr;
// Major version times 100 plus minor, so 102 means 1.2; it stays so when the version string cannot
// be parsed.
int g_iGLVersion = 102;
uint8_t g_bGLReady = 0;

namespace {

struct ProcRow {
    const char* name;
    // The address of the engine's pointer variable, not the entry point itself.
    void* pointer;
};

struct ExtensionRow {
    const char* name;
    uint8_t* flag;
    // Zero in the table; ForEachExtension fills it in on its own copy of the row.
    int firstProc;
    int procCount;
};

// Rows of the list, built once from the list itself.
#define Q7_GLPROC(type, name) {#name, reinterpret_cast<void*>(&q7p_##name)},
// Extension rows expand to nothing here, so an index into kProcs counts entry points only.
#define Q7_GLEXT(name)
const ProcRow kProcs[] = {
#include "engine/gl/Q7GLExtList.inc"
};
#undef Q7_GLPROC
#undef Q7_GLEXT

#define Q7_GLEXT(name) {#name, &g_b##name, 0, 0},
// The null name marks an entry point that belongs to the nearest named row before it.
#define Q7_GLPROC(type, name) {nullptr, nullptr, 0, 1},
const ExtensionRow kMixed[] = {
#include "engine/gl/Q7GLExtList.inc"
};
#undef Q7_GLPROC
#undef Q7_GLEXT

constexpr int kMixedCount = static_cast<int>(sizeof(kMixed) / sizeof(kMixed[0]));

// Visits every extension with the index of its first entry point and their
// count, in list order.
template <typename Visit>
void ForEachExtension(Visit visit) {
    // Running index into kProcs. Rows with 1, 0 and 2 entry points start at 0, 1 and 1.
    int proc = 0;
    for (int i = 0; i < kMixedCount;) {
        ExtensionRow row = kMixed[i++];
        row.firstProc = proc;
        while (i < kMixedCount && !kMixed[i].name) {
            ++row.procCount;
            ++i;
        }
        proc += row.procCount;
        visit(row);
    }
}

bool IsCoreRow(const char* name) { return std::strcmp(name, "GL") == 0; }

bool Supported(const char* glExt, const char* wglExt, const char* name) {
    // "GL" is a row of the list but not a name in the extension string, so the string's existence
    // is the test.
    if (IsCoreRow(name)) return glExt != nullptr;
    return OGL_HasExtensionName(glExt, name) || OGL_HasExtensionName(wglExt, name);
}

bool PointerIsNull(const void* pointer) {
    Q7GLProcLookup value;
    // The pointer variables have many function types; copying the bytes reads any of them without
    // a cast to the wrong type.
    std::memcpy(&value, pointer, sizeof value);
    return value == nullptr;
}

// The fetch step for one entry point with the given lookup.
void Fetch(const char* name, void* pointer, uint8_t* flag, Q7GLGetProc lookup) {
    // A pointer that is already set is kept, so repeated calls look up only what is still null.
    if (!*flag || !PointerIsNull(pointer)) return;
    Q7GLProcLookup value = lookup(name);
    if (!value) {
        *flag = 0;
        return;
    }
    std::memcpy(pointer, &value, sizeof value);
}

Q7GLProcLookup PlatformLookup(const char* name) {
    return reinterpret_cast<Q7GLProcLookup>(platform::GetGLProcAddress(name));
}

const char* CurrentGLExtensions() {
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

const char* CurrentWglExtensions() {
    return wglGetExtensionsStringARB ? wglGetExtensionsStringARB(nullptr) : nullptr;
}

}  // namespace

bool OGL_HasExtensionName(const char* extensions, const char* name) {
    if (!extensions || !name || !*name) return false;
    const size_t length = std::strlen(name);
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        // Searching "GL_A" in "GL_AB GL_A" rejects the first hit, which is followed by 'B', and
        // accepts the second.
        const bool startsWord = p == extensions || p[-1] == ' ';
        const char end = p[length];
        if (startsWord && (end == ' ' || end == '\0')) return true;
    }
    return false;
}

bool OGL_IsExtensionSupported(const char* name, bool enable) {
    return enable && name && Supported(CurrentGLExtensions(), CurrentWglExtensions(), name);
}

void OGL_FetchProc(const char* name, void* pointer, uint8_t* flag, bool enable) {
    if (enable && name && pointer && flag) Fetch(name, pointer, flag, &PlatformLookup);
}

void OGL_GetProcsFrom(const char* glExtensions, const char* wglExtensions, bool enable,
                      Q7GLGetProc lookup) {
    ForEachExtension([&](const ExtensionRow& row) {
        *row.flag = enable && Supported(glExtensions, wglExtensions, row.name) ? 1 : 0;
        // The flag has been cleared above, but pointers fetched earlier keep their values, so the
        // flag is what callers must test.
        if (!enable) return;
        // Stops at the first missing entry point, whose fetch clears the flag: an extension counts
        // only when all its entry points are there.
        for (int i = 0; i < row.procCount && *row.flag; ++i) {
            const ProcRow& proc = kProcs[row.firstProc + i];
            Fetch(proc.name, proc.pointer, row.flag, lookup);
        }
    });
}

void OGL_GetProcs(bool enable) {
    OGL_GetProcsFrom(CurrentGLExtensions(), CurrentWglExtensions(), enable, &PlatformLookup);
}

void OGL_ListWindowExtensions() {
    wglGetExtensionsStringARB =
        reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(platform::GetGLProcAddress(
            "wglGetExtensionsStringARB"));
    // A null GL string turns the "GL" row off as well; the flags are worked out anew by the next
    // full listing.
    OGL_GetProcsFrom(nullptr, CurrentWglExtensions(), true, &PlatformLookup);
}

void OGL_ListExtensions() {
    // Must come before OGL_GetProcs, which reads the window-system string through this pointer.
    wglGetExtensionsStringARB =
        reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(platform::GetGLProcAddress(
            "wglGetExtensionsStringARB"));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // Only the two leading numbers count: "4.6.0" gives 406.
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2)
        g_iGLVersion = major * 100 + minor;
    OGL_GetProcs(true);
}

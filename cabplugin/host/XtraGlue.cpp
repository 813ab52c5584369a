// The plug-in's exports: the class table walked by class form, interface
// and class-info queries, and the registration class.
#include <cstring>

#include "cabplugin/XtraHost.h"
#include "cabplugin/host/CabinetsScript.h"
#include "cabplugin/host/XtraObjects.h"

// Gives an export an unmangled name and default visibility, so that it can be found by name even
// in a build that hides symbols.
#define XTRA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Adjacent literals join, so each extraction method is a single line of the text. The last * of
// ExtractFile stands for the file names, read from argument 4 on.
const char kMsgTable[] =
    "xtra Cabinets\n"
    "new object me\n"
    "-- Template handlers --\n"
    "* InitContext -- Inicializa un fichero .cab para descomprimir\n"
    "* EndContext -- Finaliza el fichero .cab\n"
    "* ExtractAllFiles string castMemberName, string callbackHandler, string strCabFileName, "
    "string strPathToExtract -- Descomprime todos los ficheros\n"
    "* ExtractFile string castMemberName, string callbackHandler, string strCabFileName, "
    "string strPathToExtract, * -- Descomprime varios ficheros\n";
// sizeof counts the terminating zero: 443 + 1 = 444. A change to the text's length must change
// this number too.
static_assert(sizeof(kMsgTable) == 444, "the registration text is 443 bytes");

XtraResult RegisterInit(XtraInstanceHeader*) { return kXtraOk; }
void RegisterFree(XtraInstanceHeader*) {}

uint32_t RegisterRelease(XtraInterface* self) { return Xtra_ReleaseInterface(self); }

XtraResult RegisterClass(XtraInterface*, IXtraRegistrationCache* cache, IXtraDict* dict) {
    IXtraDict* classDict = nullptr;
    XtraResult result = cache->RegisterClass(kXtraScriptClassId, kXtraScriptInterfaceId, dict, &classDict);
    // When the host reports success but hands back no dictionary, the text is not stored and the
    // result stays kXtraOk.
    if (result == kXtraOk && classDict) result = classDict->Put("msgTable", kXtraDictText, kMsgTable, 0);
    return result;
}

const XtraRegisterOps kRegisterOps = {Xtra_QueryInterface, Xtra_AddRef, RegisterRelease, RegisterClass};

XtraResult RegisterCreate(XtraInstanceHeader* instance, XtraInterface** out) {
    return Xtra_CreateInterface(instance, &kRegisterOps, out);
}

// One class as the host sees it. `instanceSize` is the size DllGetClassForm reports, so it must
// cover everything `init` writes.
struct ClassEntry {
    const XtraGuid* classId;
    uint32_t instanceSize;
    XtraInstanceInitFn init;
    XtraInstanceFreeFn free;
    const XtraGuid* interfaceId;
    XtraCreateFn create;
};

// The class queries below all walk this table, so a class added here shows up in each of them.
const ClassEntry kClasses[] = {
    {&kXtraRegisterClassId, sizeof(XtraInstanceHeader), RegisterInit, RegisterFree,
     &kXtraRegisterInterfaceId, RegisterCreate},
    {&kXtraScriptClassId, sizeof(CabScriptInstance), CCabinetsScript_InitInstance,
     CCabinetsScript_FreeInstance, &kXtraScriptInterfaceId, CCabinetsScript_Create},
};

typedef XtraResult (*ClassVisitor)(const ClassEntry& entry, void* user);
typedef XtraResult (*InterfaceVisitor)(const ClassEntry& entry, void* user);

// Walks the class table in order; a nonzero visitor result stops the walk.
XtraResult Xtra_EnumClasses(const XtraGuid* filter, ClassVisitor onClass, InterfaceVisitor onInterface,
                            void* user) {
    for (const ClassEntry& entry : kClasses) {
        // A null filter lets every class through, as DllGetClassInfo needs; the other queries pass
        // one class id.
        if (filter && !Xtra_SameGuid(*filter, *entry.classId)) continue;
        // Either visitor may be null. With both given, an entry's class visitor runs before its
        // interface visitor, which sets the row order in DllGetClassInfo.
        if (onClass)
            if (XtraResult r = onClass(entry, user)) return r;
        if (onInterface)
            if (XtraResult r = onInterface(entry, user)) return r;
    }
    return kXtraOk;
}

// The pointers lead to the caller's variables, which are written only when a class matches.
struct FormQuery {
    uint32_t* size;
    XtraInstanceInitFn* init;
    XtraInstanceFreeFn* free;
    bool found;
};

// `found` is kept apart from `result` so that a matching entry whose create function fails reports
// that failure and not a missing interface.
struct InterfaceQuery {
    XtraInstanceHeader* instance;
    const XtraGuid* interfaceId;
    XtraInterface** out;
    XtraResult result;
    bool found;
};

// `count` is the total in the counting pass and the next free index in the filling pass.
struct RowFill {
    XtraClassRow* rows;
    uint32_t count;
};

// Passed as both visitors, it counts two rows for a class, matching the two fill functions. A
// change to one side must be made on the other, or the rows overrun the block.
XtraResult CountRow(const ClassEntry&, void* user) {
    static_cast<RowFill*>(user)->count++;
    return kXtraOk;
}

XtraResult FillClassRow(const ClassEntry& e, void* user) {
    auto* fill = static_cast<RowFill*>(user);
    fill->rows[fill->count++] = XtraClassRow{*e.classId, kXtraVersion, kXtraClassRowInterfaceId, 1};
    return kXtraOk;
}

XtraResult FillInterfaceRow(const ClassEntry& e, void* user) {
    auto* fill = static_cast<RowFill*>(user);
    fill->rows[fill->count++] = XtraClassRow{*e.classId, kXtraVersion, *e.interfaceId, kXtraVersion};
    return kXtraOk;
}

}  // namespace

// Refuses every request; classes are reached through DllGetClassForm and DllGetInterface.
XTRA_EXPORT XtraResult DllGetClassObject(const void*, const void*, void**) { return kXtraNoClass; }

XTRA_EXPORT XtraResult DllCanUnloadNow() { return Xtra_LiveObjects() == 0 ? kXtraOk : kXtraCannotUnload; }

XTRA_EXPORT XtraResult DllGetClassForm(const XtraGuid* classId, uint32_t* instanceSize,
                                       XtraInstanceInitFn* init, XtraInstanceFreeFn* free) {
    FormQuery q{instanceSize, init, free, false};
    Xtra_EnumClasses(
        classId,
        [](const ClassEntry& e, void* user) -> XtraResult {
            auto* query = static_cast<FormQuery*>(user);
            *query->size = e.instanceSize;
            *query->init = e.init;
            *query->free = e.free;
            query->found = true;
            // Ends the walk at the first match. The 1 is no error: the walk's result is dropped
            // and `found` decides the answer.
            return 1;
        },
        nullptr, &q);
    return q.found ? kXtraOk : kXtraNoClass;
}

XTRA_EXPORT XtraResult DllGetInterface(XtraInstanceHeader* instance, const XtraGuid* classId,
                                       const XtraGuid* interfaceId, XtraInterface** out) {
    InterfaceQuery q{instance, interfaceId, out, kXtraNoInterface, false};
    Xtra_EnumClasses(
        classId, nullptr,
        [](const ClassEntry& e, void* user) -> XtraResult {
            auto* query = static_cast<InterfaceQuery*>(user);
            // kXtraOk here means "go on", so a later entry can still match.
            if (!Xtra_SameGuid(*query->interfaceId, *e.interfaceId)) return kXtraOk;
            query->result = e.create(query->instance, query->out);
            query->found = true;
            return 1;
        },
        &q);
    return q.found ? q.result : kXtraNoInterface;
}

XTRA_EXPORT XtraResult DllGetClassInfo(IXtraAllocator* allocator, XtraClassRow** table) {
    RowFill fill{nullptr, 0};
    // First pass: two classes with a class row and an interface row each make 4.
    Xtra_EnumClasses(nullptr, CountRow, CountRow, &fill);
    // One row more than counted, for the end mark: 4 + 1 = 5. The block comes from the host's
    // allocator because the table is handed to the caller and not kept here.
    auto* rows = static_cast<XtraClassRow*>(Xtra_HostAlloc((fill.count + 1) * sizeof(XtraClassRow), allocator));
    if (!rows) return kXtraNoMemory;
    // Back to 0, since the second pass uses the count as its write index.
    fill = RowFill{rows, 0};
    Xtra_EnumClasses(nullptr, FillClassRow, FillInterfaceRow, &fill);
    // After the second pass `count` is the index just past the last filled row, where the all-zero
    // row closes the table.
    memset(&rows[fill.count], 0, sizeof(XtraClassRow));
    *table = rows;
    return kXtraOk;
}

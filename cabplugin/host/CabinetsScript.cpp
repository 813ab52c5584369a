/*
 * Runs a script's calls against the cabinet context held by its instance. Call picks the method by
 * index; an extraction goes through Extract, AcquireAndRun and RunExtraction to Cab_Copy, which
 * comes back through Xtra_OnCabinetNotify and CabScript_CallHandler. They share one
 * CabScriptInstance, from which the notification code reads the call, target folder, handler and
 * member during a copy. InitContext must succeed before an extraction can run. Outcomes reach the
 * script as integers in the call's result, apart from the XtraResult given to the host.
 */
#include "cabplugin/host/CabinetsScript.h"

#include <fcntl.h>

#include <cstring>

#include "cabplugin/host/CabCallbacks.h"
#include "cabplugin/host/XtraObjects.h"

namespace {

constexpr int kCpuType = 1;
constexpr uint32_t kNameChars = 256;
constexpr uint32_t kPathChars = 260;

CabScriptInstance* InstanceOf(XtraInterface* self) {
    return reinterpret_cast<CabScriptInstance*>(self->instance);
}

// Gives 0 for a new context, 1 when one exists already (it is kept), and 2 when none could be
// made.
int32_t InitContext(XtraInterface* self) {
    CabScriptInstance* s = InstanceOf(self);
    if (s->context) return 1;
    s->context = Cab_Create(CabCb_Alloc, CabCb_Free, CabCb_Open, CabCb_Read, CabCb_Write, CabCb_Close,
                            CabCb_Seek, kCpuType, &s->error);
    if (s->context) Cab_SetGatherWrite(s->context, CabCb_WriteV);
    return s->context ? 0 : 2;
}

// Gives 1 when there is nothing to end. The pointer is cleared even when Cab_Destroy reports
// failure (2), so a later InitContext starts afresh.
int32_t EndContext(XtraInterface* self) {
    CabScriptInstance* s = InstanceOf(self);
    if (!s->context) return 1;
    int done = Cab_Destroy(s->context);
    s->context = nullptr;
    return done == 1 ? 0 : 2;
}

// Host interfaces acquired during one extraction, released in reverse.
struct Acquired {
    // Null means not acquired: Extract relies on it to clean up after a stop at any step.
    IXtraPlayer* player = nullptr;
    IXtraMovie* movie = nullptr;
    IXtraCastLib* castLib = nullptr;
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Target folder with a final separator; false when it does not fit.
bool SetTargetFolder(CabScriptInstance* s, const char* folder) {
    size_t n = strlen(folder);
    // An empty folder stays empty: a separator added to it would turn it into the root folder.
    bool addSeparator = n > 0 && !IsSeparator(folder[n - 1]);
    // The last 1 is the terminating zero. In 260 bytes, 258 characters without a separator just
    // fit (258 + 1 + 1); 259 fit only when the last one is a separator.
    if (n + (addSeparator ? 1 : 0) + 1 > sizeof(s->targetFolder)) return false;
    memcpy(s->targetFolder, folder, n);
    if (addSeparator) s->targetFolder[n++] = '/';
    s->targetFolder[n] = 0;
    return true;
}

int32_t ResultOfCopy(CabScriptInstance* s, int copied) {
    if (copied == 1) return kScriptOk;
    // CopyFile sets `cancel` when the script did not handle its call; an abort without it comes
    // out as the reader's code plus 4.
    if (s->error.code == kCabErrAborted && s->cancel) return kScriptCancelled;
    return s->error.code + 4;
}

// Steps after the host interfaces are in hand: handler, cabinet, target, copy.
int32_t RunExtraction(CabScriptInstance* s, const XtraCallRecord* call) {
    char handler[kNameChars];
    s->values->ValueToString(&call->args[1], handler, sizeof(handler));
    s->values->StringToSymbol(handler, &s->handler);
    char path[kPathChars];
    s->values->ValueToString(&call->args[2], path, sizeof(path));
    int handle = CabCb_Open(path, O_RDONLY, 0);
    if (handle == -1) return kScriptCannotOpen;
    CabInfo info;
    int isCabinet = Cab_IsCabinet(s->context, handle, &info);
    // This handle serves only the check, which tells a file that cannot be opened from one that is
    // no cabinet. Cab_Copy gets the name and folder instead.
    CabCb_Close(handle);
    if (!isCabinet) return kScriptNotCabinet;

    char folder[kPathChars] = "", name[kPathChars];
    // Cuts after the last separator, which stays with the folder: "/data/set/a.cab" gives
    // "/data/set/" and "a.cab". Without a separator the folder stays empty.
    const char* split = nullptr;
    for (const char* p = path; *p; p++)
        if (IsSeparator(*p)) split = p;
    if (split) {
        memcpy(folder, path, size_t(split - path + 1));
        folder[split - path + 1] = 0;
        strcpy(name, split + 1);
    } else {
        strcpy(name, path);
    }
    char target[kPathChars + 1];
    s->values->ValueToString(&call->args[3], target, sizeof(target));
    if (!SetTargetFolder(s, target)) return kScriptAborted;
    // NameRequested reads the wanted file names from this call while the copy runs.
    s->call = const_cast<XtraCallRecord*>(call);
    // A cancelled earlier run leaves this at 1, which would make another abort look like a cancel.
    s->cancel = 0;
    int32_t result = ResultOfCopy(s, Cab_Copy(s->context, name, folder, 0, Xtra_OnCabinetNotify, nullptr, s));
    Xtra_EndExtraction();
    s->call = nullptr;
    return result;
}

// An early return leaves what was acquired so far in `a` and s->member; Extract releases it.
// Failures of the first two host calls go to the script as the host's own code.
int32_t AcquireAndRun(CabScriptInstance* s, const XtraCallRecord* call, Acquired* a) {
    XtraResult r = s->header.callback->QueryInterface(kXtraPlayerInterfaceId, reinterpret_cast<void**>(&a->player));
    if (r != kXtraOk) return r;
    if ((r = a->player->GetActiveMovie(&a->movie)) != kXtraOk) return r;
    if (a->movie->GetCastLibByName("Internal", &a->castLib) != kXtraOk) return kScriptNoCastLib;
    char member[kNameChars];
    s->values->ValueToString(&call->args[0], member, sizeof(member));
    XtraMemberRef ref{0};
    a->castLib->GetMemberByName(member, &ref);
    if (a->castLib->GetMemberInterface(&ref, &s->member) != kXtraOk || !s->member) return kScriptNoMember;
    return RunExtraction(s, call);
}

int32_t Extract(CabScriptInstance* s, const XtraCallRecord* call) {
    if (!s->context) return kScriptNoContext;
    // Arguments 0 to 3 are member, handler, cabinet and target folder; file names start at 4. Four
    // are enough for all files, but extracting chosen files takes at least five.
    if (call->argCount < 4 || (call->argCount == 4 && !s->allFiles)) return kScriptTooFewArgs;
    s->member = nullptr;
    s->error = CabErrorRecord{0, 0, 0};
    Acquired a;
    int32_t result = AcquireAndRun(s, call, &a);
    if (s->member) s->member->Release();
    s->member = nullptr;
    if (a.castLib) a.castLib->Release();
    if (a.movie) a.movie->Release();
    if (a.player) a.player->Release();
    return result;
}

int32_t ExtractOp(XtraInterface* self) {
    CabScriptInstance* s = InstanceOf(self);
    return s->call ? Extract(s, s->call) : kScriptTooFewArgs;
}

XtraResult Call(XtraInterface* self, XtraCallRecord* call) {
    CabScriptInstance* s = InstanceOf(self);
    int32_t result;
    switch (call->methodIndex) {
    case kXtraMethodNew: result = 0; break;
    case kXtraMethodInitContext: result = InitContext(self); break;
    case kXtraMethodEndContext: result = EndContext(self); break;
    case kXtraMethodExtractAllFiles:
    case kXtraMethodExtractFile:
        // Set before Extract, which checks the argument count by it; CopyFile later filters names
        // by it.
        s->allFiles = call->methodIndex == kXtraMethodExtractAllFiles ? 1 : 0;
        result = Extract(s, call);
        break;
    default: result = kXtraBadMethod; break;
    }
    // An unknown method also lands here: the script sees kXtraBadMethod as its result while the
    // host gets kXtraOk.
    if (s->values) s->values->IntToValue(result, &call->result);
    return kXtraOk;
}

uint32_t Release(XtraInterface* self) { return Xtra_ReleaseInterface(self); }

const XtraScriptOps kScriptOps = {Xtra_QueryInterface, Xtra_AddRef, Release, Call,
                                  InitContext,         EndContext,  ExtractOp};

}  // namespace

XtraResult CCabinetsScript_InitInstance(XtraInstanceHeader* instance) {
    // The cast works because the header is the first member of CabScriptInstance; the class table
    // must give the size of the whole struct.
    auto* s = reinterpret_cast<CabScriptInstance*>(instance);
    // Cleared first, so that a query that leaves the pointer alone leaves null, which Call and
    // CCabinetsScript_FreeInstance test for.
    s->values = nullptr;
    instance->callback->QueryInterface(kXtraValuesInterfaceId, reinterpret_cast<void**>(&s->values));
    s->context = nullptr;
    s->call = nullptr;
    s->member = nullptr;
    return kXtraOk;
}

void CCabinetsScript_FreeInstance(XtraInstanceHeader* instance) {
    auto* s = reinterpret_cast<CabScriptInstance*>(instance);
    // Covers a script that never called EndContext.
    if (s->context) Cab_Destroy(s->context);
    s->context = nullptr;
    if (s->values) s->values->Release();
    s->values = nullptr;
}

XtraResult CCabinetsScript_Create(XtraInstanceHeader* instance, XtraInterface** out) {
    return Xtra_CreateInterface(instance, &kScriptOps, out);
}

// Works only during an extraction, while s->member is held. Kind 0 comes from CopyFile with the
// file's size, and its answer can cancel the run; kind 1 comes from Xtra_ReportProgress with a
// percentage, and its answer is ignored.
XtraResult CabScript_CallHandler(CabScriptInstance* s, int32_t kind, const char* name, int32_t number) {
    XtraValue args[3], result{0};
    s->values->IntToValue(kind, &args[0]);
    s->values->StringToValue(name, &args[1]);
    s->values->IntToValue(number, &args[2]);
    return s->member->CallHandler(s->handler, 3, args, &result);
}

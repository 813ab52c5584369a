#pragma once
// The scripting host's component model as the cabinet plug-in uses it:
// class and interface ids, the instance header, the host's allocator,
// callback, value, player, movie, cast and registration interfaces, the
// call record of a script method, and the plug-in's exported entry points.
// Shared by the plug-in and by any host that loads it.
#include <cstdint>

typedef int32_t XtraResult;

constexpr XtraResult kXtraOk = 0;
constexpr XtraResult kXtraNoMemory = int32_t(0x80040002);
constexpr XtraResult kXtraCannotUnload = int32_t(0x80040003);
constexpr XtraResult kXtraNoInterface = int32_t(0x80040004);
constexpr XtraResult kXtraNoClass = int32_t(0x80040005);
constexpr XtraResult kXtraBadMethod = int32_t(0x80040008);
// A host's answer when a script handler does not handle a call.
constexpr XtraResult kXtraHandlerNotHandled = int32_t(0x80040010);
constexpr XtraResult kXtraFailed = int32_t(0x80040001);

constexpr uint32_t kXtraVersion = 0x1000040;
// Registry entry type of a zero-terminated text.
constexpr int32_t kXtraDictText = 9;

struct XtraGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

inline bool Xtra_SameGuid(const XtraGuid& a, const XtraGuid& b) {
    const auto* x = reinterpret_cast<const uint32_t*>(&a);
    const auto* y = reinterpret_cast<const uint32_t*>(&b);
    return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3];
}

constexpr XtraGuid kXtraRegisterClassId = {0x077A5DAB, 0x98A0, 0x45FA, {0x9A, 0x14, 0x4F, 0x61, 0xBE, 0xCE, 0xA4, 0xFF}};
constexpr XtraGuid kXtraRegisterInterfaceId = {0xAC3E7803, 0x0002, 0x8FE5, {0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3}};
constexpr XtraGuid kXtraScriptClassId = {0xD0BD05D9, 0x09AF, 0x4675, {0xAA, 0xDC, 0x43, 0x02, 0xCE, 0x20, 0xF9, 0x20}};
constexpr XtraGuid kXtraScriptInterfaceId = {0xAC401FB6, 0x0001, 0xF9B0, {0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26}};
constexpr XtraGuid kXtraClassRowInterfaceId = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr XtraGuid kXtraValuesInterfaceId = {0x151A5780, 0x32BD, 0x11D0, {0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08}};
constexpr XtraGuid kXtraPlayerInterfaceId = {0xAC401B78, 0x0000, 0xFA7D, {0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26}};

// A script value: 8 bytes whose meaning only the host's value interface knows.
struct XtraValue {
    uint64_t bits;
};
typedef uint32_t XtraSymbol;
// A cast member reference as the cast library hands it out.
struct XtraMemberRef {
    uint64_t bits;
};

struct IXtraAllocator {
    virtual void* Alloc(uint32_t size) = 0;
    virtual void Free(void* memory) = 0;
};

// Every interface the host hands out is released when done with.
struct IXtraUnknown {
    virtual uint32_t Release() = 0;
};

struct IXtraValues : IXtraUnknown {
    virtual XtraResult IntToValue(int32_t number, XtraValue* out) = 0;
    // Copies the value's text (cut to size - 1 characters) with its zero.
    virtual XtraResult ValueToString(const XtraValue* value, char* buffer, uint32_t size) = 0;
    virtual XtraResult StringToSymbol(const char* text, XtraSymbol* out) = 0;
    virtual XtraResult StringToValue(const char* text, XtraValue* out) = 0;
};

struct IXtraScriptMember : IXtraUnknown {
    // Calls the handler `name` of this script; kXtraHandlerNotHandled when it has none.
    virtual XtraResult CallHandler(XtraSymbol name, int32_t argCount, const XtraValue* args,
                                   XtraValue* result) = 0;
};

struct IXtraCastLib : IXtraUnknown {
    virtual XtraResult GetMemberByName(const char* name, XtraMemberRef* out) = 0;
    virtual XtraResult GetMemberInterface(const XtraMemberRef* member, IXtraScriptMember** out) = 0;
};

struct IXtraMovie : IXtraUnknown {
    virtual XtraResult GetCastLibByName(const char* name, IXtraCastLib** out) = 0;
};

struct IXtraPlayer : IXtraUnknown {
    virtual XtraResult GetActiveMovie(IXtraMovie** out) = 0;
};

// The host's services for an instance: value conversion and the player.
struct IXtraCallback {
    virtual XtraResult QueryInterface(const XtraGuid& id, void** out) = 0;
};

struct IXtraDict {
    virtual XtraResult Put(const char* key, int32_t type, const void* data, uint32_t size) = 0;
};

struct IXtraRegistrationCache {
    // Registers the class with its interface inside `dict`; answers the class's own dictionary.
    virtual XtraResult RegisterClass(const XtraGuid& classId, const XtraGuid& interfaceId,
                                     IXtraDict* dict, IXtraDict** classDict) = 0;
};

struct XtraInstanceHeader;
// The host's operations on an instance it created.
struct XtraInstanceOps {
    XtraResult (*query)(XtraInstanceHeader* instance, const XtraGuid* id, void** out);
    uint32_t (*addRef)(XtraInstanceHeader* instance);
    uint32_t (*release)(XtraInstanceHeader* instance);
};

// The start of every instance; the host fills it before the instance init.
struct XtraInstanceHeader {
    const XtraInstanceOps* ops;
    IXtraCallback* callback;
    IXtraAllocator* allocator;
};

// An interface object handed to the host: its operations, the owning
// instance and a reference count.
struct XtraInterface {
    const void* ops;
    XtraInstanceHeader* instance;
    uint32_t refs;
};

// One call of a script method: index 0 is "new", 1.. the methods of the
// registration text in order; argument 0 is the castMemberName.
struct XtraCallRecord {
    int32_t methodIndex;
    XtraValue result;
    int32_t argCount;
    XtraValue* args;
};

typedef XtraResult (*XtraQueryFn)(XtraInterface* self, const XtraGuid* id, void** out);
typedef uint32_t (*XtraRefFn)(XtraInterface* self);

struct XtraRegisterOps {
    XtraQueryFn query;
    XtraRefFn addRef;
    XtraRefFn release;
    XtraResult (*Register)(XtraInterface* self, IXtraRegistrationCache* cache, IXtraDict* dict);
};

struct XtraScriptOps {
    XtraQueryFn query;
    XtraRefFn addRef;
    XtraRefFn release;
    XtraResult (*Call)(XtraInterface* self, XtraCallRecord* call);
    int32_t (*InitContext)(XtraInterface* self);
    int32_t (*EndContext)(XtraInterface* self);
    int32_t (*Extract)(XtraInterface* self);
};

typedef XtraResult (*XtraInstanceInitFn)(XtraInstanceHeader* instance);
typedef void (*XtraInstanceFreeFn)(XtraInstanceHeader* instance);
typedef XtraResult (*XtraCreateFn)(XtraInstanceHeader* instance, XtraInterface** out);

// A row of the class table: a class or one of its interfaces.
struct XtraClassRow {
    XtraGuid classId;
    uint32_t classVersion;
    XtraGuid interfaceId;
    uint32_t interfaceVersion;
};
static_assert(sizeof(XtraClassRow) == 40, "class table rows are 40 bytes");

// The plug-in's exports (C linkage).
extern "C" {
typedef XtraResult (*XtraGetClassObjectFn)(const void*, const void*, void**);
typedef XtraResult (*XtraCanUnloadNowFn)();
typedef XtraResult (*XtraGetClassFormFn)(const XtraGuid* classId, uint32_t* instanceSize,
                                         XtraInstanceInitFn* init, XtraInstanceFreeFn* free);
typedef XtraResult (*XtraGetInterfaceFn)(XtraInstanceHeader* instance, const XtraGuid* classId,
                                         const XtraGuid* interfaceId, XtraInterface** out);
typedef XtraResult (*XtraGetClassInfoFn)(IXtraAllocator* allocator, XtraClassRow** table);
}

// Method indexes of the scripting interface.
enum XtraScriptMethod : int32_t {
    kXtraMethodNew = 0,
    kXtraMethodInitContext = 1,
    kXtraMethodEndContext = 2,
    kXtraMethodExtractAllFiles = 3,
    kXtraMethodExtractFile = 4,
};

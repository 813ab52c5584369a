/*
 * Plays the host side of the plug-in's binary interface. Load must succeed first, because it fills
 * the export pointers that NewInstance, Register and CreateScript call through. NewInstance gives
 * each plug-in object a callback and an allocator; from the callback the plug-in reaches the
 * player, then the movie, cast library and member, whose CallHandler runs a Handler stored in the
 * Host. All these interface objects share one Impl, which holds the string and symbol tables that
 * values index into. Host::m_outstanding counts the interfaces handed out and not yet released.
 */
#include "tools/cabhost/CabHost.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace cabhost {

namespace {

// The kind sits in the top byte of XtraValue::bits, the payload in the low 32 bits. Neither kind
// is 0, so an all-zero value is neither an integer nor a string.
enum ValueKind : uint64_t { kValueInt = 1, kValueString = 2 };

struct InstanceRecord {
    uint32_t refs;
    XtraInstanceFreeFn free;
};
// Every instance the hosts of this process created, by address.
std::unordered_map<XtraInstanceHeader*, InstanceRecord>& Instances() {
    static std::unordered_map<XtraInstanceHeader*, InstanceRecord> instances;
    return instances;
}

XtraResult InstanceQuery(XtraInstanceHeader*, const XtraGuid*, void** out) {
    *out = nullptr;
    return kXtraNoInterface;
}

uint32_t InstanceAddRef(XtraInstanceHeader* instance) { return ++Instances()[instance].refs; }

// An address not in the table returns 0 and touches nothing. On the last reference the free
// function is copied out before erase invalidates the iterator, and the record goes before freeFn
// runs, so a nested release of the same instance finds no entry and cannot free it twice. The
// final free matches the calloc in NewInstance.
uint32_t InstanceRelease(XtraInstanceHeader* instance) {
    auto it = Instances().find(instance);
    if (it == Instances().end()) return 0;
    uint32_t refs = --it->second.refs;
    if (refs == 0) {
        XtraInstanceFreeFn freeFn = it->second.free;
        Instances().erase(it);
        freeFn(instance);
        free(instance);
    }
    return refs;
}

const XtraInstanceOps kInstanceOps = {InstanceQuery, InstanceAddRef, InstanceRelease};

}  // namespace

struct Host::Impl {
    Host* host;
    std::vector<std::string> strings;
    std::vector<std::string> symbols;

    struct Allocator : IXtraAllocator {
        void* Alloc(uint32_t size) override { return malloc(size); }
        void Free(void* memory) override { free(memory); }
    } allocator;

    // Base for interface objects made by Make. Each has exactly one reference, so the first
    // Release deletes it.
    struct Counted : IXtraUnknown {
        Impl* impl = nullptr;
        uint32_t Release() override {
            impl->host->m_outstanding--;
            delete this;
            return 0;
        }
        // Must stay virtual: Release deletes through a Counted pointer, and derived types such as
        // Member own further data.
        virtual ~Counted() = default;
    };

    // A single object embedded in Impl, so Release only lowers the count and must not delete.
    struct Values : IXtraValues {
        Impl* impl;
        uint32_t Release() override {
            impl->host->m_outstanding--;
            return 0;
        }
        XtraResult IntToValue(int32_t n, XtraValue* out) override {
            // The cast to uint32_t stops a negative number from sign-extending over the kind byte:
            // -1 becomes 0x01000000FFFFFFFF, and Convert turns the low half back into -1.
            out->bits = (uint64_t(kValueInt) << 56) | uint32_t(n);
            return kXtraOk;
        }
        // Stores the text and returns its index as payload, so the first string gives
        // 0x0200000000000000. Entries are only appended, which keeps earlier values valid even
        // when the vector reallocates.
        XtraResult StringToValue(const char* text, XtraValue* out) override {
            impl->strings.push_back(text);
            out->bits = (uint64_t(kValueString) << 56) | (impl->strings.size() - 1);
            return kXtraOk;
        }
        XtraResult ValueToString(const XtraValue* v, char* buffer, uint32_t size) override {
            std::string text = impl->Text(*v);
            // A text longer than the buffer is cut to size - 1 characters plus the terminator, and
            // the call still answers kXtraOk.
            snprintf(buffer, size, "%s", text.c_str());
            return kXtraOk;
        }
        // Equal texts get a new symbol each time; that is harmless because CallHandler looks up by
        // the text, not the number.
        XtraResult StringToSymbol(const char* text, XtraSymbol* out) override {
            impl->symbols.push_back(text);
            *out = XtraSymbol(impl->symbols.size() - 1);
            return kXtraOk;
        }
    } values;

    struct Member : Counted, IXtraScriptMember {
        std::string name;
        uint32_t Release() override { return Counted::Release(); }
        XtraResult CallHandler(XtraSymbol symbol, int32_t argCount, const XtraValue* args,
                               XtraValue* result) override {
            Host* h = impl->host;
            // The two branches have different types, so this binds to a temporary string that
            // lives until the function ends. An unknown symbol looks up the empty name.
            const std::string& handler = symbol < impl->symbols.size() ? impl->symbols[symbol] : "";
            auto& handlers = h->m_members[name];
            auto it = handlers.find(handler);
            if (it == handlers.end()) return kXtraHandlerNotHandled;
            std::vector<ScriptValue> converted;
            for (int32_t i = 0; i < argCount; i++) converted.push_back(impl->Convert(args[i]));
            // Handlers return only handled or not, so the script value passed back is always the
            // empty one.
            result->bits = 0;
            return it->second(converted) ? kXtraOk : kXtraHandlerNotHandled;
        }
    };

    struct CastLib : Counted, IXtraCastLib {
        uint32_t Release() override { return Counted::Release(); }
        XtraResult GetMemberByName(const char* name, XtraMemberRef* out) override {
            auto& members = impl->host->m_members;
            auto it = members.find(name);
            if (it == members.end()) return kXtraFailed;
            // A reference is the member's position in the sorted map plus one, leaving 0 for no
            // member. With members "a" and "b", "b" gives 2 and GetMemberInterface steps 1 from
            // the start. Adding a member that sorts earlier shifts the positions, so references
            // hold only while the set of members is unchanged.
            out->bits = uint64_t(std::distance(members.begin(), it)) + 1;
            return kXtraOk;
        }
        XtraResult GetMemberInterface(const XtraMemberRef* ref, IXtraScriptMember** out) override {
            auto& members = impl->host->m_members;
            if (ref->bits == 0 || ref->bits > members.size()) return kXtraFailed;
            auto* m = impl->Make<Member>();
            m->name = std::next(members.begin(), long(ref->bits - 1))->first;
            *out = m;
            return kXtraOk;
        }
    };

    struct Movie : Counted, IXtraMovie {
        uint32_t Release() override { return Counted::Release(); }
        XtraResult GetCastLibByName(const char* name, IXtraCastLib** out) override {
            if (!impl->host->m_castLibPresent || strcmp(name, "Internal") != 0) return kXtraFailed;
            *out = impl->Make<CastLib>();
            return kXtraOk;
        }
    };

    struct Player : Counted, IXtraPlayer {
        uint32_t Release() override { return Counted::Release(); }
        XtraResult GetActiveMovie(IXtraMovie** out) override {
            if (impl->host->m_movieFailure != kXtraOk) return impl->host->m_movieFailure;
            *out = impl->Make<Movie>();
            return kXtraOk;
        }
    };

    struct Callback : IXtraCallback {
        Impl* impl;
        XtraResult QueryInterface(const XtraGuid& id, void** out) override {
            if (Xtra_SameGuid(id, kXtraValuesInterfaceId)) {
                // Values does not come from Make, so its count is raised here to balance its
                // Release.
                impl->host->m_outstanding++;
                *out = static_cast<IXtraValues*>(&impl->values);
                return kXtraOk;
            }
            if (Xtra_SameGuid(id, kXtraPlayerInterfaceId)) {
                if (impl->host->m_playerFailure != kXtraOk) return impl->host->m_playerFailure;
                *out = static_cast<IXtraPlayer*>(impl->Make<Player>());
                return kXtraOk;
            }
            return kXtraNoInterface;
        }
    } callback;

    struct Dict : IXtraDict {
        Impl* impl;
        XtraResult Put(const char* key, int32_t type, const void* data, uint32_t size) override {
            if (strcmp(key, "msgTable") == 0 && type == kXtraDictText)
                impl->host->m_msgTable = size ? std::string(static_cast<const char*>(data), size)
                                              : std::string(static_cast<const char*>(data));
            return kXtraOk;
        }
    } dict;

    struct Cache : IXtraRegistrationCache {
        Impl* impl;
        XtraResult RegisterClass(const XtraGuid& classId, const XtraGuid& interfaceId, IXtraDict*,
                                 IXtraDict** classDict) override {
            if (!Xtra_SameGuid(classId, kXtraScriptClassId) || !Xtra_SameGuid(interfaceId, kXtraScriptInterfaceId))
                return kXtraFailed;
            *classDict = &impl->dict;
            return kXtraOk;
        }
    } cache;

    // Creates every counted interface object: sets the impl pointer its Release depends on and
    // raises the count that Release lowers.
    template <typename T>
    T* Make() {
        T* object = new T();
        object->impl = this;
        host->m_outstanding++;
        return object;
    }

    std::string Text(const XtraValue& v) const {
        uint64_t kind = v.bits >> 56;
        uint32_t payload = uint32_t(v.bits);
        if (kind == kValueString && payload < strings.size()) return strings[payload];
        if (kind == kValueInt) return std::to_string(int32_t(payload));
        return "";
    }

    // Whatever is not an integer becomes a string, so an empty value turns into an empty string
    // whose number is 0.
    ScriptValue Convert(const XtraValue& v) const {
        if ((v.bits >> 56) == kValueInt) return ScriptValue::Int(int32_t(uint32_t(v.bits)));
        return ScriptValue::Str(Text(v));
    }

    XtraValue ToValue(const ScriptValue& v) {
        XtraValue out{0};
        if (v.kind == ScriptValue::kInteger)
            values.IntToValue(v.number, &out);
        else
            values.StringToValue(v.text.c_str(), &out);
        return out;
    }
};

// The embedded interfaces have no usable impl pointer until these lines run. Allocator needs none.
Host::Host() : m_impl(new Impl) {
    m_impl->host = this;
    m_impl->values.impl = m_impl.get();
    m_impl->callback.impl = m_impl.get();
    m_impl->dict.impl = m_impl.get();
    m_impl->cache.impl = m_impl.get();
}

Host::~Host() {
    // Only gives up the handle; RTLD_NODELETE in Load keeps the code mapped.
    if (m_library) dlclose(m_library);
}

bool Host::Load(const std::string& path) {
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_library) {
        m_error = dlerror();
        return false;
    }
    m_getClassObject = reinterpret_cast<XtraGetClassObjectFn>(dlsym(m_library, "DllGetClassObject"));
    m_canUnload = reinterpret_cast<XtraCanUnloadNowFn>(dlsym(m_library, "DllCanUnloadNow"));
    m_getClassForm = reinterpret_cast<XtraGetClassFormFn>(dlsym(m_library, "DllGetClassForm"));
    m_getInterface = reinterpret_cast<XtraGetInterfaceFn>(dlsym(m_library, "DllGetInterface"));
    m_getClassInfo = reinterpret_cast<XtraGetClassInfoFn>(dlsym(m_library, "DllGetClassInfo"));
    if (!m_getClassObject || !m_canUnload || !m_getClassForm || !m_getInterface || !m_getClassInfo) {
        m_error = "missing export";
        return false;
    }
    XtraClassRow* rows = nullptr;
    if (m_getClassInfo(&m_impl->allocator, &rows) != kXtraOk) {
        m_error = "class info failed";
        return false;
    }
    // The table has no length: it ends at the row whose class and interface ids are both zero,
    // which is not stored.
    for (XtraClassRow* r = rows;; r++) {
        XtraGuid zero{};
        if (Xtra_SameGuid(r->classId, zero) && Xtra_SameGuid(r->interfaceId, zero)) break;
        m_rows.push_back(*r);
    }
    // The plug-in was given this allocator for the rows, so they go back through it once copied.
    m_impl->allocator.Free(rows);
    return true;
}

// Asks the plug-in for the size and the init and free functions of the class. The caller owns the
// single starting reference and gives it up with InstanceRelease.
XtraInstanceHeader* Host::NewInstance(const XtraGuid& classId, uint32_t* size) {
    XtraInstanceInitFn init = nullptr;
    XtraInstanceFreeFn freeFn = nullptr;
    if (m_getClassForm(&classId, size, &init, &freeFn) != kXtraOk) return nullptr;
    auto* instance = static_cast<XtraInstanceHeader*>(calloc(1, *size));
    // The header and the reference record are filled before init runs, so init can already use the
    // callback, the allocator and the reference operations.
    instance->ops = &kInstanceOps;
    instance->callback = &m_impl->callback;
    instance->allocator = &m_impl->allocator;
    Instances()[instance] = InstanceRecord{1, freeFn};
    init(instance);
    return instance;
}

bool Host::Register() {
    uint32_t size = 0;
    XtraInstanceHeader* instance = NewInstance(kXtraRegisterClassId, &size);
    if (!instance) return false;
    XtraInterface* object = nullptr;
    bool ok = m_getInterface(instance, &kXtraRegisterClassId, &kXtraRegisterInterfaceId, &object) == kXtraOk;
    if (ok) {
        auto* ops = static_cast<const XtraRegisterOps*>(object->ops);
        // The cache hands out this same dictionary for the script class, so "msgTable" is caught
        // whichever of the two it is put into.
        ok = ops->Register(object, &m_impl->cache, &m_impl->dict) == kXtraOk;
        ops->release(object);
    }
    InstanceRelease(instance);
    return ok;
}

std::unique_ptr<ScriptInstance> Host::CreateScript() {
    std::unique_ptr<ScriptInstance> s(new ScriptInstance);
    s->m_host = this;
    s->m_instance = NewInstance(kXtraScriptClassId, &s->m_size);
    // On failure the unique_ptr destroys the half-built script, whose destructor skips the null
    // pointers and releases the rest.
    if (!s->m_instance ||
        m_getInterface(s->m_instance, &kXtraScriptClassId, &kXtraScriptInterfaceId, &s->m_object) != kXtraOk)
        return nullptr;
    return s;
}

ScriptInstance::~ScriptInstance() {
    // The interface object goes first, since dropping the last instance reference frees the
    // instance memory.
    if (m_object) static_cast<const XtraScriptOps*>(m_object->ops)->release(m_object);
    if (m_instance) InstanceRelease(m_instance);
}

// The record points into the local values vector, so the arguments are valid only during the call.
// It goes through m_host, so the Host must outlive the script.
int32_t ScriptInstance::Call(int32_t index, const std::vector<ScriptValue>& args) {
    std::vector<XtraValue> values;
    for (const ScriptValue& v : args) values.push_back(m_host->m_impl->ToValue(v));
    XtraCallRecord call{index, {0}, int32_t(values.size()), values.data()};
    static_cast<const XtraScriptOps*>(m_object->ops)->Call(m_object, &call);
    return m_host->m_impl->Convert(call.result).number;
}

// Adds the handler to an existing member or creates the member; the same member and handler pair
// replaces the earlier function.
void Host::AddMember(const std::string& member, const std::string& handler, Handler h) {
    m_members[member][handler] = std::move(h);
}

void Host::AddRecordingMember(const std::string& member, const std::string& handler) {
    // The lambda keeps a raw pointer to this Host, which also owns it, and copies the handler name
    // for the record.
    AddMember(member, handler, [this, handler](const std::vector<ScriptValue>& args) {
        m_calls.push_back(HandlerCall{handler, args});
        return true;
    });
}

// The order is fixed: member, handler, cabinet, target, then one argument for each file name. Two
// names give six arguments, none gives four.
std::vector<ScriptValue> ExtractArgs(const std::string& member, const std::string& handler,
                                     const std::string& cabinet, const std::string& target,
                                     const std::vector<std::string>& names) {
    std::vector<ScriptValue> args = {ScriptValue::Str(member), ScriptValue::Str(handler),
                                     ScriptValue::Str(cabinet), ScriptValue::Str(target)};
    for (const std::string& n : names) args.push_back(ScriptValue::Str(n));
    return args;
}

}  // namespace cabhost

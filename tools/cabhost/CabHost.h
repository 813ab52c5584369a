#pragma once
// A small scripting host for the cabinet plug-in: loads the library, walks
// its exports and classes, registers it, creates scripting instances and
// calls their methods by index with script values. Its cast library
// "Internal" holds script members whose handlers record every call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cabplugin/XtraHost.h"

namespace cabhost {

// A script value as the host's scripts see it.
struct ScriptValue {
    enum Kind { kInteger, kString, kSymbol } kind = kInteger;
    int32_t number = 0;
    std::string text;
    static ScriptValue Int(int32_t n) { return {kInteger, n, {}}; }
    static ScriptValue Str(const std::string& s) { return {kString, 0, s}; }
};

// One call that a script handler received.
struct HandlerCall {
    std::string handler;
    std::vector<ScriptValue> args;
};

// A handler answers true when it handled the call.
using Handler = std::function<bool(const std::vector<ScriptValue>& args)>;

class Host;

// One instance of the plug-in's scripting class with its interface object.
class ScriptInstance {
public:
    ~ScriptInstance();
    // Calls method `index` with the given arguments; the script's integer result.
    int32_t Call(int32_t index, const std::vector<ScriptValue>& args = {});
    // The instance size the plug-in asked for.
    uint32_t InstanceSize() const { return m_size; }

private:
    friend class Host;
    Host* m_host = nullptr;
    XtraInstanceHeader* m_instance = nullptr;
    XtraInterface* m_object = nullptr;
    uint32_t m_size = 0;
};

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the library and walks its class table; false with Error() set.
    // Once loaded, the library stays in the process until it ends, as with a
    // host that keeps its plug-ins: a short run spends no time unmapping it,
    // and what its runtime set up for the process stays reachable.
    bool Load(const std::string& libraryPath);
    // Runs the registration class; the "msgTable" text lands in MsgTable().
    bool Register();
    std::unique_ptr<ScriptInstance> CreateScript();

    const std::string& Error() const { return m_error; }
    const std::string& MsgTable() const { return m_msgTable; }
    const std::vector<XtraClassRow>& ClassRows() const { return m_rows; }
    XtraResult CanUnloadNow() const { return m_canUnload(); }
    // The raw exports, for tests of their results.
    XtraGetClassObjectFn GetClassObject() const { return m_getClassObject; }
    XtraGetClassFormFn GetClassForm() const { return m_getClassForm; }
    XtraGetInterfaceFn GetInterface() const { return m_getInterface; }
    XtraGetClassInfoFn GetClassInfo() const { return m_getClassInfo; }

    // Script members of the cast library "Internal".
    void AddMember(const std::string& member, const std::string& handler, Handler h);
    // Adds a member whose handler records every call into Calls().
    void AddRecordingMember(const std::string& member, const std::string& handler);
    const std::vector<HandlerCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Failures the host can be told to answer.
    void SetPlayerFailure(XtraResult code) { m_playerFailure = code; }
    void SetMovieFailure(XtraResult code) { m_movieFailure = code; }
    void SetCastLibPresent(bool present) { m_castLibPresent = present; }
    // Host interfaces handed out and not yet released.
    int OutstandingInterfaces() const { return m_outstanding; }

    struct Impl;

private:
    friend class ScriptInstance;
    friend struct Impl;
    XtraInstanceHeader* NewInstance(const XtraGuid& classId, uint32_t* size);

    void* m_library = nullptr;
    std::string m_error;
    std::string m_msgTable;
    std::vector<XtraClassRow> m_rows;
    XtraGetClassObjectFn m_getClassObject = nullptr;
    XtraCanUnloadNowFn m_canUnload = nullptr;
    XtraGetClassFormFn m_getClassForm = nullptr;
    XtraGetInterfaceFn m_getInterface = nullptr;
    XtraGetClassInfoFn m_getClassInfo = nullptr;
    std::map<std::string, std::map<std::string, Handler>> m_members;
    std::vector<HandlerCall> m_calls;
    XtraResult m_playerFailure = kXtraOk;
    XtraResult m_movieFailure = kXtraOk;
    bool m_castLibPresent = true;
    int m_outstanding = 0;
    std::unique_ptr<Impl> m_impl;
};

// Arguments of ExtractAllFiles / ExtractFile.
std::vector<ScriptValue> ExtractArgs(const std::string& member, const std::string& handler,
                                     const std::string& cabinet, const std::string& target,
                                     const std::vector<std::string>& names = {});

}  // namespace cabhost

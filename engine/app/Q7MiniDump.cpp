/*
 * Names the crash dump and connects the platform's crash handler to Q7_CrashFilter, which writes
 * it.
 */
#include "engine/app/Q7MiniDump.h"

#include <atomic>
#include <cstring>

#include "engine/app/Q7Build.h"

namespace {

char g_dumpName[256] = "Application";
std::atomic<bool> g_filterRan{false};

void OnCrash(const platform::CrashInfo& info) { Q7_CrashFilter(&info); }

}  // namespace

CQ7MiniDump::CQ7MiniDump() {
    const char* name = g_Q7Build.dumpName ? g_Q7Build.dumpName : platform::ProgramName();
    if (g_Q7Build.dumpFolder) platform::SetDefaultCrashDumpFolder(g_Q7Build.dumpFolder);
    // A missing, empty or too long name leaves "Application" in place.
    if (name && *name && std::strlen(name) < sizeof g_dumpName)
        std::memcpy(g_dumpName, name, std::strlen(name) + 1);
    Q7_InstallCrashFilter();
}

void Q7_InstallCrashFilter() { platform::InstallCrashHandler(&OnCrash); }

long Q7_CrashFilter(const platform::CrashInfo* info) {
    // The atomic exchange lets one caller through even if several threads fault together. A failed
    // write is not tried again.
    if (g_filterRan.exchange(true)) return 0;
    const platform::CrashInfo none = {0, nullptr};
    return platform::WriteCrashDump(g_dumpName, info ? *info : none) ? 1 : 0;
}

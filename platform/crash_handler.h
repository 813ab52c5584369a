#pragma once
// Crash reports: a process-wide handler for fatal signals (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT) that runs on its own stack, calls the program's
// hook once per process and then lets the signal end the process as it
// would have without the handler.

namespace platform {

struct CrashInfo {
    int signal;
    const void* address;  // the faulting address the system reports
};

// Runs on the thread that faulted, on the handler's stack: only
// async-signal-safe work. Called at most once per process.
using CrashHook = void (*)(const CrashInfo& info);

// Installs the handler with this hook (again: replaces the hook and puts the
// handler back in place). False when the handler could not be installed.
bool InstallCrashHandler(CrashHook hook);

// Folder that receives crash dumps (copied; at most 4000 characters). The
// default is $VELMORA_CRASH_DIR, else $TMPDIR, else /tmp.
void SetCrashDumpFolder(const char* folder);

// The folder for a program that keeps its dumps elsewhere: used unless
// $VELMORA_CRASH_DIR is set, which still wins.
void SetDefaultCrashDumpFolder(const char* folder);

// The executable's base name; "Application" when it cannot be learnt.
const char* ProgramName();

// Writes "<folder>/<name>.dmp" (when that name is taken,
// "<folder>/<name>-<pid>.dmp"), created exclusively and never through a
// symbolic link: the signal, the address and a backtrace of the calling
// thread. Async-signal-safe. False when no file could be created.
bool WriteCrashDump(const char* name, const CrashInfo& info);

}  // namespace platform

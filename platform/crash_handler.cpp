/*
 * Catches five fatal signals, runs the caller's hook for the first one and then lets the process
 * die of the signal. Installing prepares what the handler relies on: the dump folder, a separate
 * stack and a first backtrace. WriteCrashDump takes the CrashInfo that a hook is given and writes
 * the signal, address and call stack to a new file, using fixed buffers instead of the heap.
 */
#include "platform/crash_handler.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
const size_t kFolderMax = 4000;

char g_folder[kFolderMax + 1];
std::atomic<CrashHook> g_hook{nullptr};
// Set by the first crash; a second one, in the hook itself or on another thread, goes straight to
// the default action.
std::atomic<bool> g_handled{false};
bool g_stackReady = false;
// A separate stack lets the handler run even when the crash is an overflow of the thread's own.
alignas(16) char g_stack[1 << 16];

// A small fixed buffer that grows by async-signal-safe appends.
struct Text {
    // Leaves 320 bytes beyond the longest folder for the file name. Add drops what doesn't fit and
    // keeps the text terminated.
    char data[kFolderMax + 320];
    size_t length = 0;

    void Add(const char* s) {
        while (*s && length + 1 < sizeof data) data[length++] = *s++;
        data[length] = '\0';
    }
    // Digits come out lowest first and are then reversed: 11 in base 10 is stored as 1, 1, and 255
    // in base 16 gives "ff". The loop runs at least once, so 0 prints as "0".
    void AddNumber(unsigned long value, unsigned base) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && n < 24);
        char reversed[25];
        for (int i = 0; i < n; ++i) reversed[i] = digits[n - 1 - i];
        reversed[n] = '\0';
        Add(reversed);
    }
};

void DefaultFolder() {
    if (g_folder[0]) return;
    for (const char* variable : {"VELMORA_CRASH_DIR", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        if (folder && *folder) {
            SetCrashDumpFolder(folder);
            // A value that is too long is refused and leaves the folder empty, so the next
            // variable is tried.
            if (g_folder[0]) return;
        }
    }
    SetCrashDumpFolder("/tmp");
}

int CreateExclusive(const char* path) {
    // O_EXCL makes an existing file an error, so an earlier dump is never overwritten.
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void Handler(int signal, siginfo_t* info, void*) {
    if (!g_handled.exchange(true)) {
        CrashHook hook = g_hook.load();
        if (hook) hook(CrashInfo{signal, info ? info->si_addr : nullptr});
    }
    // Die of the signal as without the handler: default action, raised again
    // (delivered when the handler returns; a fault also recurs by itself).
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

bool PrepareStack() {
    if (g_stackReady) return true;
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_stack;
    stack.ss_size = sizeof g_stack;
    // The setting belongs to the calling thread, not to the whole process.
    if (sigaltstack(&stack, nullptr) != 0) return false;
    // The first backtrace may load a library: do it now, not in the handler.
    void* frames[4];
    backtrace(frames, 4);
    g_stackReady = true;
    return true;
}

}  // namespace

bool InstallCrashHandler(CrashHook hook) {
    DefaultFolder();
    if (!PrepareStack()) return false;
    g_hook.store(hook);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = &Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    // sigaction stands before ok, so the remaining signals are still installed after one fails.
    for (int s : kSignals) ok = sigaction(s, &action, nullptr) == 0 && ok;
    return ok;
}

void SetCrashDumpFolder(const char* folder) {
    if (!folder) return;
    const size_t length = std::strlen(folder);
    // A longer path leaves the previous folder in place; 4,000 characters still fit with their
    // terminator.
    if (length > kFolderMax) return;
    std::memcpy(g_folder, folder, length + 1);
}

void SetDefaultCrashDumpFolder(const char* folder) {
    // The environment wins over the program's choice; an empty variable counts as unset.
    const char* chosen = std::getenv("VELMORA_CRASH_DIR");
    SetCrashDumpFolder(chosen && *chosen ? chosen : folder);
}

const char* ProgramName() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "Application";
}

bool WriteCrashDump(const char* name, const CrashInfo& info) {
    // Returns at once after an install, which has already set the folder; it matters when a dump
    // is written without one.
    DefaultFolder();
    Text path;
    path.Add(g_folder);
    path.Add("/");
    path.Add(name && *name ? name : "Application");
    const size_t stem = path.length;
    path.Add(".dmp");
    int fd = CreateExclusive(path.data);
    if (fd < 0 && errno == EEXIST) {
        // Cuts the text back to before ".dmp", so process 1234 gets "name-1234.dmp".
        path.length = stem;
        path.Add("-");
        path.AddNumber(static_cast<unsigned long>(getpid()), 10);
        path.Add(".dmp");
        fd = CreateExclusive(path.data);
    }
    if (fd < 0) return false;
    Text head;
    head.Add("signal ");
    head.AddNumber(static_cast<unsigned long>(info.signal), 10);
    head.Add("\naddress 0x");
    head.AddNumber(reinterpret_cast<unsigned long>(info.address), 16);
    head.Add("\nbacktrace:\n");
    WriteAll(fd, head.data, head.length);
    void* frames[64];
    const int count = g_stackReady ? backtrace(frames, 64) : 0;
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate memory, which a
    // crashed heap may not allow.
    if (count > 0) backtrace_symbols_fd(frames, count, fd);
    close(fd);
    return true;
}

}  // namespace platform

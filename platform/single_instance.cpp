/*
 * Derives a lock file path from a data folder and holds an exclusive flock on that file. The open
 * descriptor in g_lockFd is the lock itself, so it stays open from AcquireInstanceLock until
 * ReleaseSingleInstance or the end of the process.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// -1 while this process holds no lock.
int g_lockFd = -1;

std::string RealPath(const char* folder) {
    char resolved[PATH_MAX];
    if (realpath(folder, resolved)) return resolved;
    return folder;
}

// FNV-1a: the same key for the same folder in every build.
uint64_t Key(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string InstanceLockPath(const char* name, const char* dataFolder) {
    char key[17];
    // 16 hex digits and the terminating zero fill the 17 bytes. A null or empty folder counts as
    // the current one.
    std::snprintf(key, sizeof key, "%016llx",
                  static_cast<unsigned long long>(Key(RealPath(dataFolder && *dataFolder ? dataFolder : "."))));
    const std::string base = std::string(name ? name : "") + "-";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/" + base + key + ".lock";
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + base + std::to_string(getuid()) + "-" + key + ".lock";
}

InstanceLock AcquireInstanceLock(const std::string& path) {
    // The path is not compared: while one lock is held, a different path also gets kTaken.
    if (g_lockFd >= 0) return InstanceLock::kTaken;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceLock::kNoLockFile;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? InstanceLock::kHeld : InstanceLock::kNoLockFile;
    }
    g_lockFd = fd;
    return InstanceLock::kTaken;
}

void ReleaseSingleInstance() {
    if (g_lockFd < 0) return;
    // Closing the descriptor drops the lock; the file itself stays on disk.
    close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform

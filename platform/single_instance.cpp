#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

int g_lockFd = -1;

std::string LockPath(const char* name, const char* folder) {
    if (folder) return std::string(folder) + "/" + name + ".lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/" + name + ".lock";
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    return base + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

bool AcquireSingleInstance(const char* name, const char* folder) {
    if (g_lockFd >= 0) return true;
    if (!name || !*name) return false;
    const std::string path = LockPath(name, folder);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

void ReleaseSingleInstance() {
    if (g_lockFd < 0) return;
    close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform

/*
 * Finds the running executable through /proc and can replace the process image with another
 * program. ReplaceProcess quits SDL and marks descriptors before execv, so after a failure the
 * caller continues without SDL.
 */
#include "platform/process.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Every open descriptor above 2 closes when the process image is replaced.
void CloseOnExecAbove2() {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return;
    const int own = dirfd(folder);
    std::vector<int> fds;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which hold no number, and the descriptor of the listing itself,
        // which closedir releases.
        if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own) fds.push_back(static_cast<int>(fd));
    }
    closedir(folder);
    for (int fd : fds) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

}  // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink cuts long paths silently, so a result that fills the space counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size() - 1) return std::string();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    // "/opt/game" gives "/opt", while "/game" gives "/" instead of an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool ReplaceProcess(const std::string& path, std::string* reason) {
    if (SDL_WasInit(0)) SDL_Quit();
    CloseOnExecAbove2();
    std::vector<char> program(path.begin(), path.end());
    program.push_back('\0');
    char* argv[] = {program.data(), nullptr};
    execv(program.data(), argv);
    // Reached only when execv fails; errno is saved before another call can change it.
    const int error = errno;
    if (reason) *reason = std::strerror(error);
    return false;
}

}  // namespace platform

// Stands in for the game in the benchmark's end-to-end tests: appends one
// line to "standin.log" in its working folder with its arguments, that
// folder and the descriptors it was started with beyond 0, 1 and 2.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string fds;
    if (DIR* folder = opendir("/proc/self/fd")) {
        const int own = dirfd(folder);
        while (dirent* entry = readdir(folder)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own) fds += std::string(" ") + entry->d_name;
        }
        closedir(folder);
    }
    char cwd[4096] = "";
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    std::string args;
    for (int i = 0; i < argc; ++i) args += std::string(i ? " " : "") + argv[i];
    FILE* log = std::fopen("standin.log", "a");
    if (!log) return 3;
    std::fprintf(log, "argc=%d argv=%s cwd=%s fds=%s\n", argc, args.c_str(), cwd, fds.c_str());
    std::fclose(log);
    return 0;
}

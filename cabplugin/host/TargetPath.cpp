#include "cabplugin/host/TargetPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

bool TargetPath_Split(const char* stored, std::vector<std::string>* parts) {
    parts->clear();
    std::string part;
    for (const char* p = stored;; p++) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
                return false;
            parts->push_back(part);
            part.clear();
            if (*p == 0) return true;
        } else {
            part += *p;
        }
    }
}

namespace {

void MakeFolders(const std::string& folder) {
    for (size_t i = 1; i < folder.size(); i++)
        if (folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0777);
    if (!folder.empty()) mkdir(folder.c_str(), 0777);
}

}  // namespace

int TargetPath_Create(const std::string& folder, const std::vector<std::string>& parts, int* parent) {
    *parent = -1;
    MakeFolders(folder);
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir == -1) return -1;
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        mkdirat(dir, parts[i].c_str(), 0777);
        int next = openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(dir);
        if (next == -1) return -1;
        dir = next;
    }
    int file = openat(dir, parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file == -1) {
        close(dir);
        return -1;
    }
    *parent = dir;
    return file;
}

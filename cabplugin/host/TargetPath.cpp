#include "cabplugin/host/TargetPath.h"

#include <errno.h>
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

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void MakeFolders(const std::string& folder) {
    for (size_t i = 1; i < folder.size(); i++)
        if (folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0777);
    if (!folder.empty()) mkdir(folder.c_str(), 0777);
}

// Opens folder `name` in `parent`, making it when it is missing.
int OpenFolder(int parent, const char* name) {
    int handle = openat(parent, name, kFolderFlags);
    if (handle == -1 && errno == ENOENT) {
        mkdirat(parent, name, 0777);
        handle = openat(parent, name, kFolderFlags);
    }
    return handle;
}

}  // namespace

void TargetFolders::Close() {
    for (int handle : m_handles) close(handle);
    m_handles.clear();
    m_names.clear();
    m_root.clear();
}

int TargetFolders::Create(const std::string& folder, const std::vector<std::string>& parts) {
    if (m_handles.empty() || folder != m_root) {
        Close();
        // The folder is made only when it is missing.
        const char* path = folder.empty() ? "." : folder.c_str();
        int root = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (root == -1 && errno == ENOENT) {
            MakeFolders(folder);
            root = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (root == -1) return -1;
        m_root = folder;
        m_handles.push_back(root);
    }
    // Keep the folders shared with the last file, open the others.
    size_t shared = 0;
    while (shared < m_names.size() && shared + 1 < parts.size() && m_names[shared] == parts[shared]) shared++;
    while (m_names.size() > shared) {
        close(m_handles.back());
        m_handles.pop_back();
        m_names.pop_back();
    }
    for (size_t i = shared; i + 1 < parts.size(); i++) {
        int next = OpenFolder(m_handles.back(), parts[i].c_str());
        if (next == -1) return -1;
        m_handles.push_back(next);
        m_names.push_back(parts[i]);
    }
    // A new file in place of an old one: an old read-only file or one with
    // other links is not written through, and no truncation of old data
    // has to be flushed when the new file is closed. Anything but a plain
    // file in the way (a link, a folder) refuses the file.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const char* name = parts.back().c_str();
    int file = openat(m_handles.back(), name, flags, 0666);
    struct stat old;
    if (file == -1 && errno == EEXIST && fstatat(m_handles.back(), name, &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode) && unlinkat(m_handles.back(), name, 0) == 0)
        file = openat(m_handles.back(), name, flags, 0666);
    return file;
}

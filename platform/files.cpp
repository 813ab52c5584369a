/*
 * Turns the program's path names into host paths and runs file operations on the result. MapPath
 * and MapDataPath split a name into components, and Resolve matches them one at a time against the
 * folders on disk, so a name in the wrong case still finds its file. The drive root is the only
 * shared state and must be set before a path with a drive prefix can map.
 */
#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string g_driveRoot;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Any letter counts as a drive, so "d:\x" maps to the same file as "c:\x". p[1] is read only when
// p[0] is a letter, which keeps an empty string from being read past its end.
bool HasDrivePrefix(const char* p) {
    return std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

// Empty components are dropped, so leading, trailing and doubled separators vanish:
// "\fonts\\a.tga" gives "fonts" and "a.tga".
std::vector<std::string> SplitComponents(const char* p) {
    std::vector<std::string> parts;
    std::string cur;
    for (; *p; ++p) {
        if (IsSeparator(*p)) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = a.size();
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Finds the entry of folder `dir` that matches `name` (exact first, then
// without case); the name as given when nothing matches.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : dir + "/" + name;
    struct stat st;
    // An exact match wins without a folder scan, so entries that differ only in case stay
    // reachable by their own spelling.
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return name;
    // With no match the name passes through unchanged, which lets a new file be created under the
    // spelling given.
    std::string found = name;
    while (dirent* e = readdir(d)) {
        // When several entries match, the first that readdir returns is taken, in whatever order
        // the file system lists them.
        if (EqualNoCase(name, e->d_name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

std::string Resolve(const std::string& base, const std::vector<std::string>& parts) {
    std::string out = base;
    for (const std::string& part : parts) {
        std::string matched = MatchComponent(out, part);
        // An empty base keeps the path relative to the current folder, and base "/" with "a" gives
        // "/a" rather than "//a".
        out = out.empty() ? matched : (out == "/" ? "/" + matched : out + "/" + matched);
    }
    return out;
}

}  // namespace

void SetDriveRootFolder(const std::string& folder) { g_driveRoot = folder; }
const std::string& DriveRootFolder() { return g_driveRoot; }

bool MapPath(const char* gamePath, std::string* hostPath) {
    if (!gamePath || !*gamePath) return false;
    std::string base;
    const char* rest = gamePath;
    if (HasDrivePrefix(gamePath)) {
        if (g_driveRoot.empty()) return false;
        base = g_driveRoot;
        // Skips only the letter and colon; a separator after them is dropped by the split, so
        // "c:a" and "c:\a" name the same file.
        rest = gamePath + 2;
    }
    std::vector<std::string> parts = SplitComponents(rest);
    // Separators alone, or a bare "c:", name nothing and fail.
    if (parts.empty()) return false;
    *hostPath = Resolve(base, parts);
    return true;
}

bool MapDataPath(const char* name, std::string* hostPath) {
    if (!name || !*name || HasDrivePrefix(name)) return false;
    std::vector<std::string> parts;
    for (std::string& part : SplitComponents(name)) {
        // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
        if (part == "..") return false;
        if (part == ".") continue;
        parts.push_back(std::move(part));
    }
    if (parts.empty()) return false;
    *hostPath = Resolve("", parts);
    return true;
}

FILE* OpenFile(const char* gamePath, const char* mode) {
    std::string host;
    if (!MapPath(gamePath, &host)) return nullptr;
    return std::fopen(host.c_str(), mode);
}

FILE* OpenDataFile(const char* name, const char* mode) {
    std::string host;
    if (!MapDataPath(name, &host)) return nullptr;
    return std::fopen(host.c_str(), mode);
}

bool FileExists(const char* gamePath) {
    std::string host;
    struct stat st;
    return MapPath(gamePath, &host) && stat(host.c_str(), &st) == 0;
}

bool MakeDirectory(const char* gamePath) {
    std::string host;
    if (!MapPath(gamePath, &host)) return false;
    if (mkdir(host.c_str(), 0777) == 0) return true;
    struct stat st;
    // An existing folder counts as success, an existing file of that name does not. errno is
    // tested before stat can overwrite it.
    return errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const char* gamePath) {
    std::string host;
    return MapPath(gamePath, &host) && unlink(host.c_str()) == 0;
}

bool IsEnterableDirectory(const char* gamePath) {
    std::string host;
    struct stat st;
    return MapPath(gamePath, &host) && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(host.c_str(), X_OK) == 0;
}

bool RemoveEmptyDirectory(const char* gamePath) {
    std::string host;
    return MapPath(gamePath, &host) && rmdir(host.c_str()) == 0;
}

bool RenameFile(const char* fromGamePath, const char* toGamePath) {
    std::string from, to;
    return MapPath(fromGamePath, &from) && MapPath(toGamePath, &to) &&
           std::rename(from.c_str(), to.c_str()) == 0;
}

bool ReplaceFile(const char* gamePath, const void* data, size_t size) {
    std::string host;
    if (!MapPath(gamePath, &host)) return false;
    // The temporary file lies in the target's folder so that the rename stays on one file system.
    std::string tmpl = host + ".tmpXXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        // A signal may interrupt the call before any byte is written; that is no failure. Short
        // writes are handled below by advancing n bytes.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // mkstemp creates the file readable by its owner only; this lets others read it too.
    if (ok) fchmod(fd, 0644);
    // The content must be flushed before the rename, or a system crash could leave the target's
    // name on incomplete data.
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), host.c_str()) != 0) ok = false;
    if (!ok) unlink(name.data());
    return ok;
}

bool ReadWholeFile(const char* gamePath, std::string* out) {
    FILE* f = OpenFile(gamePath, "rb");
    if (!f) return false;
    // Cleared only once the file is open, so a failed open leaves out as it was; a read error
    // leaves the part read so far.
    out->clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace platform

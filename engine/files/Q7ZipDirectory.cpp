/*
 * Turns a member name into its position in a ZIP archive without walking the archive each time. A
 * lookup stats the file, takes the cached table for its resolved path, rereads it if the stamp
 * differs, and then searches by normalised name. One mutex guards the cache and is held while a
 * directory is read, so other lookups wait meanwhile.
 */
#include "engine/files/Q7ZipDirectory.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <minizip/unzip.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace {

constexpr size_t kMaxName = 256;

// What identifies one state of an archive file.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    // No real file has size -1, so a newly made cache entry never matches and is read on first
    // use.
    int64_t size = -1;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
    }
};

struct Directory {
    FileStamp stamp;
    std::unordered_map<std::string, Q7ZipMember> members;
};

std::mutex g_mutex;
std::map<std::string, Directory> g_cache;

// Lower-case with '\' for '/'; empty when the name is too long to match.
std::string NormaliseName(const char* name) {
    size_t len = std::strlen(name);
    if (len >= kMaxName) return std::string();
    std::string out(name, len);
    // "Maps/Town.MAP" becomes "maps\town.map". Stored and requested names both pass through here,
    // which is what makes them comparable.
    for (char& c : out) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ReadDirectory(const std::string& hostPath, Directory* dir) {
    unzFile zip = unzOpen64(hostPath.c_str());
    if (!zip) return false;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[kMaxName + 1];
        unz_file_info64 info;
        unz64_file_pos pos;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        // minizip does not terminate a name that fills the buffer, so overlong ones are skipped
        // before the text is used.
        if (info.size_filename >= kMaxName || unzGetFilePos64(zip, &pos) != UNZ_OK) continue;
        // emplace keeps an existing key, so the first of several equal names wins.
        dir->members.emplace(NormaliseName(name), Q7ZipMember{pos.pos_in_zip_directory, pos.num_of_file});
    }
    unzClose(zip);
    return true;
}

}  // namespace

bool Q7Zip_FindMember(const std::string& hostPath, const char* name, Q7ZipMember* member) {
    struct stat st;
    char absolute[PATH_MAX];
    if (!name || stat(hostPath.c_str(), &st) != 0 || !realpath(hostPath.c_str(), absolute)) return false;
    std::string key = NormaliseName(name);
    if (key.empty()) return false;
    // The stamp is taken before the directory is read; a file changed in between differs at the
    // next lookup and is read again.
    FileStamp stamp;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

    std::lock_guard<std::mutex> lock(g_mutex);
    Directory& dir = g_cache[absolute];
    if (!(dir.stamp == stamp)) {
        dir = Directory();
        if (!ReadDirectory(hostPath, &dir)) {
            // This ends the life of dir, a reference into the map, so nothing may touch it
            // afterwards.
            g_cache.erase(absolute);
            return false;
        }
        dir.stamp = stamp;
    }
    auto it = dir.members.find(key);
    if (it == dir.members.end()) return false;
    *member = it->second;
    return true;
}

void Q7Zip_ClearCache() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cache.clear();
}

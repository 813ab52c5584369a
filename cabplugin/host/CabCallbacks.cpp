#include "cabplugin/host/CabCallbacks.h"

#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cabplugin/host/CabinetsScript.h"
#include "cabplugin/host/TargetPath.h"

namespace {

constexpr size_t kMaxPath = 260;
constexpr uint16_t kReadOnly = 0x01;

// The extraction in progress (one at a time in the process).
struct Extraction {
    int output = -1;
    int32_t size = 0;
    int32_t sinceReport = 0;
    int32_t done = 0;
    CabScriptInstance* instance = nullptr;
    char name[kMaxPath] = "";
    TargetFolders folders; // the output file's folder, to remove a partial file
    std::string fileName;
};
Extraction g_x;

const char* BaseName(const char* stored) {
    const char* base = stored;
    for (const char* p = stored; *p; p++)
        if (*p == '\\' || *p == '/') base = p + 1;
    return base;
}

bool NameRequested(CabScriptInstance* s, const char* base) {
    const XtraCallRecord* call = s->call;
    for (int32_t i = 4; i < call->argCount; i++) {
        char wanted[kMaxPath + 1];
        s->values->ValueToString(&call->args[i], wanted, sizeof(wanted));
        if (strcasecmp(wanted, base) == 0) return true;
    }
    return false;
}

void ForgetOutputFolder() { g_x.fileName.clear(); }

int ScratchFile(const char* request) {
    uint32_t size = 0;
    memcpy(&size, request + 2, 4);
    const char* dir = getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd == -1) {
        std::string name = folder + "/kestrune-XXXXXX";
        fd = mkstemp(&name[0]);
        if (fd != -1) unlink(name.c_str());
    }
    // A file truncated to nothing is flushed to the disk when closed (ext4
    // takes it for a file being replaced): one asked for with no size is
    // left as made.
    if (fd != -1 && size != 0 && ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

int CopyFile(CabNotification* b) {
    CabScriptInstance* s = g_x.instance;
    g_x.output = -1;
    const char* base = BaseName(b->name);
    if (!s->allFiles && !NameRequested(s, base)) return 0;
    snprintf(g_x.name, sizeof(g_x.name), "%s", base);
    if (CabScript_CallHandler(s, 0, g_x.name, b->size) == kXtraHandlerNotHandled) {
        s->cancel = 1;
        return -1;
    }
    std::vector<std::string> parts;
    if (!TargetPath_Split(b->name, &parts)) return -1;
    if (strlen(s->targetFolder) + strlen(b->name) >= kMaxPath) return -1;
    ForgetOutputFolder();
    int handle = g_x.folders.Create(s->targetFolder, parts);
    if (handle == -1) return -1;
    g_x.fileName = parts.back();
    g_x.output = handle;
    g_x.size = b->size;
    g_x.sinceReport = g_x.done = 0;
    return handle;
}

// The next cabinet of a set is looked up in the cabinet's folder without
// regard to case, as the platform of the format does: the name from the
// header is replaced by the one on disk (same length) when only that differs.
int FindNextCabinet(CabNotification* b) {
    if (!Cab_IsPlainName(b->name)) return 0; // the reader refuses it
    std::string folder = b->name3;
    if (access((folder + b->name).c_str(), F_OK) == 0) return 0;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    std::string found;
    while (const dirent* e = readdir(dir))
        if (strcasecmp(e->d_name, b->name) == 0 && (found.empty() || found > e->d_name)) found = e->d_name;
    closedir(dir);
    if (found.size() == strlen(b->name)) memcpy(b->name, found.data(), found.size());
    return 0;
}

// Local DOS date and time as seconds since the epoch.
struct timespec DosTime(uint16_t date, uint16_t time) {
    struct tm t = {};
    t.tm_year = 80 + (date >> 9);
    t.tm_mon = ((date >> 5) & 0x0F) - 1;
    t.tm_mday = date & 0x1F;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 0x3F;
    t.tm_sec = (time & 0x1F) * 2;
    t.tm_isdst = -1;
    return timespec{mktime(&t), 0};
}

int CloseFile(CabNotification* b) {
    struct timespec times[2] = {{0, UTIME_OMIT}, DosTime(b->date, b->time)};
    if (times[1].tv_sec != time_t(-1)) futimens(b->handle, times);
    struct stat st;
    if ((b->attributes & kReadOnly) && fstat(b->handle, &st) == 0) fchmod(b->handle, st.st_mode & ~0222);
    int closed = close(b->handle);
    if (b->handle == g_x.output) g_x.output = -1;
    ForgetOutputFolder();
    return closed == 0 ? 1 : 0;
}

}  // namespace

void* CabCb_Alloc(uint32_t size) {
    // Blocks of whole 2 MiB (the folder cache's chunks, filled whole) in
    // huge pages where the system gives them: far fewer page faults as they
    // fill. Others (the LZX window, of which a small folder touches a few
    // pages) in ordinary pages, each faulted in when first touched.
    constexpr size_t kHuge = size_t(2) << 20;
    if (size == 0 || size % kHuge != 0) return malloc(size);
    void* memory = aligned_alloc(kHuge, size);
    if (memory) madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}
void CabCb_Free(void* memory) { free(memory); }

int CabCb_Open(const char* name, int flags, int mode) {
    if (name[0] == '*' && name[1] == 0) return ScratchFile(name);
    return open(name, flags | O_CLOEXEC, mode);
}

int CabCb_Read(int handle, void* buffer, uint32_t count) { return int(read(handle, buffer, count)); }

int CabCb_Write(int handle, const void* buffer, uint32_t count) {
    int written = int(write(handle, buffer, count));
    if (handle == g_x.output) {
        g_x.sinceReport += int32_t(count);
        g_x.done += int32_t(count);
        Xtra_ReportProgress(g_x.done >= g_x.size);
    }
    return written;
}

int CabCb_Close(int handle) {
    if (handle != -1 && handle == g_x.output) {
        // The reader closes the target itself only when the file failed.
        g_x.output = -1;
        if (g_x.folders.Folder() != -1 && !g_x.fileName.empty())
            unlinkat(g_x.folders.Folder(), g_x.fileName.c_str(), 0);
        ForgetOutputFolder();
    }
    return close(handle);
}

int CabCb_WriteV(int handle, const CabPiece* pieces, int count) {
    struct iovec vectors[IOV_MAX];
    if (count <= 0 || count > IOV_MAX) return -1;
    size_t total = 0;
    for (int i = 0; i < count; i++) {
        vectors[i] = iovec{const_cast<void*>(pieces[i].data), pieces[i].size};
        total += pieces[i].size;
    }
    // writev may stop short (a signal, a full disk): the rest follows.
    size_t written = 0;
    struct iovec* v = vectors;
    int left = count;
    while (written < total) {
        ssize_t n = writev(handle, v, left);
        if (n <= 0) break;
        written += size_t(n);
        for (; left > 0 && size_t(n) >= v->iov_len; left--, v++) n -= ssize_t(v->iov_len);
        if (left > 0) {
            v->iov_base = static_cast<char*>(v->iov_base) + n;
            v->iov_len -= size_t(n);
        }
    }
    if (handle == g_x.output) {
        g_x.sinceReport += int32_t(total);
        g_x.done += int32_t(total);
        Xtra_ReportProgress(g_x.done >= g_x.size);
    }
    return written == total ? int(total) : -1;
}

long CabCb_Seek(int handle, long offset, int origin) { return long(lseek(handle, offset, origin)); }

void Xtra_EndExtraction() {
    ForgetOutputFolder();
    g_x.folders.Close();
}

int Xtra_OnCabinetNotify(int code, CabNotification* block) {
    g_x.instance = static_cast<CabScriptInstance*>(block->userData);
    switch (code) {
    case kCabNotifyCopyFile: return CopyFile(block);
    case kCabNotifyCloseFile: return CloseFile(block);
    // Retrying a next cabinet that failed to open would never end.
    case kCabNotifyNextCabinet: return block->error != 0 ? -1 : FindNextCabinet(block);
    default: return 0;
    }
}

void Xtra_ReportProgress(bool final) {
    if (!final) {
        int32_t step = g_x.size / 100;
        if (step < 1) step = 1;
        if (g_x.sinceReport < step) return;
        g_x.sinceReport %= step;
    }
    int32_t percent;
    if (g_x.done >= g_x.size)
        percent = 100;
    else if (g_x.done <= 20000000)
        percent = int32_t(int64_t(g_x.done) * 100 / g_x.size);
    else
        percent = g_x.done / (g_x.size / 100);
    if (percent >= 100 && g_x.done < g_x.size) percent = 99;
    CabScript_CallHandler(g_x.instance, 1, g_x.name, percent);
}

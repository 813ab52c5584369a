/*
 * Serves resource bytes from two kinds of source behind one read position: a loose file through
 * stdio, or a ZIP member inflated through minizip into a private buffer. CQ7ResFile keeps the kind
 * in m_mode, and its reads, seeks and clean-up branch on it. Whole-file loading sits on top:
 * Q7Res_ReadWhole first asks the prefetched batch, then opens the file itself. The batch is one
 * global object shared by the calling thread and its worker, so it may be refilled or cleared only
 * after the worker has been joined.
 */
#include "engine/files/Q7ResFile.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <minizip/unzip.h>
#include <new>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Str.h"
#include "engine/files/Q7ZipDirectory.h"
#include "platform/files.h"

const char* g_pszResArchive = "vlmtdata.zrd";

namespace {

// deflate never expands data by more than about 1032 to 1.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the member's declared size is one its compressed bytes, which must
// lie inside the archive, can give.
bool PlausibleSize(const unz_file_info64& info, const std::string& host) {
    struct stat st;
    // This bound comes first because the later limits are computed from compressed_size, which is
    // itself only a number read from the archive.
    if (stat(host.c_str(), &st) != 0 || info.compressed_size > static_cast<uint64_t>(st.st_size)) return false;
    if (info.compression_method == 0) return info.uncompressed_size <= info.compressed_size;
    // The extra 1024 leaves slack for tiny members: 10 compressed bytes may declare up to 10 *
    // 1032 + 1024 = 11344.
    return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + 1024;
}

}  // namespace

bool CQ7ResFile::Open(const char* archive, const char* name) {
    Close();
    if (!name) return false;
    std::string first = name;
    if (archive) {
        char dir[256];
        Q7Str_GetPath(archive, dir);
        // With archive "data\x.zrd" and name "a.tga" the first attempt is "data\a.tga", the second
        // plain "a.tga".
        first = std::string(dir) + "\\" + name;
    }
    if (OpenLoose(first.c_str()) || OpenLoose(name)) return true;
    return archive && OpenMember(archive, name);
}

bool CQ7ResFile::OpenLoose(const char* path) {
    m_file = platform::OpenDataFile(path, "rb");
    if (!m_file) return false;
    // Set only once the handle exists, since Close decides from the mode what to release.
    m_mode = kLoose;
    return true;
}

bool CQ7ResFile::OpenMember(const char* archive, const char* name) {
    std::string host;
    Q7ZipMember member;
    if (!platform::MapDataPath(archive, &host) || !Q7Zip_FindMember(host, name, &member)) return false;
    unzFile zip = unzOpen64(host.c_str());
    if (!zip) return false;
    // The position found in the cached directory lets minizip jump straight to the member instead
    // of searching by name.
    unz64_file_pos pos{member.dirOffset, member.index};
    unz_file_info64 info;
    // INT_MAX is the limit because sizes and positions in this class are int. The member is opened
    // last, after its header has passed the checks.
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > INT_MAX || !PlausibleSize(info, host) || unzOpenCurrentFile(zip) != UNZ_OK) {
        unzClose(zip);
        return false;
    }
    m_buffer = new (std::nothrow) uint8_t[kBufferSize];
    if (!m_buffer) {
        unzCloseCurrentFile(zip);
        unzClose(zip);
        return false;
    }
    // Fields are filled only after the last step that can fail, so a failed open leaves the object
    // closed and the local handle is released here, not by Close.
    m_zip = zip;
    m_size = static_cast<int>(info.uncompressed_size);
    m_bufPos = m_bufLen = m_pos = 0;
    m_mode = kZipMember;
    return true;
}

int CQ7ResFile::Refill() {
    int n = unzReadCurrentFile(m_zip, m_buffer, kBufferSize);
    m_bufPos = 0;
    // A negative result is a minizip error; it becomes an empty buffer, so callers see damaged
    // data as an early end.
    m_bufLen = n > 0 ? n : 0;
    return m_bufLen;
}

bool CQ7ResFile::Rewind() {
    // Inflating runs forward only, so the way back is to reopen the member and start at byte 0.
    unzCloseCurrentFile(m_zip);
    m_bufPos = m_bufLen = m_pos = 0;
    return unzOpenCurrentFile(m_zip) == UNZ_OK;
}

int CQ7ResFile::Read(void* dest, int count) {
    if (m_mode == kLoose) return count > 0 ? static_cast<int>(std::fread(dest, 1, count, m_file)) : 0;
    if (m_mode != kZipMember) return 0;
    uint8_t* out = static_cast<uint8_t*>(dest);
    int done = 0;
    while (done < count) {
        if (m_bufPos >= m_bufLen && Refill() == 0) break;
        // Copies the smaller of what is wanted and what is buffered: a first read of 40000 bytes
        // takes 32768, refills, then takes 7232.
        int n = count - done < m_bufLen - m_bufPos ? count - done : m_bufLen - m_bufPos;
        std::memcpy(out + done, m_buffer + m_bufPos, n);
        m_bufPos += n;
        m_pos += n;
        done += n;
    }
    return done;
}

int CQ7ResFile::Seek(int offset, int origin) {
    if (m_mode == kLoose) return std::fseek(m_file, offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
    if (m_mode != kZipMember) return 0;
    int64_t target = origin == 0 ? offset : origin == 1 ? int64_t(m_pos) + offset : int64_t(m_size) + offset;
    if (target < 0) target = 0;
    if (target > m_size) target = m_size;
    // The member offset of the buffer's first byte. At position 40000 with m_bufPos 7232 it is
    // 32768, so a seek to 33000 just sets m_bufPos to 232, while a seek to 100 must rewind and
    // inflate again.
    int64_t start = m_pos - m_bufPos;
    if (target < start) {
        if (!Rewind()) return 0;
        start = 0;
    }
    // Whole buffers are inflated and dropped until the target lies inside one or at its end. If
    // data runs out early, the position stays where the bytes stopped.
    while (target > start + m_bufLen) {
        start += m_bufLen;
        if (Refill() == 0) break;
    }
    m_bufPos = static_cast<int>(target - start < m_bufLen ? target - start : m_bufLen);
    m_pos = static_cast<int>(start + m_bufPos);
    return 0;
}

int CQ7ResFile::Tell() {
    if (m_mode == kLoose) return static_cast<int>(std::ftell(m_file));
    return m_mode == kZipMember ? m_pos : 0;
}

int CQ7ResFile::GetSize() {
    if (m_mode == kZipMember) return m_size;
    if (m_mode != kLoose) return 0;
    long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    long size = std::ftell(m_file);
    // The size is measured by moving the file position, so it has to be put back for the next
    // Read.
    std::fseek(m_file, here, SEEK_SET);
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

bool CQ7ResFile::Eof() {
    if (m_mode == kLoose) return std::feof(m_file) != 0;
    return m_mode == kZipMember ? m_pos >= m_size : true;
}

void CQ7ResFile::ReadString(char* dest, int size) {
    uint8_t len[2];
    // The low byte comes first: 0x05 0x01 gives 261. A prefix cut off by the end of the file
    // counts as length 0.
    int length = Read(len, 2) == 2 ? len[0] | (len[1] << 8) : 0;
    // Length 10 into a buffer of 8 keeps 7 characters plus the terminator and skips 3, which
    // leaves the position at the next field.
    int keep = length < size ? length : size - 1;
    if (keep < 0) keep = 0;
    int got = Read(dest, keep);
    if (size > 0) dest[got] = '\0';
    if (length > keep) Seek(length - keep, 1);
}

void CQ7ResFile::Close() {
    if (m_mode == kLoose) std::fclose(m_file);
    if (m_mode == kZipMember) {
        unzCloseCurrentFile(m_zip);
        unzClose(m_zip);
        delete[] m_buffer;
    }
    m_file = nullptr;
    m_zip = nullptr;
    m_buffer = nullptr;
    m_bufPos = m_bufLen = m_pos = m_size = 0;
    // Back to kClosed, so a second Close, such as the destructor's, releases nothing twice.
    m_mode = kClosed;
}

namespace {

bool ReadFromFiles(const char* archive, const char* name, size_t maxBytes, std::vector<uint8_t>* out) {
    out->clear();
    CQ7ResFile file;
    if (!file.Open(archive, name)) return false;
    const int size = file.GetSize();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) return false;
    constexpr size_t kPiece = 64 * 1024;
    // Room up front for the declared size up to a few megabytes (no regrowth
    // copies for pictures and fonts); a larger claim grows as bytes come.
    constexpr size_t kReserveUpTo = 8u * 1024 * 1024;
    // The extra piece covers the final read that finds the end: size 100000 reads 65536, then
    // 34464, then resizes to 165536, exactly what was reserved.
    out->reserve(std::min(static_cast<size_t>(size), kReserveUpTo) + kPiece);
    size_t total = 0;
    for (;;) {
        out->resize(total + kPiece);
        int got = file.Read(out->data() + total, static_cast<int>(kPiece));
        total += got > 0 ? static_cast<size_t>(got) : 0;
        // Reading goes on after the declared size is reached, because only a further read shows
        // whether the source holds more than it claims.
        if (got <= 0 || total > static_cast<size_t>(size)) break;
    }
    out->resize(total);
    return total == static_cast<size_t>(size);
}

struct PrefetchedFile {
    std::string name;
    bool done = false;
    bool read = false;
    std::vector<uint8_t> bytes;
};

// The batch: its list is fixed before the worker starts; the worker fills
// each entry in turn and marks it done under the lock.
struct Prefetch {
    std::mutex mutex;
    std::condition_variable ready;
    std::string archive;
    std::vector<PrefetchedFile> files;
    std::thread worker;
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~Prefetch() {
        if (worker.joinable()) worker.join();
    }
};

Prefetch g_prefetch;

void RunPrefetch(size_t maxBytes) {
    Prefetch& p = g_prefetch;
    for (PrefetchedFile& file : p.files) {
        std::vector<uint8_t> bytes;
        // Read into a local vector without the lock, so callers can take finished entries
        // meanwhile; the lock is held only to publish the result.
        const bool read = ReadFromFiles(p.archive.empty() ? nullptr : p.archive.c_str(), file.name.c_str(),
                                        maxBytes, &bytes);
        std::lock_guard<std::mutex> lock(p.mutex);
        file.bytes = std::move(bytes);
        file.read = read;
        file.done = true;
        // Wakes all waiters, since they may be waiting for different entries and each tests its
        // own done flag.
        p.ready.notify_all();
    }
}

bool TakePrefetched(const char* archive, const char* name, size_t maxBytes, std::vector<uint8_t>* out) {
    Prefetch& p = g_prefetch;
    std::unique_lock<std::mutex> lock(p.mutex);
    // Archive and names must match the batch exactly, including case and slashes; otherwise the
    // caller falls back to the files.
    if (p.files.empty() || p.archive != (archive ? archive : "")) return false;
    for (PrefetchedFile& file : p.files) {
        if (file.name != name) continue;
        // The wait releases the mutex, which the worker needs to mark the entry done.
        p.ready.wait(lock, [&file] { return file.done; });
        const bool taken = file.read && file.bytes.size() <= maxBytes;
        if (taken) *out = std::move(file.bytes);
        // done stays true, so a later request for this name returns false at once and reads the
        // file again.
        file.read = false;  // once
        file.bytes = std::vector<uint8_t>();
        return taken;
    }
    return false;
}

}  // namespace

bool Q7Res_ReadWhole(const char* archive, const char* name, size_t maxBytes, std::vector<uint8_t>* out) {
    // A failed or already taken entry is no final answer; the files are tried directly.
    if (name && TakePrefetched(archive, name, maxBytes, out)) return true;
    return ReadFromFiles(archive, name, maxBytes, out);
}

void Q7Res_WaitPrefetch() {
    if (g_prefetch.worker.joinable()) g_prefetch.worker.join();
}

void Q7Res_DropPrefetched() {
    Prefetch& p = g_prefetch;
    // The worker walks p.files without the lock, so it must have ended before the list is cleared.
    Q7Res_WaitPrefetch();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.files.clear();
    p.archive.clear();
}

void Q7Res_Prefetch(const char* archive, const std::vector<std::string>& names, size_t maxBytes) {
    Q7Res_DropPrefetched();
    Prefetch& p = g_prefetch;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.archive = archive ? archive : "";
        for (const std::string& name : names) p.files.push_back(PrefetchedFile{name, false, false, {}});
    }
    try {
        // Assigning to a thread that is still joinable would end the program; the drop above has
        // joined the last one. The list is complete by now and keeps its length while the worker
        // runs.
        p.worker = std::thread(RunPrefetch, maxBytes);
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(p.mutex);  // no thread: every read goes to the files
        p.files.clear();
    }
}

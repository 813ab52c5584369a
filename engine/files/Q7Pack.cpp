/*
 * Hands out whole files from a PACK archive, with loose files as the fallback. The constructor
 * works out the loose-file folder, opens the archive and loads its table; lookups then scan that
 * table in memory. ReadFile checks that an entry fits the file, seeks to it, and copies or
 * inflates it into a new buffer. Entry reads, Tell, Seek and get_file_ptr_packed share one file
 * handle, so each can move the position another relies on.
 */
#include "engine/files/Q7Pack.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <zlib.h>

#include "engine/app/Q7Log.h"
#include "platform/files.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "PACK tables are read as little-endian structs");

namespace {

// Longer requests are cut here, which cannot cause a false match because stored names have at most
// 16 characters.
constexpr size_t kMaxRequest = 127;
// zlib's deflate never shrinks data by more than about 1032:1.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint32_t kInflateChunk = 256 * 1024;

// Length of the upper-cased copy of `name` in out[kMaxRequest + 1].
size_t CopyRequest(const char* name, bool upperCase, char* out) {
    size_t n = 0;
    for (; name[n] != '\0' && n < kMaxRequest; ++n) {
        // toupper is undefined for negative values, which a plain char above 127 can be.
        unsigned char c = static_cast<unsigned char>(name[n]);
        out[n] = static_cast<char>(upperCase ? std::toupper(c) : c);
    }
    out[n] = '\0';
    return n;
}

bool NameEquals(const char (&stored)[16], const char* request, size_t len) {
    if (len > sizeof stored) return false;
    // A full 16-character name has no terminator, so the length test must come before stored[len]
    // is read. For shorter names the NUL test rejects prefixes: "MAP" does not match "MAP1.BMP".
    return std::memcmp(stored, request, len) == 0 && (len == sizeof stored || stored[len] == '\0');
}

// Length of an open file, leaving it at its start; -1 when unknown.
int64_t FileLength(FILE* f) {
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    int64_t length = ftello(f);
    if (fseeko(f, 0, SEEK_SET) != 0) return -1;
    return length;
}

// Shared by all archives; a later failure overwrites an earlier one.
char g_szMissingArchive[CQ7Pack::kFolderSize] = "";

}  // namespace

const char* Q7Pack_MissingArchive() { return g_szMissingArchive; }
void Q7Pack_ForgetMissing() { g_szMissingArchive[0] = '\0'; }

CQ7Pack::CQ7Pack(const char* path) {
    if (!path) return;
    size_t cut = std::strcspn(path, ".");
    // Leaves room for the backslash and the terminator: 254 + 2 = 256.
    if (cut > kFolderSize - 2) cut = kFolderSize - 2;
    std::memcpy(m_folder, path, cut);
    m_folder[cut] = '\\';
    m_folder[cut + 1] = '\0';
    // Comes after the folder is set, so loose files can be found even if opening fails.
    Open(path);
}

CQ7Pack::~CQ7Pack() {
    if (m_file) std::fclose(m_file);
}

void CQ7Pack::Open(const char* path) {
    m_file = platform::OpenDataFile(path, "rb");
    if (!m_file) {
        std::snprintf(g_szMissingArchive, sizeof g_szMissingArchive, "%s", path);
        return;
    }
    int64_t length = FileLength(m_file);
    char magic[4];
    uint32_t count = 0;
    if (length < 0 || std::fread(magic, 1, 4, m_file) != 4 || std::memcmp(magic, "PACK", 4) != 0) {
        Q7_Log("#!El fichero [%s] no es un empaquetado", path);
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    m_fileLength = static_cast<uint64_t>(length);
    if (std::fread(&count, 4, 1, m_file) != 1 || count == 0) {
        Q7_Log("#¡Empaquetado sin ficheros [%s]", path);
        // The handle stays open here and after a bad table, unlike after a wrong magic; only the
        // table is empty.
        return;
    }
    if (!ReadTable(count)) Q7_Log("#!Empaquetado dañado [%s]", path);
}

bool CQ7Pack::ReadTable(uint32_t count) {
    // Computed in 64 bits because a damaged count times 28 can overflow 32. Checking it before the
    // resize also bounds the allocation by the file's length; 100 entries need 8 + 2800 = 2808
    // bytes.
    uint64_t tableEnd = kHeaderSize + static_cast<uint64_t>(count) * sizeof(Q7PackEntry);
    if (tableEnd > m_fileLength) return false;
    m_entries.resize(count);
    // No seek is needed: Open has just read the 8 header bytes, so the file stands at the table.
    if (std::fread(m_entries.data(), sizeof(Q7PackEntry), count, m_file) != count) {
        // A partly read table must not stay visible to Find.
        m_entries.clear();
        return false;
    }
    m_count = static_cast<int>(count);
    return true;
}

const Q7PackEntry* CQ7Pack::Find(const char* name, bool upperCase) const {
    if (!name) return nullptr;
    char request[kMaxRequest + 1];
    size_t len = CopyRequest(name, upperCase, request);
    // The first of any duplicate names wins. The returned pointer stays valid because the table is
    // not changed after construction.
    for (const Q7PackEntry& e : m_entries) {
        if (NameEquals(e.name, request, len)) return &e;
    }
    return nullptr;
}

bool CQ7Pack::EntryFits(const Q7PackEntry& e) const {
    uint64_t span = e.packedSize ? e.packedSize : e.size;
    if (static_cast<uint64_t>(e.offset) + span > m_fileLength) return false;
    // Refuses sizes that deflate cannot produce: 100 packed bytes may declare at most 103200.
    return e.packedSize == 0 || e.size <= static_cast<uint64_t>(e.packedSize) * kMaxInflateRatio;
}

uint32_t CQ7Pack::GetSize(const char* name) {
    // A listed entry that does not fit gives 0 without trying the loose file.
    if (const Q7PackEntry* e = Find(name, true)) return EntryFits(*e) ? e->size : 0;
    FILE* f = OpenLoose(name);
    if (!f) return 0;
    int64_t length = FileLength(f);
    std::fclose(f);
    return length > 0 && length <= 0xFFFFFFFF ? static_cast<uint32_t>(length) : 0;
}

uint8_t* CQ7Pack::ReadFile(const char* name, uint32_t* size) {
    if (size) *size = 0;
    uint8_t* data = nullptr;
    if (const Q7PackEntry* e = Find(name, true)) {
        // A damaged entry likewise yields null rather than falling back to a loose file.
        data = ReadEntry(*e);
        if (data && size) *size = e->size;
    } else {
        data = ReadLoose(name, size);
    }
    if (!data) Q7_Log("#! Fichero %s no encontrado [pack=%s]", name ? name : "", m_folder);
    return data;
}

uint8_t* CQ7Pack::ReadEntry(const Q7PackEntry& e) {
    // Inflate depends on this seek, as it reads on from the current position.
    if (!m_file || !EntryFits(e) || fseeko(m_file, e.offset, SEEK_SET) != 0) return nullptr;
    if (e.packedSize != 0) {
        uint8_t* out = Inflate(e);
        if (!out) Q7_Log("#!Entrada dañada [%.16s]", e.name);
        return out;
    }
    // Empty content still gets a one-byte buffer, since null means failure.
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[e.size ? e.size : 1]);
    if (!out) return nullptr;
    return std::fread(out.get(), 1, e.size, m_file) == e.size ? out.release() : nullptr;
}

// The output buffer grows only as inflated bytes actually come out, up to
// the entry's declared size, so a damaged stream that declares a large size
// costs no more memory than it really produces (or four times its own size).
uint8_t* CQ7Pack::Inflate(const Q7PackEntry& e) {
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return nullptr;
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kInflateChunk]);
    // First guess: four times the packed bytes (text and pictures rarely
    // shrink more), so a typical entry is inflated without regrowing.
    uint64_t guess = std::max<uint64_t>(kInflateChunk, uint64_t{e.packedSize} * 4);
    // With 10,000 packed bytes and a declared size of 1,000,000 this starts at 262,144, then grows
    // to 524,288 and finally to 1,000,000.
    uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(guess, e.size ? e.size : 1));
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[capacity]);
    uint32_t left = e.packedSize;
    // A failed allocation skips the loop but still reaches inflateEnd.
    int status = chunk && out ? Z_OK : Z_MEM_ERROR;
    z.next_out = out.get();
    z.avail_out = capacity;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            uint32_t n = left < kInflateChunk ? left : kInflateChunk;
            // Running out of packed bytes leaves status at Z_OK, which the final check rejects.
            if (n == 0 || std::fread(chunk.get(), 1, n, m_file) != n) break;
            left -= n;
            z.next_in = chunk.get();
            z.avail_in = n;
        }
        if (z.avail_out == 0) {
            if (capacity >= e.size) break;  // more output than declared
            // Testing against half the size keeps the doubling from overflowing and ends exactly
            // at the declared size.
            uint32_t grown = capacity > e.size / 2 ? e.size : capacity * 2;
            uint8_t* bigger = new (std::nothrow) uint8_t[grown];
            if (!bigger) {
                status = Z_MEM_ERROR;
                break;
            }
            // avail_out is 0, so all of the old buffer is filled; next_out must be moved because
            // reset frees that buffer.
            std::memcpy(bigger, out.get(), capacity);
            out.reset(bigger);
            z.next_out = bigger + capacity;
            z.avail_out = grown - capacity;
            capacity = grown;
        }
        status = inflate(&z, Z_NO_FLUSH);
    }
    // The stream must both end properly and give exactly the declared size, so a short result is
    // refused too.
    bool ok = status == Z_STREAM_END && z.total_out == e.size;
    inflateEnd(&z);
    return ok ? out.release() : nullptr;
}

FILE* CQ7Pack::OpenLoose(const char* name) const {
    if (!name) return nullptr;
    std::string path = std::string(m_folder) + name;
    // Loose paths are limited to 255 characters; longer ones count as absent.
    if (path.size() > kFolderSize - 1) return nullptr;
    return platform::OpenDataFile(path.c_str(), "rb");
}

uint8_t* CQ7Pack::ReadLoose(const char* name, uint32_t* size) const {
    FILE* f = OpenLoose(name);
    if (!f) return nullptr;
    int64_t length = FileLength(f);
    uint8_t* data = nullptr;
    if (length >= 0 && length <= 0xFFFFFFFF) {
        size_t n = static_cast<size_t>(length);
        data = new (std::nothrow) uint8_t[n ? n : 1];
        if (data && std::fread(data, 1, n, f) != n) {
            delete[] data;
            data = nullptr;
        }
        if (data && size) *size = static_cast<uint32_t>(n);
    }
    std::fclose(f);
    return data;
}

bool CQ7Pack::Exists(const char* name) {
    // Lower-case requests miss the upper-case table: "map.bmp" does not find "MAP.BMP" and goes on
    // to the loose file.
    if (Find(name, false)) return true;
    FILE* f = OpenLoose(name);
    if (f) std::fclose(f);
    return f != nullptr;
}

FILE* CQ7Pack::get_file_ptr_packed(const char* name) {
    const Q7PackEntry* e = Find(name, true);
    if (!e || !m_file || fseeko(m_file, e->offset, SEEK_SET) != 0) return nullptr;
    // The handle still belongs to the archive: callers must not close it, and should read before
    // another call moves it.
    return m_file;
}

long CQ7Pack::Tell() { return m_file ? std::ftell(m_file) : 0; }

// Without an archive this returns 0, the same value fseek gives on success.
int CQ7Pack::Seek(long offset) { return m_file ? std::fseek(m_file, offset, SEEK_SET) : 0; }

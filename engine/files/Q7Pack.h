#pragma once
// CQ7Pack: reader of the "PACK" archives (.dat files). The entry table is read
// once and checked against the file's length; entries are handed out whole
// as new[] buffers. A lookup that misses the table falls back to a loose file
// in the archive's folder ("data.dat" -> "data\"), and a missing or damaged
// archive behaves as an empty one that serves only loose files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class Bitmap;

// One 28-byte entry of the archive's table, as stored (little-endian).
struct Q7PackEntry {
    char name[16];        // upper case, NUL-padded; may fill all 16 bytes
    uint32_t offset;      // of the entry's data from the start of the file
    uint32_t packedSize;  // size of the zlib stream; 0 = stored as is
    uint32_t size;        // size of the content
};
static_assert(sizeof(Q7PackEntry) == 28, "PACK entry record is 28 bytes");
static_assert(offsetof(Q7PackEntry, offset) == 16, "PACK entry layout");
static_assert(offsetof(Q7PackEntry, packedSize) == 20, "PACK entry layout");
static_assert(offsetof(Q7PackEntry, size) == 24, "PACK entry layout");

// The path of the last archive that could not be opened at all (no such
// file), "" when none since the last Q7Pack_ForgetMissing; the screens that
// refuse to run name it to the player.
const char* Q7Pack_MissingArchive();
void Q7Pack_ForgetMissing();

class CQ7Pack {
public:
    static constexpr int kHeaderSize = 8;  // "PACK" and the entry count
    static constexpr int kFolderSize = 256;

    // Never fails: a missing file, a wrong magic, no entries or a table that
    // does not fit in the file leave an empty archive.
    explicit CQ7Pack(const char* path);
    ~CQ7Pack();
    CQ7Pack(const CQ7Pack&) = delete;
    CQ7Pack& operator=(const CQ7Pack&) = delete;

    // Content size of the entry (else of the loose file); 0 when absent.
    uint32_t GetSize(const char* name);
    // New buffer (free with delete[]) holding the entry, else the loose file;
    // null when absent, unreadable or damaged. *size gets the byte count.
    uint8_t* ReadFile(const char* name, uint32_t* size = nullptr);
    // Name compared as given (no upper-casing), else the loose file.
    bool Exists(const char* name);
    // The archive's handle positioned at the entry's raw (possibly packed)
    // data; null when absent. No loose-file fallback.
    FILE* get_file_ptr_packed(const char* name);
    long Tell();
    int Seek(long offset);

    // A 24-bit BMP entry into an empty picture: rows top first, format 2,
    // named after the entry on success; false otherwise (no pixels kept).
    bool ReadBMP(const char* name, Bitmap* picture);
    // A 24-bit BMP of `size` bytes to a new block: 16-bit width and height,
    // then the rows in file order without padding; null when refused.
    static uint8_t* ConvertBMP(const uint8_t* bmp, size_t size);
    // The entry; names ending in "BMP" (capitals) come back converted (ConvertBMP).
    uint8_t* ReadImage(const char* name);

    // Loose-file folder: the archive path up to its first '.', then '\'.
    const char* GetFolder() const { return m_folder; }
    int GetCount() const { return m_count; }

private:
    void Open(const char* path);
    bool ReadTable(uint32_t count);
    const Q7PackEntry* Find(const char* name, bool upperCase) const;
    bool EntryFits(const Q7PackEntry& e) const;
    uint8_t* ReadEntry(const Q7PackEntry& e);
    uint8_t* Inflate(const Q7PackEntry& e);
    uint8_t* ReadLoose(const char* name, uint32_t* size) const;
    FILE* OpenLoose(const char* name) const;

    std::vector<Q7PackEntry> m_entries;
    FILE* m_file = nullptr;
    int m_count = 0;
    char m_folder[kFolderSize] = {};
    uint64_t m_fileLength = 0;
};

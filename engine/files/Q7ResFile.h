#pragma once
// CQ7ResFile: read-only file for pictures, fonts, maps and sounds. Open looks
// for the name as a loose file first (beside the archive's folder, then in the
// current folder) and then as a member of the ZIP archive, read through a
// 32 KB read-ahead buffer. The object closes itself when it goes out of scope.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CQ7ResFile {
public:
    static constexpr int kBufferSize = 32768;
    enum Mode { kClosed = 0, kLoose = 1, kZipMember = 2 };

    CQ7ResFile() = default;
    ~CQ7ResFile() { CloseGuard(); }
    CQ7ResFile(const CQ7ResFile&) = delete;
    CQ7ResFile& operator=(const CQ7ResFile&) = delete;

    // `archive` may be null (loose files only). Names come from data and stay
    // inside the data folder. A member whose declared size is more than its
    // compressed bytes can expand to (stored: as many; deflate: 1032 to 1)
    // is not opened.
    bool Open(const char* archive, const char* name);
    int Read(void* dest, int count);
    // Origin 0 start, 1 current, 2 end. In a member the position is clamped
    // to 0..size and the result is 0; a loose file gives fseek's result.
    int Seek(int offset, int origin);
    int Tell();
    int GetSize();
    // Loose file: set only after a read ran into the end. Member: pos >= size.
    bool Eof();
    // A 16-bit little-endian length and that many bytes; cut to size - 1 and
    // terminated, the rest of a longer string skipped.
    void ReadString(char* dest, int size);
    void Close();
    void CloseGuard() { Close(); }

    int GetMode() const { return m_mode; }

private:
    bool OpenLoose(const char* path);
    bool OpenMember(const char* archive, const char* name);
    bool Rewind();
    int Refill();

    FILE* m_file = nullptr;
    int m_mode = kClosed;
    void* m_zip = nullptr;  // minizip handle
    uint8_t* m_buffer = nullptr;
    int m_bufPos = 0;
    int m_pos = 0;
    int m_bufLen = 0;
    int m_size = 0;  // the member's uncompressed size
};

// The whole file or member (as CQ7ResFile::Open finds it) into `out`, read in
// pieces so that memory grows only with the bytes that really come out.
// False when it is missing, holds more than maxBytes, or yields another
// count of bytes than its size.
bool Q7Res_ReadWhole(const char* archive, const char* name, size_t maxBytes, std::vector<uint8_t>* out);

// Reads the named files (as Q7Res_ReadWhole would) on a worker thread while
// the caller goes on; Q7Res_ReadWhole then takes each one's bytes once,
// waiting for it when the worker has not reached it yet. One batch at a time:
// a new one first waits for the last.
void Q7Res_Prefetch(const char* archive, const std::vector<std::string>& names, size_t maxBytes);
// Waits for the worker; the bytes stay to be taken.
void Q7Res_WaitPrefetch();
// Waits for the worker and drops the bytes nobody took.
void Q7Res_DropPrefetched();

#pragma once
// CMFile: one whole file, or one entry of a PACK archive, held in a single
// heap buffer and used as a byte stream (read, write, insert, delete by
// position). Mode 1 writes the buffer back to its path when destroyed, in
// one atomic replace; any other mode is read-only use.
#include <cstddef>
#include <cstdint>
#include <string>

class CQ7Pack;

class CMFile {
public:
    // Disk file named by the program (through the path mapper). Mode 1 starts
    // empty and writes its path on destruction; otherwise the whole file is
    // read: a missing file gives size 0, a one-byte buffer and the end flag;
    // an empty file gives no data and the end flag.
    CMFile(const char* path, int mode);
    // Archive entry (or the loose file beside the archive); no data and the
    // end flag clear when found nowhere. A null archive finds nothing.
    CMFile(const char* entryName, CQ7Pack* pack);
    // Private copy of a memory block. Pass a `const void*`: a char pointer
    // and an int pick the disk constructor.
    CMFile(const void* block, uint32_t length);
    ~CMFile();
    CMFile(const CMFile&) = delete;
    CMFile& operator=(const CMFile&) = delete;

    // Next byte 0..255; at the end sets the end flag and returns 0.
    int Getc();
    // Each returns the byte count handled; 0 without data.
    int Read(void* dest, size_t elemSize, size_t count);
    int Write(const void* src, size_t elemSize, size_t count);
    int Insert(const void* src, size_t elemSize, size_t count);
    int Delete(uint32_t count);
    // Origin 0 start, 1 current, 2 end. A target outside 0..size lands on the
    // size and sets the end flag. False only without data.
    bool Seek(int offset, int origin);
    uint32_t Tell() const { return m_data ? m_pos : 0; }
    // Replaces the file at `path` (program path) with the buffer, atomically.
    // False when it could not be written.
    bool Save(const char* path);

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }
    // Set once an operation reached or ran past the end; never cleared.
    bool IsEnd() const { return m_end; }
    const char* GetPath() const { return m_path.c_str(); }
    int GetMode() const { return m_mode; }

private:
    bool Reserve(uint64_t size);
    void Adopt(uint8_t* data, uint32_t size);

    uint8_t* m_data = nullptr;  // new[]; capacity m_capacity >= m_size
    int m_mode = 0;
    std::string m_path;
    uint32_t m_pos = 0;
    bool m_end = false;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

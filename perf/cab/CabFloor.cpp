// cab_floor: the least a checked extraction of a stored cabinet does, to
// time our host against. It reads the data blocks in runs of whole blocks
// (the host's runs of 32 KiB blocks and their headers), checks
// every block's checksum with the reader's function, and writes the files
// from the run with one writev each, over the files already there as the
// host does (the old file unlinked, a new one made). No folders, no
// progress, no dates.
//   cab_floor [--map] <cabinet> <target folder>
// --map reads the blocks from a mapping of the cabinet instead (no copy
// into a buffer). Only plain cabinets of one stored folder whose files lie
// in order in the target folder itself; anything else is refused.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cabplugin/cab/CabChecksum.h"
#include "cabplugin/cab/CabContext.h"

namespace {

constexpr uint32_t kBlock = 0x8000;
constexpr uint32_t kHeader = 8;
constexpr uint32_t kRunBlocks = kCabStoredRun / kBlock;  // the host's runs

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

struct File {
    uint32_t size, offset;
    std::string name;
};

int Fail(const char* what) {
    fprintf(stderr, "cab_floor: %s\n", what);
    return 1;
}

bool ReadAll(int fd, uint8_t* to, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = pread(fd, to, size, at);
        if (n <= 0) return false;
        to += n, size -= size_t(n), at += n;
    }
    return true;
}

bool WriteAll(int fd, std::vector<iovec>& v) {
    size_t i = 0;
    while (i < v.size()) {
        ssize_t n = writev(fd, v.data() + i, int(v.size() - i));
        if (n <= 0) return false;
        for (; i < v.size() && size_t(n) >= v[i].iov_len; i++) n -= ssize_t(v[i].iov_len);
        if (i < v.size()) {
            v[i].iov_base = static_cast<uint8_t*>(v[i].iov_base) + n;
            v[i].iov_len -= size_t(n);
        }
    }
    v.clear();
    return true;
}

int OpenTarget(int dir, const char* name) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(dir, name, flags, 0666);
    if (fd == -1 && unlinkat(dir, name, 0) == 0) fd = openat(dir, name, flags, 0666);
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    const bool map = argc == 4 && strcmp(argv[1], "--map") == 0;
    if (argc != 3 + map) return Fail("usage: cab_floor [--map] <cabinet> <target folder>");
    int cab = open(argv[1 + map], O_RDONLY | O_CLOEXEC);
    int dir = open(argv[2 + map], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (cab == -1 || dir == -1 || fstat(cab, &st) != 0) return Fail("cannot open the cabinet or the folder");
    uint8_t head[44];
    if (!ReadAll(cab, head, sizeof(head), 0) || memcmp(head, "MSCF", 4) != 0) return Fail("not a cabinet");
    if (U16(head + 30) != 0 || U16(head + 26) != 1 || (U16(head + 42) & 0x0F) != 0)
        return Fail("only plain cabinets of one stored folder");
    const uint32_t dataAt = U32(head + 36), blocks = U16(head + 40);
    const uint32_t fileCount = U16(head + 28), filesAt = U32(head + 16);
    std::vector<File> files;
    std::vector<uint8_t> table(size_t(dataAt > filesAt ? dataAt - filesAt : 0));
    if (!ReadAll(cab, table.data(), table.size(), filesAt)) return Fail("short file table");
    size_t at = 0;
    uint32_t next = 0;
    for (uint32_t i = 0; i < fileCount; i++) {
        if (at + 17 > table.size()) return Fail("short file table");
        const uint8_t* p = table.data() + at;
        File f{U32(p), U32(p + 4), std::string(reinterpret_cast<const char*>(p + 16))};
        if (f.offset != next || f.name.find_first_of("\\/") != std::string::npos) return Fail("files out of order");
        next += f.size;
        at += 16 + f.name.size() + 1;
        files.push_back(f);
    }

    const size_t runBytes = size_t(kRunBlocks) * (kBlock + kHeader) + kHeader;
    // Not cleared: the first read touches its pages, as in the host.
    std::unique_ptr<uint8_t[]> buffer(map ? nullptr : new uint8_t[runBytes]);
    const uint8_t* mapped = nullptr;
    if (map) {
        void* m = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED | MAP_POPULATE, cab, 0);
        if (m == MAP_FAILED) return Fail("cannot map the cabinet");
        mapped = static_cast<const uint8_t*>(m);
    }
    posix_fadvise(cab, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<iovec> pieces;
    size_t file = 0;
    uint32_t fileLeft = files.empty() ? 0 : files[0].size;
    int out = files.empty() ? -1 : OpenTarget(dir, files[0].name.c_str());
    if (!files.empty() && out == -1) return Fail("cannot make a target file");
    off_t from = dataAt;
    for (uint32_t done = 0; done < blocks;) {
        const uint32_t run = std::min(kRunBlocks, blocks - done);
        const size_t want = std::min<size_t>(runBytes, size_t(st.st_size - from));
        const uint8_t* p;
        if (map) {
            p = mapped + from;
        } else {
            if (!ReadAll(cab, buffer.get(), want, from)) return Fail("short data");
            p = buffer.get();
        }
        size_t used = 0;
        for (uint32_t b = 0; b < run; b++) {
            if (used + kHeader > want) return Fail("short data");
            const uint8_t* h = p + used;
            const uint32_t size = U16(h + 4);
            if (size != U16(h + 6) || used + kHeader + size > want) return Fail("bad block");
            if (U32(h) != 0 && Cab_Checksum(h + 4, 4, Cab_Checksum(h + kHeader, size, 0)) != U32(h))
                return Fail("checksum");
            const uint8_t* data = h + kHeader;
            for (uint32_t left = size; left > 0;) {
                if (file >= files.size()) return Fail("data past the files");
                const uint32_t n = std::min(left, fileLeft);
                pieces.push_back(iovec{const_cast<uint8_t*>(data), n});
                data += n, left -= n, fileLeft -= n;
                while (fileLeft == 0 && file < files.size()) {
                    if (!WriteAll(out, pieces) || close(out) != 0) return Fail("cannot write");
                    if (++file == files.size()) break;
                    fileLeft = files[file].size;
                    out = OpenTarget(dir, files[file].name.c_str());
                    if (out == -1) return Fail("cannot make a target file");
                }
            }
            used += kHeader + size;
        }
        if (out != -1 && file < files.size() && !WriteAll(out, pieces)) return Fail("cannot write");
        from += off_t(used);
        done += run;
    }
    return file == files.size() ? 0 : Fail("data ends before the files");
}

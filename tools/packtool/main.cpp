// q7pack: builds and inspects PACK archives.
//   q7pack create <archive.dat> [-z] <file>...   entries named after the files, upper-cased
//   q7pack list <archive.dat>
//   q7pack extract <archive.dat> <entry> <out-file>
// Host paths are used as given, except the archive of "extract", which the
// game's own reader opens: a path inside the current folder, as the game maps it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "tools/fixtures/FixtureFiles.h"
#include "tools/fixtures/PackWriter.h"

namespace {

// Returns 2, so a script can tell a wrong command line from an operation that failed, which
// returns 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: q7pack create <archive.dat> [-z] <file>...\n"
                 "       q7pack list <archive.dat>\n"
                 "       q7pack extract <archive.dat> <entry> <out-file>\n");
    return 2;
}

// An empty file counts as read and gives an empty string; false means that it could not be opened
// or that the stream broke while reading.
bool ReadHostFile(const char* path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Keeps what follows the last slash of either kind, in capitals: "data/Foo.tga" becomes "FOO.TGA".
// The cast to unsigned char is needed because toupper is undefined for negative values.
std::string EntryName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

int Create(int argc, char** argv) {
    fixtures::PackWriter w;
    bool packed = false;
    for (int i = 3; i < argc; ++i) {
        // The switch acts on the files after it and stays on, so in "a.tga -z b.tga" only b.tga is
        // packed.
        if (std::strcmp(argv[i], "-z") == 0) {
            packed = true;
            continue;
        }
        std::string bytes;
        std::string name = EntryName(argv[i]);
        // Fifteen characters leave room for a terminator in the 16 that List prints. A file that
        // fails here ends the command before Save, so no archive is written.
        if (name.size() > 15 || !ReadHostFile(argv[i], &bytes)) {
            std::fprintf(stderr, "q7pack: cannot add %s\n", argv[i]);
            return 1;
        }
        w.Add(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), packed);
    }
    return w.Save(argv[2]) ? 0 : 1;
}

int List(const char* archive) {
    std::string bytes;
    if (!ReadHostFile(archive, &bytes) || bytes.compare(0, 4, "PACK") != 0 || bytes.size() < 8) {
        std::fprintf(stderr, "q7pack: %s is not a PACK archive\n", archive);
        return 1;
    }
    uint32_t count;
    std::memcpy(&count, bytes.data() + 4, 4);
    // The loop stops at the announced count or at the last entry that lies whole in the file,
    // whichever comes first. The 64-bit counter keeps a huge count from wrapping the sum.
    for (uint64_t i = 0; i < count && 8 + (i + 1) * sizeof(Q7PackEntry) <= bytes.size(); ++i) {
        Q7PackEntry e;
        std::memcpy(&e, bytes.data() + 8 + i * sizeof e, sizeof e);
        // The precision of 16 stops printf at the field's end when a name fills it without a
        // terminator. A packedSize of 0 marks an entry that is stored as it is.
        std::printf("%-16.16s %10u %10u %s\n", e.name, e.size, e.packedSize, e.packedSize ? "zlib" : "stored");
    }
    return 0;
}

int Extract(const char* archive, const char* entry, const char* out) {
    CQ7Pack pack(archive);
    uint32_t size = 0;
    // The unique_ptr takes over the array that ReadFile returns and frees it on both ways out.
    std::unique_ptr<uint8_t[]> data(pack.ReadFile(entry, &size));
    if (!data) {
        std::fprintf(stderr, "q7pack: %s not found in %s\n", entry, archive);
        return 1;
    }
    return fixtures::SaveBytes(out, std::vector<uint8_t>(data.get(), data.get() + size)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // "create" needs at least one argument after the archive, while the other two commands take an
    // exact number; anything else falls through to the usage text.
    if (argc >= 4 && std::strcmp(argv[1], "create") == 0) return Create(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "extract") == 0) return Extract(argv[2], argv[3], argv[4]);
    return Usage();
}

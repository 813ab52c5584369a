// The resource ZIP archive: its directory, and every member it names read
// through the resource file whole, in pieces, after seeks and as strings.
#include <minizip/unzip.h>

#include <cstdio>
#include <string>

#include "engine/files/Q7ResFile.h"
#include "engine/files/Q7ZipDirectory.h"
#include "tools/fixtures/ZipWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::ZipWriter zip;
    // The text is 303 characters long, more than the 64-byte buffer that Run gives to ReadString,
    // so the seed reaches the case of a string that must be cut.
    zip.AddText("fonts/a.txt", std::string(300, 'a') + "end");
    zip.AddText("Maps\\B.MAP.2", "stored member", false);
    zip.Add("pic.tga", Bytes(70, 3));
    zip.Save("seed.zip");
    // The archive is saved to disk and read back to get its bytes, then removed. If the file
    // cannot be opened, the loop is skipped and the seed is empty.
    FILE* f = std::fopen("seed.zip", "rb");
    Bytes bytes;
    for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    if (f) std::fclose(f);
    std::remove("seed.zip");
    seeds->push_back({"zip", bytes});
}

namespace {

// Member names of the directory, as minizip lists them (at most 16).
std::vector<std::string> MemberNames(const char* path) {
    std::vector<std::string> names;
    unzFile zip = unzOpen64(path);
    if (!zip) return names;
    // The limit of 16 names bounds the work for an archive whose directory lists a great many
    // members.
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK && names.size() < 16; r = unzGoToNextFile(zip)) {
        char name[300];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.push_back(name);
    }
    unzClose(zip);
    return names;
}

}  // namespace

void Run(const uint8_t* data, size_t size) {
    WriteFile("z.zrd", data, size);
    // Every input is written under the same path, so a directory remembered from the previous
    // input must be dropped before this one is opened.
    Q7Zip_ClearCache();
    std::vector<std::string> names = MemberNames("z.zrd");
    // A name added by hand makes sure that Open is tried even when minizip lists nothing.
    names.push_back("absent.txt");
    static uint8_t buffer[40000];
    for (const std::string& name : names) {
        CQ7ResFile file;
        if (!file.Open("z.zrd", name.c_str())) continue;
        const int length = file.GetSize();
        int total = 0;
        // The total is tested before each read, so reading stops once it reaches 4 MiB (4194304
        // bytes), whatever size the member claims.
        for (int got; total < (4 << 20) && (got = file.Read(buffer, sizeof buffer)) > 0;) total += got;
        file.Seek(length / 2, 0);
        file.Read(buffer, 100);
        file.Seek(-10, 1);
        file.Seek(-5, 2);
        file.Eof();
        file.Seek(0, 0);
        char text[64];
        file.ReadString(text, sizeof text);
        file.Tell();
        std::vector<uint8_t> whole;
        Q7Res_ReadWhole("z.zrd", name.c_str(), 16 << 20, &whole);
    }
}

}  // namespace q7fuzz

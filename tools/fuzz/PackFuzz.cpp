// PACK archives: the table, every named entry (stored or inflated), the BMP
// conversions and the raw entry position.
#include <cstring>
#include <string>

#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7Bitmap.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::PackWriter pack;
    pack.AddText("PLAIN.INI", "[GLOBAL]\r\nN=1\r\n");
    pack.AddText("PACKED.INI", std::string(600, 'a') + "[X]\r\nKEY=VALUE\r\n", true);
    std::vector<uint8_t> rows(3 * 4 * 2, 0x40);
    pack.Add("PIC.BMP", fixtures::MakeBmp24(4, 2, rows), true);
    pack.Add("SIXTEEN_CHARS_XX", std::vector<uint8_t>(40, 7), false);
    seeds->push_back({"pack", pack.Build()});
    fixtures::PackWriter empty;
    seeds->push_back({"empty", empty.Build()});
}

void Run(const uint8_t* data, size_t size) {
    WriteFile("f.dat", data, size);
    CQ7Pack pack("f.dat");
    // Every name the table holds (as far as the bytes go), and one absent.
    for (size_t at = CQ7Pack::kHeaderSize; at + sizeof(Q7PackEntry) <= size && at < 8 + 28 * 64; at += 28) {
        char name[17] = {};
        std::memcpy(name, data + at, 16);
        uint32_t got = 0;
        delete[] pack.ReadFile(name, &got);
        pack.GetSize(name);
        pack.Exists(name);
        pack.get_file_ptr_packed(name);
        delete[] pack.ReadImage(name);
        Bitmap picture;
        pack.ReadBMP(name, &picture);
    }
    delete[] pack.ReadFile("ABSENT");
}

}  // namespace q7fuzz

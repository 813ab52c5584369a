// BMP pictures: the general reader (raw and run-length rows) and the 24-bit
// readers of archive pictures.
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7BmpReader.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    Bytes rows(5 * 3 * 3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7);
    seeds->push_back({"bmp24", fixtures::MakeBmp24(5, 3, rows)});
    seeds->push_back({"bmp24_unpadded", fixtures::MakeBmp24(5, 3, rows, false)});
    seeds->push_back({"bmp8", fixtures::MakeBmp8(4, 2, Bytes{1, 2, 3, 4, 5, 6, 7, 8})});
    // A run-length picture: 16-bit pixels, compression 1, runs and a delta.
    Bytes rle = fixtures::MakeBmp24(4, 2, Bytes(4 * 2 * 3, 9));
    rle[28] = 16;
    rle[30] = 1;
    rle.resize(54);
    for (uint8_t b : {4, 0x11, 0, 0, 2, 0x22, 0, 2, 1, 1, 0, 3, 5, 6, 7, 0, 0, 1}) rle.push_back(b);
    seeds->push_back({"rle", rle});
}

void Run(const uint8_t* data, size_t size) {
    Bitmap picture;
    picture.DecodeBMP(data, size);
    Bitmap packed;
    Q7Bmp_DecodePacked24(data, size, &packed);
    size_t converted = 0;
    delete[] Q7Bmp_ConvertPacked24(data, size, &converted);
}

}  // namespace q7fuzz

// DDS pictures: kept compressed for the card, or decoded to pixels.
#include "engine/pictures/Q7Bitmap.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    const uint8_t indices[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3};
    Bytes dxt1 = fixtures::Dxt1Block(0xF800, 0x001F, indices);
    Bytes level0, chain;
    // An 8x8 level takes four 4x4 blocks; the 4x4 and 2x2 levels below it take one each, so the
    // three-level chain is 6 blocks of 8 bytes, 48 in all.
    for (int i = 0; i < 4; ++i) level0.insert(level0.end(), dxt1.begin(), dxt1.end());
    chain = level0;
    for (int i = 0; i < 2; ++i) chain.insert(chain.end(), dxt1.begin(), dxt1.end());
    seeds->push_back({"dxt1", fixtures::MakeDds("DXT1", 8, 8, 3, chain)});
    // A DXT5 block is 8 bytes of alpha followed by 8 of colour, in that order.
    Bytes dxt5 = fixtures::Dxt5AlphaBlock(255, 0, indices);
    dxt5.insert(dxt5.end(), dxt1.begin(), dxt1.end());
    seeds->push_back({"dxt5", fixtures::MakeDds("DXT5", 4, 4, 1, dxt5)});
    seeds->push_back({"dxt3_pitch", fixtures::MakeDds("DXT3", 4, 4, 0, Bytes(16, 0x5A), false, 16, 128)});
}

// Each mode gets its own Bitmap, so the second decode starts from a fresh object.
void Run(const uint8_t* data, size_t size) {
    Bitmap kept;
    kept.DecodeDDS(data, size, true);
    Bitmap decoded;
    decoded.DecodeDDS(data, size, false);
}

}  // namespace q7fuzz

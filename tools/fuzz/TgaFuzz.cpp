// TGA pictures: raw and run-length rows, then the conversions the texture
// code applies to what it read.
#include "engine/pictures/Q7Bitmap.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::TgaHeader h;
    h.width = 3;
    h.height = 2;
    h.bitsPerPixel = 32;
    seeds->push_back({"raw32", fixtures::MakeTga(h, Bytes(3 * 2 * 4, 0x80))});
    // The same header is changed for the next seed, so width 3 and height 2 stay in force.
    h.imageType = 10;
    h.bitsPerPixel = 24;
    h.idLength = 3;
    Bytes packets;
    // A run of four pixels and a raw packet of two make the 3 * 2 = 6 pixels; the run crosses from
    // the first row of three into the second.
    fixtures::TgaRunPacket(&packets, 4, Bytes{1, 2, 3});
    fixtures::TgaRawPacket(&packets, Bytes{4, 5, 6, 7, 8, 9}, 3);
    seeds->push_back({"rle24", fixtures::MakeTga(h, packets)});
    h.imageType = 3;
    h.bitsPerPixel = 8;
    h.idLength = 0;
    h.colourMapType = 1;
    h.colourMapLength = 2;
    h.colourMapBits = 24;
    seeds->push_back({"grey8", fixtures::MakeTga(h, Bytes(6, 0x33))});
}

void Run(const uint8_t* data, size_t size) {
    Bitmap picture;
    if (!picture.DecodeTGA(data, size)) return;
    picture.FlipVertical();
    // The depth is tested afresh after the first conversion, since a conversion may change it.
    if (picture.m_uBitsPerPixel == 8) picture.ConvertA8ToRGBA();
    if (picture.m_uBitsPerPixel == 24) picture.Convert24To16();
}

}  // namespace q7fuzz

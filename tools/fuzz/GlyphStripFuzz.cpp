// Glyph strips: a 24-bit BMP entry of an archive laid out into a font atlas.
// The first input byte chooses the glyph spacing, the rest is the strip.
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    Bytes strip{2};
    Bytes bmp = fixtures::MakeGlyphStrip(9, {4, 5, 6, 3, 8}, 1, 0x80FF40);
    strip.insert(strip.end(), bmp.begin(), bmp.end());
    seeds->push_back({"strip", strip});
}

void Run(const uint8_t* data, size_t size) {
    Input in(data, size);
    int spacing = static_cast<int8_t>(in.Byte());
    fixtures::PackWriter pack;
    pack.Add("STRIP.BMP", in.Rest(), false);
    pack.Save("f.dat");
    CQ7Pack archive("f.dat");
    CQ7Font font;
    Q7Font_Generate("STRIP.BMP", &archive, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?",
                    spacing, &font);
    font.Unload();
}

}  // namespace q7fuzz

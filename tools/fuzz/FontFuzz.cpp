// Bitmap font files: the TGA picture and the metrics block at its end.
#include "engine/draw2d/Q7Font.h"
#include "tools/fixtures/PictureFixtures.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::TgaHeader h;
    h.width = 4;
    h.height = 2;
    std::vector<fixtures::FontGlyph> glyphs(224);
    for (size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i] = {static_cast<uint16_t>(i % 4), 0, 1, static_cast<uint16_t>(2 + i % 3)};
    seeds->push_back({"font", fixtures::MakeFontFile(fixtures::MakeTga(h, Bytes(4 * 2 * 4, 200)), 12, 11, glyphs)});
}

void Run(const uint8_t* data, size_t size) {
    WriteFile("f.tga", data, size);
    CQ7Font font;
    font.Load("f.tga");
    font.Unload();
}

}  // namespace q7fuzz

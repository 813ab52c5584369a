/*
 * Rasterises font faces into two kinds of picture. PixelSizeFor picks the size for both builders
 * and CellOf the columns of a glyph, so measuring and drawing work from the same numbers.
 * GlyphStrip sets one row of cells in the caller's character order, while EngineFont places codes
 * 32-255 in an atlas and hands it on with a table of cells. Both measure first, size the canvas,
 * then draw in a second pass.
 */
#include "tools/datakit/KitFonts.h"

#include <algorithm>
#include <vector>

#include "tools/fixtures/PictureFixtures.h"

namespace datakit {

// The strings break off after a \x escape because such an escape takes in all the hex digits that
// follow it.
const std::string kOrderA = "0123456789@\xA1"",.-;:_!'$%&/()=?\xBF""+`\xE7""\xBA""\xAA""<>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE1""\xE9""\xED""\xF3""\xFA""\xC1""\xC9""\xCD""\xD3""\xDA""\xF1""\xD1""";
const std::string kOrderB = "0123456789\xB4""\xA1"",.-;:_!@$%&/()=?\xBF""+`\xE7""\xBA""\xAA""<>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kOrderAccents = "0123456789\xB4""\xA1"",.-;:_!@$%&/()=?\xBF""+`\xE7""\xBA""\xAA""<>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE1""\xE9""\xED""\xF3""\xFA""\xC1""\xC9""\xCD""\xD3""\xDA""\xF1""\xD1""\xE4""\xEB""\xEF""\xF6""\xFC""\xC4""\xCB""\xCF""\xD6""\xDC""\xC7""";
const std::string kOrderArroyo = "0123456789@\xA1"",.-;:_!'$%&/()=?\xBF""+`\xE7""\xBA""\xAA""<>abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xE1""\xE9""\xED""\xF3""\xFA""\xC1""\xC9""\xCD""\xD3""\xDA""\xF1""\xD1""\xE4""\xEB""\xEF""\xF6""\xFC""\xC4""\xCB""\xCF""\xD6""\xDC""\xC7""";

namespace {

// Pixel size whose line (ascent + descent) fits `lineHeight`.
int PixelSizeFor(FontStyle style, int lineHeight) {
    // Steps down from the line height itself until the face fits. The search ends at 4, which is
    // returned untested, and a face that fails to load ends it at the size reached.
    int size = lineHeight;
    while (size > 4) {
        Face f(style, size);
        if (!f.Ok() || f.LineHeight() <= lineHeight) break;
        --size;
    }
    return size;
}

// The glyph's cell: its advance, widened to hold the bitmap, plus `pad`
// empty columns on the right.
struct Cell {
    int width;
    int offset;  // bitmap x within the cell
};
// With left 2, width 9 and advance 8 the bitmap ends at 11, so the cell is 11 wide plus `pad`. A
// negative left becomes offset 0, and the minimum of 1 gives a blank glyph a column too.
Cell CellOf(const Glyph& g, int pad = 0) {
    const int offset = std::max(0, g.left);
    return {std::max({1, g.advance, offset + g.width}) + pad, offset};
}

}  // namespace

Bytes GlyphStrip(FontStyle style, int lineHeight, const std::string& order, int spacing, Rgb top, Rgb bottom) {
    Face face(style, PixelSizeFor(style, lineHeight));
    const int pad = std::max(0, -spacing);
    int width = 0;
    // The + 1 is the black column that parts one marker from the next. The cast keeps codes above
    // 127 from turning negative where char is signed.
    for (char ch : order) width += CellOf(face.Get(static_cast<uint8_t>(ch)), pad).width + 1;
    const int height = lineHeight + 1;
    Canvas strip(std::max(1, width), height, Rgb{0, 0, 0});
    // Row 0 belongs to the markers, hence the 1; half of any spare height goes above the glyphs.
    const int baseline = 1 + face.Ascent() + std::max(0, (lineHeight - face.LineHeight()) / 2);
    int pen = 0;
    for (char ch : order) {
        const Glyph& g = face.Get(static_cast<uint8_t>(ch));
        const Cell cell = CellOf(g, pad);
        strip.Fill(pen, 0, cell.width, 1, Rgb{0, 0, 255});
        for (int j = 0; j < g.height; ++j) {
            const int y = baseline - g.top + j;
            // Clipping at row 1 keeps tall glyphs out of the marker row.
            if (y < 1 || y >= height) continue;
            // Row 1 gets pure `top` and the last row pure `bottom`: with lineHeight 20, y 20 gives
            // 19 / 19.
            const Rgb shade = Rgb::Mix(top, bottom, static_cast<float>(y - 1) / std::max(1, height - 2));
            for (int i = 0; i < g.width; ++i) {
                const uint8_t cov = g.coverage[static_cast<size_t>(j) * g.width + i];
                if (cov) strip.Set(pen + cell.offset + i, y, shade.Scaled(cov / 255.0f));
            }
        }
        pen += cell.width + 1;
    }
    return strip.Bmp();
}

Bytes EngineFont(FontStyle style, int lineHeight) {
    Face face(style, PixelSizeFor(style, lineHeight));
    const int atlasWidth = 256;
    std::vector<fixtures::FontGlyph> glyphs(224);
    // Lay the cells out in rows of the line height.
    int x = 0, y = 0;
    for (int c = 32; c < 256; ++c) {
        const Cell cell = CellOf(face.Get(static_cast<uint8_t>(c)));
        if (x + cell.width > atlasWidth) {
            x = 0;
            y += lineHeight;
        }
        glyphs[c - 32] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(cell.width),
                          static_cast<uint16_t>(std::max(1, face.Get(static_cast<uint8_t>(c)).advance))};
        x += cell.width + 1;
    }
    // Doubles from 16 until the last row of cells fits: 70 rows need 128.
    int atlasHeight = 16;
    while (atlasHeight < y + lineHeight) atlasHeight *= 2;
    Canvas atlas(atlasWidth, atlasHeight, Rgb{255, 255, 255});
    for (int j = 0; j < atlasHeight; ++j)
        for (int i = 0; i < atlasWidth; ++i) atlas.SetAlpha(i, j, 0);
    const int baseline = face.Ascent() + std::max(0, (lineHeight - face.LineHeight()) / 2);
    for (int c = 32; c < 256; ++c) {
        const Glyph& g = face.Get(static_cast<uint8_t>(c));
        const fixtures::FontGlyph& cell = glyphs[c - 32];
        const int offset = CellOf(g).offset;
        for (int j = 0; j < g.height; ++j) {
            const int row = baseline - g.top + j;
            // Rows outside the line height would spill into the cells above or below in the atlas.
            if (row < 0 || row >= lineHeight) continue;
            for (int i = 0; i < g.width; ++i) {
                const int col = offset + i;
                if (col >= cell.width) continue;
                atlas.SetAlpha(cell.x + col, cell.y + row, g.coverage[static_cast<size_t>(j) * g.width + i]);
            }
        }
    }
    return fixtures::MakeFontFile(atlas.Tga(), static_cast<uint8_t>(lineHeight),
                                  static_cast<uint8_t>(std::max(1, lineHeight - 1)), glyphs);
}

}  // namespace datakit

/*
 * Tests both ways to get a font: laying out a strip of glyphs into an atlas, and loading a texture
 * file with metrics at its end. Most layout tests build a strip in memory, run Q7Font_LayoutStrip
 * and check glyph positions against the atlas size. The archive and file tests also follow the
 * textures, which are shared through g_TextureList and have to be unloaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7BmpReader.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7TextureList.h"
#include "platform/files.h"
#include "tests/support/AllocationProbe.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

// The default start of 33 leaves out the blank. Codes(100) runs up to 132, and codes above 127 are
// negative where char is signed.
std::string Codes(int count, int first = 33) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(first + i);
    return s;
}

struct Strip {
    Bitmap picture;
    Strip(int height, const std::vector<int>& widths, uint32_t colour = 0xFFFFFF) {
        std::vector<uint8_t> bmp = fixtures::MakeGlyphStrip(height, widths, 1, colour);
        // ASSERT_TRUE returns from the function, which a constructor does not allow, so a failed
        // decode is only recorded.
        EXPECT_TRUE(Q7Bmp_DecodePacked24(bmp.data(), bmp.size(), &picture));
    }
};

TEST(FontGenerate, NineWideGlyphsFillTheFirstAtlasExactly) {
    // With the gap a glyph takes 10 columns, so 25 fit in 256. Four rows of 16 then fill a height
    // of 64 exactly; the glyphs are one line lower than the 17-line strip.
    Strip strip(17, std::vector<int>(100, 9));
    CQ7Font font;
    Bitmap atlas;
    ASSERT_TRUE(Q7Font_LayoutStrip(strip.picture, Codes(100).c_str(), -2, &font, &atlas));
    EXPECT_EQ(font.m_iLineHeight, 16);
    EXPECT_EQ(font.m_iSecondHeight, 15);
    EXPECT_EQ(atlas.m_uWidth, 256u);
    EXPECT_EQ(atlas.m_uHeight, 64u);
    const Q7Glyph& first = font.Glyph(33);
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_EQ(first.width, 9.0f);
    EXPECT_EQ(first.advance, 7.0f);
    EXPECT_EQ(font.Glyph(33 + 1).x, 10.0f);   // one empty column between glyphs
    EXPECT_EQ(font.Glyph(33 + 25).x, 0.0f);   // 25 glyphs per row
    EXPECT_EQ(font.Glyph(33 + 25).y, 16.0f);
    EXPECT_EQ(font.Glyph(33 + 99).y, 48.0f);
    EXPECT_EQ(font.Glyph(' ').advance, 8.0f);
    EXPECT_EQ(font.Glyph(200).width, 0.0f);  // not in the order
    EXPECT_EQ(font.Glyph(200).advance, 1.0f);
}

TEST(FontGenerate, TenWideGlyphsGrowTheAtlasAndRestart) {
    // One more column makes 11 per glyph and 23 per row. Four rows hold only 92 glyphs, so the
    // atlas doubles to 128 lines and glyph 92 opens the fifth row at y 64.
    Strip strip(17, std::vector<int>(100, 10));
    CQ7Font font;
    Bitmap atlas;
    ASSERT_TRUE(Q7Font_LayoutStrip(strip.picture, Codes(100).c_str(), -2, &font, &atlas));
    EXPECT_EQ(atlas.m_uWidth, 256u);
    EXPECT_EQ(atlas.m_uHeight, 128u);
    EXPECT_EQ(font.Glyph(33 + 92).y, 64.0f);  // 23 glyphs per row, fifth row
}

TEST(FontGenerate, WideGlyphsAndShortStripsStayInside) {
    Strip wide(5, {300, 4});
    CQ7Font font;
    Bitmap atlas;
    ASSERT_TRUE(Q7Font_LayoutStrip(wide.picture, "AB", 0, &font, &atlas));
    EXPECT_GE(atlas.m_uWidth, 300u);
    EXPECT_EQ(font.Glyph('A').width, 300.0f);

    // The font and atlas are used again, so the layout must replace old metrics: B was 4 wide
    // before and is 3 now.
    Strip shortStrip(5, {3, 3});
    ASSERT_TRUE(Q7Font_LayoutStrip(shortStrip.picture, "ABCD", -2, &font, &atlas));
    EXPECT_EQ(font.Glyph('B').width, 3.0f);
    // Past the strip's end: empty glyphs at the pen, advancing by the spacing.
    EXPECT_EQ(font.Glyph('C').x, 8.0f);
    EXPECT_EQ(font.Glyph('C').width, 0.0f);
    EXPECT_EQ(font.Glyph('C').advance, -2.0f);
    // An empty glyph still moves the pen by the gap: A and B take 4 columns each, which puts C at
    // 8 and D at 8 + 0 + 1.
    EXPECT_EQ(font.Glyph('D').x, 9.0f);
    EXPECT_EQ(font.Glyph('D').advance, -2.0f);

    // codes below 32 consume a glyph without placing it
    ASSERT_TRUE(Q7Font_LayoutStrip(shortStrip.picture, "\x01Z", -2, &font, &atlas));
    // The code 1 uses up the strip's first glyph, so Z gets the second one but is placed at the
    // start of the atlas.
    EXPECT_EQ(font.Glyph('Z').x, 0.0f);
    EXPECT_EQ(font.Glyph('Z').width, 3.0f);
}

// A strip cannot ask for an atlas far larger than itself: one glyph 2 texels
// wide and 4000 high would need a 4096 x 4096 atlas.
TEST(FontGenerate, TallThinStripsAreRefusedBeforeAllocating) {
    SKIP_WITHOUT_ALLOCATION_PROBE();
    Strip tall(4001, {2});
    CQ7Font font;
    Bitmap atlas;
    testsupport::AllocationProbe probe;
    EXPECT_FALSE(Q7Font_LayoutStrip(tall.picture, "A", 0, &font, &atlas));
    // The limit of 1 MiB is far below 4096 x 4096 texels, so this fails if the atlas is allocated
    // before the refusal.
    EXPECT_LT(probe.Largest(), 1u << 20);
    Strip tallEnough(300, std::vector<int>(40, 6));  // 40 glyphs of 6 x 299: a 256 x 512 atlas
    EXPECT_TRUE(Q7Font_LayoutStrip(tallEnough.picture, Codes(40).c_str(), 0, &font, &atlas));
    EXPECT_EQ(atlas.m_uHeight, 512u);
}

TEST(FontGenerate, AlphaGradesByColourBrightness) {
    // Neighbouring levels are chosen on purpose: blue 0x08 still gives 200, while green 0x07 drops
    // to 128.
    struct Case {
        uint32_t colour;
        uint8_t alpha;
    } cases[] = {{0x111111, 255}, {0x000010, 200}, {0x000008, 200}, {0x000700, 128}, {0x000000, 0}};
    for (const Case& c : cases) {
        Strip strip(3, {1}, c.colour);
        CQ7Font font;
        Bitmap atlas;
        ASSERT_TRUE(Q7Font_LayoutStrip(strip.picture, "A", 0, &font, &atlas));
        // The glyph starts at the atlas origin, and byte 3 is the alpha of that first texel.
        EXPECT_EQ(atlas.m_pPixels[3], c.alpha) << std::hex << c.colour;
    }
}

TEST(FontGenerate, FromAnArchiveSharingOneTexture) {
    testsupport::ScopedTempDir dir;
    fixtures::PackWriter pack;
    pack.Add("HF12.BMP", fixtures::MakeGlyphStrip(9, {4, 5, 6}), false);
    ASSERT_TRUE(pack.Save("data.dat"));
    CQ7Pack archive("data.dat");
    CQ7Font a, b;
    // The same picture, order and spacing twice must give one texture with two references, not two
    // textures.
    Q7Font_Generate("HF12.BMP", &archive, "xyz", -2, &a);
    Q7Font_Generate("HF12.BMP", &archive, "xyz", -2, &b);
    ASSERT_NE(a.m_pTexture, nullptr);
    EXPECT_EQ(a.m_pTexture, b.m_pTexture);
    EXPECT_EQ(a.m_pTexture->m_iRefCount, 2);
    EXPECT_EQ(std::string(a.m_pTexture->m_pszName).rfind("GeneratedFont_", 0), 0u);
    EXPECT_EQ(a.Glyph('z').width, 6.0f);

    CQ7Font missing;
    Q7Font_Generate("NADA.BMP", &archive, "xyz", -2, &missing);
    EXPECT_EQ(missing.m_pTexture, nullptr);
    a.Unload();
    b.Unload();
    // Holds only if both references were released and the failed font left nothing in the list.
    EXPECT_EQ(g_TextureList.GetSize(), 0);
}

TEST(FontLoad, MetricsFromTheFilesLastBytes) {
    testsupport::ScopedTempDir dir;
    fixtures::TgaHeader h;
    h.width = 2;
    h.height = 2;
    // One entry for each code from 32 to 255, hence the index 'A' - 32.
    std::vector<fixtures::FontGlyph> glyphs(224);
    glyphs['A' - 32] = {10, 20, 7, 8};
    std::vector<uint8_t> tga = fixtures::MakeTga(h, std::vector<uint8_t>(16, 255));
    tga.insert(tga.end(), 5, 0);  // extra bytes after the picture do not matter
    std::vector<uint8_t> file = fixtures::MakeFontFile(tga, 12, 11, glyphs);
    ASSERT_TRUE(platform::MakeDirectory("Curfont"));
    ASSERT_TRUE(testsupport::WriteFile("Curfont/courier20.tga", file));
    CQ7Font font;
    // The path has a backslash while the file was written with a slash; the loader must accept
    // both.
    ASSERT_TRUE(font.Load("Curfont\\courier20.tga"));
    EXPECT_EQ(font.m_iLineHeight, 12);
    EXPECT_EQ(font.m_iSecondHeight, 11);
    EXPECT_EQ(font.Glyph('A').x, 10.0f);
    EXPECT_EQ(font.Glyph('A').advance, 8.0f);

    // Keeps the 18-byte header, the 16 picture bytes and 100 bytes more: the picture is whole, but
    // the metrics are cut short.
    ASSERT_TRUE(testsupport::WriteFile("short.tga", std::vector<uint8_t>(file.begin(), file.begin() + 18 + 16 + 100)));
    CQ7Font cut;
    EXPECT_FALSE(cut.Load("short.tga"));
    EXPECT_NE(cut.m_pTexture, nullptr);  // texture kept
    CQ7Font none;
    EXPECT_FALSE(none.Load("missing.tga"));
    EXPECT_EQ(none.m_pTexture, nullptr);
    font.Unload();
    // A failed load can still hold a texture, so this font needs unloading too.
    cut.Unload();
}

}  // namespace

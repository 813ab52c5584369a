/*
 * Loads pictures by file name and from a pack archive, and writes one back as TGA. Each test works
 * in its own temporary folder, filled with small generated files. Bitmap::Load picks the reader
 * from the extension, while the global compression setting and two driver flags decide whether DDS
 * data stays compressed. Those globals are shared with other tests, so the test that changes them
 * resets them at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

std::vector<uint8_t> SmallTga() {
    fixtures::TgaHeader h;
    h.width = 1;
    h.height = 1;
    return fixtures::MakeTga(h, {1, 2, 3, 4});
}

TEST(PictureLoad, DispatchesByExtensionAndTriesTgaThenDds) {
    testsupport::ScopedTempDir dir;
    const uint8_t idx[16] = {};
    ASSERT_TRUE(testsupport::WriteFile("ground.dds",
                                       fixtures::MakeDds("DXT1", 4, 4, 0, fixtures::Dxt1Block(0xF800, 0, idx))));
    ASSERT_TRUE(testsupport::WriteFile("sky.tga", SmallTga()));
    // Holds valid TGA bytes, so the refusal below comes from the extension and not from the
    // content.
    ASSERT_TRUE(testsupport::WriteFile("sky.png", SmallTga()));
    Bitmap b;
    // Without an extension TGA is tried first, then DDS. Only ground.dds exists, so the stored
    // name ends in the extension that worked.
    EXPECT_TRUE(b.Load("ground"));
    EXPECT_STREQ(b.m_pszName, "ground.DDS");
    EXPECT_EQ(b.m_iFormat, Q7FMT_BGR);
    EXPECT_TRUE(b.Load("sky"));
    EXPECT_STREQ(b.m_pszName, "sky.TGA");
    EXPECT_TRUE(b.Load("SKY.Tga"));
    EXPECT_FALSE(b.Load("sky.png"));
    EXPECT_FALSE(b.Load("missing"));
    EXPECT_FALSE(b.Load("..\\sky.tga"));
    EXPECT_FALSE(b.Load(std::string(300, 'a').c_str()));
}

TEST(PictureLoad, DdsStaysCompressedOnlyWhenSettingAndDriverAllow) {
    testsupport::ScopedTempDir dir;
    const uint8_t idx[16] = {};
    ASSERT_TRUE(testsupport::WriteFile("sky.dds",
                                       fixtures::MakeDds("DXT1", 4, 4, 0, fixtures::Dxt1Block(0x001F, 0, idx))));
    struct Case {
        uint8_t setting, compression, s3tc;
        // The first row has all three switches on, and each later row turns one off, which is
        // enough to force unpacking to BGR.
        bool compressed;
    } cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {1, 0, 1, false}, {1, 1, 0, false}};
    for (const Case& c : cases) {
        g_Config.UseTxtrCompression = c.setting;
        g_bGL_ARB_texture_compression = c.compression;
        g_bGL_EXT_texture_compression_s3tc = c.s3tc;
        Bitmap b;
        ASSERT_TRUE(b.Load("sky.dds"));
        EXPECT_EQ(b.m_bCompressed != 0, c.compressed);
        EXPECT_EQ(b.m_iFormat, c.compressed ? Q7FMT_DXT1 : Q7FMT_BGR);
    }
    g_Config.UseTxtrCompression = 0;
    g_bGL_ARB_texture_compression = 0;
    g_bGL_EXT_texture_compression_s3tc = 0;
}

TEST(PictureLoad, TgaWrittenAndReadBack) {
    testsupport::ScopedTempDir dir;
    Bitmap b;
    ASSERT_NE(b.Create(2, 2, 24), nullptr);
    // Every byte differs, so a swapped row or channel would show. A row is 2 x 3 = 6 bytes.
    for (size_t i = 0; i < 12; ++i) b.m_pPixels[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(b.SaveTGA("shot.tga", true));
    Bitmap back;
    ASSERT_TRUE(back.LoadTGA("shot.tga"));
    // written in memory order, read back last row first
    EXPECT_EQ(std::vector<uint8_t>(back.m_pPixels, back.m_pPixels + 12),
              (std::vector<uint8_t>{6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));
    Bitmap odd;
    ASSERT_NE(odd.Create(2, 2, 16), nullptr);
    EXPECT_FALSE(odd.SaveTGA("odd.tga", true));
    // A refused depth still leaves a file behind that holds just the 18-byte header, so a false
    // return does not mean that nothing was written.
    EXPECT_EQ(testsupport::ReadFile("odd.tga").size(), 18u);
}

TEST(PictureLoad, PackEntriesAsScreenPictures) {
    testsupport::ScopedTempDir dir;
    std::vector<uint8_t> rows(12, 5);
    fixtures::PackWriter pack;
    pack.Add("FONDO.BMP", fixtures::MakeBmp24(2, 2, rows), true);
    ASSERT_TRUE(pack.Save("menu.dat"));
    CQ7Pack archive("menu.dat");
    Bitmap b;
    ASSERT_TRUE(archive.ReadBMP("fondo.bmp", &b));
    // The entry is found without regard to case, but the picture keeps the name as the caller
    // spelled it.
    EXPECT_STREQ(b.m_pszName, "fondo.bmp");
    EXPECT_EQ(b.m_uWidth, 2u);
    // Whether the entry is converted depends on the spelling of the requested name, not on the
    // stored one. The block belongs to the caller in both cases.
    uint8_t* block = archive.ReadImage("FONDO.BMP");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 2);  // converted: 16-bit width first
    delete[] block;
    block = archive.ReadImage("fondo.bmp");  // same entry, name not in capitals: raw bytes
    ASSERT_NE(block, nullptr);
    // The letters BM open every ordinary Windows bitmap file, so the header was left in place.
    EXPECT_EQ(block[0], 'B');
    EXPECT_EQ(block[1], 'M');
    delete[] block;
    Bitmap missing;
    EXPECT_FALSE(archive.ReadBMP("nada.bmp", &missing));
}

}  // namespace

/*
 * Checks how 2D texts, bitmaps and panels are placed, anchored, given fonts and deleted, without
 * opening a window. Callers give positions on a 640 x 480 grid and the objects hold screen pixels;
 * the fixture fixes the global screen size at 800 x 600, so both axes scale by 1.25 and the
 * expected positions depend on it. What AddText and AddBMP return belongs to the render list,
 * while panels, images and bitmaps declared in a test stay with the test, so the deletion tests
 * look at both kinds of ownership.
 */
#include <gtest/gtest.h>

#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/draw2d/Q7Text2D.h"

namespace {

class Objects2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_iScrWd = 800;
        g_iScrHg = 600;
    }
    // Objects go first because bitmaps hold pointers to images the list may own.
    void TearDown() override {
        list.RemoveAndDeleteAllObjects();
        list.FreeImages();
    }
    CRenderList list;
};

TEST_F(Objects2DTest, TextsAndBitmapsArePlacedInScreenPixels) {
    const char* label = "hola";
    CText2D* t = list.AddText(640, 480, label, 3, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_fX, 800.0f);
    EXPECT_FLOAT_EQ(t->m_fY, 600.0f);
    // This compares addresses: the object keeps the caller's pointer, so the string must outlive
    // it.
    EXPECT_EQ(t->m_pszText, label);
    EXPECT_EQ(t->m_pFont, &g_Fonts[3]);
    EXPECT_TRUE(t->m_bVisible);
    // -64 x 1.25 = -80: a position left of the screen is kept, not clamped.
    EXPECT_EQ(list.AddText(-64, 0, label, 0, 0)->m_fX, -80.0f);

    CQ7Image image;
    image.m_fWidth = 128;
    image.m_fHeight = 64;
    CBitmap2D* b = list.AddBMP(&image, 320, 240, Q7_ANCHOR_CENTER);
    ASSERT_NE(b, nullptr);
    float ox, oy;
    // Origin takes the size already scaled, 160 x 80. Half of it is taken from the centre (400,
    // 300), which gives (320, 260).
    b->Origin(128 * 1.25f, 64 * 1.25f, &ox, &oy);
    EXPECT_FLOAT_EQ(ox, 320.0f);
    EXPECT_FLOAT_EQ(oy, 260.0f);
    EXPECT_EQ(b->GetWidth(), 128.0f);
    CQ7Image other;
    other.m_fWidth = 7;
    list.ChangeBMP(b, &other);
    EXPECT_EQ(b->GetWidth(), 7.0f);
    // The size is read from the current image at each call, so a swapped image shows at once and a
    // null one counts as 0.
    b->m_pImage = nullptr;
    EXPECT_EQ(b->GetHeight(), 0.0f);
}

TEST_F(Objects2DTest, AnchorFlagsMoveTheOrigin) {
    // The sprite is 20 x 10, so 90 and 80 in x mean half and all of the width taken off, 95 and 90
    // in y half and all of the height. The last case shows that separate flags add up.
    struct Case {
        int anchor;
        float x, y;
    } cases[] = {
        {0, 100, 100},       {0x08, 90, 100},  {0x10, 80, 100},  {0x20, 100, 95},  {0x40, 90, 95},
        {0x80, 80, 95},      {0x100, 100, 90}, {0x200, 90, 90},  {0x400, 80, 90},  {0x10 | 0x100, 80, 90},
    };
    CBitmap2D b;
    for (const Case& c : cases) {
        b.SetPos(80, 80, c.anchor);  // (100, 100) on 800 x 600
        float ox, oy;
        b.Origin(20, 10, &ox, &oy);
        EXPECT_FLOAT_EQ(ox, c.x) << c.anchor;
        EXPECT_FLOAT_EQ(oy, c.y) << c.anchor;
    }
}

TEST_F(Objects2DTest, AtMost32TextsAndFontSwapsOnLargeScreens) {
    CBitmap2D b;
    const char* texts[33];
    for (int i = 0; i < 33; ++i) {
        texts[i] = "x";
        b.AddText(&g_fntTahoma8, texts[i]);
    }
    EXPECT_EQ(b.m_apszTexts[31], texts[31]);
    EXPECT_EQ(b.m_bHasTexts, 1);
    b.ClearTexts();
    EXPECT_EQ(b.m_bHasTexts, 0);
    EXPECT_EQ(b.m_apszTexts[0], nullptr);

    // A larger font replaces the requested one as the screen widens, and the scale covers what is
    // left. At 1600 the largest font is stretched by 1600 / 1024 = 1.5625; Courier has no larger
    // font here and scales by 1280 / 640 = 2.
    struct Case {
        CQ7Font* font;
        unsigned width;
        CQ7Font* used;
        float scale;
    } cases[] = {
        {&g_fntTahoma0875, 640, &g_fntTahoma0875, 1.0f},    {&g_fntTahoma0875, 800, &g_fntTahoma1100, 1.0f},
        {&g_fntTahoma0875, 1024, &g_fntTahoma1400, 1.0f},   {&g_fntTahoma0875, 1600, &g_fntTahoma1400, 1.5625f},
        {&g_fntTahoma8, 800, &g_fntTahoma8, 1.25f},         {&g_fntTahoma8, 1024, &g_fntTahoma1100, 1.0f},
        {&g_fntTahoma8, 1280, &g_fntTahoma1400, 1.0f},      {&g_fntCourier20, 1280, &g_fntCourier20, 2.0f},
    };
    for (const Case& c : cases) {
        float scale = 0;
        EXPECT_EQ(Q7Bitmap2D_TextFont(c.font, c.width, c.width / 640.0f, &scale), c.used) << c.width;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.width;
    }
}

TEST_F(Objects2DTest, DeletingThroughTheCallersPointer) {
    CText2D* t = list.AddText(0, 0, "a", 0, 0);
    CText2D* copy = t;
    list.DeleteText(&t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(list.ObjectCount(), 0);
    list.DeleteText(&t);  // second call: nothing
    // This object lives on the stack, so deleting it would be an invalid free.
    CText2D outside;
    CText2D* p = &outside;
    list.DeleteText(&p);  // not in the list: pointer cleared, object left alone
    EXPECT_EQ(p, nullptr);
    (void)copy;

    CBitmap2D* b1 = list.AddBMP(nullptr, 0, 0, 0);
    list.AddText(0, 0, "a", 0, 0);
    CBitmap2D* b2 = list.AddBMP(nullptr, 0, 0, 0);
    list.DeleteAllTexts();
    ASSERT_EQ(list.ObjectCount(), 2);
    EXPECT_EQ(list.Objects().front(), b1);
    EXPECT_EQ(list.Objects().back(), b2);
    list.DeleteBMP(&b1);
    EXPECT_EQ(list.ObjectCount(), 1);

    CQ7Image* image = list.LoadImage("X.BMP", nullptr, 0xFFFFFFFFu);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_fWidth, 32.0f);  // white replacement
    EXPECT_EQ(list.ImageCount(), 1);
}

TEST_F(Objects2DTest, PanelsLandInScreenPixelsAndSurviveBulkDeletion) {
    Marcador panel;
    // Only the low byte of a shade counts: 0x1FF gives 0xFF and 128 gives 0x80, repeated in red,
    // green and blue under full alpha.
    Q7MarcadorCorner a{0, 0, 0x1FF}, b{640, 480, 128}, c{320, 0, 0};
    panel.AddTriangle(&a, &b, &c);
    ASSERT_EQ(panel.m_Vertices.size(), 3u);
    EXPECT_EQ(panel.m_Vertices[0].colour, 0xFFFFFFFFu);  // low byte of the shade
    EXPECT_EQ(panel.m_Vertices[1].x, 800.0f);
    EXPECT_FLOAT_EQ(panel.m_Vertices[1].y, 600.0f);
    EXPECT_EQ(panel.m_Vertices[1].colour, 0xFF808080u);
    EXPECT_EQ(panel.m_Vertices[2].colour, 0xFF000000u);
    panel.m_List.AddText(0, 0, "x", 0, 0);

    // The panel is on the stack, so the list may drop its link but must not free it or empty the
    // panel's own list.
    list.Append(&panel);
    list.RemoveAndDeleteAllObjects();  // unlinked, not deleted
    EXPECT_EQ(list.ObjectCount(), 0);
    EXPECT_EQ(panel.m_List.ObjectCount(), 1);

    panel.Clear();
    EXPECT_TRUE(panel.m_Vertices.empty());
    EXPECT_EQ(panel.m_List.ObjectCount(), 0);
    panel.Clear();
    EXPECT_TRUE(panel.m_bVisible);
}

}  // namespace

// The menu system's core and pictures without a display: levels, mouse
// clamping, presses across screen changes, reopening, the frozen tree under
// a help box, calls while closed, and how pictures are cut into tiles.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/pictures/Q7Textura.h"
#include "engine/pictures/Q7TextureList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/HWBitmap2D.h"
#include "game/framework/menus/MenuSystem.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/PictureFixtures.h"

namespace {

class MenuCoreTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Tick() runs GameFrame, and this callback is how a frame gets to the menu update.
        // MenuTest::TearDown sets it back to null.
        g_pfnLoop = [] {
            GUpdateMenu();
            return true;
        };
        // Opened only after MenuTest::SetUp, which writes the pack file to disk.
        archive = new CQ7Pack("manager\\configu.dat");
    }
    void TearDown() override {
        delete archive;
        MenuTest::TearDown();
    }
    // The caller owns the button. The menu tree keeps a plain pointer, so a test takes the button
    // out of the tree, or ends its level, before deleting it.
    CBitmapMenu* Button(int x, int y) {
        return new CBitmapMenu(1, x, y, BOTON_HOVER, "ico1.bmp", archive, 0xffffffffu);  // 36 x 36
    }
    CQ7Pack* archive = nullptr;
};

TEST_F(MenuCoreTest, AButtonHeldWhileTheScreenChangesIsNoNewPress) {
    GInitMenu();
    CBitmapMenu* button = Button(300, 220);
    CMWindow::Add(button);
    MoveTo(310, 230);
    input->mouse.buttons = 1;
    Tick();
    EXPECT_TRUE(button->Clicked());
    // The fake mouse keeps buttons at 1 until a test changes it, so the button is still down
    // through both ticks that follow. The widget may only reach the hover state, although it is
    // the same one that was just clicked.
    GInitMenu();  // the next screen starts with the button still down
    CMWindow::Add(button);
    Tick(2);
    EXPECT_EQ(button->GetState(), BOTON_HOVER);
    EXPECT_FALSE(Menu_NewPress());
    CMWindow::Remove(button);
    delete button;
}

TEST_F(MenuCoreTest, TheMouseStaysInsideItsAreaBoundsIncluded) {
    GInitMenu();
    input->mouse.dx = 5000;
    input->mouse.dy = 5000;
    Tick();
    EXPECT_EQ(g_iMouseX, 639);
    EXPECT_EQ(g_iMouseY, 479);
    // The bounds themselves can be reached, so an area ending at 640 lets the mouse stand at 640,
    // one past the last pixel column.
    GSetMouseArea(0, 0, 640, 480);  // as a closed dialog leaves it
    input->mouse.dx = 5000;
    input->mouse.dy = 5000;
    Tick();
    EXPECT_EQ(g_iMouseX, 640);
    EXPECT_EQ(g_iMouseY, 480);
    GSetMouseArea(186, 183, 444, 283);
    // Only dx is set, as the previous read cleared dy. The y of 480 still drops to 283, because
    // the clamp applies to the position even without vertical movement.
    input->mouse.dx = -5000;
    Tick();
    EXPECT_EQ(g_iMouseX, 186);
    EXPECT_EQ(g_iMouseY, 283);
}

TEST_F(MenuCoreTest, OnlyTheCurrentLevelUpdatesAndEachEndDropsItsLevel) {
    GInitMenu();
    CBitmapMenu* below = Button(300, 220);
    CMWindow::Add(below);
    GInitMenu();
    CBitmapMenu* above = Button(300, 220);
    CMWindow::Add(above);
    // Adding a widget stamps it with the current level. Both buttons cover the same spot, so only
    // the level decides which one reacts to the mouse.
    EXPECT_EQ(below->m_iLevel, 1);
    EXPECT_EQ(above->m_iLevel, 2);
    MoveTo(310, 230);
    EXPECT_EQ(below->GetState(), BOTON_IDLE);
    EXPECT_EQ(above->GetState(), BOTON_HOVER);
    GDeleteMenu();
    EXPECT_EQ(MenuChildren().size(), 1u);
    // The mouse has not moved since; one more tick is enough for the lower button to notice it.
    Tick();
    EXPECT_EQ(below->GetState(), BOTON_HOVER);
    GDeleteMenu();
    EXPECT_TRUE(MenuChildren().empty());
    EXPECT_EQ(g_iNMenu, 0);
    // An extra call with no level left must not take the counter below zero.
    GDeleteMenu();
    EXPECT_EQ(g_iNMenu, 0);
    // Ending a level only takes its widgets out of the tree, so both are still there to be deleted
    // here.
    delete below;
    delete above;
}

TEST_F(MenuCoreTest, AHelpBoxFreezesTheWidgetsButTheMouseMoves) {
    GInitMenu();
    CBitmapMenu* button = Button(300, 220);
    CMWindow::Add(button);
    // Set before the mouse moves, so the tick inside MoveTo already runs with the widgets frozen.
    g_bHelpBoxOpen = 1;
    MoveTo(310, 230);
    input->mouse.buttons = 1;
    Tick();
    EXPECT_EQ(g_iMouseX, 310);
    EXPECT_EQ(button->GetState(), BOTON_IDLE);
    g_bHelpBoxOpen = 0;
    CMWindow::Remove(button);
    delete button;
}

TEST_F(MenuCoreTest, OpeningTwiceRebuildsAndAClosedSystemIgnoresRootWindowCalls) {
    GInitMenu();
    CBitmapMenu* button = Button(0, 0);
    CMWindow::Add(button);
    // Opening again empties the tree without deleting the button, which is used again below.
    GOpenMenu();
    EXPECT_NE(g_pMenuWindow, nullptr);
    EXPECT_TRUE(MenuChildren().empty());
    FinalizeMenus();
    EXPECT_EQ(g_pMenuWindow, nullptr);
    EXPECT_EQ(g_bMenuOpen, 0);
    // From here the root window is null, and each of these calls has to return without touching
    // it.
    CMWindow::Add(button);
    CMWindow::Remove(button);
    CMWindow::SetMusic("musica\\menus.ogg");
    GUpdateMenu();
    GRenderMenu();
    GDeleteMenu();
    delete button;
    // Leaves an open menu system for the GEndMenu in TearDown.
    GOpenMenu();
}

TEST(PictureTiles, SidesAreCutIntoPowersOfTwoFrom128Up) {
    struct Case {
        int length;
        std::vector<int> tiles;
    };
    // Powers of two are taken from the largest down to 128, and a rest below 128 becomes one last
    // tile: 480 = 256 + 128 + 96. The length 32640 uses every power from 16384 to 128, eight
    // tiles; 32641 would need a ninth for the last pixel and yields none, as does 0.
    const Case cases[] = {{640, {512, 128}},
                          {480, {256, 128, 96}},
                          {300, {256, 44}},
                          {128, {128}},
                          {32, {32}},
                          {32640, {16384, 8192, 4096, 2048, 1024, 512, 256, 128}},
                          {32641, {}},
                          {0, {}}};
    for (const Case& c : cases) {
        int sizes[CHWBitmap2D::kMaxTiles] = {};
        const int n = CHWBitmap2D::CutSide(c.length, sizes);
        EXPECT_EQ(std::vector<int>(sizes, sizes + n), c.tiles) << c.length;
    }
}

class PictureLoadTest : public MenuCoreTest {
protected:
    void TearDown() override {
        // Both settings are global and would change how later tests cut their pictures.
        CHWBitmap2D::ForceTiles(false);
        g_bGL_ARB_texture_rectangle = 0;
        MenuCoreTest::TearDown();
    }
};

TEST_F(PictureLoadTest, TilesRectangleKeyingAndSharing) {
    CHWBitmap2D::ForceTiles(true);
    CHWBitmap2D background;
    background.Load("base.bmp", archive, 0xffffffffu);
    EXPECT_EQ(background.m_iColumns, 2);
    EXPECT_EQ(background.m_iRows, 3);
    EXPECT_FLOAT_EQ(background.m_afU[1], 1.0f);
    // The last row is 96 pixels high in a texture of 128, so v ends at 96 / 128 = 0.75. The last
    // column fills its 128 and ends at 1.
    EXPECT_FLOAT_EQ(background.m_afV[2], 0.75f);
    EXPECT_EQ(background.m_aiTileHeight[2], 96);
    ASSERT_NE(background.Tile(1, 2), nullptr);
    // The suffix holds column, then row, so each tile has a name of its own under which it can be
    // shared.
    EXPECT_STREQ(background.Tile(1, 2)->m_pszName, "manager\\configu\\base.bmp_2D_12");
    EXPECT_EQ(background.Tile(0, 0)->m_iBytesPerTexel, 3);  // opaque
    EXPECT_EQ(background.m_bKeyed, 0);

    const int textures = g_TextureList.GetSize();
    CHWBitmap2D again;
    again.Load("base.bmp", archive, 0xffffffffu);
    EXPECT_EQ(g_TextureList.GetSize(), textures);  // shared, not uploaded twice
    EXPECT_EQ(again.Tile(0, 0), background.Tile(0, 0));
    EXPECT_EQ(again.Tile(0, 0)->m_iRefCount, 2);

    CHWBitmap2D arrow;
    // A key of 0 makes the picture keyed, which takes a fourth byte per texel; 0xffffffff above
    // left it opaque with three.
    arrow.Load("izqp.bmp", archive, 0);
    EXPECT_EQ(arrow.m_bKeyed, 1);
    EXPECT_EQ(arrow.Tile(0, 0)->m_iBytesPerTexel, 4);

    g_bGL_ARB_texture_rectangle = 1;
    CHWBitmap2D::ForceTiles(false);
    CHWBitmap2D whole;
    whole.Load("base.bmp", archive, 0xffffffffu);
    EXPECT_EQ(whole.m_iColumns * whole.m_iRows, 1);
    EXPECT_STREQ(whole.Tile(0, 0)->m_pszName, "manager\\configu\\base.bmp_2DRECT");
    // A rectangle texture is addressed in texels, so the extents are the picture's size instead of
    // fractions up to 1.
    EXPECT_FLOAT_EQ(whole.m_afU[0], 640.0f);
    EXPECT_FLOAT_EQ(whole.m_afV[0], 480.0f);
}

TEST_F(PictureLoadTest, AnUnderscoreNameKeysAnyKeyAndUnreadablePicturesAreWhite32) {
    fixtures::PackWriter pack;
    std::vector<uint8_t> rows(4 * 4 * 3, 0x40);
    pack.Add("_KEYED.BMP", fixtures::MakeBmp24(4, 4, rows), false);
    // One row, one pixel wider than the largest side that can be cut into tiles.
    std::vector<uint8_t> wide(static_cast<size_t>(CHWBitmap2D::kMaxSide + 1) * 3, 0x80);
    pack.Add("WIDE.BMP", fixtures::MakeBmp24(CHWBitmap2D::kMaxSide + 1, 1, wide), false);
    ASSERT_TRUE(pack.Save("pics.dat"));
    CQ7Pack pics("pics.dat");
    CHWBitmap2D::ForceTiles(true);
    CHWBitmap2D keyed;
    keyed.Load("_keyed.bmp", &pics, 0xffffffffu);
    EXPECT_EQ(keyed.m_bKeyed, 1);
    EXPECT_EQ(keyed.Tile(0, 0)->m_iBytesPerTexel, 4);
    for (const char* name : {"missing.bmp", "wide.bmp"}) {
        CHWBitmap2D white;
        white.Load(name, &pics, 0xffffffffu);
        EXPECT_EQ(white.m_iWidth, 32) << name;
        EXPECT_EQ(white.m_iHeight, 32) << name;
        EXPECT_NE(white.Tile(0, 0), nullptr) << name;
        // Counts the whole grid, so a tile left over beside the white one would show up.
        int tiles = 0;
        for (int c = 0; c < CHWBitmap2D::kMaxTiles; ++c)
            for (int r = 0; r < CHWBitmap2D::kMaxTiles; ++r) tiles += white.Tile(c, r) ? 1 : 0;
        EXPECT_EQ(tiles, 1) << name;
    }
    CBitmapMenu button(0, 10, 10, BOTON_IDLE, "missing.bmp", &pics, 0);
    EXPECT_EQ(button.m_iX1, 42);
    EXPECT_EQ(button.m_iY1, 42);
}

}  // namespace

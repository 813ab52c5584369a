// Widget geometry and text handling without a display: the bar, the slider,
// boxed text placement, text-box layout and the edit field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace {

// Sets the size and the scale together, because the widgets measure in a 640 x 480 layout and both
// must agree. 1280 x 960 gives a scale of 2 on each axis.
void Screen(int width, int height) {
    g_iScrWd = static_cast<uint32_t>(width);
    g_iScrHg = static_cast<uint32_t>(height);
    g_fEscalaX = static_cast<float>(width) / 640.0f;
    g_fEscalaY = static_cast<float>(height) / 480.0f;
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { Screen(640, 480); }
    // These globals outlive a test, so the size, the buttons and the cursor flag are put back for
    // whatever runs next in the same process.
    void TearDown() override {
        Screen(640, 480);
        g_iMouseButtons = g_iMouseButtonsAnt = 0;
        g_bCursor = 1;
    }
};

// The second value counts from the right end: 10 and 20 leave out 20 of 200 pixels on the left and
// 40 on the right, so the band starts at 120 and is 140 wide. The band starts two pixels below the
// box's top and is two pixels shorter, and that inset does not scale: at twice the size the top is
// 50 x 2 + 2 = 102 and the height 20 x 2 - 2 = 38.
TEST_F(WidgetTest, BarCoversTheBandBetweenItsTwoValues) {
    struct Case {
        int v1, v2, scrW, scrH;
        // Left, top, width and height, in screen pixels.
        int rect[4];
    };
    const Case cases[] = {
        {0, 0, 640, 480, {100, 52, 200, 18}},     // the whole width
        {50, 50, 640, 480, {200, 52, 0, 18}},     // nothing
        {10, 20, 640, 480, {120, 52, 140, 18}},   // 10 % to 80 %
        {-5, 150, 640, 480, {100, 52, 0, 18}},    // clamped to 0 and 100
        {10, 20, 1280, 960, {240, 102, 280, 38}}, // scaled by 2
    };
    for (const Case& c : cases) {
        Screen(c.scrW, c.scrH);
        CBarMenu bar(0, 100, 50, 200, 20);
        bar.SetValues(c.v1, c.v2);
        int r[4];
        bar.Geometry(0, 0, r);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.rect[i]) << c.v1 << "/" << c.v2 << " at " << c.scrW << " [" << i << "]";
    }
}

// Built on MenuTest instead of WidgetTest because the slider takes its picture from an archive in
// the scratch folder.
class SliderTest : public MenuTest {};

// Dragging never reaches 100: the last column of an 80-pixel bar gives 98.
TEST_F(SliderTest, AHeldButtonSetsTheValueFromTheMouse) {
    CQ7Pack archive("manager\\configu.dat");
    CSliderMenu slider(1, 226, 212, "barra.bmp", &archive);  // 80 wide
    // Differs from the other slider only in its first argument, and with 5 there it must ignore
    // the mouse and stay at 100.
    CSliderMenu inert(5, 226, 212, "barra.bmp", &archive);
    ASSERT_EQ(slider.m_Picture.m_iWidth, 80);
    struct Step {
        int x, buttons, value;
    };
    // With the button down the value is (x - 226) x 100 / 80, cut to a whole number: 266 gives 50
    // and 305 gives 98.75, so 98. At 306 the mouse is just past the bar's 80 columns, so the
    // earlier 0 stays. With the button up nothing changes either.
    const Step steps[] = {{266, 0, 100}, {266, 1, 50}, {305, 1, 98}, {226, 1, 0}, {305, 0, 0}, {306, 1, 0}, {305, 1, 98}};
    g_iMouseY = 215;
    for (const Step& s : steps) {
        g_iMouseX = s.x;
        g_iMouseButtons = s.buttons;
        slider.Update();
        inert.Update();
        EXPECT_EQ(slider.GetValue(), s.value) << s.x << "," << s.buttons;
        EXPECT_EQ(inert.GetValue(), 100);
    }
    g_iMouseButtons = 0;
    // Values beyond the range are checked after an Update: 130 comes back as 100, and 100 - 250
    // comes back as 0.
    slider.SetValue(130);
    slider.Update();
    EXPECT_EQ(slider.GetValue(), 100);
    slider.AddValue(-250);
    slider.Update();
    EXPECT_EQ(slider.GetValue(), 0);
    slider.SetValue(50);
    slider.Update();
    EXPECT_EQ(slider.RevealWidth(), 41);  // half of 80, plus one
}

class TextBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Fixed metrics let the expected positions be worked out by hand: four glyphs are 24
        // pixels wide and a line is 10 high.
        FakeFontMetrics(&m_Font, 6, 10);
        font.Attach(&m_Font);
    }
    // Declared before the CMenuFont attached to it, so it is destroyed after it.
    CQ7Font m_Font;
    CMenuFont font;
};

TEST_F(TextBoxTest, NinePlacementsAtThreeScreenWidths) {
    // Three different sets of metrics, so that a result shows which font was measured and which
    // one is drawn with.
    FakeFontMetrics(&g_fntTahoma0875, 6, 10);
    FakeFontMetrics(&g_fntTahoma1100, 8, 14);
    FakeFontMetrics(&g_fntTahoma1400, 10, 18);
    // Box at (100, 50), 200 x 30, the text 4 glyphs of 6: tw 24.
    struct Case {
        int flags, px, py;
    };
    // Each bit stands for one placement. Centred across is 100 + (200 - 24) / 2 = 188 and
    // right-aligned is 100 + 200 - 24 = 276. The middle row goes up from the box's top, 50 - (30 -
    // 10) / 2 = 40, while the bottom row is 50 + 30 - 10 = 70. The last case sets two bits and
    // gets the position of 0x100 alone.
    const Case at640[] = {{0, 100, 50},      {0x8, 188, 50},  {0x10, 276, 50},  {0x20, 100, 40},  {0x40, 188, 40},
                          {0x80, 276, 40},   {0x100, 100, 70}, {0x200, 188, 70}, {0x400, 276, 70}, {0x8 | 0x100, 100, 70}};
    for (const Case& c : at640) {
        const TextBoxPlacement p = DrawTextBox_Place(100, 50, 0, 0, 200, 30, "ABCD", c.flags, &g_fntTahoma0875);
        EXPECT_EQ(p.px, c.px) << std::hex << c.flags;
        EXPECT_EQ(p.py, c.py) << std::hex << c.flags;
        EXPECT_EQ(p.font, &g_fntTahoma0875);
        EXPECT_FLOAT_EQ(p.scale, 1.0f);
        EXPECT_EQ(p.drawY, c.py - 2);  // a quarter of the line height up
    }
    // Halves shift right arithmetically: a box narrower than the text moves it left.
    EXPECT_EQ(DrawTextBox_Place(100, 50, 0, 0, 10, 30, "ABCD", 0x8, &g_fntTahoma0875).px, 93);
    // (31 - 10) / 2 drops to 10, so the odd pixel is lost and the text sits at 50 - 10 = 40.
    EXPECT_EQ(DrawTextBox_Place(100, 50, 0, 0, 201, 31, "ABCD", 0x40, &g_fntTahoma0875).py, 40);

    Screen(800, 600);  // the default menu font becomes the 11-point one, unscaled
    TextBoxPlacement p = DrawTextBox_Place(100, 50, 0, 0, 200, 30, "ABCD", 0x40, &g_fntTahoma0875);
    EXPECT_EQ(p.font, &g_fntTahoma1100);
    EXPECT_FLOAT_EQ(p.scale, 1.0f);
    EXPECT_EQ(p.px, 188);      // measured with the font passed in
    EXPECT_EQ(p.py, 42);       // 50 - (30 - 14) / 2
    EXPECT_EQ(p.drawX, 235);   // 188 x 1.25
    // A quarter of 14 is 3 in whole numbers, and 39 x 1.25 = 48.75 is cut to 48.
    EXPECT_EQ(p.drawY, 48);    // (42 - 3) x 1.25
    // A font other than the default is kept at every size, so the scale makes up the whole 800 /
    // 640.
    p = DrawTextBox_Place(100, 50, 0, 0, 200, 30, "ABCD", 0, &m_Font);
    EXPECT_EQ(p.font, &m_Font);
    EXPECT_FLOAT_EQ(p.scale, 1.25f);

    Screen(1024, 768);
    p = DrawTextBox_Place(100, 50, 0, 0, 200, 30, "ABCD", 0x200, &g_fntTahoma0875);
    EXPECT_EQ(p.font, &g_fntTahoma1400);
    EXPECT_FLOAT_EQ(p.scale, 1.0f);
    EXPECT_EQ(p.py, 62);  // 50 + 30 - 18
    Screen(1280, 960);
    // 1280 / 1024 is 1.25: at this width the default font's scale is measured from 1024, not from
    // 640.
    EXPECT_FLOAT_EQ(DrawTextBox_Place(0, 0, 0, 0, 10, 10, "A", 0, &g_fntTahoma0875).scale, 1.25f);
}

// OpenGL counts a scissor box from the bottom of the window, hence the subtractions from 480. The
// box's top is 50 + 5 = 55 and its bottom 85, so the scissor starts at 399 and, 34 high, ends at
// 433. The left edge takes the x offset, 100 + 10, and the width is one more than the box's.
TEST_F(TextBoxTest, ScissorRunsFromEightPixelsAboveTheBoxToFourAboveItsBottom) {
    TextBoxPlacement p = DrawTextBox_Place(100, 50, 10, 5, 200, 30, "A", 0, &m_Font);
    EXPECT_EQ(p.scissor[0], 110);
    EXPECT_EQ(p.scissor[1], 480 - 85 + 4);
    EXPECT_EQ(p.scissor[2], 201);
    EXPECT_EQ(p.scissor[3], 34);
    EXPECT_EQ(p.scissor[1] + p.scissor[3], 480 - 55 + 8);
}

// Copies the lines out so that a case is compared, and printed on failure, as one list.
std::vector<std::string> Lines(const CTextBoxMenu& box) {
    std::vector<std::string> lines;
    for (int i = 0; i < box.LineCount(); ++i) lines.push_back(box.Line(i));
    return lines;
}

// A line may fill the width exactly: seven glyphs of 6 make 42. An at sign ends the paragraph and
// adds a blank line, and an empty paragraph takes a line of its own, so "AB@@CD" has three blanks
// between its two texts. Empty text gives no line.
TEST_F(TextBoxTest, LayoutBreaksAtAtSignsAndBeforeTheWordThatOverflows) {
    using L = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        L lines;
    };
    const Case cases[] = {
        {"UNO@DOS", 100, {"UNO", "", "DOS"}},
        {"AAA BBB CCC", 42, {"AAA BBB", "CCC"}},               // 7 glyphs fit, 11 do not
        {"AAA BBB CCC DD", 42, {"AAA BBB", "CCC DD"}},
        {"AAA BBB CCC@DD", 42, {"AAA BBB", "CCC", "", "DD"}},  // a paragraph's last word too
        {"A LONGLONGWORD B", 42, {"A", "LONGLONGWORD", "B"}},  // stands alone, clipped when drawn
        {"LONGLONGWORD", 42, {"LONGLONGWORD"}},
        {"LONGLONGWORD@B", 42, {"LONGLONGWORD", "", "B"}},
        {"AB@@CD", 100, {"AB", "", "", "", "CD"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        CTextBoxMenu box(1, 10, 20, c.width, 0, c.text, &font);
        EXPECT_EQ(Lines(box), c.lines) << c.text;
        // The box is built with a height of 0, and its lower edge follows the text: 20 plus 10 for
        // each line, so it stays at 20 when there are none.
        EXPECT_EQ(box.m_iY1, 20 + box.LineCount() * 10);
    }
}

TEST_F(TextBoxTest, LayoutStopsAt256Lines) {
    std::string text;
    // Each "W@" asks for a text line and a blank one, so 300 of them go far past the limit.
    for (int i = 0; i < 300; ++i) text += "W@";
    CTextBoxMenu box(1, 0, 0, 100, 0, text.c_str(), &font);
    EXPECT_EQ(box.LineCount(), 256);
    // A new text starts the layout again from the first line, even after a full one.
    box.SetText("A@B");
    EXPECT_EQ(box.LineCount(), 3);
}

class TextFieldTest : public MenuTest {
protected:
    // One tick with the character typed (-1: none).
    void Type(int c, int ticks = 1) {
        input->typed = c;
        Tick(ticks);
    }
};

TEST_F(TextFieldTest, EditingRepeatsBackspacesCapsAt31AndEnterWritesBack) {
    CQ7Font metrics;
    FakeFontMetrics(&metrics, 6, 10);
    CMenuFont font;
    font.Attach(&metrics);
    // The field edits this buffer directly, so it must outlive the field. It has room for 31
    // characters and the terminator.
    char name[32] = "";
    CTextMenu field(MENU_EDITABLE, 100, 100, 200, 20, name, &font, 0, kMenuWhite);
    // The field gets its ticks through the frame's loop function, here one that only updates the
    // menus.
    g_pfnLoop = [] {
        GUpdateMenu();
        return true;
    };
    GInitMenu();
    CMWindow::Add(&field);
    Click(150, 110);
    ASSERT_TRUE(field.m_bEditing);
    EXPECT_EQ(g_bCursor, 0);

    Type(8);  // Backspace on an empty field
    EXPECT_STREQ(name, "");
    Type('a', 5);  // held for 80 ms: taken once
    EXPECT_STREQ(name, "a");
    // A tick is 16 ms, so the key has now been down for 17 ticks, 272 ms: long enough for one
    // repeat but not for two.
    Type('a', 12);  // 200 ms later it repeats
    EXPECT_STREQ(name, "aa");
    Type('b');  // another key is taken at once
    EXPECT_STREQ(name, "aab");
    Type(8);
    EXPECT_STREQ(name, "aa");
    // Alternating characters count as new keys and need no repeat delay. Sixty are offered for the
    // 29 places left after "aa".
    for (int i = 0; i < 60; ++i) Type(i % 2 ? 'x' : 'y', 2);  // blinking all the while
    // Forty idle ticks last 640 ms, enough for the caret to be due, yet a full field has no place
    // for it.
    for (int i = 0; i < 40; ++i) {
        Type(-1);
        EXPECT_LE(std::strlen(name), 31u);
    }
    EXPECT_EQ(std::string(name).substr(0, 31).find('_'), std::string::npos) << name;
    Type(13);
    EXPECT_FALSE(field.m_bEditing);
    EXPECT_EQ(g_bCursor, 1);
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_EQ(std::string(name).find('_'), std::string::npos);
    // The field lives on the stack, so the window must let go of it before the test returns.
    CMWindow::Remove(&field);
}

TEST_F(TextFieldTest, ACaretFitsOnlyBelowTheMaximumAndEnterDropsIt) {
    char name[32] = "";
    CTextMenu field(MENU_EDITABLE, 100, 100, 200, 20, name, nullptr, 0, kMenuWhite);
    // With no time passing the caret cannot blink, so the length counts typed characters only.
    g_iDeltaMs = 0;
    field.BeginEdit();
    input->typed = -1;  // an edit takes characters once a key was released
    field.Update();
    for (int i = 0; i < 30; ++i) {
        input->typed = 'a' + i % 2;
        field.Update();
    }
    // 30 characters: the caret appears, and with it a 31st character is refused.
    g_iDeltaMs = 501;
    field.Update();
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_EQ(name[30], '_');
    g_iDeltaMs = 0;
    // The caret holds the last place, so the length stays 31 and 'z' is not added.
    input->typed = 'z';
    field.Update();
    EXPECT_EQ(std::strlen(name), 31u);
    // Enter takes the caret out before the text is final, which brings the length back to 30.
    input->typed = 13;
    field.Update();
    EXPECT_EQ(std::strlen(name), 30u);
    // Back to the 16 ms tick, as the global outlives this test.
    g_iDeltaMs = 16;
}

TEST_F(TextFieldTest, AFieldDeletedWhileEditingGivesTheCursorBack) {
    char name[32] = "abc";
    // On the heap, so that the destructor runs in mid-edit and its effect on the cursor can be
    // checked afterwards.
    auto* field = new CTextMenu(MENU_EDITABLE, 0, 0, 50, 20, name, nullptr, 0, kMenuWhite);
    field->BeginEdit();
    EXPECT_EQ(g_bCursor, 0);
    delete field;
    EXPECT_EQ(g_bCursor, 1);
    EXPECT_STREQ(name, "abc");
}

}  // namespace

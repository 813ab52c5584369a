/*
 * Checks text measuring, wrapping, quad building and the text queue without a window. A made-up
 * font with fixed sizes lets each expected number be worked out by hand. Layout functions take the
 * font and scale as arguments, whereas the queue is global: prints put nodes at its head and move
 * a line cursor, and the flush empties it and resets the cursor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"

namespace {

// Every printable glyph 6 wide with advance 5, line height 10; 0xE1 wider.
struct TestFont : CQ7Font {
    TestFont() {
        m_iLineHeight = 10;
        // The glyph table starts at character 32, so every index is shifted by that much.
        for (int c = 32; c < 256; ++c) m_Glyphs[c - 32] = {static_cast<float>(c % 16) * 8, 0, 6, 5};
        m_Glyphs[0xE1 - 32].advance = 9.7f;
    }
};

TEST(TextLayout, LongTextsDrawTheirFirst255Characters) {
    TestFont font;
    // A text of 256 still draws whole, while from 257 on it is cut to 255.
    struct Case {
        size_t length;
        int quads;
    } cases[] = {{300, 255}, {257, 255}, {256, 256}, {1, 1}};
    for (const Case& c : cases) {
        std::vector<float> v;
        EXPECT_EQ(Q7Text_BuildQuads(0, 0, std::string(c.length, 'x').c_str(), &font, 1.0f, &v), c.quads);
        // A quad takes 16 floats: four corners of x, y, s and t.
        EXPECT_EQ(v.size(), static_cast<size_t>(c.quads) * 16);
    }
    // The return value is the full text length, not the number of glyphs drawn.
    EXPECT_EQ(Q7Text_Draw(0, 0, std::string(300, 'x').c_str(), 0xFFFFFFFF, &font, 1.0f), 300);
    EXPECT_EQ(Q7Text_Draw(0, 0, "", 0xFFFFFFFF, &font, 1.0f), 0);
}

TEST(TextLayout, LineBreaksRestartBelowAndScaleApplies) {
    TestFont font;
    std::vector<float> v;
    ASSERT_EQ(Q7Text_BuildQuads(20, 30, "A\nB", &font, 2.0f, &v), 2);
    // quad corners: top-left, bottom-left, bottom-right, top-right as (x, y, s, t)
    EXPECT_EQ(v[0], 20.0f);
    EXPECT_EQ(v[1], 30.0f);
    EXPECT_EQ(v[5], 50.0f);   // bottom = y + line height x scale
    EXPECT_EQ(v[8], 32.0f);   // right = x + width x scale
    EXPECT_EQ(v[16], 20.0f);  // B back at x
    EXPECT_EQ(v[17], 50.0f);  // one line lower
    CQ7Font unloaded;
    v.clear();
    ASSERT_EQ(Q7Text_BuildQuads(0, 0, "ab", &unloaded, 3.0f, &v), 2);
    EXPECT_EQ(v[16], 3.0f);  // advance 1 x scale, empty quad
    EXPECT_EQ(v[24], 3.0f);
}

TEST(TextLayout, WidthIsTheWidestLine) {
    TestFont font;
    // Both \n and \r end a line; the widths are 10, 15 and 5.
    EXPECT_EQ(Q7Text_GetWidth("AB\nCDE\rF", &font), 15);
    // 9.7 counts as 9 for each glyph, so two give 18, not 19.
    EXPECT_EQ(Q7Text_GetWidth("\xE1\xE1", &font), 18);  // advances truncated each
    // The tab adds no width.
    EXPECT_EQ(Q7Text_GetWidth("a\tb", &font), 10);
    EXPECT_EQ(Q7Text_GetHeight("whatever", &font), 10);
}

TEST(TextLayout, WordWrapBreaksAtBlanks) {
    TestFont font;
    // The limit is inclusive: "uno dos" is 7 x 5 = 35 wide and fits in 35.
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
        int lines;
    } cases[] = {
        {"uno dos tres", 35, "uno dos\ntres", 2},
        {"uno dos tres", 15, "uno\ndos\ntres", 3},
        {"larguisimo corto", 10, "larguisimo\ncorto", 2},  // a long word is not broken
        {"a\rb c", 100, "a\nb c", 2},
        {"\xE1\xE1\xE1 b", 20, "\xE1\xE1\xE1\nb", 2},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Wrapping works in place, turning blanks into line breaks, so it needs a writable copy
        // and the length never changes.
        EXPECT_EQ(Q7Text_WordWrap(&text[0], c.width, &font), c.lines) << c.text;
        EXPECT_EQ(text, c.wrapped);
    }
}

TEST(TextQueue, NewestFirstConsoleLinesAndBoundedPrintf) {
    TestFont font;
    Q7TextNode* first = Q7Text_Print(1, 2, "uno", 0xFFFFFFFF, &font);
    Q7TextNode* second = Q7Text_PrintScaled(3, 4, "dos", 0xFF0000FF, &font, 2.0f);
    EXPECT_EQ(g_TextQueue.m_pHead, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(second->scale, 2.0f);
    EXPECT_EQ(Q7Text_PrintLine("linea", 0xFFFFFFFF, &font), 10);
    EXPECT_EQ(g_TextQueue.m_pHead->y, 50);
    EXPECT_EQ(g_TextQueue.m_pHead->x, 10);
    // The cursor starts at 50 and moves down by the line height of 10.
    EXPECT_EQ(g_TextQueue.m_iCursorY, 60);
    Q7Text_Printf(0xFFFFFFFF, "%s", std::string(5000, 'z').c_str());
    // The formatted text is cut at 2047 characters instead of overrunning its buffer.
    EXPECT_EQ(std::string(g_TextQueue.m_pHead->text).size(), 2047u);
    Q7Text_FlushQueue();
    EXPECT_EQ(g_TextQueue.m_pHead, nullptr);
    EXPECT_EQ(g_TextQueue.m_iCursorY, 50);
}

}  // namespace

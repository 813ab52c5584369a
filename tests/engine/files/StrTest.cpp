/*
 * Runs the Q7Str helpers that split paths, upper-case names and step over words against small
 * tables of inputs and expected results. The writers get their output as an array without a size
 * argument, so out must stay an array and not become a pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/Q7Str.h"

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(Q7Str, GetPathTakesTextBeforeLastSeparator) {
    const Case cases[] = {{"data.dat", ""}, {"\\data.dat", ""}, {"a/b\\c.tga", "a/b"}, {"x\\", "x"}, {"", ""}};
    for (const Case& c : cases) {
        char out[32];
        Q7Str_GetPath(c.in, out);
        EXPECT_STREQ(c.out, out) << c.in;
    }
}

TEST(Q7Str, GetExtensionTakesTextAfterLastDot) {
    // A separator does not end the search, hence "old\\file"; a dot in first place does not start
    // an extension.
    const Case cases[] = {{"x.tar.gz", "gz"}, {"dir.old\\file", "old\\file"}, {"x", ""}, {".ini", ""}, {"a.", ""}};
    for (const Case& c : cases) {
        char out[32];
        Q7Str_GetExtension(c.in, out);
        EXPECT_STREQ(c.out, out) << c.in;
    }
}

TEST(Q7Str, ToUpperMapsAccentsTheWayTheGameNormalisesNames) {
    char out[32];
    Q7Str_ToUpper("a\xF1o canci\xF3n", out);
    EXPECT_STREQ("A\xD1O CANCION", out);
    // Acute vowels lose their accent and 0xE7 becomes 0xC7, while 0xE0, 0xFC and 0xE2 pass
    // unchanged.
    Q7Str_ToUpper("\xE1\xE9\xED\xF3\xFA\xE7\xE0\xFC\xE2", out);
    EXPECT_STREQ("AEIOU\xC7\xE0\xFC\xE2", out);
}

TEST(Q7Str, WritersCutToTheBufferAndTerminate) {
    // Filled without a terminator, so each writer must add its own after three letters.
    char out[4] = {'x', 'x', 'x', 'x'};
    Q7Str_ToUpper("abcdef", out);
    EXPECT_STREQ("ABC", out);
    Q7Str_GetPath("abcdef/g", out);
    EXPECT_STREQ("abc", out);
    Q7Str_GetExtension("a.longext", out);
    EXPECT_STREQ("lon", out);
    char same[] = "mixed Case";
    Q7Str_ToUpper(same, same);
    EXPECT_STREQ("MIXED CASE", same);
}

TEST(Q7Str, SkipWordStopsOnNextWordOrParenthesis) {
    struct SkipCase {
        const char* text;
        int from;
        int to;
    };
    // In "ScrWd: 800" the blank at 6 is skipped too, giving 7.
    const SkipCase cases[] = {{"ScrWd: 800", 0, 7}, {"KEY(1)", 0, 3}, {"a \t b", 0, 4}, {"word", 0, 4}, {"x y", 2, 3}};
    for (const SkipCase& c : cases) {
        int i = c.from;
        Q7Str_SkipWord(c.text, &i);
        EXPECT_EQ(c.to, i) << c.text;
    }
}

}  // namespace

// Lines of the script files over loose files and archive members, and the
// string helpers of their parsers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quillon/BenchLines.h"
#include "engine/files/Q7ResFile.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZipWriter.h"

namespace {

// Feeds the same script texts to the line reader twice, from a loose file and from an archive
// member, as the bool parameter selects, since both sources must give the same lines. Open writes
// the text and opens it, and AllLines then collects lines until the reader hands back an empty
// one. The plain tests at the end cover the string helpers of the parsers, which walk a text
// through a position the caller keeps between calls.
class LinesTest : public ::testing::TestWithParam<bool> {
protected:
    // Opens `text` as a loose file or as a member of an archive.
    CQ7ResFile& Open(const std::string& text) {
        if (GetParam()) {
            fixtures::ZipWriter zip;
            zip.AddText("Shaders\\script.info", text);
            EXPECT_TRUE(zip.Save(dir.Path() + "/data.zrd"));
            EXPECT_TRUE(file.Open("data.zrd", "Shaders\\script.info"));
            EXPECT_EQ(file.GetMode(), CQ7ResFile::kZipMember);
        } else {
            testsupport::WriteFile("script.info", text);
            // A null archive name selects the loose file.
            EXPECT_TRUE(file.Open(nullptr, "script.info"));
        }
        return file;
    }
    std::vector<std::string> AllLines(const std::string& text, int capacity = 256) {
        CQ7ResFile& f = Open(text);
        std::vector<std::string> lines;
        std::vector<char> buffer(static_cast<size_t>(capacity));
        // The limit ends the test if the reader never reports the end of the text.
        for (int guard = 0; guard < 100; ++guard) {
            NextLine(&f, buffer.data(), capacity);
            // NextLine skips blank lines, so an empty buffer can only mean the end of the file.
            if (!buffer[0]) break;
            lines.push_back(buffer.data());
        }
        return lines;
    }
    testsupport::ScopedTempDir dir;
    // One object serves several Open calls within a test, so opening must also work on a file that
    // is already open.
    CQ7ResFile file;
};

TEST_P(LinesTest, EveryLineEndEndsALine) {
    const std::vector<std::string> expected = {"one", "two", "three", "four"};
    EXPECT_EQ(AllLines("one\r\ntwo\r\nthree\r\nfour\r\n"), expected);
    EXPECT_EQ(AllLines("one\ntwo\n\nthree\rfour"), expected);
    // ReadLine, unlike NextLine, hands back blank lines, so its end is told by the result and not
    // by an empty buffer.
    CQ7ResFile& f = Open("a\r\n\r\nb");
    char line[16];
    std::vector<std::string> raw;
    while (ReadLine(&f, line, sizeof line)) raw.push_back(line);
    EXPECT_EQ(raw, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(ReadLine(&f, line, sizeof line));
    EXPECT_STREQ(line, "");
}

TEST_P(LinesTest, TheRestOfAnOverlongLineIsTheNextLine) {
    // A buffer of 16 holds 15 characters and the terminator: "SHADER " and 8 of the 40 x's, then
    // 15, 15 and the last 2.
    EXPECT_EQ(AllLines("SHADER " + std::string(40, 'x') + "\nNEXT\n", 16),
              (std::vector<std::string>{"SHADER xxxxxxxx", std::string(15, 'x'), std::string(15, 'x'), "xx", "NEXT"}));
    // A line that fills the buffer exactly keeps its line end.
    EXPECT_EQ(AllLines(std::string(15, 'y') + "\r\nLAST\r\n", 16),
              (std::vector<std::string>{std::string(15, 'y'), "LAST"}));
}

TEST_P(LinesTest, NormalisedLinesCommentsAndTheLastLine) {
    // A comment mark inside a word, as in a//b, does not start a comment, and spaces within quotes
    // are kept. Text after the end of a block comment on the same line is dropped, and a last line
    // without a line end still counts.
    EXPECT_EQ(AllLines("  NAME   foo   // comment\r\n\t\r\n// whole line\r\nMAP a//b \"x  y\"\r\n"
                       "/* block\r\nSKIPPED\r\n*/ end\r\nLAST\t\tline  // trailing"),
              (std::vector<std::string>{"NAME foo", "MAP a//b \"x  y\"", "LAST line"}));
}

TEST_P(LinesTest, UpperCasedLines) {
    // The byte 0xE1, an accented a in Windows-1252, comes out as a plain A.
    CQ7ResFile& f = Open("  texture  sky\xe1 \r\n");
    char line[256];
    NextLineUpper(&f, line);
    EXPECT_STREQ(line, "TEXTURE SKYA");
    NextLineUpper(&f, line);
    EXPECT_STREQ(line, "");
}

INSTANTIATE_TEST_SUITE_P(LooseAndArchived, LinesTest, ::testing::Values(false, true));

TEST(BenchStrings, StripComment) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  NAME   foo   // x", "NAME foo"}, {"a//b", "a//b"},       {"\"un  closed", "\"un  closed"},
                 {"x\t\ty\r\n", "x y"},            {"// all", ""},          {"", ""},
                 {"k \"a // b\" // c", "k \"a // b\""}};
    for (const auto& c : cases) {
        char line[64];
        // The helper edits its argument in place, so the literal is copied to a writable buffer
        // first.
        std::snprintf(line, sizeof line, "%s", c.in);
        Q7Str_StripComment(line);
        EXPECT_STREQ(line, c.out) << c.in;
    }
}

TEST(BenchStrings, TokensAndQuotedTexts) {
    const char* line = "STAGE(0, \"Textures\\Sky\") ,tail";
    int at = 0;
    char token[8];
    std::vector<std::string> tokens;
    for (Q7Str_NextToken(line, &at, token, sizeof token); token[0]; Q7Str_NextToken(line, &at, token, sizeof token))
        tokens.push_back(token);
    // Eight bytes hold seven characters, so the quoted token is cut to its opening quote and
    // "Textur". The rest of it is skipped, not returned as the next token.
    EXPECT_EQ(tokens, (std::vector<std::string>{"STAGE", "0", "\"Textur", "tail"}));
    at = 0;
    char quoted[32];
    Q7Str_NextQuoted(line, &at, quoted, sizeof quoted);
    EXPECT_STREQ(quoted, "Textures\\Sky");
    // The position stops just past the closing quote, ready for the next call.
    EXPECT_EQ(line[at], ')');
    Q7Str_NextQuoted(line, &at, quoted, sizeof quoted);
    EXPECT_STREQ(quoted, "");
    // With no quote left, the text is empty and the position moves to the end of the line.
    EXPECT_EQ(at, static_cast<int>(std::strlen(line)));
    at = 0;
    Q7Str_NextQuoted("\"open", &at, quoted, 4);
    EXPECT_STREQ(quoted, "ope");
    // The position passes all five characters, although the buffer of 4 took only three and the
    // quote is never closed.
    EXPECT_EQ(at, 5);
}

TEST(BenchStrings, FileName) {
    char name[8];
    Q7Str_GetFileName("Shaders\\Part/sparks.part", name, sizeof name);
    // Both kinds of slash end a folder name, and "sparks.part" is cut to the seven characters that
    // fit.
    EXPECT_STREQ(name, "sparks.");
    Q7Str_GetFileName("plain", name, sizeof name);
    EXPECT_STREQ(name, "plain");
    Q7Str_GetFileName("dir\\", name, sizeof name);
    EXPECT_STREQ(name, "");
}

}  // namespace

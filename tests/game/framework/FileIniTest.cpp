/*
 * Feeds small INI texts to CFileIni and checks what its getters return, how it treats odd or
 * oversized input, and what it writes back. LoadText is the common way in: it puts the text in a
 * loose file or in an archive entry, loads it by the matching call and hands over the reader. Both
 * routes matter because they differ in how values are trimmed. The setter test works on setup.ini
 * directly and keeps its readers in inner scopes, since changes reach the disk only when a reader
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/data/FileIni.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"

namespace {

class FileIniTest : public ::testing::Test {
protected:
    // Loads `text` from disk (trimmed == false) or from an archive entry.
    std::unique_ptr<CFileIni> LoadText(const std::string& text, bool fromPack) {
        auto ini = std::make_unique<CFileIni>();
        if (fromPack) {
            fixtures::PackWriter w;
            w.AddText("T.INI", text);
            w.Save("t.dat");
            CQ7Pack pack("t.dat");
            // The entry was stored as T.INI, so the lookup has to ignore case. The pack is gone
            // when this block ends, so the reader must hold its values itself.
            ini->LoadFromPack("t.ini", &pack);
        } else {
            testsupport::WriteFile("t.ini", text);
            ini->Load("t.ini");
        }
        return ini;
    }

    // gtest builds a new fixture for each test, so every test gets a scratch folder of its own.
    testsupport::ScopedTempDir dir;
};

TEST_F(FileIniTest, ValuesAreTrimmedOnlyFromArchives) {
    const std::string text = "[Tuning]\rVelocidad = 12.5 # m/s\r";
    auto packed = LoadText(text, true);
    EXPECT_STREQ("12.5", packed->get_value_char("TUNING", "VELOCIDAD"));
    auto disk = LoadText(text, false);
    // From disk the blanks on both sides survive and only the part from # on is cut; the float
    // getter below still reads 12.5 past the leading blank.
    EXPECT_STREQ(" 12.5 ", disk->get_value_char("tuning", "velocidad"));
    EXPECT_FLOAT_EQ(12.5f, disk->get_value_float("Tuning", "Velocidad"));
}

TEST_F(FileIniTest, ParsesNamesLinesAndEndsOfLine) {
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        std::string e = eol;
        // One text packs the odd cases: a key before any section, a blank inside a name, a section
        // opened twice, text after a bracket, a line without =, an unclosed bracket and a last
        // line without an end.
        std::string text = "ORPHAN=1" + e + "[global]" + e + "A B=1" + e + "detalle=3" + e + "# comment" + e +
                           e + "[GLOBAL] trailing" + e + "ONLY=second" + e + "noequals" + e + "[open" + e +
                           "K=v" + e + "[x]" + e + "LEVEL3=3000.000000";
        for (bool fromPack : {false, true}) {
            auto ini = LoadText(text, fromPack);
            SCOPED_TRACE(std::string(fromPack ? "pack " : "disk ") + (e == "\r" ? "CR" : e == "\n" ? "LF" : "CRLF"));
            EXPECT_EQ(1, ini->get_value_int("GLOBAL", "AB"));
            EXPECT_EQ(3, ini->get_value_int("global", "detalle"));
            EXPECT_STREQ("second", ini->get_value_char("GLOBAL", "ONLY"));
            EXPECT_STREQ("v", ini->get_value_char("OPEN", "K"));
            EXPECT_FLOAT_EQ(3000.0f, ini->get_value_float("X", "LEVEL3"));
            EXPECT_EQ(nullptr, ini->get_value_char("GLOBAL", "ORPHAN"));
            EXPECT_EQ(nullptr, ini->get_value_char("GLOBAL", "NOEQUALS"));
            // The names are only GLOBAL, OPEN and X, but the repeated GLOBAL counts as a section
            // of its own. AB sits in the first one and ONLY in the second, so a lookup must go on
            // past the first match of the section name.
            EXPECT_EQ(4, ini->GetSectionCount());
        }
    }
}

TEST_F(FileIniTest, MissingKeysAndFilesReadAsMinusOne) {
    CFileIni none;
    none.Load("missing.ini");
    EXPECT_FALSE(none.WasRead());
    // -1 stands for a missing value, so a caller can't tell it from a stored -1; only the text
    // getter has a distinct answer, nullptr.
    EXPECT_EQ(-1, none.get_value_int("A", "B"));
    EXPECT_FLOAT_EQ(-1.0f, none.get_value_float("A", "B"));
    EXPECT_EQ(nullptr, none.get_value_char("A", "B"));
    CFileIni nopack;
    nopack.LoadFromPack("x.ini", nullptr);
    EXPECT_EQ(0, nopack.GetSectionCount());

    auto ini = LoadText("[S]\rWORD=abc\rNUM=  42x\rBIG=99999999999\r", true);
    EXPECT_TRUE(ini->WasRead());
    // A key that exists but holds no number reads as 0, not -1. Digits before other text count,
    // and a value too big for an int stops at the largest one.
    EXPECT_EQ(0, ini->get_value_int("S", "WORD"));
    EXPECT_EQ(42, ini->get_value_int("S", "NUM"));
    EXPECT_EQ(2147483647, ini->get_value_int("S", "BIG"));
}

TEST_F(FileIniTest, LongLinesSplitAndLimitsHold) {
    std::string text = "[S]\r" + std::string(300, 'k') + "\r";
    CMFile file(static_cast<const void*>(text.data()), static_cast<uint32_t>(text.size()));
    CFileIni reader;
    EXPECT_STREQ("[S]", reader.ReadLine(&file));
    // A line longer than 255 characters comes back in pieces: 255 first, then the remaining 45 of
    // the 300.
    EXPECT_EQ(255u, std::string(reader.ReadLine(&file)).size());
    EXPECT_EQ(45u, std::string(reader.ReadLine(&file)).size());

    fixtures::IniWriter w;
    for (int s = 0; s < 130; ++s) w.Section("S" + std::to_string(s)).Key("K", s);
    // These keys follow S129, which is past the limit of 128 sections. They must be dropped with
    // it and not land in S127, the last section that fitted.
    for (int k = 0; k < 258; ++k) w.Key("K" + std::to_string(k), k);
    std::string longName(100, 'N');
    w.Section("L").Key(longName, 7);
    auto ini = LoadText(w.Text(), false);
    EXPECT_EQ(128, ini->GetSectionCount());
    EXPECT_EQ(127, ini->get_value_int("S127", "K"));
    EXPECT_EQ(-1, ini->get_value_int("S129", "K"));
    EXPECT_EQ(-1, ini->get_value_int("S127", "K0"));  // keys of a section that did not fit
    EXPECT_EQ(-1, ini->get_value_int("L", longName.c_str()));
    // With the section table full, a setter for a new section is ignored.
    ini->set_value_int("NEW", "K", 1);
    EXPECT_EQ(-1, ini->get_value_int("NEW", "K"));

    fixtures::IniWriter many;
    many.Section("M");
    for (int k = 0; k < 258; ++k) many.Key("K" + std::to_string(k), k);
    many.Section("L").Key(longName, 7);
    auto full = LoadText(many.Text(), true);
    EXPECT_EQ(255, full->get_value_int("M", "K255"));
    // A section holds 256 keys, K0 to K255. The surplus is dropped, and the section after it still
    // loads, with its name of 100 characters intact.
    EXPECT_EQ(-1, full->get_value_int("M", "K256"));
    EXPECT_EQ(7, full->get_value_int("l", std::string(100, 'n').c_str()));
}

TEST_F(FileIniTest, SettersRewriteTheFileInOrderOnDelete) {
    fixtures::IniWriter w;
    w.Section("GLOBAL").Key("DETALLE", 2).Key("SHADLVL", "0.500000").Section("B").Key("X", "keep me");
    ASSERT_TRUE(w.Save("setup.ini"));
    {
        CFileIni ini;
        ini.Load("setup.ini");
        ini.set_value_int("GLOBAL", "DETALLE", 2);  // same value: bytes unchanged
    }
    EXPECT_EQ(w.Bytes(), testsupport::ReadFile("setup.ini"));
    {
        CFileIni ini;
        ini.Load("setup.ini");
        ini.set_value_int("global", "newkey", 5);
        ini.set_value_float("C", "F", 1.5f);
        ini.set_value_char("B", "X", "changed");
        // The new value can be read at once, before the destructor has written anything.
        EXPECT_STREQ("changed", ini.get_value_char("B", "X"));
    }
    fixtures::IniWriter expected;
    // New keys go to the end of their section and new sections to the end of the file. Names are
    // written in capitals and floats with six decimals.
    expected.Section("GLOBAL").Key("DETALLE", 2).Key("SHADLVL", "0.500000").Key("NEWKEY", 5);
    expected.Section("B").Key("X", "changed").Section("C").Key("F", "1.500000");
    EXPECT_EQ(expected.Text(), std::string(reinterpret_cast<const char*>(testsupport::ReadFile("setup.ini").data()),
                                           testsupport::ReadFile("setup.ini").size()));
    { CFileIni untouched; untouched.Load("setup.ini"); }
    // A reader that only loaded the file leaves its bytes alone.
    EXPECT_EQ(expected.Bytes(), testsupport::ReadFile("setup.ini"));
}

}  // namespace

/*
 * Checks the key state table, the key names, the names and numbers of screenshots, and the
 * splitting of a command line into words. The key and command line helpers keep their state
 * between calls, so the order of calls inside a test matters. The search for a free screenshot
 * number runs against dummy files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Q7Key.h"
#include "engine/app/Q7KeyNames.h"
#include "engine/app/Q7Screenshot.h"
#include "game/framework/core/CmdLine.h"
#include "platform/virtual_keys.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(KeyTable, KeepsThePreviousStateAndIgnoresCodesAbove255) {
    Q7Key_Init();
    Q7Key_SetState(true, 45);
    // The second press makes the previous state 0x80, since each call keeps the old state before
    // it stores the new one.
    Q7Key_SetState(true, 45);
    EXPECT_TRUE(Q7Key_IsDown(45));
    EXPECT_EQ(Q7Key_PreviousState(45), 0x80);
    Q7Key_SetState(true, 300);
    EXPECT_FALSE(Q7Key_IsDown(300));
    Q7Key_SetState(false, 45);
    EXPECT_FALSE(Q7Key_IsDown(45));
    EXPECT_EQ(Q7Key_PreviousState(45), 0x80);
}

TEST(KeyNames, TableColumnsAndLayoutCharacters) {
    struct Case {
        int code, language;
        const char* name;
    };
    // \xFA is a single byte, so the names are compared in a one-byte code page and not as UTF-8.
    const Case cases[] = {{37, 0, "Fl. Izqu."}, {37, 1, "Left Arrow"}, {65, 0, "A"},
                          {65, 1, "--"},        {0, 0, "--"},          {16, 0, "May\xFAs."},
                          {135, 1, "F24"},      {104, 0, "Num. 8"},    {200, 1, "--"},
                          {45, 3, "IT"},        {167, 1, "Foward"}};
    for (const Case& c : cases)
        EXPECT_STREQ(Q7Key_TableName(c.code, c.language), c.name) << c.code << "/" << c.language;

    Q7Key_SetLanguage(0);
    EXPECT_STREQ(Q7Key_GetName(platform::vk::kLeft), "Fl. Izqu.");
    EXPECT_STREQ(Q7Key_GetName('A'), "A");  // the layout's character
    // 0x141 is the code of A, 0x41, with bit 8 set. This check must follow the lookup of A, whose
    // text is still in the buffer.
    EXPECT_STREQ(Q7Key_GetName(0x141), "A");  // high bits: the buffer as it was
    EXPECT_STREQ(Q7Key_GetName(platform::vk::kF10), "F10");
}

TEST(ScreenshotNames, StampNameAndFreeNumbers) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 104 and 11 mean December 2004.
    t.tm_year = 104;
    t.tm_mon = 11;
    t.tm_mday = 25;
    EXPECT_EQ(Q7Shot_Stamp(t), "041225_25Dec04");
    t.tm_mon = 7;
    t.tm_mday = 3;
    EXPECT_EQ(Q7Shot_Stamp(t), "040803_03Ago04");
    EXPECT_EQ(Q7Shot_Name("041225_25Dec04", 0), "screenshots\\scr041225_25Dec04_000000.tga");

    testsupport::ScopedTempDir dir;
    ASSERT_TRUE(platform::MakeDirectory("screenshots"));
    // Number 5 is left out: a search from 0 stops in that gap, one from 6 moves on to 7.
    for (int n : {0, 1, 2, 3, 4, 6})
        ASSERT_TRUE(testsupport::WriteFile(
            "screenshots/scrS_00000" + std::to_string(n) + ".tga", std::string("x")));
    EXPECT_EQ(Q7Shot_FreeNumber("S", 0), 5);
    EXPECT_EQ(Q7Shot_FreeNumber("S", 6), 7);  // an existing shot is never overwritten
    EXPECT_EQ(Q7Shot_FreeNumber("S", kScreenshotLastNumber + 1), -1);
}

}  // namespace

namespace {

TEST(CmdLine, EmptyTableAnswersAbsentAndASplitTableFindsWordsWithoutCase) {
    // These two checks need an empty table, so they come before the split.
    EXPECT_FALSE(CmdLine_HasSwitch("-nosound"));
    EXPECT_STREQ(CmdLine_ValueAfter("-res"), "");
    char text[] = "  -RES 800x600\t-nosound  ";
    CmdLine_Split(text);
    EXPECT_EQ(CmdLine_Count(), 3);
    EXPECT_STREQ(CmdLine_ValueAfter("-res"), "800x600");
    EXPECT_TRUE(CmdLine_HasSwitch("-NOSOUND"));
    EXPECT_STREQ(CmdLine_ValueAfter("-nosound"), "");
    EXPECT_STREQ(CmdLine_Word(7), "");
    CmdLine_Free();
    EXPECT_EQ(CmdLine_Count(), 0);
}

}  // namespace

/*
 * Checks the tables that classify, group, order and name events by number, and the clock functions
 * that split and print milliseconds. The tests lean on range edges and on bad input, where the
 * functions answer with 0, -1, an empty string or a null pointer. Names go into a shared table, so
 * they are set before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/framework/services/EventTables.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/VelmGlobals.h"

namespace {

// One event number with the answers expected for it; field is true for both jumps and throws, and
// race also covers swimming.
struct KindRow {
    int event;
    bool sprint, jump, thrown, field, swim, weights, shooting, race;
    int family, slot;
};

// Every range edge, the indices just outside, and 32 (answers as 15).
const KindRow kKinds[] = {
    {-1, false, false, false, false, false, false, false, false, 0, 0},
    {0, true, false, false, false, false, false, false, true, 0, 0},
    {4, true, false, false, false, false, false, false, true, 0, 0},
    {5, false, true, false, true, false, false, false, false, 1, 2},
    {7, false, true, false, true, false, false, false, false, 1, 3},
    {8, false, true, false, true, false, false, false, false, 1, 3},
    {9, false, false, true, true, false, false, false, false, 2, 5},
    {12, false, false, true, true, false, false, false, false, 2, 5},
    {13, false, false, false, false, false, false, false, true, 3, 4},
    {16, false, false, false, false, false, false, false, true, 3, 4},
    {17, false, false, false, false, false, false, false, true, 0, 6},
    {18, false, false, false, false, false, false, false, true, 0, 6},
    {19, false, false, false, false, true, false, false, true, 0, 1},
    {26, false, false, false, false, true, false, false, true, 0, 1},
    {27, false, false, false, false, false, true, false, false, 0, 7},
    {28, false, false, false, false, false, false, true, false, 0, 10},
    {29, false, false, false, false, false, false, true, false, 0, 8},
    {30, false, false, false, false, false, false, true, false, 0, 9},
    {31, false, false, false, false, false, false, false, false, 0, 0},
    {32, false, false, false, false, false, false, false, true, 3, 4},
};

TEST(EventTables, PredicatesAndNumberingAtEveryRangeEdge) {
    for (const KindRow& r : kKinds) {
        SCOPED_TRACE(r.event);
        EXPECT_EQ(IsSprintEvent(r.event), r.sprint);
        EXPECT_EQ(IsJumpEvent(r.event), r.jump);
        EXPECT_EQ(IsThrowEvent(r.event), r.thrown);
        EXPECT_EQ(IsFieldEvent(r.event), r.field);
        EXPECT_EQ(IsSwimmingEvent(r.event), r.swim);
        EXPECT_EQ(IsNotSwimmingEvent(r.event), !r.swim);
        EXPECT_EQ(IsWeightliftingEvent(r.event), r.weights);
        EXPECT_EQ(IsShootingEvent(r.event), r.shooting);
        EXPECT_EQ(IsRaceEvent(r.event), r.race);
        EXPECT_EQ(IsTimeRankedEvent(r.event), r.race);
        EXPECT_EQ(EventAttributeFamily(r.event), r.family);
        EXPECT_EQ(EventSpecialistSlot(r.event), r.slot);
    }
}

TEST(EventTables, GroupsAndOrderRowsWithBadIndicesAnsweringNothing) {
    int total = 0;
    for (int g = 0; g < EventGroups_Count(); ++g) total += EventGroups_Size(g);
    EXPECT_EQ(total, 31);
    EXPECT_EQ(EventGroups_Event(5, 0), 28);
    EXPECT_EQ(EventGroups_Event(6, 0), 27);
    EXPECT_EQ(EventGroups_Event(3, 3), 16);
    EXPECT_EQ(EventGroups_Size(7), 0);
    EXPECT_EQ(EventGroups_Event(6, 1), -1);
    EXPECT_EQ(EventGroups_Event(-1, 0), -1);

    bool seen16 = false;
    for (int row = 0; row < EventOrder_Count(); ++row) seen16 |= EventOrder_Event(row) == 16;
    EXPECT_FALSE(seen16);
    // The argument is a row of the order table and not an event number.
    EXPECT_TRUE(EventOrder_IsTimed(9));
    EXPECT_FALSE(EventOrder_IsTimed(10));
    EXPECT_TRUE(EventOrder_IsTimed(22));
    EXPECT_EQ(EventOrder_Event(30), -1);
    EXPECT_FALSE(EventOrder_IsTimed(-1));
    EXPECT_STREQ(EventKey(32), "3000MO");
    EXPECT_STREQ(EventKey(30), "TIROPRECISION");
    // 31 can hold a name, as the next test shows, but it has no key, while 32 has one.
    EXPECT_EQ(EventKey(31), nullptr);
}

TEST(EventTables, NamesGoToTheirRowsAndAreCutTo31Characters) {
    const std::string n31(31, 'a');
    const std::string n40(40, 'b');
    SetEventName(n31.c_str(), 0);
    SetEventName(n40.c_str(), 3);
    SetEventName("Men steeple", 15);
    // Rows 31 and 32 hold the women's names of events 3 and 15, which GetEventName returns when
    // its second argument is 1. Event 0 has no such row and gives its one name for both.
    SetEventName("Women hurdles", 31);
    SetEventName("Women steeple", 32);
    EXPECT_EQ(GetEventName(0, 1), n31);
    EXPECT_EQ(GetEventName(3, 0), n40.substr(0, 31));
    EXPECT_STREQ(GetEventName(3, 1), "Women hurdles");
    EXPECT_STREQ(GetEventName(15, 0), "Men steeple");
    EXPECT_STREQ(GetEventName(15, 1), "Women steeple");
    EXPECT_STREQ(GetEventName(32, 1), "Women steeple");

    // A null name and the indices just outside 0 to 32 must leave the table as it was.
    SetEventName(nullptr, 0);
    SetEventName("nowhere", 33);
    SetEventName("nowhere", -1);
    EXPECT_EQ(GetEventName(0, 0), n31);
    EXPECT_STREQ(GetEventName(31, 0), "");
    EXPECT_STREQ(GetEventName(-1, 0), "");
    EXPECT_STREQ(GetEventName(0, 2), "");
}

struct TimeRow {
    float ms;
    const char* text;
};

TEST(RaceClock, FormatTimeReadsOneWayAndKeepsToItsBuffer) {
    // Digits past the hundredths are cut and not rounded: 125004 ms is 2 min, 5 s and 4 ms,
    // printed 02:05.00, and 59999 stays at 59.99. Minutes appear only when there are some;
    // negative and non-finite times print as zero.
    const TimeRow rows[] = {
        {9870.0f, "09.87"},    {125004.0f, "02:05.00"}, {59999.0f, "59.99"},     {60000.0f, "01:00.00"},
        {174290.0f, "02:54.29"}, {-1500.0f, "00.00"},  {6000000.0f, "100:00.00"}, {NAN, "00.00"},
        {INFINITY, "00.00"},   {-1.0e20f, "00.00"},
    };
    for (const TimeRow& r : rows) {
        char text[32];
        FormatTime(text, r.ms);
        EXPECT_STREQ(text, r.text) << r.ms;
    }
    // The full text needs nine bytes with its terminator, so only the first five characters fit.
    char small[6];
    FormatTime(small, 125004.0f);
    EXPECT_STREQ(small, "02:05");
    char parts[16];
    FormatTimeParts(parts, 0, 13, 56);
    EXPECT_STREQ(parts, "13.56");
    FormatTimeParts(parts, 2, 58, 59);
    EXPECT_STREQ(parts, "02:58.59");
}

TEST(RaceClock, SplitsTheClockAndMilliseconds) {
    g_fCrono = 10005.5f;
    RaceClock_Split();
    EXPECT_EQ(g_iCronoMin, 0);
    EXPECT_EQ(g_iCronoSeg, 10);
    EXPECT_EQ(g_iCronoCent, 0);
    // After 10 s and no full hundredth, 5.5 ms remain, kept as 55 tenths of a millisecond.
    EXPECT_EQ(g_iCronoMil, 55);
    g_fCrono = NAN;
    RaceClock_Split();
    EXPECT_EQ(g_iCronoSeg, 0);

    int m = -1, s = -1, h = -1, t = -1;
    SplitMilliseconds(65437, &m, &s, &h, &t);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(h, 43);
    // 65437 ms leaves 437 after 1 min and 5 s, which is 43 hundredths and 7 ms, given as 70
    // tenths.
    EXPECT_EQ(t, 70);
    // Set back to -1 so that the 5 from the call above cannot pass for a new result; null outputs
    // are skipped.
    s = -1;
    SplitMilliseconds(65437, nullptr, &s, nullptr, nullptr);
    EXPECT_EQ(s, 5);
}

}  // namespace

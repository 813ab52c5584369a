// The height events' bar selection, knock test and falling bar, as pure
// functions with no display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "game/events/field/HeightBar.h"

namespace {

// Every ordered comparison with NaN is false, so a plain range check can let it through. That is
// why it is tried as a height and as a bone position.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Both dereference the row unchecked, which holds because these two events have one, as the first
// test asserts.
const HeightEventInfo& Alt() { return *Height_Info(kAltura); }
const HeightEventInfo& Per() { return *Height_Info(kPertiga); }

TEST(HeightBar, OnlyTheTwoHeightEventsHaveARow) {
    EXPECT_EQ(Height_Info(6), nullptr);
    EXPECT_EQ(Height_Info(9), nullptr);
    ASSERT_NE(Height_Info(kAltura), nullptr);
    EXPECT_EQ(Height_Info(kPertiga)->event, kPertiga);
}

TEST(HeightBar, SelectionStepsOnlyBeyondFiftyAndStopsAtTheLimits) {
    // Heights are in centimetres and sex 0 is the men. `last` is the last confirmed height, which
    // matters from the second attempt on, and `change` is the input of one tick.
    struct Case {
        int event, sex, attempt;
        float last, height, change, expected;
    };
    const Case cases[] = {
        {kAltura, 0, 1, 0, 200, 50, 200},     // 50 is not enough
        {kAltura, 0, 1, 0, 200, -50, 200},
        {kAltura, 0, 1, 0, 200, 51, 201},     // 51 moves exactly 1
        {kAltura, 0, 1, 0, 200, -51, 199},
        {kAltura, 0, 1, 0, 200, 70, 201},
        {kAltura, 0, 1, 0, 260, 70, 260},     // men's maximum
        {kAltura, 0, 1, 0, 190, -70, 190},    // men's first minimum
        {kAltura, 1, 1, 0, 230, 70, 230},     // women
        {kAltura, 1, 1, 0, 140, -70, 140},
        {kAltura, 1, 1, 0, 141, -70, 140},
        {kAltura, 0, 2, 215, 215, -70, 215},  // the floor: last confirmed height
        {kAltura, 0, 3, 215, 216, -70, 215},
        {kAltura, 0, 2, 215, 190, -70, 190},  // below the floor: never clamped up
        {kAltura, 0, 1, 0, 0, 70, 1},         // a proposal of 0 climbs 1 a tick
        {kAltura, 0, 1, 0, 300, 70, 300},     // above the maximum: stays
        {kAltura, 0, 1, 0, 300, -70, 299},    // and comes back down
        {kPertiga, 0, 1, 0, 635, 70, 635},
        {kPertiga, 0, 1, 0, 450, -70, 450},
        {kPertiga, 1, 1, 0, 497, 70, 497},
        {kPertiga, 1, 1, 0, 320, -70, 320},
        {kPertiga, 1, 2, 400, 401, -70, 400},
    };
    for (const Case& c : cases) {
        const HeightEventInfo& info = *Height_Info(c.event);
        // Exact comparison is fine here, since whole centimetres of this size have exact float
        // values.
        EXPECT_EQ(Height_Step(info, c.sex, c.attempt, c.last, c.height, c.change), c.expected)
            << "event " << c.event << " sex " << c.sex << " attempt " << c.attempt << " height " << c.height
            << " change " << c.change;
    }
}

TEST(HeightBar, AProposalOfZeroTakes190TicksToTheMensMinimum) {
    float h = 0;
    int ticks = 0;
    // Each tick adds 1 even far below the minimum, with no jump up to it: 0, 1, 2 and so on to
    // 190. The limit of 1000 ends the loop if the height ever stops rising.
    while (h < 190.0f && ticks < 1000) {
        h = Height_Step(Alt(), 0, 1, 0, h, 70);
        ++ticks;
    }
    EXPECT_EQ(ticks, 190);
    // Once reached, the minimum holds: a step down from 190 stays at 190.
    EXPECT_EQ(Height_Step(Alt(), 0, 1, 0, h, -70), 190.0f);
}

TEST(HeightBar, WildProposalsStartAtALimit) {
    struct Case {
        int event, sex, attempt;
        float last, proposed, expected;
    };
    // NaN, either infinity and negative values start at the lower limit, which is the last height
    // on a second attempt (-3 with 212 gives 212) unless that is NaN too. Finite values above 1000
    // start at the maximum. From 0 to 1000, both included, a proposal is kept even outside the
    // event's range, and the steps then bring it in.
    const Case cases[] = {
        {kAltura, 0, 1, 0, kNaN, 190},  {kAltura, 0, 1, 0, kInf, 190},     {kAltura, 0, 1, 0, -kInf, 190},
        {kAltura, 0, 1, 0, -1, 190},    {kAltura, 1, 1, 0, -5, 140},       {kAltura, 0, 1, 0, 1000.5f, 260},
        {kAltura, 1, 1, 0, 1e30f, 230}, {kAltura, 0, 2, 212, -3, 212},     {kPertiga, 0, 1, 0, kNaN, 450},
        {kPertiga, 1, 1, 0, 5000, 497}, {kAltura, 0, 1, 0, 0, 0},          {kAltura, 0, 1, 0, 1000, 1000},
        {kAltura, 0, 2, kNaN, kNaN, 190}, {kPertiga, 0, 1, 0, 480, 480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Height_Proposal(*Height_Info(c.event), c.sex, c.attempt, c.last, c.proposed), c.expected)
            << "event " << c.event << " proposed " << c.proposed;
}

TEST(HeightBar, HeightLineIsBoundedMetres) {
    char buf[16];
    Height_Format(buf, sizeof buf, 235);
    EXPECT_STREQ(buf, "2.35m");
    Height_Format(buf, sizeof buf, kNaN);
    EXPECT_STREQ(buf, "0.00m");
    // Room for three characters and the terminator: the long number must be cut to fit and still
    // end in a zero byte.
    char small[4];
    Height_Format(small, sizeof small, 1e30f);
    EXPECT_EQ(std::strlen(small), 3u);
}

// Every bone far from the bar but one, at the given offset from the bar.
bool TouchWith(const HeightEventInfo& info, int bone, float dx, float dy, float barY = 200) {
    // The other bones sit 500 away on both axes, far outside any radius, so the answer depends on
    // the one bone under test.
    float pos[kHuesosListon][2];
    for (auto& p : pos) {
        p[0] = info.barX + 500;
        p[1] = barY + 500;
    }
    pos[bone][0] = info.barX + dx;
    pos[bone][1] = barY + dy;
    return Height_TouchesAt(info, pos, barY);
}

TEST(HeightBar, KnockRadiiTouchAtExactlyTheRadius) {
    struct Case {
        int event, bone;
        float dx, dy;
        bool touches;
    };
    // The radius itself counts as a touch, and distance is measured in a straight line, not per
    // axis. Bone 5 at (9, 12) is exactly 15 away and touches, while (9, 12.01) is just over and
    // does not. Radii differ by bone and by event: in the high jump bone 0 has 10 where bones 3, 5
    // and 7 have 15, and in the pole vault bone 7 has 10.
    const Case cases[] = {
        {kAltura, 7, 0, 15.0f, true},  {kAltura, 7, 0, 15.01f, false}, {kAltura, 3, -15.0f, 0, true},
        {kAltura, 3, -15.01f, 0, false}, {kAltura, 0, 0, 10.0f, true},  {kAltura, 0, 0, -10.01f, false},
        {kAltura, 0, 9.0f, 4.0f, true},  {kAltura, 5, 9.0f, 12.0f, true}, {kAltura, 5, 9.0f, 12.01f, false},
        {kPertiga, 0, 0, 10.0f, true}, {kPertiga, 0, 0, 10.01f, false}, {kPertiga, 7, 10.0f, 0, true},
        {kPertiga, 7, 10.01f, 0, false}, {kPertiga, 6, 0, -15.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchWith(*Height_Info(c.event), c.bone, c.dx, c.dy), c.touches)
            << "event " << c.event << " bone " << kHuesosListon_Nombres[c.bone] << " at " << c.dx << "," << c.dy;
}

TEST(HeightBar, KnockIgnoresDepthAlongTheBar) {
    // A 3-4-5 triangle, measured both ways round: the order of the points makes no difference.
    EXPECT_FLOAT_EQ(Distancia2D(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(Distancia2D(3, 4, 0, 0), 5.0f);
    float far[kHuesosListon][2];
    for (auto& p : far) p[0] = p[1] = kNaN;  // a broken pose touches nothing
    EXPECT_FALSE(Height_TouchesAt(Alt(), far, 200));
}

TEST(HeightBar, AKnockedBarFallsToItsFloor) {
    float y = 100;
    std::string path;
    // The bar drops 8 a tick from 100 and reaches 68 on the fourth. The fifth tick shows that it
    // rests there.
    for (int i = 0; i < 5; ++i) {
        y = Height_Fall(Alt(), y);
        path += std::to_string(static_cast<int>(y)) + " ";
    }
    EXPECT_EQ(path, "92 84 76 68 68 ");
    y = 500;
    int ticks = 0;
    while (y > Per().floorY && ticks < 100) {
        y = Height_Fall(Per(), y);
        ++ticks;
    }
    // From 500 down to the floor at 110 is 390, which 39 ticks cover at 10 a tick.
    EXPECT_EQ(ticks, 39);
    EXPECT_EQ(y, 110.0f);
    EXPECT_EQ(Height_Fall(Alt(), 50), 50.0f);  // below the floor: unchanged
    // A full step would end at 62, so the last one is cut short at the floor.
    EXPECT_EQ(Height_Fall(Alt(), 70), 68.0f);
}

}  // namespace

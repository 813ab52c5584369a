/*
 * Exercises CPath, a closed loop of points that a runner follows. LoadPoints turns a list of
 * points into file bytes and loads them, and the tests then move the position with SetIndex,
 * Advance or AdvanceFrom and check the look-ahead index. Indices wrap round the point count, which
 * makes empty and one-point paths the delicate cases. A load that fails must leave the earlier
 * points and position untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/framework/services/Path.h"
#include "tools/fixtures/O3DWriter.h"

namespace {

using Points = std::vector<std::array<float, 3>>;

// A path from the writer's bytes.
void LoadPoints(CPath& path, const Points& points) {
    const std::vector<uint8_t> bytes = fixtures::WriteO3DPath(points);
    ASSERT_TRUE(path.LoadFromMemory(bytes.data(), bytes.size()));
}

// Ten points along +x, 10 units apart.
Points Line10() {
    Points p;
    for (int i = 0; i < 10; ++i) p.push_back({10.0f * static_cast<float>(i), 0.0f, 0.0f});
    return p;
}

float PointX(const CPath& path, int index) {
    float x, y, z;
    path.GetPoint(index, &x, &y, &z);
    return x;
}

TEST(Path, LoadsAtPointZeroAndWrapsItsIndices) {
    CPath path;
    LoadPoints(path, Line10());
    EXPECT_EQ(path.GetCount(), 10);
    EXPECT_EQ(path.GetCurrent(), 0);
    EXPECT_EQ(path.GetAhead(), 2);
    EXPECT_EQ(path.GetAhead2(), 2);
    EXPECT_EQ(PointX(path, 11), 10.0f);  // count + 1
    // The remainder is made positive rather than counted back from the end, so -1 gives point 1
    // and not point 9.
    EXPECT_EQ(PointX(path, -1), 10.0f);  // |-1 mod count|
    path.SetIndex(9);
    // The look-ahead is two points on: 9 + 2 = 11, which wraps to 1.
    EXPECT_EQ(path.GetAhead(), 1);
    path.SetIndex(490);  // a runner's start on a short path stays inside it
    EXPECT_EQ(path.GetCurrent(), 0);
    // Here -1 does not wrap as in GetPoint: point 1 at x = 10 would give 100 + 9 + 16 = 125. The
    // 25 is measured from x = 20, the look-ahead point 2.
    EXPECT_EQ(path.DistanceSq(-1, 20.0f, 3.0f, 4.0f), 25.0f);
}

TEST(Path, AdvanceStepsPastLevelAndPassedPointsAndReturnsTheLookAhead) {
    CPath path;
    LoadPoints(path, Line10());
    EXPECT_EQ(path.Advance(10.0f, 5.0f, 0.0f), 4);  // level with point 1 (dot 0) passes it
    EXPECT_EQ(path.GetCurrent(), 2);
    // Points 2, 3 and 4 lie at 20, 30 and 40, all behind x = 45, so the current point becomes 5
    // and the result is 5 + 2 = 7.
    EXPECT_EQ(path.Advance(45.0f, 0.0f, 0.0f), 7);  // several points in one call
    EXPECT_EQ(path.GetCurrent(), 5);
    EXPECT_EQ(path.Advance(45.0f, 0.0f, 0.0f), 7);  // nothing more passed
    int runner = 8;
    // AdvanceFrom moves the index passed to it. It ends at 9, and the look-ahead 11 wraps to 1.
    EXPECT_EQ(path.AdvanceFrom(runner, 95.0f, 0.0f, 0.0f), 1);  // tested from point 9
    EXPECT_EQ(runner, 9);
}

// With all points in one place each of them counts as passed, so without a limit of one lap the
// search would never stop.
TEST(Path, CoincidingPointsAndOnePointPathsAdvanceOneLapAtMost) {
    CPath same;
    LoadPoints(same, Points(5, {1.0f, 2.0f, 3.0f}));
    same.Advance(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(same.GetCurrent(), 0);  // five steps: back at the start
    int index = 2;
    same.AdvanceFrom(index, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(index, 2);

    CPath one;
    LoadPoints(one, Points{{5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(one.Advance(9.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(one.GetAhead2(), 0);
}

// With no points there is nothing to take a remainder by, so each call has to handle a count of 0
// before wrapping. Distances are then measured from the origin.
TEST(Path, EmptyPathsAnswerTheOriginAndMoveNothing) {
    CPath path;
    LoadPoints(path, Points{});
    float x = 7, y = 7, z = 7;
    path.GetPoint(3, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_EQ(path.Advance(1.0f, 1.0f, 1.0f), 0);
    int index = 5;
    path.AdvanceFrom(index, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(path.DistanceSq(0, 3.0f, 4.0f, 0.0f), 25.0f);
    path.SetIndex(12);
    EXPECT_EQ(path.GetCurrent(), 0);
}

TEST(Path, DamagedFilesLeaveThePathAsItWas) {
    const std::vector<uint8_t> good = fixtures::WriteO3DPath(Line10());
    fixtures::O3DModel two;
    two.objects.resize(2);
    std::vector<uint8_t> badMagic = good, badVersion = good, hugeKeys = good, hugeVertices = good;
    badMagic[0] = 'X';
    badVersion[4] = 3;
    // Sets the lowest and highest byte of a little-endian count, which makes it more than 250
    // million. The loader has to compare it with the file size before it allocates or reads.
    hugeKeys[20] = 0xFF;       // key count in the header
    hugeKeys[23] = 0x0F;
    hugeVertices[24 + 60] = 0xFF;  // the object's vertex count
    hugeVertices[24 + 63] = 0x0F;
    const std::vector<uint8_t> cases[] = {
        badMagic, badVersion, hugeKeys, hugeVertices, fixtures::WriteO3D(two),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        CPath path;
        // The path starts with 3 points and stands at 1, values that neither an emptied path nor
        // the 10-point file would give.
        LoadPoints(path, Points{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}});
        path.SetIndex(1);
        EXPECT_FALSE(path.LoadFromMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(path.GetCount(), 3);
        EXPECT_EQ(path.GetCurrent(), 1);
    }
    CPath missing;
    missing.Load("nothing.o3d", nullptr);
    EXPECT_EQ(missing.GetCount(), 0);
}

}  // namespace

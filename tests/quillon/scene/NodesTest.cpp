// Key tracks and tree time, the model cache and its detail levels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "quillon/scene/BenchMath.h"
#include "quillon/scene/Model.h"
#include "quillon/scene/Nodes.h"
#include "tests/quillon/BenchTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/ZrmWriter.h"

namespace {

// Samples hand-made key tracks for position, rotation and visibility at chosen times, then writes
// small model files and checks how the cache loads, shares and picks their detail levels. The
// track tests need no fixture: they build keys with Pos and Rot, fill in tangents or control
// rotations only for smooth keys, and compare with values worked out by hand. The model tests name
// each root node after its file's level, so RootOf shows which file a level came from. They share
// the global settings and the model cache, and settings must be in place before a model is loaded.
CQ7PosKey Pos(uint32_t type, float time, Vec3 v) {
    CQ7PosKey k;
    k.type = type;
    k.time = time;
    k.value = v;
    return k;
}

// Sets only the value; the control rotations `in` and `out` keep their defaults and have to be
// filled in by tests that use smooth keys of type 0.
CQ7RotKey Rot(uint32_t type, float time, CQ7Quat q) {
    CQ7RotKey k;
    k.type = type;
    k.time = time;
    k.value = q;
    return k;
}

TEST(KeyTracks, PositionsBetweenAndOutsideTheirKeys) {
    const std::vector<CQ7PosKey> two = {Pos(2, 0, Vec3(0, 0, 0)), Pos(1, 10, Vec3(10, 20, 30))};
    struct Case {
        float t;
        Vec3 expected;
    } cases[] = {{5, Vec3(5, 10, 15)}, {-1, Vec3(0, 0, 0)}, {11, Vec3(10, 20, 30)}, {0, Vec3(0, 0, 0)}};
    // Halfway between the keys the result is the plain average. Before the first and after the
    // last key the end values hold; nothing is extrapolated.
    for (const Case& c : cases) {
        const Vec3 p = Q7Track_Position(two, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.t;
    }
    // A single key has no segment to blend, so its value holds at every time.
    const std::vector<CQ7PosKey> one = {Pos(0, 3, Vec3(1, 2, 3))};
    EXPECT_EQ(Q7Track_Position(one, -50).y, 2.0f);
    EXPECT_EQ(Q7Track_Position(one, 50).z, 3.0f);
    // Type 0 without tangents or ease: the smooth step between the values.
    const std::vector<CQ7PosKey> eased = {Pos(0, 0, Vec3(0, 0, 0)), Pos(0, 1, Vec3(1, 0, 0))};
    // 0.1875 - 0.03125 = 0.15625, where a linear blend would give 0.25.
    EXPECT_NEAR(Q7Track_Position(eased, 0.25f).x, 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
}

// Smooth keys with four different tangents and eases per key: a segment
// takes the out-tangent and ease-out of its first key and the in-tangent and
// ease-in of its second (values worked by hand from the Hermite weights).
TEST(KeyTracks, SmoothPositionsTakeEachSegmentsOwnTangentsAndEases) {
    CQ7PosKey k0 = Pos(0, 0, Vec3(1, 2, 3)), k1 = Pos(0, 2, Vec3(5, -2, 7)), k2 = Pos(0, 4, Vec3(0, 0, 0));
    // The 100s, and the eases of 0.9, sit on the outer sides of the end keys, which no segment
    // uses. If one were picked by mistake, the result would be far off.
    k0.inTangent = Vec3(100, 100, 100);
    k0.outTangent = Vec3(2, 0, -4);
    k1.inTangent = Vec3(-6, 8, 2);
    k1.outTangent = Vec3(4, 4, -8);
    k2.inTangent = Vec3(1, -3, 5);
    k2.outTangent = Vec3(-100, -100, -100);
    k0.easeIn = 0.9f;
    k0.easeOut = 0.5f;
    k1.easeIn = 0.5f;
    k1.easeOut = 0.0f;
    k2.easeIn = 0.0f;
    k2.easeOut = 0.9f;
    const std::vector<CQ7PosKey> keys = {k0, k1, k2};
    // First case, x: with e = 0.125 the weights are 0.95703125 and 0.04296875 for the values,
    // 0.095703125 and -0.013671875 for the tangents. So 1 * 0.95703125 + 5 * 0.04296875 + 2 *
    // 0.095703125 + 6 * 0.013671875 = 1.4453125. The tangents are not scaled by the segment's
    // length of 2.
    const struct {
        float t;
        Vec3 expected;
    } cases[] = {
        {0.5f, Vec3(1.4453125f, 1.71875f, 2.76171875f)},    // s 0.25, eased to 0.125
        {1.5f, Vec3(5.4296875f, -2.59375f, 6.58203125f)},   // s 0.75, eased to 0.875
        {3.0f, Vec3(2.875f, -0.125f, 1.875f)},              // second segment, s 0.5, no ease
    };
    for (const auto& c : cases) {
        const Vec3 p = Q7Track_Position(keys, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.t;
    }
}

// A smooth rotation is Squad: Slerp(Slerp(v0, v1, e), Slerp(out0, in1, e),
// 2e(1 - e)). About one axis the half-angles blend linearly: at e = 0.5,
// Slerp(90, 0, 0.5) of the two inner blends is a turn of 45 degrees.
TEST(KeyTracks, SmoothRotationsTakeTheFirstKeysOutAndTheSecondKeysIn) {
    const auto aboutY = [](float degrees) {
        // A quaternion holds half the angle, so degrees * pi / 360 is that half in radians.
        const float half = degrees * 3.14159265f / 360.0f;
        return CQ7Quat(0, std::sin(half), 0, std::cos(half));
    };
    CQ7RotKey a = Rot(0, 0, aboutY(0)), b = Rot(0, 1, aboutY(180));
    a.out = aboutY(-90);
    b.in = aboutY(90);
    a.in = b.out = CQ7Quat(1, 0, 0, 0);  // not used by this segment
    const CQ7Quat q = Q7Track_Rotation({a, b}, 0.5f);
    const CQ7Quat expected = aboutY(45);
    // The unused control rotations turn about the x axis, so taking one of them by mistake would
    // show up here.
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);
}

TEST(KeyTracks, TheSearchFindsEverySegmentOfALongTrack) {
    std::vector<CQ7PosKey> keys;
    // Times at the squares of 0 to 36 make every segment longer than the one before, so a search
    // that assumes even spacing would fail. The value is the key's index, which makes the middle
    // of segment i come out as i + 0.5.
    for (int i = 0; i < 37; ++i) keys.push_back(Pos(2, static_cast<float>(i * i), Vec3(static_cast<float>(i), 0, 0)));
    for (int i = 0; i < 36; ++i) {
        const float a = static_cast<float>(i * i), b = static_cast<float>((i + 1) * (i + 1));
        EXPECT_EQ(Q7Track_Segment(keys, (a + b) / 2), i) << i;
        EXPECT_NEAR(Q7Track_Position(keys, (a + b) / 2).x, static_cast<float>(i) + 0.5f, 1e-4f) << i;
    }
    // A time before the first key belongs to segment 0, so the index can be used without a check.
    EXPECT_EQ(Q7Track_Segment(keys, -3.0f), 0);
    EXPECT_EQ(Q7Track_Position(keys, 5000.0f).x, 36.0f);
}

TEST(KeyTracks, RotationsBlendWithoutASignFlipAndStayUnit) {
    const float s = std::sqrt(0.5f);
    // q and -q are one rotation: the blend must not pass through zero.
    const std::vector<CQ7RotKey> flip = {Rot(2, 0, CQ7Quat(0, 0, 0, 1)), Rot(2, 1, CQ7Quat(0, 0, 0, -1))};
    const CQ7Quat mid = Q7Track_Rotation(flip, 0.5f);
    // Either sign of w is the same rotation, so only its size is compared.
    EXPECT_NEAR(std::fabs(mid.w), 1.0f, 1e-5f);
    // Keys 90 degrees apart written with a negative dot product turn the
    // long way: 135 of the 270 degrees at half time.
    const std::vector<CQ7RotKey> turn = {Rot(2, 0, CQ7Quat(0, 0, 0, 1)), Rot(2, 2, CQ7Quat(0, s, 0, -s))};
    const CQ7Quat q = Q7Track_Rotation(turn, 1.0f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    // The quaternions are 135 degrees apart as vectors; half of that is 67.5 degrees, or 3 pi / 8,
    // which stands for a turn of 135. The blend does not flip the sign to take the shorter way.
    EXPECT_NEAR(q.y, std::sin(3.0f * 3.14159265f / 8), 1e-4f);
    EXPECT_NEAR(q.w, std::cos(3.0f * 3.14159265f / 8), 1e-4f);
    CQ7RotKey eased = Rot(0, 0, CQ7Quat(0, 0, 0, 1));
    eased.out = CQ7Quat(0, 0, 0, 1);
    CQ7RotKey last = Rot(0, 1, CQ7Quat(0, s, 0, s));
    last.in = CQ7Quat(0, s, 0, s);
    const CQ7Quat e = Q7Track_Rotation({eased, last}, 0.5f);
    EXPECT_NEAR(e.x * e.x + e.y * e.y + e.z * e.z + e.w * e.w, 1.0f, 1e-5f);
    // The only key lies after the asked time, and its value is returned as it is.
    EXPECT_EQ(Q7Track_Rotation({Rot(2, 4, CQ7Quat(0, 0, 1, 0))}, 0).z, 1.0f);
}

TEST(KeyTracks, VisibilityAndTreeTime) {
    std::vector<CQ7VisKey> vis(2);
    vis[0].time = 0;
    vis[0].value = 0;
    vis[1].time = 1;
    vis[1].value = 1;
    EXPECT_FLOAT_EQ(Q7Track_Visibility(vis, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Q7Track_Visibility(vis, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Q7Track_Visibility(vis, -2.0f), 0.0f);
    // A node without visibility keys is fully visible.
    EXPECT_FLOAT_EQ(Q7Track_Visibility({}, 3.0f), 1.0f);
    CQ7NodeTree tree;
    tree.timeScale = 2;
    tree.animationStart = 1;
    tree.animationEnd = 5;
    // The scaled time 6 is wrapped to the length 5 - 1 = 4 and counted from the start: 1 + 2 = 3.
    // With true it is not wrapped: 1 + 6 = 7.
    EXPECT_FLOAT_EQ(tree.TreeTime(3, false), 3.0f);
    EXPECT_FLOAT_EQ(tree.TreeTime(3, true), 7.0f);
    tree.animationEnd = 1;
    // An animation of no length stays at its start; a remainder by zero is not taken.
    EXPECT_FLOAT_EQ(tree.TreeTime(3, false), 1.0f);
}

class ModelTest : public BenchBuildTest {
protected:
    void SetUp() override {
        BenchBuildTest::SetUp();
        // ChooseLevel measures from the stored camera frame, so one left by another test would
        // shift every distance.
        g_CameraFrame = CQ7CameraFrame();
    }
    // Writes the levels named by `levels` ("full", "medium", "low",
    // "lowhw") of the model Models\Thing, each with its level word as the
    // root's name.
    void WriteLevels(std::initializer_list<const char*> levels) {
        for (const char* level : levels) {
            fixtures::ZrmTree t;
            t.root.name = level;
            t.root.kind = 1;
            fixtures::ZrmSubMesh s;
            s.shader = "x";
            // Two vertices at -50 and 50 on the x axis give bounds with a diagonal of 100, from
            // which the distance cases are reckoned.
            for (float x : {-50.0f, 50.0f}) {
                fixtures::ZrmVertex v;
                v.position = {x, 0, 0};
                s.vertices.push_back(v);
            }
            t.root.submeshes = {s};
            const std::string word = level;
            const std::string path = word == "full" ? "Models/Thing.ZRM" : "Models/" + word + "/Thing." + word + ".ZRM";
            // The level folders do not exist in a fresh temporary directory and must be made
            // first.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_TRUE(testsupport::WriteFile(path, fixtures::WriteZrm(t)));
        }
    }
    static std::string RootOf(const CQ7Model* m, int level) {
        const CQ7NodeTree* t = m->GetLevel(level);
        // An absent level gives an empty name, so a comparison fails with a message instead of
        // reading through a null pointer.
        return t && t->root ? t->root->name : "";
    }
    testsupport::ScopedTempDir dir;
};

// Levels 3 to 0 are full, medium, low and lowhw. Except for full, the level word appears twice: as
// a folder before the file name and again before the extension.
TEST_F(ModelTest, LevelFileNames) {
    EXPECT_EQ(CQ7Model::LevelFileName("ModelZR\\Logo_ZR_Final", 3), "ModelZR\\Logo_ZR_Final.ZRM");
    EXPECT_EQ(CQ7Model::LevelFileName("ModelZR\\Logo_ZR_Final", 2), "ModelZR\\medium\\Logo_ZR_Final.medium.ZRM");
    EXPECT_EQ(CQ7Model::LevelFileName("ModelZR\\Logo_ZR_Final", 1), "ModelZR\\low\\Logo_ZR_Final.low.ZRM");
    EXPECT_EQ(CQ7Model::LevelFileName("ModelZR\\Logo_ZR_Final", 0), "ModelZR\\lowhw\\Logo_ZR_Final.lowhw.ZRM");
}

TEST_F(ModelTest, LevelsLoadAndBorrowBySettings) {
    // With distance switching, each level has its own tree and missing ones are borrowed; without
    // it, one tree serves all four. In the first case level 0 takes low even though lowhw exists.
    // In the third, low is missing and medium is used although it is above the setting. In the
    // fourth, lowhw is preferred to full, which is above the setting of 2.
    struct Case {
        int lod;
        int distance;
        std::vector<const char*> files;
        const char* expected[4];  // root names of levels 0 .. 3
    } cases[] = {
        {3, 1, {"full", "medium", "low", "lowhw"}, {"low", "low", "medium", "full"}},
        {3, 0, {"full", "medium", "low"}, {"full", "full", "full", "full"}},
        {1, 0, {"full", "medium"}, {"medium", "medium", "medium", "medium"}},
        {2, 1, {"lowhw", "full"}, {"lowhw", "lowhw", "lowhw", "lowhw"}},
        {3, 1, {"medium", "lowhw"}, {"medium", "medium", "medium", "medium"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh folder for each case keeps the files of the case before from being found.
        testsupport::ScopedTempDir folder;
        for (const char* f : c.files) WriteLevels({f});
        g_Config.ModelLODLevel = c.lod;
        g_Config.UseLODDistance = static_cast<uint8_t>(c.distance);
        const std::string name = "Models\\Thing";
        CQ7Model* m = Q7Model_Get(nullptr, name.c_str());
        ASSERT_NE(m, nullptr) << n;
        for (int level = 0; level < 4; ++level) EXPECT_EQ(RootOf(m, level), c.expected[level]) << n << " " << level;
        Q7Model_Delete(m);
        // The single reference is given back, so the cache must be empty. Otherwise the next case
        // would get the old model, as the name is the same.
        EXPECT_EQ(Q7ModelFile_CacheSize(), 0) << n;
        ++n;
    }
    testsupport::ScopedTempDir empty;
    EXPECT_EQ(Q7Model_Get(nullptr, "Models\\Thing"), nullptr);
}

TEST_F(ModelTest, TheDistanceChoosesTheLevelAndTheCacheCountsReferences) {
    WriteLevels({"full", "medium", "low"});
    g_Config.ModelLODLevel = 3;
    g_Config.UseLODDistance = 1;
    CQ7Model* m = Q7Model_Get(nullptr, "Models\\Thing");
    ASSERT_NE(m, nullptr);
    // The cache ignores case: the second request returns the same object and only raises its
    // count.
    EXPECT_EQ(Q7Model_Get(nullptr, "MODELS\\thing"), m);
    EXPECT_EQ(m->refCount, 2u);
    // Half the full level's diagonal is 50.
    struct Case {
        float distance;
        int level;
    } cases[] = {{1450.0f, 2}, {1450.5f, 1}, {1050.0f, 3}, {1051.0f, 2}, {0.0f, 3}};
    // The half diagonal of 50 is taken off the distance first: 1050 gives 1000, which is still
    // level 3, and 1450 gives 1400, which is still level 2. Both limits belong to the finer level.
    for (const Case& c : cases) EXPECT_EQ(m->ChooseLevel(Vec3(0, 0, c.distance)), c.level) << c.distance;
    g_Config.UseLODDistance = 0;
    EXPECT_EQ(m->ChooseLevel(Vec3(0, 0, 5000)), 3);
    Q7Model_Delete(m);
}

}  // namespace

/*
 * Feeds generated O3D files to CAnimLib, from a pack or straight from memory, and checks the
 * stored keys and the returned index. The first file that loads becomes the base as well as
 * animation 0, and later files have to match its objects. A refused file returns -1 and takes no
 * slot. The remaining tests cover the edits made to stored keys, such as turning heights into
 * increments or clearing the last key.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Fixtures3D.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/files/Q7Pack.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/PackWriter.h"

namespace {

using namespace fixtures;

// Replaces the y position of object 0's first keys. The list must not be longer than the frame
// count, because each height is written straight into an existing key.
std::vector<uint8_t> Figure(int frames, const std::vector<float>& baseHeights = {}) {
    O3DModel m = test3d::TwoObjectFigure(frames, false);
    for (size_t i = 0; i < baseHeights.size(); ++i) m.objects[0].keys[i].t[1] = baseHeights[i];
    return WriteO3D(m);
}

int Add(CAnimLib& lib, const std::vector<uint8_t>& bytes, int keepLast = 1) {
    return lib.AddAnimFromMemory(bytes.data(), bytes.size(), keepLast);
}

TEST(AnimLibTest, FirstFileIsBaseAndAnimationZero) {
    testsupport::ScopedTempDir dir;
    PackWriter pack;
    O3DModel lower = test3d::TwoObjectFigure(4, false);
    lower.objects[0].name = "base";
    lower.objects[1].name = "arm";
    pack.Add("RUN.O3D", WriteO3D(lower), true);
    pack.Add("JUMP.O3D", Figure(6), false);
    ASSERT_TRUE(pack.Save("anims.dat"));
    CQ7Pack archive("anims.dat");
    auto lib = std::make_unique<CAnimLib>();
    // The entry is stored in capitals and asked for in lower case, and the object names come back
    // in capitals too.
    EXPECT_EQ(lib->add_anim("run.o3d", &archive, 1), 0);
    EXPECT_EQ(lib->add_anim("jump.o3d", &archive, 1), 1);
    EXPECT_EQ(lib->add_anim("missing.o3d", &archive, 1), -1);
    EXPECT_EQ(lib->add_anim(nullptr, &archive, 1), -1);
    EXPECT_EQ(lib->GetNumAnims(), 2);
    EXPECT_EQ(lib->GetNumObjects(), 2);
    EXPECT_STREQ(lib->GetName(0), "BASE");
    EXPECT_STREQ(lib->GetName(1), "ARM");
    EXPECT_EQ(lib->GetBaseObject(), 0);
    EXPECT_FLOAT_EQ(lib->GetBaseHeight(), 1.0f);
    EXPECT_EQ(lib->GetAnim(0)->frameCount, 4.0f);
    EXPECT_EQ(lib->GetAnim(1)->frameCount, 6.0f);
    EXPECT_FLOAT_EQ(lib->GetAnim(1)->keys[0][5].tx, 5.0f);
}

TEST(AnimLibTest, MakeRelativeTurnsHeightsIntoIncrementsOnce) {
    auto lib = std::make_unique<CAnimLib>();
    ASSERT_EQ(Add(*lib, Figure(4, {1.0f, 1.2f, 1.5f, 1.5f})), 0);
    lib->MakeRelative(0);
    // The second call must change nothing. Taking differences again would turn 0.2 into -0.8.
    lib->MakeRelative(0);
    lib->MakeRelative(7);  // no such animation
    // Points into the library's own keys, so it also shows the later change by ClearStartOffset.
    // Heights 1.0, 1.2, 1.5, 1.5 become 1.0, 0.2, 0.3, 0: the first stays absolute and the rest
    // are steps from the key before.
    const CAnimKey* k = lib->GetAnim(0)->keys[0];
    EXPECT_FLOAT_EQ(k[0].ty, 1.0f);
    EXPECT_NEAR(k[1].ty, 0.2f, 1e-6f);
    EXPECT_NEAR(k[2].ty, 0.3f, 1e-6f);
    EXPECT_NEAR(k[3].ty, 0.0f, 1e-6f);
    EXPECT_TRUE(lib->IsRelative(0));
    lib->ClearStartOffset(0);
    EXPECT_FLOAT_EQ(k[0].tx, 0.0f);
}

TEST(AnimLibTest, KeepLastZeroClearsRootObjectsLastKey) {
    auto lib = std::make_unique<CAnimLib>();
    O3DModel m = test3d::TwoObjectFigure(3, false);
    // A z of 9 in the last key makes the clearing visible.
    for (auto& o : m.objects) o.keys[2].t[2] = 9;
    ASSERT_EQ(Add(*lib, WriteO3D(m), 0), 0);
    // Without a parent table both objects count as roots. The sideways parts x and z are cleared,
    // while the height y stays.
    for (int obj = 0; obj < 2; ++obj) {
        const CAnimKey& last = lib->GetAnim(0)->keys[obj][2];
        EXPECT_EQ(last.tx, 0.0f);
        EXPECT_EQ(last.tz, 0.0f);
        EXPECT_NE(last.ty, 0.0f);
    }
    // With a parent table only objects without parent are cleared.
    m.parents = {-1, 0};
    ASSERT_EQ(Add(*lib, WriteO3D(m), 0), 1);
    // Object 0 has parent -1 and is cleared; object 1 hangs from object 0 and keeps its 9.
    EXPECT_EQ(lib->GetAnim(1)->keys[0][2].tz, 0.0f);
    EXPECT_EQ(lib->GetAnim(1)->keys[1][2].tz, 9.0f);
}

TEST(AnimLibTest, RefusesMismatchedDamagedAndOverflowingFiles) {
    auto lib = std::make_unique<CAnimLib>();
    ASSERT_EQ(Add(*lib, Figure(2)), 0);
    O3DModel one = test3d::TwoObjectFigure(2, false);
    one.objects.pop_back();
    EXPECT_EQ(Add(*lib, WriteO3D(one)), -1);  // fewer objects than the base
    std::vector<uint8_t> cut = Figure(2);
    cut.resize(cut.size() - 10);
    EXPECT_EQ(Add(*lib, cut), -1);
    // Starting at index 1 also proves that the two refused files above used up no slot.
    for (int i = 1; i < CAnimLib::kMaxAnims; ++i) ASSERT_EQ(Add(*lib, Figure(1)), i);
    EXPECT_EQ(Add(*lib, Figure(1)), -1);  // the 129th
    EXPECT_EQ(lib->GetNumAnims(), CAnimLib::kMaxAnims);
}

// A file without objects holds no keys, so its frame count cannot be more
// than its bytes could hold: a count near 2^31 once went through a float and
// overflowed when a model played it.
TEST(AnimLibTest, FrameCountsTheFileCannotHoldAreRefused) {
    auto empty = [](int32_t frames) {
        O3DModel m;
        m.frameCount = frames;
        return WriteO3D(m);
    };
    auto lib = std::make_unique<CAnimLib>();
    ASSERT_EQ(Add(*lib, empty(0)), 0);
    // 0x7FFFFFC0 is 2147483584. As a float it rounds up to 2147483648, one more than a 32-bit int
    // can hold.
    EXPECT_EQ(Add(*lib, empty(0x7FFFFFC0)), -1);
    EXPECT_EQ(Add(*lib, empty(3)), -1);  // 3 keys need 132 bytes
    EXPECT_EQ(lib->GetNumAnims(), 1);
    auto fresh = std::make_unique<CAnimLib>();
    EXPECT_EQ(Add(*fresh, empty(0x7FFFFFC0)), -1);  // nor as the base
    EXPECT_FALSE(fresh->IsBaseLoaded());
}

TEST(AnimLibTest, LongObjectNamesAreBounded) {
    auto lib = std::make_unique<CAnimLib>();
    O3DModel m = test3d::TwoObjectFigure(1, false);
    m.objects[1].name = std::string(55, 'q');
    ASSERT_EQ(Add(*lib, WriteO3D(m)), 0);
    // Of the 55 letters 31 are kept, converted to capitals.
    EXPECT_EQ(std::string(lib->GetName(1)), std::string(31, 'Q'));
}

TEST(AnimLibTest, FailedBaseIsRetried) {
    auto lib = std::make_unique<CAnimLib>();
    std::vector<uint8_t> bad = {'X', 'Y'};
    EXPECT_EQ(Add(*lib, bad), -1);
    // A failed first file must not count as the base, or the good file after it would be measured
    // against objects that were never loaded.
    EXPECT_FALSE(lib->IsBaseLoaded());
    EXPECT_EQ(Add(*lib, Figure(2)), 0);
    EXPECT_TRUE(lib->IsBaseLoaded());
}

}  // namespace

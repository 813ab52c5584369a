/*
 * Checks CComplex2 without a GL window: loading, vertex links, frame stepping, animation blending,
 * root motion, turning, attachments, skinning, queries and the shadow matrix. Models and
 * animations are built as O3D structures, written to bytes and parsed from memory by Load and
 * Library. Typically a test then calls Update to pose the model and reads the object matrices, or
 * calls Skin and looks at the resulting vertices. Skin reports whether it had to recompute, which
 * is how the pose cache is observed. g_bPausa and g_RenderList3D are global, so tests restore them
 * or compare against a starting value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Fixtures3D.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7RenderList.h"

namespace {

using namespace fixtures;

// Meant for well-formed models: a failed load is only recorded by EXPECT_TRUE, and the model is
// returned all the same.
std::unique_ptr<CComplex2> Load(const O3DModel& m) {
    auto model = std::make_unique<CComplex2>();
    std::vector<uint8_t> bytes = WriteO3D(m);
    EXPECT_TRUE(model->LoadModelFromMemory(bytes.data(), bytes.size(), nullptr));
    return model;
}

// A library whose animations move BASE along x by `x` at every frame.
std::unique_ptr<CAnimLib> Library(const std::vector<std::pair<int, float>>& anims) {
    auto lib = std::make_unique<CAnimLib>();
    for (auto [frames, x] : anims) {
        O3DModel m = test3d::TwoObjectFigure(frames, false);
        // Overwrites the fixture's 0, 1, 2 ... walk along x, so the animation has one constant
        // displacement that identifies it in a blend.
        for (auto& k : m.objects[0].keys) k.t[0] = x;
        std::vector<uint8_t> bytes = WriteO3D(m);
        lib->AddAnimFromMemory(bytes.data(), bytes.size(), 1);
    }
    return lib;
}

// Element 12 is the x translation of the column-major matrix; object 0 is BASE in TwoObjectFigure.
float BaseX(const CComplex2& m) { return m.GetObject(0)->matrix.m[12]; }

TEST(Complex2Test, LoadsObjectsVerticesAndIndexLists) {
    O3DModel m = test3d::TwoObjectFigure(2, false);
    // Material 1 is used by no face, so its index list must exist and be empty.
    m.materials.resize(3);
    m.objects[1].faces[0].material = 2;
    m.objects[1].faces[1].material = 2;
    O3DObject second = test3d::QuadObject("BASE", 1.0f);
    second.keys = test3d::LinearKeys(2, 0, 0);
    m.objects.push_back(second);
    auto model = Load(m);
    EXPECT_EQ(model->GetNumObjects(), 3);
    EXPECT_EQ(model->GetBaseObject(), 2);  // the later BASE wins
    EXPECT_EQ(model->GetNumVertices(), 12);
    EXPECT_EQ(model->GetObject(1)->firstVertex, 4);
    EXPECT_EQ(model->GetIndexBuffer(0)->count, 12);  // objects 0 and 2
    EXPECT_EQ(model->GetIndexBuffer(1)->count, 0);
    EXPECT_EQ(model->GetIndexBuffer(2)->count, 6);
    const uint16_t* idx = static_cast<const uint16_t*>(model->GetIndexBuffer(2)->Data());
    EXPECT_EQ(idx[0], 4);  // first vertex of object 1 + 0
    EXPECT_EQ(idx[2], 6);
    EXPECT_EQ(model->GetParents(), nullptr);
    for (int v = 0; v < 12; ++v) EXPECT_EQ(model->GetLinkMap()[v], -1);
    EXPECT_EQ(model->m_iNumFrames, 2);
}

TEST(Complex2Test, DamagedFileLeavesAnEmptyModel) {
    O3DModel m = test3d::TwoObjectFigure(2, false);
    m.objects[0].faces[0].c = 9;  // vertex outside the object
    std::vector<uint8_t> bytes = WriteO3D(m);
    CComplex2 model;
    EXPECT_FALSE(model.LoadModelFromMemory(bytes.data(), bytes.size(), nullptr));
    EXPECT_EQ(model.GetNumObjects(), 0);
    model.Update();
    EXPECT_FALSE(model.Skin());
    bytes.resize(40);
    EXPECT_FALSE(model.LoadModelFromMemory(bytes.data(), bytes.size(), nullptr));
    // 16-bit indices: 65536 vertices in all load, one more is refused.
    O3DModel big = test3d::TwoObjectFigure(1, false);
    // ARM brings the other 4 vertices, so the highest index is 65535, the last that fits in 16
    // bits.
    big.objects[0].vertices.resize(65536 - 4);
    bytes = WriteO3D(big);
    EXPECT_TRUE(model.LoadModelFromMemory(bytes.data(), bytes.size(), nullptr));
    big.objects[0].vertices.emplace_back();
    bytes = WriteO3D(big);
    EXPECT_FALSE(model.LoadModelFromMemory(bytes.data(), bytes.size(), nullptr));
    // A refused load also drops the large model loaded just before.
    EXPECT_EQ(model.GetNumVertices(), 0);
}

TEST(Complex2Test, LinkRepresentativesAndChains) {
    O3DModel m;
    for (const char* n : {"A", "B", "C"}) m.objects.push_back(test3d::QuadObject(n, 1.0f));
    m.materials.resize(1);
    // Representative of (2,3),(1,0) is (1,0); of (1,0),(0,1)... chains resolve.
    m.links = {{{2, 3}, {1, 0}}, {{1, 0}, {0, 1}}, {{2, 1}, {2, 1}}};
    // Each object has 4 vertices, so (object, vertex) becomes global index object * 4 + vertex:
    // (2,3) is 11 and (1,0) is 4. The third group names one vertex twice.
    auto model = Load(m);
    const int32_t* map = model->GetLinkMap();
    EXPECT_EQ(model->GetLinkGroup(0)->representative, 1);
    EXPECT_EQ(map[8 + 3], 1);  // (2,3) -> (1,0) -> (0,1): global 1
    EXPECT_EQ(map[4 + 0], 1);
    EXPECT_EQ(map[1], -1);
    // Linked vertices take the position of their representative after skinning.
    model->Update();
    ASSERT_TRUE(model->Skin());
    const Q7Vertex* v = model->GetVertices();
    // Unlinked, the corners would differ: vertex 3 is at (-0.5, 0.5) and vertex 1 at (0.5, -0.5).
    EXPECT_EQ(v[11].px, v[1].px);
    EXPECT_EQ(v[11].py, v[1].py);
}

TEST(Complex2Test, FrameSequencesWrapBothWays) {
    auto lib = Library({{10, 0}});
    auto model = Load(test3d::TwoObjectFigure(10, false));
    model->SetAnimLib(lib.get());
    model->m_fSpeed = 0.5f;
    // 19 steps of 0.5 reach 9.5; the twentieth reaches 10, which is the frame count and wraps to
    // 0.
    for (int i = 0; i < 19; ++i) model->Update();
    EXPECT_FLOAT_EQ(model->m_fFrame, 9.5f);
    model->Update();
    EXPECT_FLOAT_EQ(model->m_fFrame, 0.0f);
    model->m_fSpeed = -1.0f;
    model->Update();
    EXPECT_FLOAT_EQ(model->m_fFrame, 9.0f);
    model->m_fSpeed = 23.0f;  // more than the frame count
    // 9 + 23 = 32, and three lengths of 10 are taken off to leave 2.
    model->Update();
    EXPECT_FLOAT_EQ(model->m_fFrame, 2.0f);
    model->m_fSpeed = -25.0f;
    model->Update();
    EXPECT_FLOAT_EQ(model->m_fFrame, 7.0f);
    model->m_fFrame = 3.0f;
    // GetFrame rounds up: 3.0 stays 3 and 3.25 becomes 4.
    EXPECT_EQ(model->GetFrame(), 3);
    model->m_fFrame = 3.25f;
    EXPECT_EQ(model->GetFrame(), 4);
    // Frames run from 0 up to but not including 10, so 10 is ignored and 9.9 is accepted.
    model->SetFrame(10);
    EXPECT_FLOAT_EQ(model->m_fFrame, 3.25f);
    model->SetFrame(9.9f);
    EXPECT_FLOAT_EQ(model->m_fFrame, 9.9f);
    model->m_fFrame = 1e9f;  // far outside: posed at a wrapped key, never past the array
    model->Update();
    // The same out-of-range case while paused, with a negative value. The flag is global and is
    // cleared afterwards so that later tests run unpaused.
    g_bPausa = 1;
    model->m_fFrame = -1e9f;
    model->Update();
    g_bPausa = 0;
}

TEST(Complex2Test, SetNumAnimRefusesBadIndicesAndKeylessModelsStayAtRest) {
    auto lib = Library({{4, 1}, {4, 2}});
    auto model = Load(test3d::TwoObjectFigure(4, false));
    model->SetAnimLib(lib.get());
    // With two animations only 0 and 1 are valid; -1 and 2 must leave the current one in place.
    model->SetNumAnim(-1, 0);
    model->SetNumAnim(2, 0);
    EXPECT_EQ(model->m_iAnim, 0);
    model->SetNumAnim(1, 0);
    EXPECT_EQ(model->m_iAnim, 1);

    O3DModel rest = test3d::TwoObjectFigure(0, false);
    auto still = Load(rest);
    still->SetPosition(5, 0, 0);
    still->m_fSpeed = 3;
    still->Update();
    EXPECT_FLOAT_EQ(BaseX(*still), 5.0f);  // model matrix only
    EXPECT_FLOAT_EQ(still->m_fFrame, 0.0f);
    still->Advance(0);
    EXPECT_FLOAT_EQ(still->m_fPos[0], 5.0f);
}

TEST(Complex2Test, BlendWeightsRiseToTheNewAnimation) {
    auto lib = Library({{4, 0}, {4, 4}});
    auto model = Load(test3d::TwoObjectFigure(4, false));
    model->SetAnimLib(lib.get());  // root scale 1 / 1
    model->Update();
    EXPECT_FLOAT_EQ(BaseX(*model), 0.0f);
    model->SetNumAnim(1, 3);
    // With 3 blend ticks the new animation weighs 1/4, 2/4, 3/4 and then 1, so x goes from 0
    // through 1, 2 and 3 to 4 and stays there.
    for (float expect : {1.0f, 2.0f, 3.0f, 4.0f, 4.0f}) {
        model->Update();
        EXPECT_NEAR(BaseX(*model), expect, 1e-5f);
    }
    model->SetNumAnim(0, 0);  // switches at once
    model->Update();
    EXPECT_FLOAT_EQ(BaseX(*model), 0.0f);
    // The switch restarts the sequence at 0 and one Update steps it to 1; had the frame run on
    // through all seven updates it would be 3.
    EXPECT_FLOAT_EQ(model->m_fFrame, 1.0f);
}

// Rotations blend by the same weight as translations: with 3 blend ticks
// from a still pose into a quarter turn about y, the posed quaternions are
// (0, sin(t/2), 0, cos(t/2)) for t = 22.5, 45 and 67.5 degrees, then 90.
TEST(Complex2Test, RotationsBlendByTheNewAnimationsWeight) {
    const float s = std::sqrt(0.5f);
    auto lib = std::make_unique<CAnimLib>();
    for (float qy : {0.0f, s}) {
        O3DModel m = test3d::TwoObjectFigure(2, false);
        // s is both the sine and the cosine of 45 degrees, half of the quarter turn, as a
        // quaternion needs.
        for (auto& k : m.objects[0].keys) k = MakeKey(k.frame, 0, 0, 0, 0, qy, 0, qy == 0.0f ? 1.0f : s);
        std::vector<uint8_t> bytes = WriteO3D(m);
        ASSERT_GE(lib->AddAnimFromMemory(bytes.data(), bytes.size(), 1), 0);
    }
    auto model = Load(test3d::TwoObjectFigure(2, false));
    model->SetAnimLib(lib.get());
    model->Update();
    model->SetNumAnim(1, 3);
    const double kPi = 3.14159265358979;
    for (double degrees : {22.5, 45.0, 67.5, 90.0}) {
        model->Update();
        // Half the angle in radians: 45 degrees gives 0.3927, and 1 - 2 * qy * qy is then cos 45 =
        // 0.7071.
        const double half = degrees * kPi / 360.0;
        const double qy = std::sin(half), qw = std::cos(half);
        // The object's matrix is the transposed rotation matrix of (0, qy, 0, qw).
        const float* m = model->GetObject(0)->matrix.m;
        EXPECT_NEAR(m[0], 1.0 - 2.0 * qy * qy, 1e-4) << degrees;
        EXPECT_NEAR(m[10], 1.0 - 2.0 * qy * qy, 1e-4) << degrees;
        // Only the size of the sine term is compared, so this test does not fix the direction of
        // turn.
        EXPECT_NEAR(std::fabs(m[8]), 2.0 * qy * qw, 1e-4) << degrees;
        EXPECT_NEAR(m[5], 1.0, 1e-4) << degrees;
    }
}

TEST(Complex2Test, ParentOffsetsTurnWithTheParent) {
    O3DModel m = test3d::TwoObjectFigure(1, true);
    const float s = std::sqrt(0.5f);
    m.objects[0].keys[0] = MakeKey(0, 1, 0, 0, 0, s, 0, s);  // quarter turn about y
    m.objects[1].keys[0] = MakeKey(0, 0, 0, 2);              // rest offset (0, 0, 2)
    auto model = Load(m);
    model->Update();
    const float* arm = model->GetObject(1)->matrix.m;
    // The parent's local matrix is the transposed (inverse) rotation: (0,0,2) -> (-2,0,0).
    EXPECT_NEAR(arm[12], 1.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(arm[14], 0.0f, 1e-5f);
}

TEST(Complex2Test, AdvanceMovesAlongHeadingAndByRootMotion) {
    auto model = Load(test3d::TwoObjectFigure(4, false));
    model->m_fRot[1] = 1.5707964f;
    model->Advance(2.0f);
    EXPECT_NEAR(model->m_fPos[0], 2.0f, 1e-5f);
    EXPECT_NEAR(model->m_fPos[2], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(model->m_fDistance, 2.0f);

    O3DModel m = test3d::TwoObjectFigure(4, false);
    for (auto& k : m.objects[0].keys) { k.t[0] = 0; k.t[2] = -1; }
    auto lib = std::make_unique<CAnimLib>();
    std::vector<uint8_t> bytes = WriteO3D(m);
    lib->AddAnimFromMemory(bytes.data(), bytes.size(), 1);
    auto runner = Load(m);
    runner->SetAnimLib(lib.get());
    runner->m_fRot[1] = 1.5707964f;
    // The argument adds no step of its own, so all movement here comes from the keys.
    runner->Advance(0);
    EXPECT_NEAR(runner->m_fPos[0], 1.0f, 1e-5f);  // heading pi/2: -z key moves +x
    runner->Advance(0);  // same key frame: no second move
    EXPECT_NEAR(runner->m_fPos[0], 1.0f, 1e-5f);
    runner->m_fFrame = 1.5f;  // next tick passes the next key: both are added
    runner->m_fSpeed = 2.0f;
    runner->Advance(0);
    EXPECT_NEAR(runner->m_fPos[0], 3.0f, 1e-5f);

    // Slower than a key a tick: the displacement is scaled by the speed.
    auto slow = Load(m);
    slow->SetAnimLib(lib.get());
    slow->m_fRot[1] = 1.5707964f;
    slow->m_fSpeed = 0.5f;
    slow->Advance(0);  // frame 0: 0 + 0.5 stays before key 1
    EXPECT_NEAR(slow->m_fPos[0], 0.5f, 1e-5f);
    slow->m_fFrame = 1.75f;  // 0.75 + 0.5 passes key 2: keys 1 and 2, halved
    slow->Advance(0);
    // Keys 1 and 2 give (1 + 1) * 0.5 = 1, on top of the 0.5 from the first call.
    EXPECT_NEAR(slow->m_fPos[0], 1.5f, 1e-5f);
}

TEST(Complex2Test, TurnToHeadings) {
    auto model = Load(test3d::TwoObjectFigure(1, false));
    model->TurnTo(0, 0, 5, 1.0f);  // straight ahead on +z
    EXPECT_FLOAT_EQ(model->m_fRot[1], 6.2831855f - 3.1415927f);
    model->TurnTo(0, 9, 0, 1.0f);  // right above: heading kept, no NaN
    EXPECT_FLOAT_EQ(model->m_fRot[1], 6.2831855f - 3.1415927f);
    model->TurnTo(0, 9, 0, 0.5f);
    EXPECT_FALSE(std::isnan(model->m_fRot[1]));
    EXPECT_FLOAT_EQ(model->m_fRot[1], 6.2831855f - 3.1415927f);
    EXPECT_LT(model->m_fRot[0], 0.0f);  // pitch turns toward it
    model->SetRotation(0, 0, 0);
    model->TurnTo(-4, 0, 0, 1.0f);  // dz = 0, dx > 0
    EXPECT_NEAR(model->m_fRot[1], 6.2831855f - 1.5707964f, 1e-5f);
    // A partial turn moves pitch and heading by the share e of what is left.
    model->SetRotation(0.2f, 0, 0);
    model->TurnTo(-4, 0, 0, 0.5f);
    // Half of the short way round to -pi/2, not half of 3 pi/2, the same heading counted the other
    // way. The target is level, so pitch is halved toward 0.
    EXPECT_NEAR(model->m_fRot[1], -0.7853982f, 1e-5f);
    EXPECT_NEAR(model->m_fRot[0], 0.1f, 1e-6f);
}

TEST(Complex2Test, AttachmentsFollowTheirSubObjects) {
    auto carrier = Load(test3d::TwoObjectFigure(1, false));
    // Holds one model more than the 32 that a carrier accepts. The vector is declared after the
    // carrier and so destroyed first, while the carrier that the models detach from still exists.
    std::vector<std::unique_ptr<CComplex2>> carried;
    for (int i = 0; i < 33; ++i) carried.push_back(Load(test3d::TwoObjectFigure(1, false)));
    EXPECT_EQ(carrier->Attach(carried[0].get(), "ARM"), 1);
    // An unknown name falls back to object 0 and still attaches.
    EXPECT_EQ(carrier->Attach(carried[1].get(), "nothing"), 0);
    for (int i = 2; i < 32; ++i) carrier->Attach(carried[i].get(), "BASE");
    EXPECT_EQ(carrier->Attach(carried[32].get(), "ARM"), -1);
    EXPECT_EQ(carrier->GetNumAttached(), 32);
    carrier->Detach(carried[1].get());
    EXPECT_EQ(carrier->GetNumAttached(), 31);
    EXPECT_EQ(carrier->GetAttached(0), carried[0].get());
    EXPECT_EQ(carrier->GetAttached(1), carried[2].get());
    EXPECT_EQ(carrier->GetAttachedObject(0), 1);

    carrier->SetPosition(10, 0, 0);
    // The carrier's Update writes the sub-object's position into the carried model, which then
    // needs its own Update to pose its objects there.
    carrier->Update();
    EXPECT_FLOAT_EQ(carried[0]->m_fPos[0], 10.0f);
    EXPECT_FLOAT_EQ(carried[0]->m_fPos[1], 2.0f);  // the ARM key's height
    carried[0]->Update();
    EXPECT_FLOAT_EQ(carried[0]->GetObject(0)->matrix.m[12], 10.0f);

    carried[2].reset();  // deleting a carried model detaches it
    EXPECT_EQ(carrier->GetNumAttached(), 30);
    EXPECT_EQ(carrier->GetAttached(1), carried[3].get());
    carrier->Update();
}

TEST(Complex2Test, CarriedModelIsReskinnedWhenOnlyTurned) {
    O3DModel m = test3d::TwoObjectFigure(1, false);
    auto carrier = Load(m);
    auto stick = Load(m);
    carrier->Attach(stick.get(), "BASE");
    carrier->Update();
    stick->Update();
    ASSERT_TRUE(stick->Skin());
    EXPECT_FALSE(stick->Skin());  // nothing changed
    // The carrier may treat so small a turn as no change, but the carried model still has to
    // follow it.
    carrier->m_fRot[1] = 0.01f;   // under the rotation tolerance of the carrier
    carrier->Update();
    stick->Update();
    EXPECT_TRUE(stick->Skin());
}

TEST(Complex2Test, SkinnedPositionsCullingBoxAndPoseCache) {
    O3DModel m = test3d::TwoObjectFigure(2, false);
    m.objects[1].keys[0] = MakeKey(0, 0, 0, 3, 0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    auto model = Load(m);
    model->SetPosition(100, 0, 0);
    model->Update();
    ASSERT_TRUE(model->Skin());
    const Q7Vertex* v = model->GetVertices();
    // ARM vertex 1 is (0.5, -0.5, 0); quarter turn about z, inverted: (-0.5, -0.5, 0).
    EXPECT_NEAR(v[5].px, 100.0f - 0.5f, 1e-5f);
    EXPECT_NEAR(v[5].py, -0.5f, 1e-5f);
    EXPECT_NEAR(v[5].pz, 3.0f, 1e-5f);
    EXPECT_NEAR(v[5].nz, 1.0f, 1e-5f);
    float mn[3], mx[3];
    ASSERT_TRUE(model->GetBox(mn, mx));
    // BASE is 2 wide and centred on x = 100, so it starts at 99; ARM's depth of 3 gives the -3
    // below.
    EXPECT_FLOAT_EQ(mn[0], 99.0f);
    EXPECT_FLOAT_EQ(mx[1], 2.0f);  // BASE quad at height 1
    EXPECT_FLOAT_EQ(mn[2], -3.0f);  // z negated
    EXPECT_FLOAT_EQ(mx[2], 0.0f);

    model->m_fSpeed = 0.0f;
    model->m_fPos[0] += 0.5f;
    model->Update();
    EXPECT_FALSE(model->Skin());  // within 0.9
    // The two moves of 0.5 add up to 1.0 since the last skinning, which exceeds 0.9. The distance
    // is measured from the skinned pose, not from the previous Update, or neither move would
    // count.
    model->m_fPos[0] += 0.5f;
    model->Update();
    EXPECT_TRUE(model->Skin());
}

TEST(Complex2Test, SSEAndScalarSkinningAgree) {
    O3DModel m;
    for (int o = 0; o < 6; ++o) {
        O3DObject obj = test3d::QuadObject("P" + std::to_string(o), 1.0f + o);
        // Nonzero depth and slanted normals bring every column of the rotation into the result.
        for (auto& v : obj.vertices) { v.z = 0.3f * o; v.a = 0.2f; v.b = 0.9f; v.c = -0.1f; }
        float a = 0.4f * o;
        // The axis (0.6, 0.8, 0) has length 1, so the quaternion is a unit one; a grows with o,
        // which gives each object a different turn.
        obj.keys.push_back(MakeKey(0, o, -o, 2.0f * o, std::sin(a) * 0.6f, std::sin(a) * 0.8f, 0,
                                   std::cos(a)));
        m.objects.push_back(obj);
    }
    m.materials.resize(1);
    auto sse = Load(m);
    auto scalar = Load(m);
    sse->SetUseSSE(true);
    scalar->SetUseSSE(false);
    for (auto* model : {sse.get(), scalar.get()}) {
        model->SetPosition(1, 2, 3);
        model->SetRotation(0.1f, 0.7f, -0.2f);
        model->Update();
        ASSERT_TRUE(model->Skin());
    }
    // The tolerances allow for rounding in a different order of operations; u is not transformed
    // and must match exactly.
    for (int i = 0; i < sse->GetNumVertices(); ++i) {
        const Q7Vertex& a = sse->GetVertices()[i];
        const Q7Vertex& b = scalar->GetVertices()[i];
        EXPECT_NEAR(a.px, b.px, 1e-5f);
        EXPECT_NEAR(a.py, b.py, 1e-5f);
        EXPECT_NEAR(a.pz, b.pz, 1e-5f);
        EXPECT_NEAR(a.nx, b.nx, 1e-6f);
        EXPECT_NEAR(a.ny, b.ny, 1e-6f);
        EXPECT_NEAR(a.nz, b.nz, 1e-6f);
        EXPECT_EQ(a.u, b.u);
    }
    float a0[3], a1[3], b0[3], b1[3];
    sse->GetBox(a0, a1);
    scalar->GetBox(b0, b1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a0[k], b0[k], 1e-5f);
        EXPECT_NEAR(a1[k], b1[k], 1e-5f);
    }
}

TEST(Complex2Test, SubObjectQueries) {
    O3DModel m = test3d::TwoObjectFigure(4, false);
    m.objects[1].keys[2] = MakeKey(2, 1, 2, 3);
    auto model = Load(m);
    model->SetRotation(0, 1.5707964f, 0);
    model->Update();
    float x, y, z, px, py, pz;
    model->GetSubObjPos(1, 2, &x, &y, &z, &px, &py, &pz);
    // Model matrix turns by -heading about y: (1, 2, 3) -> (-3, 2, 1).
    EXPECT_NEAR(x, -3.0f, 1e-5f);
    EXPECT_NEAR(y, 2.0f, 1e-5f);
    EXPECT_NEAR(z, 1.0f, 1e-5f);
    model->GetSubObjPos(1, 6, &x, &y, &z, nullptr, nullptr, nullptr);  // 6 wraps to 2
    EXPECT_NEAR(x, -3.0f, 1e-5f);
    // An invalid object index sets x to zero; it still held -3 from the call before.
    model->GetSubObjPos(-1, 2, &x, &y, &z, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, 0.0f);
    model->GetSubObjMatrixPos(1, &x, &y, &z);
    EXPECT_NEAR(y, 2.0f, 1e-5f);
    float a, b;
    EXPECT_NEAR(model->GetSubObjHeading(0, 0, &a, &b), 1.5707964f, 1e-6f);  // a 1, b 0
    EXPECT_EQ(model->get_subobj_index("ARM"), 1);
    // Names are case-sensitive, and an unknown one yields 0, which is also BASE's index, so 0
    // alone does not show a failed search.
    EXPECT_EQ(model->get_subobj_index("arm"), 0);
}

TEST(Complex2Test, ShadowMatrixFlattensOntoThePlane) {
    CQ7Matrix s;
    // The point slides by 0.25 of its height 2, so x becomes 3 - 0.5 = 2.5 and z becomes -4 - 0.5
    // = -4.5, while y becomes the plane height 5.
    Q7Complex2_ShadowMatrix(0.25f, 5.0f, &s);
    Vec3 p;
    s.TransformPoint(Vec3(3, 2, -4), &p);
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(p.z, -4.5f);
}

TEST(Complex2Test, ModelsJoinAndLeaveTheSceneList) {
    // The count is compared relative to this value, since the list is global and may already hold
    // objects.
    int before = g_RenderList3D.ObjectCount();
    {
        CComplex2 model;
        EXPECT_EQ(g_RenderList3D.ObjectCount(), before + 1);
        EXPECT_EQ(model.GetType(), 4);
    }
    EXPECT_EQ(g_RenderList3D.ObjectCount(), before);
}

}  // namespace

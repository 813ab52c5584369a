// The kit's javelin and hammer moves as the engine plays them: the frames
// the events wait for, the run-up's root motion, the hand at the release,
// the head's heading through the hammer's turns, the hand hammer in the hands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

// Plays the kit's javelin and hammer moves on a kit athlete and measures root travel, hand
// position and head heading. The fixture links the kit into a temporary folder and places each
// athlete facing +x, so progress down the field shows as growing x. Positions come from ticking
// the model, while Heading asks for any frame directly without playing. The two constants bound
// the head heading accepted in the hammer's turns, about 60 to 120 degrees around that direction.
constexpr float kValidLow = 1.0471667f, kValidHigh = 2.0943333f;

class KitThrows : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    }
    void TearDown() override { g_RenderList3D.RemoveAndDeleteAllObjects(); }

    // An athlete body playing `anim` of `archive` as the events place it.
    CComplex2* Athlete(CAnimLib* lib, const char* archive, const char* anim, float x, float y, float z) {
        CQ7Pack pack(archive);
        // The library must be empty: the move has to land at number 0, the one the tests address
        // and play without calling SetNumAnim.
        EXPECT_EQ(lib->add_anim(anim, &pack, 0), 0) << anim;
        CQ7Pack body("models\\h01.dat");
        CComplex2* model = new CComplex2("alta.o3d", &body, 0);
        model->SetAnimLib(lib);
        model->SetPosition(x, y, z);
        model->SetRotation(0.0f, 1.5708f, 0.0f);
        return model;
    }
    // One tick as an event plays it: root motion, then the list's update.
    static void Tick(CComplex2* m) {
        m->Advance(0.0f);
        m->Update();
    }
    static float Heading(const CComplex2* m, int frame) {
        float a, b;
        return m->GetSubObjHeading(m->get_subobj_index("CABEZA"), static_cast<float>(frame), &a, &b);
    }

    testsupport::ScopedTempDir dir;
};

// Gives 0 for a move that cannot be added, so a missing file fails the minimum in the caller.
int OwnFrames(const char* archive, const char* name) {
    CQ7Pack pack(archive);
    CAnimLib lib;
    return lib.add_anim(name, &pack, 1) == 0 ? static_cast<int>(lib.GetAnim(0)->frameCount) : 0;
}

TEST_F(KitThrows, MovesAndImplementsHaveTheFramesTheEventsWaitFor) {
    struct Row {
        const char* archive;
        const char* name;
        int frames;
    } rows[] = {{"jabalina.dat", "jabalint.o3d", 351}, {"jabalina.dat", "clavada.o3d", 60},
                {"martillo.dat", "lanzamit.o3d", 410}, {"martillo.dat", "martillt.o3d", 410},
                {"martillo.dat", "martcae.o3d", 70},   {"figurant.dat", "jqmide3.o3d", 30},
                {"figurant.dat", "jqmide2.o3d", 2},    {"martillo.dat", "lanzamie.o3d", 1}};
    for (const Row& r : rows) EXPECT_GE(OwnFrames(r.archive, r.name), r.frames) << r.name;
    CQ7Pack javelin("jabalina.dat");
    // No animation library is set here, so m_iNumFrames has to come from the model file itself,
    // unlike the rows above, which count frames of moves.
    CComplex2 stuck("clavada.o3d", &javelin, 0);
    EXPECT_GE(stuck.m_iNumFrames, 60) << "the stuck javelin quivers on its own frames";
}

TEST_F(KitThrows, TheJavelinRunUpCarriesTheAthleteDownTheRunwayToAHighRelease) {
    CAnimLib lib;
    CComplex2* a = Athlete(&lib, "jabalina.dat", "jabalint.o3d", -9230.0f, 0.0f, 789.0f);
    lib.ClearStartOffset(0);
    float startX = 0, runUpX = 0, handY = 0, handAhead = 0;
    for (int tick = 0; tick < 300; ++tick) {
        // Read before the tick, so the positions noted at 123 and 250 are those at the start of
        // these frames. The hand is read after the tick instead, once Update has run for frame
        // 275.
        const int frame = a->GetFrame();
        if (frame == 123) startX = a->m_fPos[0];
        if (frame == 250) runUpX = a->m_fPos[0];
        Tick(a);
        if (a->GetFrame() == 275) {
            float x, y, z;
            a->GetSubObjMatrixPos(a->get_subobj_index("MANOD"), &x, &y, &z);
            handY = y;
            // Measured from the root along x, so the run-up's own travel does not count; only a
            // hand reaching more than 20 units ahead of the body passes.
            handAhead = x - a->m_fPos[0];
        }
        EXPECT_NEAR(Heading(a, frame), 1.5708f, 0.01f) << "frame " << frame;
    }
    // 127 frames of run-up for 2800 units, about 22 units a frame.
    EXPECT_NEAR(runUpX - startX, 2800.0f, 150.0f);
    EXPECT_NEAR(a->m_fPos[2], 789.0f, 1.0f) << "straight down the runway";
    EXPECT_GE(handY, 180.0f);
    EXPECT_LE(handY, 200.0f);
    EXPECT_GT(handAhead, 20.0f);
    // From -9230 the whole move, follow-through included, may carry the root less than 3330 units.
    EXPECT_LT(a->m_fPos[0], -5900.0f) << "the athlete stays behind the line";
}

TEST_F(KitThrows, TheHammerHeadFacesDownTheFieldOncePerTurnAndTheHammerStaysInTheHands) {
    CAnimLib lib, hammerLib;
    CComplex2* a = Athlete(&lib, "martillo.dat", "lanzamit.o3d", -6520.0f, 2.0f, -271.0f);
    CQ7Pack pack("martillo.dat");
    ASSERT_EQ(hammerLib.add_anim("martillt.o3d", &pack, 1), 0);
    CComplex2* hammer = new CComplex2("martillo.o3d", &pack, 0);
    hammer->SetAnimLib(&hammerLib);
    hammer->SetPosition(-6520.0f, 2.0f, -271.0f);
    hammer->SetRotation(0.0f, 1.5708f, 0.0f);
    // The turns are 24 frames apart, and the head must be inside the bounds at each of these
    // three.
    for (int frame : {300, 324, 348}) {
        EXPECT_GE(Heading(a, frame), kValidLow) << frame;
        EXPECT_LE(Heading(a, frame), kValidHigh) << frame;
    }
    // Frames between and around those three, such as 312 halfway from 300 to 324, where the head
    // must be turned away; otherwise a head that always faces the field would pass.
    for (int frame : {290, 312, 336, 356}) {
        const float h = Heading(a, frame);
        EXPECT_TRUE(h < kValidLow || h > kValidHigh) << frame << " " << h;
    }
    float worst = 0.0f;
    for (int tick = 0; tick < 360; ++tick) {
        Tick(a);
        // Only the athlete gets root motion. The hammer stays where it was placed, so its own move
        // has to follow the hands across the circle.
        hammer->Update();
        // The comparison starts at tick 160; before that the handle may be away from the hand.
        if (tick < 160) continue;
        float hx, hy, hz, lx, ly, lz;
        a->GetSubObjMatrixPos(a->get_subobj_index("MANOD"), &hx, &hy, &hz);
        hammer->GetSubObjMatrixPos(0, &lx, &ly, &lz);
        // Horizontal distance only; a difference in height between hand and handle is not noticed.
        worst = std::max(worst, std::hypot(hx - lx, hz - lz));
    }
    EXPECT_LT(worst, 40.0f) << "the handle stays in the hands";
    // The root has to end between about -6400 and -6360.
    EXPECT_NEAR(a->m_fPos[0] - -6520.0f, 140.0f, 20.0f) << "across the circle";
}

}  // namespace

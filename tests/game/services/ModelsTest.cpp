/*
 * Loads athlete bodies into a holder and sets background runners moving along the lanes of the 400
 * m track. The fixture writes the body, skin and track archives and makes one athlete of
 * MiVPartida the first competitor; both the holder and the runners take their model and skin from
 * that record. Loading puts models into g_RenderList3D, which deletes them in TearDown. The runner
 * functions share one set of runners, so each Load replaces the previous one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/models/BackgroundRunners.h"
#include "game/framework/services/models/ModelHolder.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/BodyWriter.h"

namespace {

// A body archive "models\atleta.dat", its skins and the 400 m track.
class Models : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::MakeDirectory("models"));
        fixtures::PackWriter body, skins, track;
        fixtures::AddBodyEntries(body);
        skins.Add("PIEL1_2.BMP", fixtures::SkinBmp(0xFF0000, 0x0000FF), true);
        fixtures::AddTrack400Entries(track);
        ASSERT_TRUE(body.Save("models/atleta.dat"));
        ASSERT_TRUE(skins.Save("models/skins.dat"));
        ASSERT_TRUE(track.Save("400m.dat"));
        std::memset(&MiVPartida, 0, sizeof MiVPartida);
        AthleteRecord& a = MiVPartida.e[0].p[2];
        // The record has a backslash in its path while the file was saved with a slash, so loading
        // has to accept both.
        std::strcpy(a.szModelo, "models\\atleta.dat");
        std::strcpy(a.szPiel, "piel1_2.bmp");
        g_pJugadores[0] = &a;
    }
    void TearDown() override {
        // Freeing the runners leaves their models in the list, so the list is emptied after it.
        BackgroundRunners_Free();
        g_RenderList3D.RemoveAndDeleteAllObjects();
        // Set again because one test leaves it null on the way, and because this athlete differs
        // from the one SetUp chose.
        g_pJugadores[0] = &MiVPartida.e[0].p[0];
    }
    testsupport::ScopedTempDir dir;
};

// Level 1 picks "media.o3d" from the archive; the runners further down get "rebaja.o3d" from the
// same one.
TEST_F(Models, LoadBodyBuildsTheLevelAndDressesItInTheSkin) {
    CModelHolder holder;
    holder.LoadBody(g_pJugadores[0], 1);
    ASSERT_NE(holder.Model(), nullptr);
    EXPECT_EQ(holder.Model()->GetFileName(), "media.o3d");
    EXPECT_EQ(holder.Model()->GetNumObjects(), 13);
    EXPECT_EQ(holder.Model()->GetMaterial(0)->m_Name, "PIEL1_2.BMP");
    EXPECT_EQ(holder.GetSubobjIndex("CABEZA"), 2);
    EXPECT_EQ(holder.GetSubobjIndex("COLA"), 0);
    holder.SetPosition(1, 2, 3);
    float x, y, z;
    holder.GetPosition(&x, &y, &z);
    EXPECT_EQ(y, 2.0f);
}

// 3 and -1 are outside the levels, so no model is loaded. Callers may still use the holder without
// asking first, and each call has to cope with having no model.
TEST_F(Models, AnEmptyHolderDoesNothingAndAnswersZero) {
    for (int level : {3, -1}) {
        CModelHolder holder;
        holder.LoadBody(g_pJugadores[0], level);
        EXPECT_EQ(holder.Model(), nullptr);
        holder.SetNumAnim(1);
        holder.SetPosition(1, 2, 3);
        holder.SetScale(2, 2, 2);
        holder.SetAnimSpeed(3);
        holder.SetAnimLib(nullptr);
        holder.ReplaceTexture("x.bmp", nullptr, 0, nullptr);
        // Preset to 9 so that the zeros must have been written by the call.
        float x = 9, y = 9, z = 9;
        holder.GetRotation(&x, &y, &z);
        EXPECT_EQ(x + y + z, 0.0f);
        EXPECT_EQ(holder.GetSubobjIndex("BASE"), 0);
    }
    CModelHolder none;
    none.LoadBody(nullptr, 0);
    EXPECT_EQ(none.Model(), nullptr);
    // A failed load must not leave a half-made model behind in the list.
    EXPECT_EQ(g_RenderList3D.ObjectCount(), 0);
}

TEST_F(Models, RunnersWearTheFirstCompetitorsBodyAndRunAlongTheirLanes) {
    BackgroundRunners_Load(12);  // clamped to eight
    ASSERT_EQ(BackgroundRunners_Count(), 8);
    float before[8][3];
    for (int i = 0; i < 8; ++i) {
        CComplex2* m = BackgroundRunners_Model(i);
        EXPECT_EQ(m->GetFileName(), "rebaja.o3d");
        EXPECT_EQ(m->GetNumObjects(), 13);
        EXPECT_EQ(m->m_iAnim, 1);
        std::memcpy(before[i], m->m_fPos, sizeof before[i]);
    }
    for (int tick = 0; tick < 60; ++tick) {
        // The runners are steered first, then the list update moves the models, so each tick uses
        // the new direction.
        BackgroundRunners_Update();
        g_RenderList3D.Update();
    }
    for (int i = 0; i < 8; ++i) {
        CComplex2* m = BackgroundRunners_Model(i);
        // Straight distance over the ground, height left out. Sixty ticks at about 16 units make
        // some 960 along the lane; a bend shortens the straight line, hence the wide limits.
        const float moved = std::hypot(m->m_fPos[0] - before[i][0], m->m_fPos[2] - before[i][2]);
        EXPECT_GT(moved, 600.0f) << i;   // about 16 units a tick
        EXPECT_LT(moved, 1100.0f) << i;
        float x, y, z;  // still on its lane: near its current point
        BackgroundRunners_Path(i)->GetPoint(BackgroundRunners_Path(i)->GetCurrent(), &x, &y, &z);
        // Catches a runner that covers the right distance but in the wrong direction.
        EXPECT_LT(std::hypot(m->m_fPos[0] - x, m->m_fPos[2] - z), 200.0f) << i;
    }
    BackgroundRunners_Reset();
    std::set<int> indices;
    for (int i = 0; i < 8; ++i) indices.insert(BackgroundRunners_Path(i)->GetCurrent());
    // A set of size 1 means that all eight runners are back at the same point index.
    EXPECT_EQ(indices.size(), 1u);
    BackgroundRunners_Free();
    EXPECT_EQ(BackgroundRunners_Count(), 0);
    EXPECT_EQ(g_RenderList3D.ObjectCount(), 8);  // the models stay with the list
}

TEST_F(Models, NoFirstCompetitorOrNoLanePathMeansNoRunner) {
    g_pJugadores[0] = nullptr;
    BackgroundRunners_Load(4);
    EXPECT_EQ(BackgroundRunners_Count(), 0);
    g_pJugadores[0] = &MiVPartida.e[0].p[2];
    // Replaces the track archive with one that has two lanes. Four runners are asked for, and the
    // two without a path are left out.
    fixtures::PackWriter lanesOneAndTwo;
    lanesOneAndTwo.Add("CAM400-1.O3D", fixtures::WriteO3DPath(fixtures::LanePoints(1)), false);
    lanesOneAndTwo.Add("CAM400-2.O3D", fixtures::WriteO3DPath(fixtures::LanePoints(2)), false);
    ASSERT_TRUE(lanesOneAndTwo.Save("400m.dat"));
    BackgroundRunners_Load(4);
    EXPECT_EQ(BackgroundRunners_Count(), 2);
    // A negative count acts as 0 and also clears the two runners of the load before.
    BackgroundRunners_Load(-3);
    EXPECT_EQ(BackgroundRunners_Count(), 0);
}

}  // namespace

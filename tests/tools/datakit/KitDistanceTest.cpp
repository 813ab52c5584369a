// The kit's distance race archives as the races read them: every move with
// the frames the races wait for, closed lane paths whose first crossing of
// the line lies where the races count it, the barriers on the steeplechase
// lane, the tuning keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "game/events/track/FondoModelo.h"
#include "game/framework/services/Path.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"
#include "tools/datakit/KitDistance.h"

namespace {

class KitDistance : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(KitDistance, MovesHaveTheFramesTheRacesWaitFor) {
    struct Row {
        const char* name;
        int frames;
    } rows[] = {{"estatico.o3d", 1}, {"antesala.o3d", 269}, {"correr.o3d", 24}, {"llegada.o3d", 96},
                {"prep1.o3d", 273},  {"correr2.o3d", 24},   {"final1.o3d", 1},  {"final2.o3d", 1},
                {"final3.o3d", 1},   {"finalv.o3d", 356},   {"finald.o3d", 356}, {"anda.o3d", 30},
                {"saltoo.o3d", 13},  {"hostiao.o3d", 115}};
    for (const datakit::DistanceRace& race : datakit::kDistanceRaces) {
        CQ7Pack pack(race.archive);
        CAnimLib lib;
        int n = 0;
        for (const Row& r : rows) {
            if (race.event != 15 && n >= 12) break;
            ASSERT_EQ(lib.add_anim(r.name, &pack, 1), n) << race.archive << " " << r.name;
            EXPECT_GE(static_cast<int>(lib.GetAnim(n)->frameCount), r.frames) << race.archive << " " << r.name;
            ++n;
        }
        EXPECT_EQ(pack.GetSize("obstacul.o3d") > 0, race.event == 15) << race.archive;
        for (const char* pic : {"britmo.bmp", "bresis.bmp", "bveloc.bmp", "bbarra.bmp", "basicos.ini"})
            EXPECT_GT(pack.GetSize(pic), 0u) << race.archive << " " << pic;
    }
}

// Arc length along the path from point 0 to the first step over the line
// (x rising through 2273 on the home straight).
float ToTheLine(const CPath& path) {
    float arc = 0.0f;
    for (int i = 0; i < path.GetCount() - 1; ++i) {
        float x0, y0, z0, x1, y1, z1;
        path.GetPoint(i, &x0, &y0, &z0);
        path.GetPoint(i + 1, &x1, &y1, &z1);
        const float step = std::hypot(x1 - x0, z1 - z0);
        if (z0 < -273.0f && Fondo_CruzaMeta(x0, x1)) return arc + step * (2273.0f - x0) / (x1 - x0);
        arc += step;
    }
    return -1.0f;
}

TEST_F(KitDistance, LanePathsAreClosedLapsStartingWhereTheRacesCountTheirLaps) {
    for (const datakit::DistanceRace& race : datakit::kDistanceRaces) {
        CQ7Pack pack(race.archive);
        for (int lane = 1; lane <= 8; ++lane) {
            char name[32];
            std::snprintf(name, sizeof name, race.lanes, lane);
            CPath path(name, &pack);
            ASSERT_EQ(path.GetCount(), 500) << name;
            float x0, y0, z0, x1, y1, z1;
            path.GetPoint(0, &x0, &y0, &z0);
            path.GetPoint(499, &x1, &y1, &z1);
            EXPECT_LT(std::hypot(x1 - x0, z1 - z0), 100.0f) << race.archive << " " << name;
            const float expected = race.startBefore > 0 ? race.startBefore : (lane == 1 ? 144.0f : -1.0f);
            if (expected > 0) {
                EXPECT_NEAR(ToTheLine(path), expected, 0.01f * expected) << race.archive << " " << name;
            }
        }
    }
    // The 800 m: lane 1 starts at x 2129, just before the line.
    CQ7Pack pack("800m.dat");
    CPath lane1("cam800-1.o3d", &pack);
    float x, y, z;
    lane1.GetPoint(0, &x, &y, &z);
    EXPECT_NEAR(x, 2129.0f, 1.0f);
}

TEST_F(KitDistance, TheSteeplechaseLaneRunsThroughEveryBarrier) {
    CQ7Pack pack("3000mo.dat");
    CPath lane3("ca3000-3.o3d", &pack);
    for (int k = 0; k < kObstaculos; ++k) {
        const ObstaculoFondo& o = kObstaculosFondo[k];
        float best = 1e9f;
        for (int i = 0; i < 500; ++i) {
            float x, y, z;
            lane3.GetPoint(i, &x, &y, &z);
            // Distance across the lane: along the barrier, off its plane.
            const float d = (x - o.x) * o.nx + (z - o.z) * o.nz;
            const float across = std::hypot(x - o.x - d * o.nx, z - o.z - d * o.nz);
            if (std::fabs(d) < 60.0f) best = std::min(best, across);
        }
        EXPECT_LT(best, 40.0f) << "barrier " << k;
    }
}

}  // namespace

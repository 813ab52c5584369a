// The kit's discus, shot put and jump moves as the engine plays them: the
// frames the events wait for, the discus thrower's head through the turn,
// the carried shot in the hand, the run-ups reaching the foul lines and the
// jumps' scaled stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

// Plays the kit's discus, shot put and jump moves on a kit athlete and checks where the body, hand
// and head end up. The fixture links the kit into a temporary folder, and Athlete builds a placed
// model whose moves are numbered in the order they are listed. Most tests then step it with Tick
// and read frame, root position or hand position between ticks, so the numbers depend on whether a
// value is read before or after the tick. The two constants bound the head heading accepted for
// the discus, about 60 to 120 degrees, with 1.5708 (straight down +x) in the middle.
constexpr float kValidLow = 1.0471667f, kValidHigh = 2.0943333f;

// One tick as the events play it: the root motion, then the list's update.
void Tick(CComplex2* m) {
    m->Advance(0.0f);
    m->Update();
}

class KitThrowsJumps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testkit::LinkInto("", &error)) << error;
    }
    // The tests create their models with new and never delete them; emptying the render list here
    // is what keeps one test's models out of the next.
    void TearDown() override { g_RenderList3D.RemoveAndDeleteAllObjects(); }

    // The kit's first men's body with the archive's moves, placed as the event places it.
    static CComplex2* Athlete(CAnimLib* lib, const char* archive, std::initializer_list<const char*> moves, float x,
                              float y, float z, float heading) {
        CQ7Pack pack(archive);
        // The position in the list becomes the number SetNumAnim takes, so callers repeat the
        // first move or put a filler at 0 to have the one they want at 1.
        for (const char* m : moves) EXPECT_GE(lib->add_anim(m, &pack, 0), 0) << m;
        CQ7Pack body("models\\h01.dat");
        CComplex2* model = new CComplex2("alta.o3d", &body, 0);
        model->SetAnimLib(lib);
        model->m_fRootScale = 1.0f;
        model->SetPosition(x, y, z);
        model->SetRotation(0.0f, heading, 0.0f);
        return model;
    }
    testsupport::ScopedTempDir dir;
};

// A move that cannot be added counts as 0 frames, so a missing file fails the caller's minimum
// instead of passing unnoticed.
int OwnFrames(const char* archive, const char* name) {
    CQ7Pack pack(archive);
    CAnimLib lib;
    return lib.add_anim(name, &pack, 1) == 0 ? static_cast<int>(lib.GetAnim(0)->frameCount) : 0;
}

// The counts are minimums: a longer move passes, a shorter one would end before the frame its
// event waits for.
TEST_F(KitThrowsJumps, MovesHaveTheFramesTheEventsWaitFor) {
    struct Row {
        const char* archive;
        const char* name;
        int frames;
    } rows[] = {
        {"disco.dat", "discot.o3d", 367},     {"lanzpeso.dat", "posicion.o3d", 289},
        {"lanzpeso.dat", "preparar.o3d", 90}, {"lanzpeso.dat", "lanzar.o3d", 54},
        {"lanzpeso.dat", "bola.o3d", 289},    {"lanzpeso.dat", "bolaposi.o3d", 289},
        {"lanzpeso.dat", "bolaprep.o3d", 90}, {"lanzpeso.dat", "bolalanz.o3d", 54},
        {"longjump.dat", "antesal.o3d", 113}, {"longjump.dat", "carrera.o3d", 89},
        {"longjump.dat", "ciclo.o3d", 24},    {"longjump.dat", "salto.o3d", 125},
        {"longjump.dat", "saltonul.o3d", 80}, {"trilong.dat", "antesal.o3d", 101},
        {"trilong.dat", "carrera.o3d", 48},   {"trilong.dat", "ciclo.o3d", 24},
        {"trilong.dat", "salto.o3d", 251},    {"trilong.dat", "saltomal.o3d", 80},
    };
    for (const Row& r : rows) EXPECT_GE(OwnFrames(r.archive, r.name), r.frames) << r.archive << " " << r.name;
    for (const char* archive : {"longjump.dat", "trilong.dat"})
        for (const char* judge : {"fajuez.o3d", "faan.o3d", "okan.o3d"})
            EXPECT_GE(OwnFrames(archive, judge), 100) << archive << " " << judge;
}

TEST_F(KitThrowsJumps, TheDiscusThrowerFacesTheSectorOnFrames300To310Only) {
    CAnimLib lib;
    CComplex2* a = Athlete(&lib, "disco.dat", {"discot.o3d", "discot.o3d"}, -6500.0f, 0.0f, -281.0f, 1.5708f);
    a->SetNumAnim(1, 0);
    const int head = a->get_subobj_index("CABEZA");
    // Headings are asked for by frame number without playing the move, so the model is still at
    // its start when the ticks below begin. Only the 11 frames 300 to 310 may lie inside the
    // bounds; the frames from 269 on and up to 366 must lie outside.
    for (int frame = 269; frame < 367; ++frame) {
        float c, s;
        const float h = a->GetSubObjHeading(head, static_cast<float>(frame), &c, &s);
        const bool inside = h >= kValidLow && h <= kValidHigh;
        EXPECT_EQ(inside, frame >= 300 && frame <= 310) << "frame " << frame << " heading " << h;
    }
    // Stops in the middle of the 300 to 310 window, so the hand and the root are measured at a
    // moment when a release is valid. From -6500 the root may gain less than 170 units.
    for (int tick = 0; tick < 305; ++tick) Tick(a);
    float x, y, z;
    a->GetSubObjMatrixPos(a->get_subobj_index("MANOD"), &x, &y, &z);
    EXPECT_GT(y, 100.0f) << "the discus leaves the hand at shoulder height";
    EXPECT_GT(a->m_fPos[0], -6500.0f) << "the turn moves across the circle";
    EXPECT_LT(a->m_fPos[0], -6330.0f) << "and stays in it";
}

TEST_F(KitThrowsJumps, TheCarriedShotStaysInTheHand) {
    CAnimLib lib, ballLib;
    CComplex2* a = Athlete(&lib, "lanzpeso.dat", {"posicion.o3d", "posicion.o3d", "preparar.o3d", "lanzar.o3d"},
                           -6270.0f, 5.0f, -3215.0f, 2.1292388f);
    CQ7Pack pack("lanzpeso.dat");
    // Same order as the athlete's four moves, so one number picks the matching pair: 1 is posicion
    // with bolaposi, 2 preparar with bolaprep, 3 lanzar with bolalanz.
    for (const char* m : {"bola.o3d", "bolaposi.o3d", "bolaprep.o3d", "bolalanz.o3d"})
        ASSERT_GE(ballLib.add_anim(m, &pack, 1), 0) << m;
    CComplex2* ball = new CComplex2("bola.o3d", &pack, 0);
    ball->SetAnimLib(&ballLib);
    ball->m_fRootScale = 1.0f;
    ball->SetPosition(-6270.0f, 5.0f, -3215.0f);
    ball->SetRotation(0.0f, 2.1292388f, 0.0f);
    float worst = 0.0f, putHeight = 0.0f;
    // Ticks for each move number; entry 0 is a filler because the loop starts at 1. 288 and 89
    // stop on the last frame of the 289 and 90 frame moves, while 54 is only an upper limit, as
    // the put at frame 31 ends that loop earlier.
    const int ends[4] = {0, 288, 89, 54};
    for (int anim = 1; anim <= 3; ++anim) {
        a->SetNumAnim(anim, 0);
        ball->SetNumAnim(anim, 0);
        for (int tick = 0; tick < ends[anim]; ++tick) {
            Tick(a);
            // The shot gets no Advance: it stands at the athlete's starting place and heading, and
            // its own moves have to keep it at the palm.
            ball->Update();
            float hx, hy, hz, bx, by, bz;
            a->GetSubObjMatrixPos(a->get_subobj_index("MANOD"), &hx, &hy, &hz);
            ball->GetSubObjMatrixPos(0, &bx, &by, &bz);
            worst = std::max(worst, std::sqrt((hx - bx) * (hx - bx) + (hy - by) * (hy - by) + (hz - bz) * (hz - bz)));
            if (anim == 3 && a->GetFrame() == 31) putHeight = hy;
            // The shot is free after the put, so later frames must not count towards the worst
            // distance. Frame 31 itself still does.
            if (anim == 3 && a->GetFrame() == 31) break;
        }
    }
    EXPECT_LT(worst, 15.0f) << "the shot follows the palm";
    EXPECT_GT(putHeight, 180.0f) << "the arm is out at the put";
}

// One event's runway along x: the take-off zone is the last zoneLength units before line, for the
// long jump 976.28 to 1976.28. antesal is that move's frame count, and carreraEnd the last frame
// of carrera, 88 of its 89 frames counted from 0.
struct RunUp {
    const char* archive;
    float start, zoneLength, line;
    int antesal, carreraEnd;
};

// The run-up as the jump events play it (antesal until its last frame, the
// run start, carrera until the cycle takes over): the x of each tick at
// which a take-off could happen, from the zone on.
std::vector<float> TakeOffs(CComplex2* a, const RunUp& r) {
    std::vector<float> xs;
    a->SetNumAnim(1, 0);
    // Ends on the last frame, 112 for the long jump. There is no tick limit, so antesal must
    // really reach that frame.
    while (a->GetFrame() < r.antesal - 1) {
        Tick(a);
    }
    a->SetNumAnim(2, 3);
    for (int tick = 0; tick < 400; ++tick) {
        // Checked before the position is recorded and the tick is played. Once move 3 runs the
        // test on m_iAnim fails, so the cycle is started only once.
        if (a->m_iAnim == 2 && a->GetFrame() >= r.carreraEnd) a->SetNumAnim(3, 3);
        if (a->m_fPos[0] > r.line - r.zoneLength) xs.push_back(a->m_fPos[0]);
        Tick(a);
        // Runs a little past the line so that the last step before it is certainly in the list;
        // the caller drops the positions beyond it.
        if (a->m_fPos[0] > r.line + 200.0f) break;
    }
    return xs;
}

TEST_F(KitThrowsJumps, TheRunUpsCrossTheZoneAndComeUpToTheFoulLine) {
    const RunUp runs[] = {{"longjump.dat", 2014.0f - 4044.0f, 1000.0f, 1976.28f, 113, 88},
                          {"trilong.dat", 911.0f - 4244.0f, 1000.0f, 873.28f, 101, 47}};
    for (const RunUp& r : runs) {
        CAnimLib lib;
        CComplex2* a = Athlete(&lib, r.archive, {"antesal.o3d", "antesal.o3d", "carrera.o3d", "ciclo.o3d"}, r.start,
                               5.0f, -5496.0f, 1.5708f);
        const std::vector<float> xs = TakeOffs(a, r);
        ASSERT_FALSE(xs.empty()) << r.archive;
        float best = -1e9f;
        int inZone = 0;
        for (float x : xs)
            if (x <= r.line) {
                // The furthest position not over the line. For the long jump it must exceed
                // 1975.28, so a stride that steps across the line from further back fails.
                best = std::max(best, x);
                ++inZone;
            }
        EXPECT_GT(best, r.line - 1.0f) << r.archive << ": the best take-off is at the line";
        // 22 positions inside 1000 units leave 21 steps between them, so the athlete may cover at
        // most about 48 units a tick on average.
        EXPECT_GE(inZone, 22) << r.archive << ": time enough to raise the angle";
        EXPECT_NEAR(a->m_fPos[2], -5496.0f, 1.0f) << "straight down the runway";
    }
}

TEST_F(KitThrowsJumps, AJumpStretchesOnlyItsScaledFrames) {
    struct Row {
        const char* archive;
        int frames;
        // Both ends are inclusive. The frames between the triple jump's ranges, 48 to 56 and 85 to
        // 93, keep their normal length.
        std::vector<std::pair<int, int>> scaled;  // frame ranges the factor scales
        float unscaled, perFactor;
    } rows[] = {
        {"longjump.dat", 50, {{10, 49}}, 20.0f, 545.0f},
        {"trilong.dat", 128, {{10, 47}, {57, 84}, {94, 127}}, 60.0f, 535.0f + 380.0f + 380.0f},
    };
    for (const Row& r : rows) {
        for (float k : {0.35f, 1.0f, 1.7f}) {
            CAnimLib lib;
            CComplex2* a = Athlete(&lib, r.archive, {"salto.o3d"}, 0.0f, 5.0f, -5496.0f, 1.5708f);
            float at7 = 0.0f;
            for (int tick = 0; tick < r.frames; ++tick) {
                const int f = a->GetFrame();
                bool scaled = false;
                for (auto range : r.scaled) scaled = scaled || (f >= range.first && f <= range.second);
                // Set from the frame about to be played, before Tick moves the root. Only x and z
                // are stretched, so the factor leaves the height of the jump alone.
                a->m_fScale[0] = a->m_fScale[2] = scaled ? k : 1.0f;
                if (f == 7) at7 = a->m_fPos[0];
                Tick(a);
            }
            EXPECT_NEAR(at7, 0.0f, 0.01f) << r.archive << ": the foot is on the board at frame 7";
            // Distance is a fixed part plus a part proportional to the factor. The long jump at
            // 0.35 gives 20 + 545 * 0.35 = 210.75, and at 1.7 gives 946.5; a range one frame off
            // would shift the result.
            EXPECT_NEAR(a->m_fPos[0], r.unscaled + r.perFactor * k, 1.0f) << r.archive << " k " << k;
        }
    }
}

}  // namespace

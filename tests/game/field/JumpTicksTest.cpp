// The long and the triple jump played tick by tick on the sample data kit,
// nothing drawn: take-offs each side of the foul lines, the jump factors
// with their floors, the angle lock of the hop and the step, running past
// the board, the podium with its replay, the world record replay, the
// tutorial, refused files and Inits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/LongJump.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "tests/game/field/FieldTicks.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int C = 46, B = 48, V = 47, kEscape = 1;
constexpr int kLong = 5, kTriple = 6;
constexpr size_t kHead = 28396;

// A player: pumps C and B up to a share of the maximum power from the run
// start to the take-off, raises the angle with V for `angleTicks` ticks and
// lets go when the athlete passes `releaseX` (never when it is 0); in the
// triple the angle is raised again for `hopTicks` in the hop and the step;
// C goes on once the motion has ended.
struct Jumper {
    bool triple = false;
    float power = 1.0f;
    float releaseX = 0.0f;
    int angleTicks = 21;
    int hopTicks = 21;
    bool flip = false;

    float Board() const { return triple ? 911.0f : 2014.0f; }
    float FoulLine() const { return triple ? 873.28f : 1976.28f; }
    float Release() const { return releaseX != 0.0f ? releaseX : FoulLine() - 40.0f; }

    std::vector<int> Keys() {
        const int s = g_iEstadoSalto;
        flip = !flip;
        std::vector<int> keys;
        const bool pumping = s >= 3 && s <= 6;
        if (pumping && g_fFuerza < power * g_fMaxFuerza) keys.push_back(flip ? C : B);
        const float x = g_pAtleta->m_fPos[0];
        if (s == 6 && releaseX >= 0.0f && x >= Release() - 33.0f * angleTicks && x < Release()) keys.push_back(V);
        const int frame = g_pAtleta->GetFrame();
        if (triple && s == 8 && frame >= 10 && frame < 10 + hopTicks) keys.push_back(V);
        if (triple && s == 10 && frame >= 50 && frame < 50 + hopTicks) keys.push_back(V);
        const bool over = triple ? s == 14 : s == 9;
        if (over && flip) keys.push_back(C);
        return keys;
    }
};

class JumpTicks : public fieldtest::FieldTicks {
protected:
    void UntilLanded(Jumper& j) {
        const int end = j.triple ? 14 : 9;
        RunUntil([&] { return g_iEstadoSalto == end; }, [&] { return j.Keys(); }, 1500);
        ASSERT_TRUE(running);
        ASSERT_EQ(g_iEstadoSalto, end);
    }
    void PlayAttempt(Jumper j) {
        const int attempt = g_iIntento;
        RunUntil([&] { return g_iIntento != attempt || !g_bEnJuego; }, [&] { return j.Keys(); }, 2500);
    }
    float Mark(int attempt) const { return MiVPartida.e[0].fIntento[attempt - 1]; }
    float Record(int event) const { return g_iSexo == 0 ? g_afHWRec[event] : g_afMWRec[event]; }
};

TEST_F(JumpTicks, TheBestJumpsReachALittleBeyondTheRecordAndTheMarkIsTheRootPastTheBoard) {
    for (int event : {kLong, kTriple}) {
        for (int sex = 0; sex < 2; ++sex) {
            SCOPED_TRACE(event * 10 + sex);
            Prepare({sex});
            ASSERT_TRUE(Launch(event));
            Jumper best;
            best.triple = event == kTriple;
            float x50 = 0.0f;
            const int landing = best.triple ? 128 : 50;
            RunUntil([&] {
                if ((g_iEstadoSalto == 8 || g_iEstadoSalto == 13) && g_pAtleta->GetFrame() == landing - 1)
                    x50 = g_pAtleta->m_fPos[0];
                return g_iEstadoSalto == (best.triple ? 14 : 9);
            }, [&] { return best.Keys(); }, 1500);
            ASSERT_EQ(g_bFalta, 0);
            EXPECT_GT(Mark(1), 0.0f);
            EXPECT_GE(Mark(1), 1.005f * Record(event));
            EXPECT_LE(Mark(1), 1.03f * Record(event));
            EXPECT_TRUE(g_pMarcaSalto->IsVisible());
            EXPECT_GT(x50, best.Board());
            TearDown();
            SetUp();
        }
    }
}

}  // namespace

// The picture button's states and sounds, and the tooltip, on the loopback
// sound device (no display).
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Q7Globals.h"
#include "engine/files/Q7Pack.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/HWBitmap2D.h"
#include "game/framework/menus/MenuSystem.h"
#include "tests/engine/sound/SoundTestEnv.h"
#include "tools/fixtures/MenuKit.h"

namespace {

enum Sound { NONE, BOTON, BEEP };
// Says which picture slots a scenario fills: one slot is loaded from the archive, and
// HOVER_SHARED_PRESSED also points the pressed slot at the hover picture.
enum Pictures { IDLE_ONLY, HOVER_ONLY, HOVER_SHARED_PRESSED };

struct Step {
    bool inside;
    int buttons;  // this tick; the previous tick's are the step before's
    int state;
    Sound sound;
};

struct Scenario {
    const char* name;
    Pictures pictures;
    int flags;
    // bound matters only together with toggle: it chooses between giving SetToggle a real int and
    // giving it a null pointer.
    bool toggle, bound, cursor;
    int initialState;
    std::vector<Step> steps;
};

class ButtonTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        soundtest::SoundTest::SetUp();
        // The kit must be on disk before GOpenMenu, and both sound ids must be non-zero
        // afterwards, because Played() tells the sounds apart by these ids alone.
        ASSERT_TRUE(fixtures::WriteMenuKit(""));
        GOpenMenu();
        ASSERT_NE(g_iSndBoton, 0);
        ASSERT_NE(g_iSndBeep, 0);
    }
    void TearDown() override {
        GEndMenu();
        // These globals outlive a test. The scenario table, for example, ends on a step with the
        // button down, which the next test would otherwise take for its previous tick.
        g_bCursor = 1;
        g_iMouseButtons = g_iMouseButtonsAnt = 0;
        soundtest::SoundTest::TearDown();
    }
    // Reports the sound one step started and then stops both, so a sound still ringing is not
    // counted again in the next step. The beep is tested first, so it wins if both are playing.
    Sound Played() {
        const Sound s = g_Sounds.IsPlaying(g_iSndBeep) ? BEEP : g_Sounds.IsPlaying(g_iSndBoton) ? BOTON : NONE;
        g_Sounds.StopSound(g_iSndBeep);
        g_Sounds.StopSound(g_iSndBoton);
        return s;
    }
};

TEST_F(ButtonTest, StatesAndSoundsFollowTheMouse) {
    // The expected states are the values of GetState() after each Update. In the first scenario a
    // press gives state 2 in silence, since no pressed picture exists; holding it gives state 1
    // with BOTON, and the release stays at 1 in silence. With a shared pressed picture the same
    // press beeps. The toggle goes 0, 2, 0 over two presses, and a held button does not flip it
    // again.
    const Scenario scenarios[] = {
        {"hover picture, no pressed picture", HOVER_ONLY, 1, false, false, true, 0,
         {{false, 0, 0, NONE}, {true, 0, 1, BOTON}, {true, 0, 1, NONE}, {true, 1, 2, NONE}, {true, 1, 1, BOTON},
          {true, 0, 1, NONE}, {false, 0, 0, NONE}}},
        {"pressed shows the hover picture", HOVER_SHARED_PRESSED, 1, false, false, true, 0,
         {{true, 0, 1, BOTON}, {true, 1, 2, BEEP}, {true, 1, 1, BOTON}, {true, 0, 1, NONE}, {true, 1, 2, BEEP}}},
        {"no hover picture: silent", IDLE_ONLY, 0, false, false, true, 0,
         {{true, 0, 1, NONE}, {true, 1, 2, NONE}, {true, 0, 1, NONE}}},
        {"highlighted stays", HOVER_SHARED_PRESSED, 1, false, false, true, 3,
         {{true, 0, 3, NONE}, {true, 1, 3, NONE}, {false, 0, 3, NONE}}},
        {"cursor hidden: nothing reacts", HOVER_SHARED_PRESSED, 1, false, false, false, 0,
         {{true, 0, 0, NONE}, {true, 1, 0, NONE}}},
        {"flag 0x4 ignores the mouse", HOVER_SHARED_PRESSED, 5, false, false, true, 0,
         {{true, 0, 0, NONE}, {true, 1, 0, NONE}}},
        {"toggle flips its int on each press", HOVER_SHARED_PRESSED, 1, true, true, true, 0,
         {{true, 0, 0, NONE}, {true, 1, 2, BEEP}, {true, 1, 2, NONE}, {false, 0, 2, NONE}, {true, 1, 0, BEEP}}},
        {"toggle without an int", HOVER_SHARED_PRESSED, 1, true, false, true, 0, {{true, 1, 0, NONE}}},
    };
    CQ7Pack archive("manager\\configu.dat");
    for (const Scenario& sc : scenarios) {
        const int slot = sc.pictures == IDLE_ONLY ? BOTON_IDLE : BOTON_HOVER;
        CBitmapMenu button(sc.flags, 309, 147, slot, "izqp.bmp", &archive, 0);
        if (sc.pictures == HOVER_SHARED_PRESSED) button.SharePicture(BOTON_PRESSED, BOTON_HOVER);
        int target = 0;
        if (sc.toggle) button.SetToggle(sc.bound ? &target : nullptr);
        button.SetState(sc.initialState);
        g_bCursor = sc.cursor ? 1 : 0;
        // With no button down before the first step, a scenario that opens with buttons at 1
        // starts with a new press.
        g_iMouseButtons = 0;
        // The result is dropped: the call only silences whatever is still playing, so the first
        // step is judged on its own sound.
        Played();
        int i = 0;
        for (const Step& st : sc.steps) {
            // The old value has to be saved before it is overwritten. Two steps in a row with
            // buttons at 1 then read as a press followed by a hold.
            g_iMouseButtonsAnt = g_iMouseButtons;
            g_iMouseButtons = st.buttons;
            // The button's corner is at 309,147, so 315,150 lies 6 and 3 pixels inside it, while x
            // = 100 is well to its left.
            g_iMouseX = st.inside ? 315 : 100;
            g_iMouseY = 150;
            button.Update();
            EXPECT_EQ(button.GetState(), st.state) << sc.name << " step " << i;
            EXPECT_EQ(Played(), st.sound) << sc.name << " step " << i;
            // A hidden cursor does not change this flag: m_bMouseOver still becomes 1 while the
            // state stays 0.
            const int over = sc.flags & MENU_NO_MOUSE ? 0 : st.inside ? 1 : 0;  // 0x4 leaves it as it was
            EXPECT_EQ(button.m_bMouseOver, over) << sc.name << " step " << i;
            ++i;
        }
        // The bound scenario presses twice inside the button, so its int is flipped away from 0
        // and back again.
        if (sc.toggle && sc.bound) {
            EXPECT_EQ(target, 0) << sc.name;
        }
    }
}

TEST_F(ButtonTest, AClickIsOneTickPerPressAndMarginsShrinkTheHitArea) {
    CQ7Pack archive("manager\\configu.dat");
    CBitmapMenu button(1, 100, 100, BOTON_HOVER, "ico1.bmp", &archive, 0xffffffffu);  // 36 x 36
    button.SharePicture(BOTON_PRESSED, BOTON_HOVER);
    button.SetMargins(99, 5, 5);
    int clicks = 0;
    const int xs[] = {104, 105, 105, 105, 130, 131};
    // Step by step: a press at 104 misses, the release follows, the press at 105 is the one click,
    // and the last three entries only hold the button, so they add nothing.
    const int buttons[] = {1, 0, 1, 1, 1, 1};
    g_iMouseY = 110;
    for (int i = 0; i < 6; ++i) {
        g_iMouseButtonsAnt = i ? buttons[i - 1] : 0;
        g_iMouseButtons = buttons[i];
        g_iMouseX = xs[i];
        button.Update();
        clicks += button.Clicked() ? 1 : 0;
    }
    EXPECT_EQ(clicks, 1);  // 104 is in the margin; 131 is past x1 - 5
}

TEST_F(ButtonTest, PendingMovesApplyAtTheNextUpdate) {
    CQ7Pack archive("manager\\configu.dat");
    CBitmapMenu button(0, 10, 10, BOTON_IDLE, "ico1.bmp", &archive, 0xffffffffu);
    // MoveTo only notes the new place. The rectangle keeps its old corner until Update, which then
    // also moves the far edge: 300 + 36 = 336.
    button.MoveTo(200, 300);
    EXPECT_EQ(button.m_iX0, 10);
    button.Update();
    EXPECT_EQ(button.m_iX0, 200);
    EXPECT_EQ(button.m_iY1, 336);
    EXPECT_EQ(button.m_bMovePending, 0);
    button.SetState(BOTON_HOVER);  // no picture in this state: nothing moves
    button.MoveTo(0, 0);
    button.SetPosition(0, 0);
    button.Update();
    EXPECT_EQ(button.m_iX, 200);
}

TEST_F(ButtonTest, PictureSlotsAreFreedOnlyByTheirOwner) {
    CQ7Pack archive("manager\\configu.dat");
    auto button = std::make_unique<CBitmapMenu>(1, 0, 0, BOTON_HIGHLIGHTED, "tcp.bmp", &archive, 0xffffffffu);
    EXPECT_EQ(button->ExtraCount(), 1);
    // One extra exists already, so twelve more would make thirteen; the count stops at kMaxExtras.
    for (int i = 0; i < 12; ++i) button->AddPicture(i % 2 ? "raton.bmp" : "teclado.bmp", &archive);
    EXPECT_EQ(button->ExtraCount(), CBitmapMenu::kMaxExtras);
    CHWBitmap2D* before = button->Picture(BOTON_HIGHLIGHTED);
    // Indexes 10 and -1 name no extra and must leave the highlighted slot as it was; index 3 does
    // change it.
    button->SetHighlightPicture(10);
    button->SetHighlightPicture(-1);
    EXPECT_EQ(button->Picture(BOTON_HIGHLIGHTED), before);
    button->SetHighlightPicture(3);
    EXPECT_NE(button->Picture(BOTON_HIGHLIGHTED), before);
    // The highlighted slot holds an extra: loading over it leaves the extra alone.
    button->LoadPicture(BOTON_HIGHLIGHTED, "ico2.bmp", &archive);
    button->LoadPicture(BOTON_HOVER, "ico3.bmp", &archive);
    button->SharePicture(BOTON_PRESSED, BOTON_HOVER);
    button->LoadPicture(BOTON_PRESSED, "ico4.bmp", &archive);  // a shared slot: the hover picture stays
    ASSERT_NE(button->Picture(BOTON_HOVER), nullptr);
    EXPECT_EQ(button->Picture(BOTON_HOVER)->m_iWidth, 36);
    button->SharePicture(BOTON_IDLE, BOTON_HOVER);
    button->ClearPicture(BOTON_HOVER);  // the idle slot takes the picture over
    EXPECT_NE(button->Picture(BOTON_IDLE), nullptr);
    button.reset();  // ASan reports a picture freed twice
}

TEST_F(ButtonTest, TooltipAfterHalfASecondOfRestShiftedToEndAt640) {
    ASSERT_NE(g_pAutoHelp, nullptr);
    g_fGameTime = 10.0f;
    g_iMouseX = 600;
    g_iMouseY = 100;
    g_bCursor = 1;
    // Plays one frame at time t: the text is set again before each Update, and the result tells
    // whether the tooltip shows.
    auto rest = [](float t) {
        g_fGameTime = t;
        g_pAutoHelp->SetText("Volumen de la musica");
        g_pAutoHelp->Update();
        return g_pAutoHelp->m_bVisible;
    };
    EXPECT_EQ(rest(10.0f), 0);
    EXPECT_EQ(rest(10.4f), 0);
    EXPECT_EQ(rest(10.6f), 1);
    g_iMouseX = 601;  // moved: the rest starts again
    // The move is noticed at 10.7, so 11.3 is 0.6 seconds of rest and the tooltip is back.
    EXPECT_EQ(rest(10.7f), 0);
    EXPECT_EQ(rest(11.3f), 1);
    g_iMouseButtons = 1;
    EXPECT_EQ(rest(11.4f), 0);
    g_iMouseButtons = 0;
    g_pAutoHelp->Hide();
    g_pAutoHelp->Update();
    EXPECT_EQ(g_pAutoHelp->m_bVisible, 0);

    int x = 0, y = 0;
    // The mouse is at 601,100. The box would start at 603 and end at 703, so it is pulled left to
    // 640 - 100 = 540; y is 100 + 16. From x = 100 it fits and stays at 102.
    CAutoHelp::BoxPosition(100, &x, &y);
    EXPECT_EQ(x, 540);
    EXPECT_EQ(y, 116);
    g_iMouseX = 100;
    CAutoHelp::BoxPosition(100, &x, &y);
    EXPECT_EQ(x, 102);
}

}  // namespace

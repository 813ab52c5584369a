/*
 * Drives buttons, scroll bars, windows, the console and labels, then checks their fields and the
 * events that arrive at a Recorder used as root. Button tests go through Pass, which runs a whole
 * GUI frame with hovering and capture; scroll bar and window tests mostly call the handlers of a
 * part directly, finding it by its id. Widgets made with new belong to the parent they are given,
 * while those on the stack must not be deleted by one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/gui/Q7Button.h"
#include "engine/gui/Q7Console.h"
#include "engine/gui/Q7Label.h"
#include "engine/gui/Q7ScrollBar.h"
#include "engine/gui/Q7ScrollThumb.h"
#include "engine/gui/Q7Window.h"
#include "tests/engine/gui/GuiTestSupport.h"

namespace {

// One GUI pass with the mouse at (x, y) and the given buttons; a release
// of the left button reaches the capture holder as the window does it.
void Pass(CQ7Widget* root, int x, int y, int buttons) {
    // Must be worked out before Mouse overwrites the globals, which still hold the buttons of the
    // previous pass: 1 followed by 0 is a release, 1 followed by 1 is not.
    bool released = (g_iWndMouseButtons & 1) && !(buttons & 1);
    GuiScope::Mouse(x, y, buttons);
    // The holder hears of the release wherever the mouse is, and before the frame looks at the new
    // state.
    if (released && g_bMouseCaptured && g_pMouseCapture) g_pMouseCapture->OnLButtonUp();
    Q7Gui_Frame(root);
}

TEST(Button, PushClicksOnceWhenReleasedInsideOnly) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    CQ7Button* button = new CQ7Button(7, 100, 100, 80, 20, &root);
    Pass(&root, 110, 110, 1);
    Pass(&root, 111, 110, 1);
    Pass(&root, 112, 110, 1);
    EXPECT_EQ(root.Count(Q7EV_LBUTTON), 1);  // the press is reported once
    Pass(&root, 112, 110, 0);
    EXPECT_EQ(root.Count(Q7EV_CLICKED), 1);
    EXPECT_FALSE(g_bMouseCaptured);

    Pass(&root, 110, 110, 1);
    Pass(&root, 300, 300, 1);  // dragged away
    // The button stays captured but no longer counts as pressed, so the release outside adds no
    // click.
    EXPECT_FALSE(button->IsPressed());
    Pass(&root, 300, 300, 0);
    EXPECT_EQ(root.Count(Q7EV_CLICKED), 1);

    button->m_iKey = 13;
    // A key event on the root goes down to its children, and the button whose m_iKey matches
    // reports a click without any mouse.
    root.OnEvent(Q7EV_KEY, &root, 13, 0);
    EXPECT_EQ(root.Count(Q7EV_CLICKED), 2);
}

TEST(Button, ToggleReportsOneThenZero) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Q7Gui_CreateSmallToggle(3, 10, 10, false, &root);
    for (int press = 0; press < 2; ++press) {
        Pass(&root, 15, 15, 1);
        Pass(&root, 15, 15, 1);
        Pass(&root, 15, 15, 0);
    }
    ASSERT_EQ(root.Count(Q7EV_CLICKED), 2);
    EXPECT_EQ(root.events[0].a, 1);
    // Ends up with the value of the second click; -1 can't be taken for a reported state.
    int last = -1;
    for (const auto& e : root.events)
        if (e.code == Q7EV_CLICKED) last = e.a;
    EXPECT_EQ(last, 0);
}

TEST(Button, CaptionIsReplacedNotAdded) {
    GuiScope scope;
    CQ7Button button(1, 0, 0, 100, 20, nullptr, "uno", nullptr);
    button.SetCaption("dos", nullptr);
    int captions = 0;
    // 1234 is the id given to caption children, so a caption that was added instead of replaced
    // would make this 2.
    for (CQ7Widget* c = button.m_pFirstChild; c; c = c->m_pNext) captions += c->m_iId == 1234;
    EXPECT_EQ(captions, 1);
    EXPECT_STREQ(button.m_pCaption->m_pszText, "dos");
    // Adds 32 to each colour byte and stops at 0xFF: F0 becomes FF, A0 becomes C0 and 10 becomes
    // 30, while the alpha byte 80 is kept.
    EXPECT_EQ(Q7Color_Lighten(0x80F0A010u, 32), 0x80FFC030u);
}

TEST(ScrollBar, ThumbSizeStepsAndDrag) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    CQ7ScrollBar* bar = new CQ7ScrollBar(98, 200, 100, 0, 0, 14, 100, &root);
    ASSERT_NE(bar->m_pThumb, nullptr);
    // The track is 100 - 2 * 14 = 72 high and half of the content is visible (100 of 200), which
    // gives 36.
    EXPECT_EQ(bar->m_pThumb->m_iHeight, 36);
    CQ7Widget* down = bar->FindChild(101);
    ASSERT_NE(down, nullptr);
    // More steps than the range of 200 - 100 = 100, so the position has to stop at the end.
    for (int i = 0; i < 120; ++i) {
        down->OnLButtonDown();
        down->OnLButtonUp();
    }
    EXPECT_EQ(bar->m_iPosition, 100);
    EXPECT_EQ(root.events.back().code, Q7EV_SCROLL);
    EXPECT_EQ(root.events.back().a, 100);
    EXPECT_EQ(bar->m_pThumb->m_iY, 100 - 14 - 36);

    // Dragging the thumb back to the top of its track.
    CQ7ScrollThumb* thumb = bar->m_pThumb;
    // Grabs the thumb 10 below its top at 50. Moving the mouse up to 0 would carry it beyond the
    // track, so it stops at 14, right under the upper end piece.
    GuiScope::Mouse(5, 60, 1);
    thumb->OnLButtonDown();
    GuiScope::Mouse(5, 0, 1);
    thumb->OnDrag();
    EXPECT_EQ(thumb->m_iY, 14);
    EXPECT_EQ(bar->m_iPosition, 0);

    bar->Reset(100, 100);
    EXPECT_EQ(bar->m_iPosition, 0);
}

TEST(ScrollBar, TrackOfTwoPixelsOrLessStaysPut) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    CQ7ScrollBar* bar = new CQ7ScrollBar(98, 500, 10, 0, 0, 14, 30, &root);
    CQ7ScrollThumb* thumb = bar->m_pThumb;
    // The track is 30 - 2 * 14 = 2 high and the thumb fills it, leaving no travel to turn into a
    // position. Dragging therefore changes nothing, while the end button still steps the position.
    EXPECT_EQ(thumb->m_iHeight, 2);
    GuiScope::Mouse(5, 15, 1);
    thumb->OnLButtonDown();
    GuiScope::Mouse(5, 29, 1);
    thumb->OnDrag();
    EXPECT_EQ(bar->m_iPosition, 0);
    bar->FindChild(101)->OnLButtonDown();
    bar->FindChild(101)->OnLButtonUp();
    EXPECT_EQ(bar->m_iPosition, 1);
    EXPECT_EQ(thumb->m_iY, 14);
}

TEST(Window, ZoomOpensFromTheCentreOverAnEighthOfASecond) {
    GuiScope scope;
    g_fGameTime = 10.0f;
    CQ7Window w(100, 100, 400, 300, Q7WND_ZOOM, nullptr, 0xFF000000u);
    Recorder root(0, 0, 640, 480);
    w.Open(&root);
    // Half of the 0.125 seconds has passed, so both sizes are halved around the centre (300, 250):
    // x = 300 - 100 and y = 250 - 75. Both times are exact in binary, so the whole numbers can be
    // compared.
    Q7Rect half = w.DrawnRect(10.0625f);
    EXPECT_EQ(half.w, 200);
    EXPECT_EQ(half.h, 150);
    EXPECT_EQ(half.x, 200);
    EXPECT_EQ(half.y, 175);
    EXPECT_EQ(w.m_iState, Q7WND_OPENING);
    // Asking for the rectangle at the end time is also what moves the state on to open.
    Q7Rect full = w.DrawnRect(10.125f);
    EXPECT_EQ(full.w, 400);
    EXPECT_EQ(w.m_iState, Q7WND_OPEN);
    // The window lives on the stack, so it is taken out without being deleted.
    root.RemoveChild(&w, false);
}

TEST(Window, ClosedWithResultOneIsCollectedAndScrollMovesContent) {
    GuiScope scope;
    CQ7MainWnd root;
    // Made with new because CollectClosed disposes of it; w must not be used after that call.
    CQ7Window* w = new CQ7Window(0, 0, 200, 100, Q7WND_TITLE | Q7WND_CLOSE, "Hola", 0xFF000000u);
    w->Open(&root);
    EXPECT_NE(w->FindChild(95), nullptr);
    EXPECT_NE(w->FindChild(96), nullptr);
    w->AddScrollBar();
    w->m_pScrollBar->FindChild(101)->OnLButtonDown();
    w->m_pScrollBar->FindChild(101)->OnLButtonUp();
    // The content moves against the scroll position: position 1 gives -1.
    EXPECT_EQ(w->m_iScrollY, -1);
    w->SetCaption("Adios");
    EXPECT_STREQ(w->m_pszCaption, "Adios");

    g_bMouseCaptured = 1;
    // Captures a child of the window, to show that the capture is dropped for the whole subtree
    // when it goes.
    g_pMouseCapture = w->FindChild(95);
    w->Close(1);
    root.CollectClosed();
    EXPECT_EQ(root.m_pFirstChild, nullptr);
    EXPECT_EQ(g_pMouseCapture, nullptr);

    CQ7Window noCaption(0, 0, 10, 10, Q7WND_TITLE, nullptr, 0);
    // A title bar without a caption is not kept in the style.
    EXPECT_EQ(noCaption.m_iStyle & Q7WND_TITLE, 0);
}

TEST(Console, LinesAreCutAndTheRingWraps) {
    GuiScope scope;
    CQ7Console console("log");
    std::string longLine(200, 'a');
    console.AddLine(longLine.c_str());
    EXPECT_EQ(strlen(console.m_aszLines[0]), 127u);
    // The slot after the newest line holds an end marker, which the next AddLine overwrites.
    EXPECT_EQ(strncmp(console.m_aszLines[1], "**CONS_END", 10), 0);
    // Fills slots 1 to 63. The line after that is the 65th, so it lands in slot 0 again and the
    // next free slot is 1.
    for (int i = 1; i < 64; ++i) console.AddLine("x");
    console.AddLine("sixty-fifth");
    EXPECT_STREQ(console.m_aszLines[0], "sixty-fifth");
    EXPECT_EQ(console.m_iLine, 1);
    EXPECT_EQ(console.LineShown(35), 1);
}

TEST(Label, AlignmentAndBoundedPrintf) {
    GuiScope scope;
    CQ7Label label("x", 10, 20, 100, 30, 0x12, 0xFFFFFFFFu, nullptr);
    int x, y;
    // The text is 40 x 10 in a 100 x 30 box at (10, 20). Right-aligned x is 10 + 100 - 40 = 70,
    // and centred y is 20 + (30 - 10) / 2 = 30.
    label.TextOrigin(40, 10, &x, &y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 30);
    label.m_iAlign = 0x33;
    label.m_iOffsetX = 4;
    label.m_iOffsetY = 6;
    // With this alignment the offsets count from the top left corner: 10 + 4 and 20 + 6.
    label.TextOrigin(40, 10, &x, &y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 26);

    std::string big(5000, 'b');
    label.Printf("%s", big.c_str());
    // Longer output is cut rather than written past the buffer.
    EXPECT_EQ(strlen(label.m_pszText), 2047u);
    label.SetText("");
    EXPECT_EQ(label.m_pszText, nullptr);
}

}  // namespace

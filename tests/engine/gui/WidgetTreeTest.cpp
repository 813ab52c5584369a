/*
 * Builds small trees of Recorder widgets and checks how positions, hits, modal widgets and events
 * are worked out across parent and child, and how Q7Gui_Frame turns the mouse globals into events.
 * Children made with new belong to their parent; the second argument of RemoveChild decides
 * whether the child is deleted or handed back to the caller. Tests place the mouse with
 * GuiScope::Mouse before they ask the tree, since the search reads the globals.
 */
#include <gtest/gtest.h>

#include "engine/gui/Q7Widget.h"
#include "tests/engine/gui/GuiTestSupport.h"

namespace {

TEST(WidgetTree, PositionFollowsTheParentsScrollWhenAsked) {
    GuiScope scope;
    Recorder parent(100, 50, 300, 300);
    // A following child lies at 50 + 20 - 30 = 40; one that ignores the scroll stays at 50 + 20 =
    // 70.
    parent.m_iScrollY = -30;
    Recorder* child = new Recorder(10, 20, 5, 5, &parent);
    EXPECT_EQ(child->GetAbsX(), 110);
    EXPECT_EQ(child->GetAbsY(), 40);
    child->m_bFollowScroll = 0;
    EXPECT_EQ(child->GetAbsY(), 70);
}

TEST(WidgetTree, HitTestIncludesTheRightAndBottomEdges) {
    GuiScope scope;
    Recorder w(10, 20, 30, 40);
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {40, 60, true}, {41, 60, false}, {40, 61, false}, {9, 30, false}};
    // Both ends count: x runs from 10 to 10 + 30 = 40, so the widget answers on 31 columns and 41
    // rows.
    for (const auto& c : cases) EXPECT_EQ(w.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    w.m_bActive = 0;
    EXPECT_FALSE(w.HitTest(20, 30));
}

TEST(WidgetTree, LaterChildOnTopAndInactiveParentHidesItsChildren) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Recorder* first = new Recorder(10, 10, 100, 100, &root);
    Recorder* second = new Recorder(50, 50, 100, 100, &root);
    Recorder* inner = new Recorder(5, 5, 10, 10, second);
    // The point lies in first, second and inner alike. The later sibling is preferred, and within
    // it the deepest child.
    GuiScope::Mouse(60, 60);
    EXPECT_EQ(root.FindHovered(), inner);
    GuiScope::Mouse(80, 80);
    EXPECT_EQ(root.FindHovered(), second);
    GuiScope::Mouse(20, 20);
    EXPECT_EQ(root.FindHovered(), first);
    // Switching off second takes inner out of the search as well, so the widget beneath is found.
    second->m_bActive = 0;
    GuiScope::Mouse(60, 60);
    EXPECT_EQ(root.FindHovered(), first);

    // An inactive parent passes no event up.
    inner->OnEvent(Q7EV_CLICKED, inner, 0, 0);
    // The inactive parent still receives the event itself; it just doesn't pass it on to the root.
    EXPECT_EQ(second->Count(Q7EV_CLICKED), 1);
    EXPECT_EQ(root.Count(Q7EV_CLICKED), 0);
    second->m_bActive = 1;
    inner->OnEvent(Q7EV_CLICKED, inner, 0, 0);
    EXPECT_EQ(root.Count(Q7EV_CLICKED), 1);
    // Key events go down to every child instead.
    root.OnEvent(Q7EV_KEY, &root, 65, 0);
    EXPECT_EQ(inner->Count(Q7EV_KEY), 1);
    EXPECT_EQ(first->Count(Q7EV_KEY), 1);
}

TEST(WidgetTree, ModalSearchFindsTheDeepestLastModal) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Recorder* a = new Recorder(0, 0, 10, 10, &root);
    Recorder* b = new Recorder(0, 0, 10, 10, &root);
    Recorder* deep = new Recorder(0, 0, 5, 5, a);
    EXPECT_EQ(root.FindModal(), nullptr);
    a->modal = true;
    EXPECT_EQ(root.FindModal(), a);
    deep->modal = true;
    // A modal child takes precedence over its modal parent.
    EXPECT_EQ(root.FindModal(), deep);
    b->modal = true;
    // A later sibling wins over the whole earlier branch, however deep that branch goes.
    EXPECT_EQ(root.FindModal(), b);
}

TEST(WidgetTree, DeletedWidgetsLeaveNoFocusCaptureOrLinks) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Recorder* a = new Recorder(0, 0, 10, 10, &root);
    Recorder* b = new Recorder(20, 0, 10, 10, &root);
    Recorder* c = new Recorder(40, 0, 10, 10, &root);
    // The content reaches to the right edge of the furthest child, 40 + 10. It is measured again
    // on removal: 10 with only a left, and 0 with none.
    EXPECT_EQ(root.m_iContentWidth, 50);
    g_pFocusWidget = b;
    g_bMouseCaptured = 1;
    g_pMouseCapture = b;
    // Deleting b must clear the global pointers to it, or the next frame would use freed memory;
    // the flag goes along with the capture pointer.
    root.RemoveChild(b, true);
    EXPECT_EQ(g_pFocusWidget, nullptr);
    EXPECT_EQ(g_pMouseCapture, nullptr);
    EXPECT_EQ(g_bMouseCaptured, 0);
    EXPECT_EQ(a->m_pNext, c);

    // Not deleted, so c is unlinked completely and the test has to delete it.
    root.RemoveChild(c, false);
    EXPECT_EQ(c->m_pNext, nullptr);
    EXPECT_EQ(c->m_pParent, nullptr);
    EXPECT_EQ(root.m_iContentWidth, 10);
    // An id that no child has removes nothing and reports false.
    EXPECT_FALSE(root.RemoveChildById(77, true));
    delete c;

    a->m_iId = 5;
    EXPECT_TRUE(root.RemoveChildById(5, true));
    EXPECT_EQ(root.m_pFirstChild, nullptr);
    EXPECT_EQ(root.m_iContentWidth, 0);
}

TEST(WidgetTree, ClipBoxesIntersect) {
    const struct {
        Q7Rect a, b, out;
    } cases[] = {
        {{0, 0, 100, 100}, {50, 20, 100, 100}, {50, 20, 50, 80}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {{5, 5, 10, 10}, {0, 0, 100, 100}, {5, 5, 10, 10}},
    };
    // In the first case the boxes share x 50 to 100 and y 20 to 100, giving 50 x 80. In the second
    // they don't meet, and the size becomes 0 rather than negative.
    for (const auto& c : cases) {
        Q7Rect r = c.a;
        Q7Rect_Intersect(&r, c.b);
        EXPECT_EQ(r.w, c.out.w);
        EXPECT_EQ(r.h, c.out.h);
        // The position of an empty box is left open, so it is compared only when there is a width.
        if (c.out.w) {
            EXPECT_EQ(r.x, c.out.x);
            EXPECT_EQ(r.y, c.out.y);
        }
    }
}

TEST(GuiFrame, EmptyRootDrawsNothingAndSendsNoEvent) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Recorder cursor(0, 0, 32, 32);
    g_pGuiCursor = &cursor;
    g_bGuiCursor = 1;
    // Button and cursor are both set, so it is the lack of children alone that keeps the frame
    // idle.
    GuiScope::Mouse(10, 10, 1);
    Q7Gui_Frame(&root);
    EXPECT_FALSE(root.drawn);
    EXPECT_FALSE(cursor.drawn);
    EXPECT_TRUE(root.events.empty());
}

TEST(GuiFrame, HoveredGetsButtonsAndModalGetsClicksOutside) {
    GuiScope scope;
    Recorder root(0, 0, 640, 480);
    Recorder* panel = new Recorder(100, 100, 50, 50, &root);
    Recorder cursor(0, 0, 32, 32);
    g_pGuiCursor = &cursor;
    g_bGuiCursor = 1;
    // No button is down, so the panel gets a mouse-over, and the cursor widget is moved to the
    // mouse before it is drawn.
    GuiScope::Mouse(120, 130, 0);
    Q7Gui_Frame(&root);
    EXPECT_TRUE(root.drawn);
    EXPECT_TRUE(cursor.drawn);
    EXPECT_EQ(cursor.m_iX, 120);
    EXPECT_EQ(panel->Count(Q7EV_MOUSEOVER), 1);
    GuiScope::Mouse(120, 130, 1);
    Q7Gui_Frame(&root);
    GuiScope::Mouse(120, 130, 2);
    Q7Gui_Frame(&root);
    EXPECT_EQ(panel->Count(Q7EV_LBUTTON), 1);
    EXPECT_EQ(panel->Count(Q7EV_RBUTTON), 1);

    panel->modal = true;
    // This point is on the root but outside the panel. While the panel is modal the press goes to
    // it as a click outside, and the root gets no button event of its own.
    GuiScope::Mouse(10, 10, 1);
    Q7Gui_Frame(&root);
    EXPECT_EQ(panel->Count(Q7EV_CLICKOUTSIDE), 1);
    EXPECT_EQ(root.Count(Q7EV_LBUTTON), 1);  // only the panel's, passed up
}

}  // namespace

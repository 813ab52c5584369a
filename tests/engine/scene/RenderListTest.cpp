/*
 * Pins down who deletes a render object, when, and in what order the list visits the rest. Fake
 * objects write a letter and their name to a shared log: U for update, R for render and ~ for
 * destruction. Comparing that log shows both the order and the lifetime of objects that no longer
 * exist. The fixture clears the log before a test and empties the list after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7RenderList.h"

namespace {

std::vector<std::string> g_log;

// Can disturb the list from inside its own Update in two ways: by flagging itself for the list to
// reap, or by deleting another object outright behind the list's back.
class FakeObject : public CRenderObject {
public:
    FakeObject(std::string name, int type = 0) : m_name(std::move(name)), m_type(type) {}
    ~FakeObject() override { g_log.push_back("~" + m_name); }
    void Render() override { g_log.push_back("R" + m_name); }
    void Update() override {
        g_log.push_back("U" + m_name);
        if (m_deleteOnUpdate) m_bDelete = 1;
        if (m_victim) {
            // The pointer is cleared after the delete, so a later Update does not delete the same
            // object twice.
            delete m_victim;
            m_victim = nullptr;
        }
    }
    int GetType() const override { return m_type; }

    bool m_deleteOnUpdate = false;
    CRenderObject* m_victim = nullptr;  // deleted directly during Update

private:
    std::string m_name;
    int m_type;
};

// Like the scene objects: joins a list when built, leaves it when destroyed.
class SelfListedObject : public FakeObject {
public:
    SelfListedObject(CRenderList& list, std::string name) : FakeObject(std::move(name)), m_list(list) {
        m_list.Append(this);
    }
    // Also runs when the list itself is deleting the object, so Remove gets called from inside the
    // list's own bulk deletion and must not upset that walk.
    ~SelfListedObject() override { m_list.Remove(this); }

private:
    CRenderList& m_list;
};

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Deletes leftovers while the list still exists, because self-listed objects call back into it
    // from their destructors.
    void TearDown() override { list.RemoveAndDeleteAllObjects(); }
    CRenderList list;
};

TEST_F(RenderListTest, DrawsAndUpdatesInInsertionOrder) {
    list.Append(new FakeObject("A"));
    list.Append(new FakeObject("B"));
    list.Update();
    list.Render();
    EXPECT_EQ(g_log, (std::vector<std::string>{"UA", "UB", "RA", "RB"}));
    EXPECT_EQ(list.ObjectCount(), 2);
}

TEST_F(RenderListTest, ObjectFlaggedInItsUpdateIsReapedInTheSamePass) {
    auto* a = new FakeObject("A");
    a->m_deleteOnUpdate = true;
    list.Append(a);
    list.Append(new FakeObject("B"));
    list.Update();
    list.Render();
    // "~A" comes before "UB": a flagged object is destroyed right after its own update, not at the
    // end of the pass, and is never rendered.
    EXPECT_EQ(g_log, (std::vector<std::string>{"UA", "~A", "UB", "RB"}));
    EXPECT_EQ(list.ObjectCount(), 1);
}

TEST_F(RenderListTest, DeleteByKindKeepsTheOthersInOrder) {
    list.Append(new FakeObject("T1", 2));
    list.Append(new FakeObject("B1", 1));
    list.Append(new FakeObject("T2", 2));
    list.Append(new FakeObject("B2", 1));
    list.DeleteAllTexts();
    EXPECT_EQ(list.ObjectCount(), 2);
    // Drops the "~" entries of the two deleted texts, so the log holds only what Render adds.
    g_log.clear();
    list.Render();
    EXPECT_EQ(g_log, (std::vector<std::string>{"RB1", "RB2"}));
    list.DeleteAllBMPs();
    EXPECT_EQ(list.ObjectCount(), 0);
}

TEST_F(RenderListTest, BulkDeletionOnlyUnlinksObjectsTheListDoesNotOwn) {
    // Lives on the stack, so deleting it would be an error. With m_bNotOwned set, the list may
    // only unlink it.
    FakeObject panel("P", 5);
    panel.m_bNotOwned = 1;
    list.Append(&panel);
    list.Append(new FakeObject("A"));
    // A null entry must neither crash the bulk deletion nor remain in the list.
    list.Append(nullptr);
    list.RemoveAndDeleteAllObjects();
    EXPECT_EQ(list.ObjectCount(), 0);
    EXPECT_TRUE(list.Objects().empty());
    EXPECT_EQ(g_log, (std::vector<std::string>{"~A"}));

    panel.m_bDelete = 1;  // reaping unlinks it too, without deleting
    list.Append(&panel);
    // Has to unlink the panel before the test returns, since TearDown walks the list after the
    // panel is gone.
    list.Update();
    EXPECT_EQ(list.ObjectCount(), 0);
}

TEST_F(RenderListTest, SelfListedObjectsLeaveOnDirectDeleteAndSurviveBulkDelete) {
    auto* a = new SelfListedObject(list, "A");
    auto* b = new SelfListedObject(list, "B");
    new SelfListedObject(list, "C");
    delete b;
    EXPECT_EQ(list.ObjectCount(), 2);
    // b no longer points to an object, so only its address may be compared. The same holds for a
    // below.
    EXPECT_FALSE(list.Contains(b));
    g_log.clear();
    list.Render();
    EXPECT_EQ(g_log, (std::vector<std::string>{"RA", "RC"}));

    list.RemoveAndDeleteAllObjects();
    EXPECT_EQ(list.ObjectCount(), 0);
    EXPECT_FALSE(list.Contains(a));
}

TEST_F(RenderListTest, DeletingTheNextObjectDuringUpdateIsSafe) {
    auto* a = new FakeObject("A");
    list.Append(a);
    // B sits right after A in the list, so A's update removes the very entry the walk would visit
    // next. C must still get exactly one update.
    a->m_victim = new SelfListedObject(list, "B");
    list.Append(new FakeObject("C"));
    list.Update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"UA", "~B", "UC"}));
    EXPECT_EQ(list.ObjectCount(), 2);
    EXPECT_EQ(list.Objects().size(), 2u);  // the hole is dropped after the walk
}

TEST_F(RenderListTest, FreeImageDeletesOnlyItsOwnListsPicture) {
    CRenderList other;
    CQ7Image* mine = list.LoadImage("a.bmp", nullptr, 0xFF000000u);
    CQ7Image* theirs = other.LoadImage("b.bmp", nullptr, 0xFF000000u);
    CQ7Image* p = theirs;
    // The picture belongs to the other list, so it stays alive there, yet the caller's pointer is
    // set to null all the same.
    list.FreeImage(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(other.ImageCount(), 1);
    list.FreeImage(&mine);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(list.ImageCount(), 0);
    // mine is already null here, so a repeated free must do nothing.
    list.FreeImage(&mine);
    other.FreeImages();
}

TEST(RenderSplitScreen, StoresBothValues) {
    Q7Render_SetSplitScreen(1, 1);
    EXPECT_EQ(g_bSplitScreen, 1);
    // Puts the global back to 0 for tests that run later in the same process.
    Q7Render_SetSplitScreen(0, 0);
    EXPECT_EQ(g_bSplitScreen, 0);
}

}  // namespace

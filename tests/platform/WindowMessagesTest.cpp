/*
 * Drives the platform's window and message layer through a fake backend, without a display. Native
 * events are queued on the backend or signals raised, and messages are posted; Drain then pumps
 * the queue, and the window procedures note what reaches them in g_seen. Messages of creation and
 * destruction arrive there directly, without a pump. Several tests therefore clear g_seen at a
 * chosen point, to separate such messages from those under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/fake_window_backend.h"
#include "platform/text_cp1252.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace {

using platform::Message;
using platform::MessageLong;
using platform::MessageParam;
using platform::WindowHandle;
namespace msg = platform::msg;

struct Seen {
    WindowHandle window;
    uint32_t id;
    MessageParam wParam;
};
std::vector<Seen> g_seen;
WindowHandle g_child = 0;

// Notes the message before passing it on, so the close message stands in the list ahead of the
// destruction that the default procedure answers it with.
MessageLong RecordProc(WindowHandle w, uint32_t m, MessageParam wp, MessageLong lp) {
    g_seen.push_back({w, m, wp});
    return platform::DefaultWindowProc(w, m, wp, lp);
}

// Creates a child window while handling its own create message.
MessageLong ParentProc(WindowHandle w, uint32_t m, MessageParam wp, MessageLong) {
    g_seen.push_back({w, m, wp});
    if (m == msg::kCreate) {
        platform::WindowDesc desc;
        desc.className = "Record";
        g_child = platform::CreateWindow(desc);
    }
    return 0;
}

class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        g_child = 0;
        // A class name can be registered only once, so this also requires that the previous test's
        // registration is gone.
        ASSERT_TRUE(platform::RegisterWindowClass("Record", RecordProc));
    }
    WindowHandle Make(int w = 640, int h = 480) {
        platform::WindowDesc desc;
        desc.className = "Record";
        desc.width = w;
        desc.height = h;
        return platform::CreateWindow(desc);
    }
    // Dispatches what is waiting and returns the ids in order. It stops at an empty queue or at
    // the quit message, which is neither returned nor dispatched.
    std::vector<uint32_t> Drain() {
        std::vector<uint32_t> ids;
        Message m;
        while (platform::PeekMessage(&m, true) && m.id != msg::kQuit) {
            ids.push_back(m.id);
            platform::DispatchMessage(m);
        }
        return ids;
    }
    // A member, so that each test starts with its own backend and loses it at the end.
    platform::FakeWindowBackend backend;
};

TEST_F(WindowMessages, CreationSendsCreateThenSizeAndNestedCreationCompletesInside) {
    ASSERT_TRUE(platform::RegisterWindowClass("Parent", ParentProc));
    EXPECT_FALSE(platform::RegisterWindowClass("Parent", ParentProc));
    platform::WindowDesc desc;
    desc.className = "Parent";
    desc.width = 800;
    desc.height = 600;
    WindowHandle parent = platform::CreateWindow(desc);
    ASSERT_NE(parent, 0u);
    // The child's handle is already set because the parent's create message was handled before
    // CreateWindow returned.
    ASSERT_NE(g_child, 0u);
    // parent create, child create, child size, parent size
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0].window, parent);
    EXPECT_EQ(g_seen[0].id, msg::kCreate);
    EXPECT_EQ(g_seen[1].window, g_child);
    EXPECT_EQ(g_seen[1].id, msg::kCreate);
    EXPECT_EQ(g_seen[2].id, msg::kSize);
    EXPECT_EQ(g_seen[3].window, parent);
    EXPECT_EQ(g_seen[3].id, msg::kSize);

    EXPECT_TRUE(platform::DestroyWindow(g_child));
    EXPECT_EQ(g_seen.back().id, msg::kDestroy);
    EXPECT_FALSE(platform::IsWindow(g_child));
    platform::WindowDesc unknown;
    unknown.className = "Nope";
    // Handle 0 stands for no window, here because the class is unknown.
    EXPECT_EQ(platform::CreateWindow(unknown), 0u);
}

TEST_F(WindowMessages, PostedMessagesComeInOrderThenQuitWhichStaysPosted) {
    WindowHandle w = Make();
    platform::PostMessage(w, msg::kUser + 1);
    platform::PostQuitMessage(3);
    platform::PostQuitMessage(7);  // the first code holds
    // Posted after the quit, yet delivered before it: quit waits until the other messages are
    // gone.
    platform::PostMessage(w, msg::kUser + 2);
    // No window has this handle, so the post is refused and nothing is queued.
    EXPECT_FALSE(platform::PostMessage(999, msg::kUser));

    Message m;
    // Looking without removing leaves the message in place, so the GetMessage below returns the
    // same one.
    ASSERT_TRUE(platform::PeekMessage(&m, false));
    EXPECT_EQ(m.id, msg::kUser + 1);
    ASSERT_TRUE(platform::GetMessage(&m));
    EXPECT_EQ(m.id, msg::kUser + 1);
    ASSERT_TRUE(platform::GetMessage(&m));
    EXPECT_EQ(m.id, msg::kUser + 2);
    // GetMessage returns false for quit and goes on doing so, with the first exit code, 3, in
    // wParam. A nested loop that meets it thus does not hide it from the outer one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(platform::GetMessage(&m));
        EXPECT_EQ(m.id, msg::kQuit);
        EXPECT_EQ(m.wParam, 3u);
    }
    EXPECT_TRUE(platform::QuitPosted());
}

TEST_F(WindowMessages, MessagesForDestroyedWindowsAreDropped) {
    WindowHandle w = Make();
    platform::PostMessage(w, msg::kUser);
    platform::DestroyWindow(w);
    // Cleared after the destruction, which is itself recorded; from here only the posted message
    // could appear.
    g_seen.clear();
    Drain();
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowMessages, EveryKindOfCloseRequestGivesExactlyOneCloseMessage) {
    WindowHandle w = Make();
    // The pixel format gives the window its surface, which a termination signal needs to find the
    // window to close.
    ASSERT_TRUE(platform::SetPixelFormat(w, platform::GLPixelRequest{}));
    platform::NativeEvent close;
    close.kind = platform::NativeEvent::kCloseRequest;
    close.window = w;
    backend.Queue(close);
    backend.Queue(close);
    // raise returns only after the signal handler has run, so all four requests, two native and
    // two by signal, are pending before the first message is taken.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    auto ids = Drain();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), msg::kClose), 1);
    // The default procedure destroyed the window on its close message.
    EXPECT_FALSE(platform::IsWindow(w));
}

TEST_F(WindowMessages, TerminationSignalAloneClosesTheWindowWithASurface) {
    // This window comes first but has no surface, so the signal must pass it over.
    Make();
    WindowHandle frame = Make();
    ASSERT_TRUE(platform::SetPixelFormat(frame, platform::GLPixelRequest{}));
    std::raise(SIGTERM);
    // Drops the creation messages. The close message is still to come, as the signal is turned
    // into one only while the queue is pumped.
    g_seen.clear();
    Drain();
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].window, frame);
    EXPECT_EQ(g_seen[0].id, msg::kClose);
}

TEST_F(WindowMessages, KeysBecomeKeyCharacterAndSystemKeyMessagesInOrder) {
    WindowHandle w = Make();
    auto key = [&](platform::NativeEvent::Kind kind, int vk, bool alt = false) {
        platform::NativeEvent e;
        e.kind = kind;
        e.window = w;
        e.key = vk;
        e.alt = alt;
        backend.Queue(e);
    };
    platform::NativeEvent text;
    text.kind = platform::NativeEvent::kText;
    text.window = w;
    // Ten bytes hold four characters. Three become single bytes, 'a', 0xE9 and 0x80 for the euro;
    // the last has no place in code page 1252 and yields no message.
    text.text = "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD";  // a, e acute, euro, a CJK sign
    key(platform::NativeEvent::kKeyDown, 'A');
    backend.Queue(text);
    key(platform::NativeEvent::kKeyUp, 'A');
    // No text event goes with Return: its character message, 13, is made from the key itself.
    key(platform::NativeEvent::kKeyDown, platform::vk::kReturn);
    key(platform::NativeEvent::kKeyUp, platform::vk::kReturn);
    // With Alt held, the key becomes a system key and gives no character. F10 is a system key even
    // without Alt.
    key(platform::NativeEvent::kKeyDown, 'X', true);
    key(platform::NativeEvent::kKeyDown, platform::vk::kF10);
    key(platform::NativeEvent::kKeyUp, platform::vk::kF10);
    Drain();
    std::vector<std::pair<uint32_t, MessageParam>> got;
    // The id range keeps key and character messages and leaves out those of the window's creation.
    for (const Seen& s : g_seen)
        if (s.id >= msg::kKeyDown && s.id <= msg::kSysKeyUp) got.push_back({s.id, s.wParam});
    std::vector<std::pair<uint32_t, MessageParam>> want = {
        {msg::kKeyDown, 'A'},          {msg::kChar, 'a'},           {msg::kChar, 0xE9},
        {msg::kChar, 0x80},            {msg::kKeyUp, 'A'},          {msg::kKeyDown, 13},
        {msg::kChar, 13},              {msg::kKeyUp, 13},           {msg::kSysKeyDown, 'X'},
        {msg::kSysKeyDown, platform::vk::kF10}, {msg::kSysKeyUp, platform::vk::kF10}};
    EXPECT_EQ(got, want);
}

TEST_F(WindowMessages, SettingAPixelFormatRecreatesTheSurfaceAndReportsItsValues) {
    WindowHandle w = Make(320, 200);
    // Refuses whatever asks for alpha bits, as the default request does, so the first attempt
    // fails and the second, with alpha 0, succeeds.
    backend.acceptFormat = [](const platform::GLPixelRequest& r) { return r.alpha == 0; };
    platform::GLPixelRequest withAlpha;
    EXPECT_FALSE(platform::SetPixelFormat(w, withAlpha));
    platform::GLPixelRequest noAlpha;
    noAlpha.alpha = 0;
    ASSERT_TRUE(platform::SetPixelFormat(w, noAlpha));
    ASSERT_TRUE(platform::CreateGLContext(w));
    EXPECT_EQ(platform::GetPixelValues(w).alpha, 0);
    EXPECT_EQ(platform::GetPixelValues(w).depth, 24);
    int cw = 0, ch = 0;
    // The client size must survive the making of a new surface.
    ASSERT_TRUE(platform::GetClientSize(w, &cw, &ch));
    EXPECT_EQ(cw, 320);
    EXPECT_EQ(ch, 200);
    // The refused request counts as well.
    EXPECT_EQ(backend.formatRequests.size(), 2u);
    platform::ShowWindow(w, true);
    EXPECT_TRUE(backend.IsVisible(w));
    platform::DestroyWindow(w);
    EXPECT_FALSE(backend.HasSurface(w));
}

TEST(TextCp1252, ConvertsUtf8AndDropsWhatItCannotShow) {
    // Two-byte sequences whose characters have the same number in code page 1252: U+00F1 gives
    // 0xF1, U+00BF gives 0xBF.
    EXPECT_EQ(platform::Utf8ToCp1252("\xC3\xB1\xC2\xBF"), "\xF1\xBF");
    // Characters that move: the opening quote U+201C becomes 0x93 and U+0178 becomes 0x9F.
    EXPECT_EQ(platform::Utf8ToCp1252("\xE2\x80\x9C" "x" "\xC5\xB8"), "\x93x\x9F");
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    // The lone lead byte is dropped without taking the b along.
    EXPECT_EQ(platform::Utf8ToCp1252("\xC3" "b\xF0\x9F\x98\x80"), "b");  // broken, emoji
    // Code page 1252 assigns no character to 0x81, and 0 reports that.
    EXPECT_EQ(platform::CodePointToCp1252(0x81), 0);
}

}  // namespace

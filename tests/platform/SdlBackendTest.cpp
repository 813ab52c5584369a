// The SDL backend under the test X server: native events become messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace {

namespace msg = platform::msg;

std::vector<platform::Message> g_got;

// Records each message and handles none. As a close request is not passed on to the default
// procedure, the window survives it, and a second close message would still be recorded.
platform::MessageLong Record(platform::WindowHandle w, uint32_t m, platform::MessageParam wp,
                             platform::MessageLong lp) {
    g_got.push_back({w, m, wp, lp});
    return 0;
}

// SDL events name their window by SDL's own id, not by the platform's handle, so the id is looked
// up by title among 1 to 999. The title must therefore be unique; 0 means not found.
Uint32 NativeIdOf(const char* title) {
    for (Uint32 id = 1; id < 1000; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && std::strcmp(SDL_GetWindowTitle(w), title) == 0) return id;
    }
    return 0;
}

// Peeks before removing, so that a quit message ends the loop without being taken out by it.
void Drain() {
    platform::Message m;
    while (platform::PeekMessage(&m, false) && m.id != msg::kQuit) {
        platform::PeekMessage(&m, true);
        platform::DispatchMessage(m);
    }
}

TEST(SdlBackend, CloseBoxAndQuitGiveOneCloseAndKeysArriveAsVirtualKeys) {
    ASSERT_TRUE(platform::RegisterWindowClass("SdlRecord", Record));
    platform::WindowDesc desc;
    desc.className = "SdlRecord";
    desc.title = "sdl-backend-test";
    desc.width = 64;
    desc.height = 48;
    const platform::WindowHandle window = platform::CreateWindow(desc);
    ASSERT_TRUE(platform::SetPixelFormat(window, platform::GLPixelRequest{}));
    ASSERT_TRUE(platform::CreateGLContext(window));
    const Uint32 id = NativeIdOf("sdl-backend-test");
    ASSERT_NE(id, 0u);
    // Messages from the window's creation are delivered and forgotten here, leaving only those of
    // the pushed events to compare.
    Drain();
    g_got.clear();

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.scancode = SDL_SCANCODE_INSERT;
    e.key.keysym.sym = SDLK_INSERT;
    // SDL copies the event into its queue, so e may be altered and pushed again.
    SDL_PushEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_Q;
    e.key.keysym.sym = SDLK_a;  // a layout where the Q key prints 'a'
    SDL_PushEvent(&e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    // These two UTF-8 bytes are one letter, n with tilde, and must arrive as the single character
    // 0xF1.
    std::strcpy(text.text.text, "\xC3\xB1");
    SDL_PushEvent(&text);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    // SDL itself follows the closing of the last window with a quit event, so the pair stands for
    // one request by the user and must give one close message.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Drain();

    std::vector<std::pair<uint32_t, platform::MessageParam>> keys;
    for (const auto& m : g_got)
        if (m.id == msg::kKeyDown || m.id == msg::kChar) keys.push_back({m.id, m.wParam});
    // The second key is 'A' although the scancode says Q: the layout's symbol decides the virtual
    // key.
    const std::vector<std::pair<uint32_t, platform::MessageParam>> want = {
        {msg::kKeyDown, platform::vk::kInsert}, {msg::kKeyDown, 'A'}, {msg::kChar, 0xF1}};
    EXPECT_EQ(keys, want);
    EXPECT_EQ(std::count_if(g_got.begin(), g_got.end(),
                            [](const platform::Message& m) { return m.id == msg::kClose; }),
              1);
    platform::ResetWindowSystem();
}

}  // namespace

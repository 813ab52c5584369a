#include "platform/sdl_video.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/crash_handler.h"

namespace platform {
namespace detail {
namespace {

// Xlib ends the process through exit() when the display goes away, and the
// exit handlers then tear the windows down over the dead connection (where
// SDL waits for ever). End at once instead, with one line: every file the
// programs write is replaced whole, so none is left half written.
[[noreturn]] void DisplayLost(const char* why) {
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%s: %s; ending\n", ProgramName(), why);
    if (n > 0) {
        const ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
        (void)written;
    }
    _exit(1);
}

int OnConnectionLost(Display* display) {
    char why[256];
    std::snprintf(why, sizeof why, "the display %s is gone (the X server ended or closed the connection)",
                  display ? DisplayString(display) : "");
    DisplayLost(why);
}

// An X error nobody waited for (SDL and Mesa install their own around the
// requests that may fail): a window destroyed under the program, mostly.
int OnXError(Display*, XErrorEvent* error) {
    char why[256];
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        std::snprintf(why, sizeof why, "the window was destroyed under it (X error %d, request %d)",
                      error->error_code, error->request_code);
    else
        std::snprintf(why, sizeof why, "X error %d on request %d", error->error_code, error->request_code);
    DisplayLost(why);
}

}  // namespace

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Termination signals are the window layer's own (one close message).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        // A write to a server that ended then fails instead of killing the
        // process unannounced, and the connection's end reaches OnConnectionLost.
        signal(SIGPIPE, SIG_IGN);
        XSetIOErrorHandler(OnConnectionLost);
        XSetErrorHandler(OnXError);
    }
    return true;
}

}  // namespace detail
}  // namespace platform

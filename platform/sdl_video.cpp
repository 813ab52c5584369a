#include "platform/sdl_video.h"

#include <SDL.h>

namespace platform {
namespace detail {

bool AcquireVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ReleaseVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace detail
}  // namespace platform

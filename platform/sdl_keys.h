#pragma once
// SDL key codes to Windows virtual keys (platform internal).
#include <SDL.h>

namespace platform {
namespace detail {

// 0 when the key has no virtual key.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);
SDL_Scancode ScancodeFromVirtualKey(int virtualKey);

}  // namespace detail
}  // namespace platform

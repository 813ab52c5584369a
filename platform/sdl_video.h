#pragma once
// Shared use of SDL's video subsystem inside the platform layer. Every user
// acquires it before creating a window and releases it afterwards; the last
// release shuts the subsystem down.

namespace platform {
namespace detail {

// True when the video subsystem is up (after a display was found).
bool AcquireVideo();
void ReleaseVideo();

}  // namespace detail
}  // namespace platform

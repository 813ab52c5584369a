#pragma once
// SDL's video subsystem inside the platform layer: started on first use and
// kept for the rest of the process.

namespace platform {
namespace detail {

// True when the video subsystem is up (a display was found).
bool EnsureVideo();

}  // namespace detail
}  // namespace platform

#pragma once
// Starting another program in place of this process (the exec call).
#include <string>

namespace platform {

// The running executable's absolute path as the kernel reports it (not
// argv[0]); "" when it cannot be read.
std::string ExecutablePath();
// Its folder, without a trailing separator; "" when unknown.
std::string ExecutableFolder();

// Replaces this process with the program at `path`, given its path as the
// only argument, the same environment and the same working folder; no search
// along PATH. SDL is shut down and every descriptor above 2 is set to close
// on exec first. Returns only when the exec failed, with the system's reason.
bool ReplaceProcess(const std::string& path, std::string* reason);

}  // namespace platform

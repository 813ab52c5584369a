#pragma once
// One running copy per user: a lock on a file under the user's runtime
// folder ($XDG_RUNTIME_DIR), else the temporary folder.

namespace platform {

// Takes the lock "<name>.lock" (in the temporary folder "<name>-<uid>.lock")
// under folder, or under the default folder when folder is null. True for
// the first copy, which holds the lock until ReleaseSingleInstance or its
// end; false when another process holds it or the file cannot be opened.
bool AcquireSingleInstance(const char* name, const char* folder = nullptr);

void ReleaseSingleInstance();

}  // namespace platform

#pragma once
// One running copy per data folder: a lock on a file named after the
// folder's real path, under the user's runtime folder ($XDG_RUNTIME_DIR),
// else the temporary folder. Two data folders never share a lock.
#include <string>

namespace platform {

// The lock file of a data folder: "<runtime>/<name>-<key>.lock", or
// "<tmp>/<name>-<uid>-<key>.lock" without a runtime folder; the key is a
// hash of the folder's real path (of the path as given when it has none).
std::string InstanceLockPath(const char* name, const char* dataFolder);

enum class InstanceLock {
    kTaken,     // this copy holds it until ReleaseSingleInstance or its end
    kHeld,      // another process holds it
    kNoLockFile,  // the file cannot be opened or locked: nothing is known
};
// Takes the lock at path (once taken, later calls are kTaken).
InstanceLock AcquireInstanceLock(const std::string& path);

void ReleaseSingleInstance();

}  // namespace platform

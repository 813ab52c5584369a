#pragma once
// The sample data kit for tests. One kit per build folder is generated on
// first use (under a lock, so parallel tests share it) and regenerated when
// the generator's sources change; a test folder gets symbolic links to its
// top-level files and folders. Files the game writes (setup.ini, system.cfg,
// record.dat, sav\, rep\, screenshots\) land in the test folder itself:
// never write into a linked kit folder.
#include <string>
#include <vector>

namespace testkit {

// The shared kit's folder (generated when missing or out of date); empty
// with a message on failure.
std::string SharedKit(std::string* error = nullptr);

// Links the shared kit into `folder` (the current folder when empty). A
// file already present in `folder` (a test's own system.cfg, setup.ini) is
// kept. False with a message on failure.
bool LinkInto(const std::string& folder = "", std::string* error = nullptr);

}  // namespace testkit

#pragma once
// Safe target paths: a stored entry name placed under a target folder.
#include <string>
#include <vector>

// Splits a stored name on both separators; false for an empty name or a
// component that is empty, ".", "..", or holds a drive colon.
bool TargetPath_Split(const char* stored, std::vector<std::string>* parts);

// Creates the folders of `folder` (failures ignored) and then, without
// following symbolic links, the entry's folders inside it; opens the last
// component for writing (created, emptied). Returns the file handle, or -1;
// *parent receives a handle on the file's folder (closed by the caller).
int TargetPath_Create(const std::string& folder, const std::vector<std::string>& parts, int* parent);

#pragma once
// Cached directories of ZIP archives: each archive's member table is read
// once (again only when the file's size or time changes), so opening a member
// does not rescan the archive. Safe to call from several threads.
#include <cstdint>
#include <string>

struct Q7ZipMember {
    uint64_t dirOffset = 0;  // minizip's position of the member in the directory
    uint64_t index = 0;
};

// Finds `name` in the archive at `hostPath`: ASCII letters compared without
// case, '/' equal to '\', the first match in directory order; names of 256
// characters or more never match. False when the archive or member is missing.
bool Q7Zip_FindMember(const std::string& hostPath, const char* name, Q7ZipMember* member);

// Drops every cached directory.
void Q7Zip_ClearCache();

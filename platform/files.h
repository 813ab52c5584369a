#pragma once
// Files and paths. Every file the program opens goes through this mapper:
// "\" and "/" both separate, each component is matched against the folder's
// entries without regard to ASCII case, and a drive prefix ("c:\") maps to a
// configurable folder (none by default, so such paths do not exist).
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// Folder that stands for the root of drive C; empty (the default) means none.
void SetDriveRootFolder(const std::string& folder);
const std::string& DriveRootFolder();

// Paths the program names itself ("system.cfg", "c:\system.cfg",
// "screenshots\scr.tga"). A leading separator without a drive means the
// current folder. False when the path cannot be mapped (drive with no root).
bool MapPath(const char* gamePath, std::string* hostPath);

// Names read from data files: never leave the current (data) folder.
// ".." components and drive prefixes are refused; leading separators are
// dropped, so "\fonts\a.tga" means "fonts/a.tga" under the current folder.
bool MapDataPath(const char* name, std::string* hostPath);

// fopen over the mappers; null when unmapped or when the open fails.
FILE* OpenFile(const char* gamePath, const char* mode);
FILE* OpenDataFile(const char* name, const char* mode);

bool FileExists(const char* gamePath);
bool MakeDirectory(const char* gamePath);   // true when it exists afterwards
bool RemoveFile(const char* gamePath);
bool IsEnterableDirectory(const char* gamePath);  // a folder the program may enter
bool RemoveEmptyDirectory(const char* gamePath);  // false for a folder that is not empty
bool RenameFile(const char* fromGamePath, const char* toGamePath);

// Writes the whole content to a temporary file beside the target, flushes
// it and renames it over the target, so the target is either the old or the
// new content, never a partial file. False (target untouched) on failure.
bool ReplaceFile(const char* gamePath, const void* data, size_t size);

// Reads a whole file into out. False when it cannot be opened or read.
bool ReadWholeFile(const char* gamePath, std::string* out);

}  // namespace platform

// The level-map compiler: source "MAP" into the compiled "%s%s.2" file.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/Q7LevelMap.h"
#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"
#include "platform/files.h"

bool CLevelMap::Compile(const char* name, CQ7Pack* pack) {
    if (!name || !pack) return false;
    m_sName = name;
    CMFile source(name, pack);
    Q7SourceMap src;
    if (!Q7SourceMap_Parse(source.GetData(), source.GetData() ? source.GetSize() : 0, &src)) return false;
    Q7MapCacheFile cache;
    if (!Q7Map_BuildCache(src, &cache)) return false;
    // The source has been parsed and converted by now, so a bad source leaves the old geometry in
    // place.
    Free();
    // Building comes before writing, so the map can be drawn even when the write fails and the
    // result is false.
    Build(cache, pack);
    std::string folder = pack->GetFolder();
    // Only the directory call gets the trimmed name, "maps/" becoming "maps"; the file path below
    // needs the separator.
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    if (!folder.empty()) platform::MakeDirectory(folder.c_str());
    char path[600];
    std::snprintf(path, sizeof path, "%s%s.2", pack->GetFolder(), name);
    std::vector<uint8_t> bytes = Q7MapCache_Write(cache);
    return platform::ReplaceFile(path, bytes.data(), bytes.size());
}

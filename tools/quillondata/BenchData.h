#pragma once
// The benchmark's sample data: the files Quillon reads, as a list that the
// data kit merges into its tree (the members marked for the resource
// archive go into the one "vlmtdata.zrd") or that WriteBenchData writes
// alone.
#include <cstdint>
#include <string>
#include <vector>

namespace quillondata {

struct DataFile {
    std::string path;           // relative, "/" between folders
    std::vector<uint8_t> bytes;
    bool inArchive = false;     // a member of the resource archive, not a loose file
    // One of the engine's default resources (fonts, cursor, GUI pictures),
    // which the game's data has too: a kit that writes those keeps its own.
    bool engineDefault = false;
};

// The default fonts (the pixel font at sizes by name; two of them only in
// the archive), the cursor, the GUI buttons, the test pictures ("WAVES.TGA"
// 8-bit heights, "BUMPS_N.TGA" 24-bit normal map, "SKY.xp.dds" to
// "SKY.zn.dds" in DXT3), the logo scene's files (SceneData.h). With
// `withSettings`, a sample "system.cfg" too;
// never "setup.ini". The same bytes on every call.
std::vector<DataFile> Files(bool withSettings);

// The name of the resource archive in the benchmark's folder.
extern const char* const kArchiveName;

// Writes the files below `folder` (created when missing; a file there is
// refused): loose files as they are, archive members into kArchiveName.
// Each file is replaced atomically. False with *error on failure.
bool WriteBenchData(const std::string& folder, bool withSettings, std::string* error);

}  // namespace quillondata

/*
 * Gathers the benchmark's sample files as a list of paths and bytes and writes that list below a
 * folder. Fonts, pictures, scene files and optional settings are added in a fixed order. The
 * writer then sends each item to a loose file or to a ZIP held by the archive writer, which is
 * saved last. Loose files and the archive are both written under a temporary name and then
 * renamed. A failure stops the work at once, and files already replaced stay in place.
 */
#include "tools/quillondata/BenchData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tools/quillondata/SceneData.h"
#include "tools/fixtures/BenchPictures.h"
#include "tools/fixtures/ZipWriter.h"

namespace quillondata {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what makes this one visible to others, so that header must be included here.
const char* const kArchiveName = "VLMTDATA.ZRD";

namespace {

struct FontFile {
    const char* name;
    int scale;
    bool inArchive;
};

const FontFile kFonts[] = {
    {"Curfont/courier20.tga", 2, false},     {"Curfont/Tahoma8_zr.tga", 1, false},
    {"Curfont/Tahoma7_zr.tga", 1, false},    {"Curfont/Stop15_zr.tga", 2, false},
    {"Curfont/Zurich10_zr.tga", 1, false},   {"Curfont/Tahoma0875_zr.tga", 1, false},
    {"Curfont/Tahoma1100_zr.tga", 2, true},  {"Curfont/Tahoma1400_zr.tga", 2, true},
};

// The position in this table is also the face number given to MakeSkyFaceDds, so changing the
// order would put pictures under the wrong names.
const char* const kSkyFaces[6] = {"xp", "xn", "yp", "yn", "zp", "zn"};

// Bytes are taken as they stand, so the text must already have its CR LF line ends, as
// SampleConfig has.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A sample "system.cfg" in the benchmark's own lines.
std::string SampleConfig() {
    return "***********************************************\r\n** Config file\r\n"
           "** Sample settings of the benchmark's data\r\n"
           "***********************************************\r\n"
           "FullScreen: 0\r\nScrWd: 800\r\nScrHg: 600\r\nScrBPP: 32\r\nAntialising: 0\r\nWaitVBlank: 1\r\n"
           "************\r\nUseHWLights:      3\r\nLocalViewer:      1\r\nShaderDetail:     3\r\n"
           "FXPostPerturb:    0\r\nAltLighting:      0\r\nUseOcclFlares:    1\r\nUseARBVBO:        1\r\n"
           "************\r\nEND\r\n";
}

// Creates each folder above the file, outermost first: "a/b/c.tga" makes "a" and then "a/b" below
// root. The last part is left alone as the file name, and folders that exist are accepted. root
// itself must be there already.
bool MakeFolders(const std::string& root, const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string folder = root + "/" + relative.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed on every path, and its result counts because
    // buffered bytes may fail only then. The temporary name lies in the same folder, which keeps
    // the rename within one file system.
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::vector<DataFile> Files(bool withSettings) {
    std::vector<DataFile> files;
    for (const FontFile& f : kFonts) files.push_back({f.name, fixtures::MakePixelFontFile(f.scale), f.inArchive, true});
    files.push_back({"Curfont/cur_arrow2.tga", fixtures::MakeCursorTga(), false, true});
    files.push_back({"Graphics/BOTONES.TGA", fixtures::MakeGuiButtonsTga(), false, true});
    // Items without a fourth value keep engineDefault false, so they are not taken for resources
    // that another kit may supply itself.
    files.push_back({"WAVES.TGA", fixtures::MakeWavesTga(64), false});
    files.push_back({"BUMPS_N.TGA", fixtures::MakeNormalMapTga(64), false});
    for (int face = 0; face < 6; ++face)
        files.push_back({std::string("SKY.") + kSkyFaces[face] + ".dds", fixtures::MakeSkyFaceDds(face, 32), false});
    for (DataFile& f : SceneFiles()) files.push_back(std::move(f));
    if (withSettings) files.push_back({"system.cfg", Text(SampleConfig()), false});
    return files;
}

bool WriteBenchData(const std::string& folder, bool withSettings, std::string* error) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        *error = folder + " is not a folder";
        return false;
    }
    // Makes the last folder of the path only, so its parent must exist. EEXIST covers the folder
    // that the test above has let through.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder;
        return false;
    }
    fixtures::ZipWriter archive;
    for (const DataFile& f : Files(withSettings)) {
        if (f.inArchive) {
            archive.Add(f.path, f.bytes);
            continue;
        }
        if (!MakeFolders(folder, f.path) || !WriteAtomically(folder + "/" + f.path, f.bytes)) {
            *error = "cannot write " + folder + "/" + f.path;
            return false;
        }
    }
    // The archive is saved even when no member was added, and only after the loose files have
    // succeeded.
    const std::string archivePath = folder + "/" + kArchiveName;
    if (!archive.Save(archivePath + ".tmp") || std::rename((archivePath + ".tmp").c_str(), archivePath.c_str()) != 0) {
        *error = "cannot write " + archivePath;
        return false;
    }
    return true;
}

}  // namespace quillondata

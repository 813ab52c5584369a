#pragma once
// The benchmark's logo scene in its sample data: material scripts, the
// logo model at three levels of detail, its pictures, particle files,
// ambient light sets, the hum's sound shader and sound, and the three GPU
// program files. Every text file ends its lines with CR LF.
#include <array>
#include <string>
#include <vector>

#include "tools/quillondata/BenchData.h"
#include "tools/fixtures/ProgramFileWriter.h"
#include "tools/fixtures/ZrmWriter.h"

namespace quillondata {

// The scene's files (paths with "/"), all loose.
std::vector<DataFile> SceneFiles();

// The logo's node tree at a level of detail: 3 full (about 3,000
// triangles), 2 medium, 1 low. Built in the engine's frame, facing +z,
// about 240 units wide, centred on the origin.
fixtures::ZrmTree LogoTree(int level);
// Where the particle emitters of the logo stand (node positions, before
// the logo's own animation moves them): SPARKS, SMOKE, HAZE, PULSE.
struct EmitterPlace {
    const char* name;
    std::array<float, 3> position;
};
std::vector<EmitterPlace> LogoEmitters();

// Sections of "data2\q7gldl.prgc", "data2\q7_altlight.glslc" and
// "data2\q7_altlight_bump.glslc".
std::vector<fixtures::ProgramSection> ProgramSectionsDL();
std::vector<fixtures::ProgramSection> ProgramSectionsAltLight();
std::vector<fixtures::ProgramSection> ProgramSectionsAltLightBump();

// A text with each "\n" turned into CR LF.
std::string CrLf(const std::string& text);

}  // namespace quillondata

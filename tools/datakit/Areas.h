#pragma once
// The kit's areas, one source file each. To add an area: write
// `void Build<Name>(Kit&)` in its own file (Area<Name>.cpp), declare it here
// and add a row to the table in Areas.cpp. To add an archive to an area,
// write one function for it in that area's file and call it from the area's
// Build function. Keep each function about one archive or one folder.
#include <string>
#include <vector>

namespace datakit {

class Kit;

struct Area {
    const char* name;   // for `q7kit --only name,...` and Generate()'s subsets
    const char* about;  // one line for `q7kit --list`
    void (*build)(Kit&);
};

// Every area in the order they run (later areas may add to earlier archives).
const std::vector<Area>& Areas();
const Area* FindArea(const char* name);
inline const Area* FindArea(const std::string& name) { return FindArea(name.c_str()); }

void BuildSettings(Kit& kit);
void BuildFonts(Kit& kit);
void BuildTexts(Kit& kit);
void BuildAthletes(Kit& kit);
void BuildSounds(Kit& kit);
void BuildMusic(Kit& kit);
void BuildMenuDialogs(Kit& kit);
void BuildMenuScreens(Kit& kit);
void BuildResults(Kit& kit);
void BuildLoading(Kit& kit);
void BuildHud(Kit& kit);
void BuildModels(Kit& kit);
void BuildVenues(Kit& kit);
void BuildCeremonies(Kit& kit);
void BuildBench(Kit& kit);
void BuildThrows(Kit& kit);
void BuildThrowsJumps(Kit& kit);
void BuildTargets(Kit& kit);
void BuildTrack(Kit& kit);
void BuildCareer(Kit& kit);
void BuildDistance(Kit& kit);
void BuildHeights(Kit& kit);
void BuildMultiplayer(Kit& kit);
void BuildCareerScreens(Kit& kit);
void BuildSwimming(Kit& kit);

}  // namespace datakit

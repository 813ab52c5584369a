/*
 * Sorts the sample cabinets into groups for the tests. ValidSamples parses the README's list, and
 * the folder scans are then split against it: later members of a listed set, and whatever is left
 * over as damaged. Nothing is cached, so each call reads the README or the folder again.
 */
#include "tests/cab/SampleList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

std::string SamplePath(const std::string& cabinet) { return testsupport::TestDataPath("cab/" + cabinet); }

namespace {

// The README lists hidden-files.cab by the entries that follow its folder
// table; its header puts the file table further on, at two other entries,
// which are the ones the reader offers.
void FileTableWhereTheHeaderPutsIt(std::map<std::string, std::vector<SampleFile>>* samples) {
    const std::string empty = "d41d8cd98f00b204e9800998ecf8427e";
    auto hidden = samples->find("hidden-files.cab");
    // Replaces an entry but never adds one, so an unreadable README still gives an empty map.
    if (hidden != samples->end()) hidden->second = {{empty, 0, "hidden1.txt"}, {empty, 0, "hidden2.txt"}};
}

}  // namespace

std::map<std::string, std::vector<SampleFile>> ValidSamples() {
    std::map<std::string, std::vector<SampleFile>> samples;
    std::ifstream in(SamplePath("README.md"));
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        // A prefix test, so a fence with a language tag counts too. The first fence opens the list
        // and the second ends the parsing.
        if (line.rfind("```", 0) == 0) {
            if (inList) break;
            inList = true;
            continue;
        }
        if (!inList) continue;
        std::istringstream fields(line);
        std::string cabinet;
        SampleFile f;
        // Fields end at white space, names included. A blank line leaves cabinet empty and is
        // dropped below.
        fields >> cabinet >> f.md5 >> f.size >> f.name;
        if (!cabinet.empty()) samples[cabinet].push_back(f);
    }
    FileTableWhereTheHeaderPutsIt(&samples);
    return samples;
}

namespace {

std::vector<std::string> CabinetsInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SamplePath("")))
        if (entry.path().extension() == ".cab") names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting makes the lists repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsLaterSetMember(const std::string& name, const std::map<std::string, std::vector<SampleFile>>& valid) {
    // For "set_pt2.cab" the prefix is "set", and the name counts only if "set_pt1.cab" is in the
    // README list. The first member itself is excluded.
    size_t pt = name.rfind("_pt");
    return pt != std::string::npos && name.compare(pt, std::string::npos, "_pt1.cab") != 0 &&
           valid.count(name.substr(0, pt) + "_pt1.cab");
}

}  // namespace

std::vector<std::string> LaterSetMembers() {
    auto valid = ValidSamples();
    std::vector<std::string> later;
    for (const std::string& name : CabinetsInFolder())
        if (IsLaterSetMember(name, valid)) later.push_back(name);
    return later;
}

std::vector<std::string> EmptySamples() { return {"bad_nofiles.cab"}; }

std::vector<std::string> DamagedSamples() {
    auto valid = ValidSamples();
    const std::vector<std::string> empty = EmptySamples();
    std::vector<std::string> damaged;
    for (const std::string& name : CabinetsInFolder())
        if (!valid.count(name) && !IsLaterSetMember(name, valid) && name.rfind("search_", 0) != 0 &&
            std::find(empty.begin(), empty.end(), name) == empty.end())
            damaged.push_back(name);
    return damaged;
}

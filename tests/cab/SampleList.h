#pragma once
// The public sample cabinets: the expected files of the valid ones (from
// their README) and the names of the damaged ones.
#include <map>
#include <string>
#include <vector>

struct SampleFile {
    std::string md5;
    size_t size;
    std::string name; // with "/" between folders
};

// Cabinet name -> expected files, in README order.
std::map<std::string, std::vector<SampleFile>> ValidSamples();
// Members 2, 3, ... of a listed set "<name>_pt1.cab": every entry of theirs
// continues from an earlier cabinet.
std::vector<std::string> LaterSetMembers();
// Samples that hold a folder and no file: read with nothing to extract.
std::vector<std::string> EmptySamples();
// Every other .cab of the folder except the two that need a search for the
// header and the empty ones.
std::vector<std::string> DamagedSamples();
std::string SamplePath(const std::string& cabinet);

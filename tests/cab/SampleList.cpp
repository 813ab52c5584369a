#include "tests/cab/SampleList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

std::string SamplePath(const std::string& cabinet) { return testsupport::TestDataPath("cab/" + cabinet); }

std::map<std::string, std::vector<SampleFile>> ValidSamples() {
    std::map<std::string, std::vector<SampleFile>> samples;
    std::ifstream in(SamplePath("README.md"));
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inList) break;
            inList = true;
            continue;
        }
        if (!inList) continue;
        std::istringstream fields(line);
        std::string cabinet;
        SampleFile f;
        fields >> cabinet >> f.md5 >> f.size >> f.name;
        if (!cabinet.empty()) samples[cabinet].push_back(f);
    }
    return samples;
}

std::vector<std::string> DamagedSamples() {
    auto valid = ValidSamples();
    std::vector<std::string> damaged;
    for (const auto& entry : std::filesystem::directory_iterator(SamplePath(""))) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cab" || valid.count(name) || name.rfind("search_", 0) == 0) continue;
        damaged.push_back(name);
    }
    return damaged;
}

// q7quillondata <folder> [--settings]: writes the benchmark's sample data.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/quillondata/BenchData.h"

// Turns the command line into one WriteBenchData call and exits with 0 on success, 1 when that
// call fails or 2 when no folder was given.
int main(int argc, char** argv) {
    const char* folder = nullptr;
    bool settings = false;
    // The flag and the folder may come in either order; of several folders, the last wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settings") == 0)
            settings = true;
        else
            folder = argv[i];
    }
    if (!folder) {
        std::fprintf(stderr, "usage: q7quillondata <folder> [--settings]\n");
        return 2;
    }
    std::string error;
    if (!quillondata::WriteBenchData(folder, settings, &error)) {
        std::fprintf(stderr, "q7quillondata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

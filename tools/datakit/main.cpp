// q7kit: writes the sample data kit into a folder.
//   q7kit DIR                 the whole kit
//   q7kit --update DIR        only when DIR holds no kit of this version
//   q7kit --only a,b DIR      some areas (no stamp)
//   q7kit --list              the areas
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"

// The exit status is 0 when the kit is written, already up to date or only queried, 1 when
// generation fails and 2 for a bad command line. Arguments are taken left to right, so --list and
// --version end the run as soon as they are met.
int main(int argc, char** argv) {
    bool update = false;
    std::vector<std::string> areas;
    std::string target;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            for (const datakit::Area& a : datakit::Areas()) std::printf("%-12s %s\n", a.name, a.about);
            return 0;
        } else if (arg == "--version") {
            std::printf("%s\n", datakit::KitVersion());
            return 0;
        } else if (arg == "--update") {
            update = true;
        } else if (arg == "--only" && i + 1 < argc) {
            // The names are the next argument, which ++i consumes; --only in last place falls
            // through to the usage message.
            const std::string list = argv[++i];
            for (size_t at = 0; at <= list.size();) {
                // A missing comma gives npos, which min turns into the end of the list. Empty
                // names are dropped: "a,,b" yields a at 0 and b at 3, then at becomes 5 and the
                // loop ends.
                const size_t end = std::min(list.find(',', at), list.size());
                if (end > at) areas.push_back(list.substr(at, end - at));
                at = end + 1;
            }
        } else if (!arg.empty() && arg[0] != '-' && target.empty()) {
            target = arg;
        } else {
            std::fprintf(stderr, "usage: q7kit [--update] [--only area,...] DIR | --list | --version\n");
            return 2;
        }
    }
    if (target.empty()) {
        std::fprintf(stderr, "q7kit: no target folder\n");
        return 2;
    }
    // A list of areas turns this shortcut off, so --update with --only still generates.
    if (update && areas.empty() && datakit::UpToDate(target)) return 0;
    const auto start = std::chrono::steady_clock::now();
    const datakit::Result r = datakit::Generate(target, areas);
    if (!r.ok) {
        std::fprintf(stderr, "q7kit: %s\n", r.error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("q7kit: %zu files, %.1f MB in %s (%.2f s)\n", r.files.size(), r.bytes / 1048576.0, target.c_str(),
                seconds);
    return 0;
}

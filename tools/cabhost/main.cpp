// cabhost: extracts a cabinet through the Kestrune plug-in as a script would.
//   cabhost <cabinet> <target folder> [file name...]
// With file names it calls ExtractFile for them, else ExtractAllFiles; it
// prints every progress call and the script result (exit status 0 on 0); a
// failed run also says why in one line on standard error.
// KESTRUNE_PLUGIN names the library (default: libKestrune.so beside cabhost).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/cabhost/CabHost.h"

namespace {

// What a script result means here: this host always has the callback member
// and always handles its calls, so 5 and 6 can only be the reader's errors.
const char* ResultText(int32_t result) {
    switch (result) {
    case 1: return "no cabinet context";
    case 2: return "the cabinet file cannot be opened";
    case 3: return "not a cabinet";
    case 4: return "no cast library \"Internal\"";
    case 5: return "a cabinet of the set cannot be opened";
    case 6: return "a cabinet of the set is not a cabinet";
    case 7: return "unknown cabinet version";
    case 8: return "corrupt cabinet";
    case 9: return "out of memory";
    case 10: return "unknown compression type";
    case 11: return "decompression failed";
    case 12: return "writing or closing a target file failed";
    case 13: return "reserve sizes differ between the cabinets of the set";
    case 14: return "wrong next cabinet of the set";
    case 15: return "aborted: a target path is too long or a target file cannot be created";
    case 20: return "too few arguments";
    default: return "the host refused a call";
    }
}

std::string PluginPath(const char* argv0) {
    if (const char* env = getenv("KESTRUNE_PLUGIN")) return env;
    std::string self = argv0;
    size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/libKestrune.so";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <cabinet> <target folder> [file name...]\n", argv[0]);
        return 2;
    }
    cabhost::Host host;
    if (!host.Load(PluginPath(argv[0])) || !host.Register()) {
        fprintf(stderr, "cabhost: cannot load the plug-in: %s\n", host.Error().c_str());
        return 2;
    }
    host.AddMember("progress", "onProgress", [](const std::vector<cabhost::ScriptValue>& a) {
        if (a.size() == 3) printf("%d %s %d\n", a[0].number, a[1].text.c_str(), a[2].number);
        return true;
    });
    std::vector<std::string> names(argv + 3, argv + argc);
    auto script = host.CreateScript();
    if (!script) return 2;
    script->Call(kXtraMethodInitContext);
    int32_t method = names.empty() ? kXtraMethodExtractAllFiles : kXtraMethodExtractFile;
    int32_t result = script->Call(method, cabhost::ExtractArgs("progress", "onProgress", argv[1], argv[2], names));
    script->Call(kXtraMethodEndContext);
    printf("result %d\n", result);
    if (result != 0) fprintf(stderr, "cabhost: %s: %s (result %d)\n", argv[1], ResultText(result), result);
    return result == 0 ? 0 : 1;
}

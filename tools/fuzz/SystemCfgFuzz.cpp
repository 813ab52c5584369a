// The engine settings file "system.cfg": read, written back and read again.
#include <string>

#include "engine/app/Q7Config.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    const std::string text =
        "* settings\nSCRWD 1024\nSCRHG 768\nFULLSCREEN 0\nBPP 32\nUSETXTRCOMPRESSION 1\nSHADOWSIZE 512\n"
        "ANISOTROPY 4.5\nSNDVOLUME 80\nSNDDEVICE 1\nEND\n";
    seeds->push_back({"cfg", Bytes(text.begin(), text.end())});
}

void Run(const uint8_t* data, size_t size) {
    WriteFile("system.cfg", data, size);
    if (!LoadConfig()) return;
    SaveConfig();
    LoadConfig();
}

}  // namespace q7fuzz

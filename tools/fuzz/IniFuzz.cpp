// Ini files: a disk file read and rewritten after a change, and the same
// bytes as an archive entry (values trimmed), looked up by the section and
// key names they hold.
#include <string>

#include "engine/files/Q7Pack.h"
#include "game/framework/data/FileIni.h"
#include "tools/fixtures/IniWriter.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    fixtures::IniWriter ini;
    ini.Section("GLOBAL").Key("N_PAISES", 10).Key("PAIS1", "Espana").Key("LEVEL1", 0.75);
    ini.Line("# comment").Section("100M").Key("INC_TECLA_OK", 0.1).Line("KEY WITHOUT VALUE");
    seeds->push_back({"ini", ini.Bytes()});
}

namespace {

// Section and key names as the text holds them (at most eight of each).
void Names(const uint8_t* data, size_t size, std::vector<std::string>* sections, std::vector<std::string>* keys) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < text.size() && (sections->size() < 8 || keys->size() < 8)) {
        size_t end = text.find_first_of("\r\n", at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line[0] == '[') {
            if (sections->size() < 8) sections->push_back(line.substr(1, line.find(']') - 1));
        } else if (line.find('=') != std::string::npos && keys->size() < 8) {
            keys->push_back(line.substr(0, line.find('=')));
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    sections->push_back("NONE");
    keys->push_back("NONE");
}

void Query(const CFileIni& ini, const std::vector<std::string>& sections, const std::vector<std::string>& keys) {
    for (const std::string& s : sections) {
        for (const std::string& k : keys) {
            ini.get_value_char(s.c_str(), k.c_str());
            ini.get_value_int(s.c_str(), k.c_str());
            ini.get_value_float(s.c_str(), k.c_str());
        }
    }
}

}  // namespace

void Run(const uint8_t* data, size_t size) {
    std::vector<std::string> sections, keys;
    Names(data, size, &sections, &keys);
    WriteFile("f.ini", data, size);
    {
        CFileIni ini;
        ini.Load("f.ini");
        Query(ini, sections, keys);
        ini.set_value_int(sections[0].c_str(), keys[0].c_str(), 7);
        ini.set_value_char("NUEVA", "CLAVE", "valor");
    }  // rewrites f.ini
    CFileIni again;
    again.Load("f.ini");
    fixtures::PackWriter pack;
    pack.Add("F.INI", Bytes(data, data + size), size > 64);
    pack.Save("f.dat");
    CQ7Pack archive("f.dat");
    CFileIni entry;
    entry.LoadFromPack("f.ini", &archive);
    Query(entry, sections, keys);
}

}  // namespace q7fuzz

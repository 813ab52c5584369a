#include "tools/datakit/Areas.h"

#include <cstring>

namespace datakit {

const std::vector<Area>& Areas() {
    static const std::vector<Area> kAreas = {
        {"settings", "system.cfg (only when absent)", BuildSettings},
        {"fonts", "engine fonts (Curfont\\*.tga), cursor, GUI pictures, menu glyph strips", BuildFonts},
        {"texts", "language texts: spanish.ini of data.dat, pruebas.ini, spatut.ini", BuildTexts},
        {"athletes", "countries, athletes, skins lists, records and reference marks", BuildAthletes},
        {"sounds", "button and curtain effects, event sound folders, anthems", BuildSounds},
        {"music", "menu, free-play, credits and manager music (Ogg Vorbis)", BuildMusic},
    };
    return kAreas;
}

const Area* FindArea(const char* name) {
    for (const Area& a : Areas())
        if (std::strcmp(a.name, name) == 0) return &a;
    return nullptr;
}

}  // namespace datakit

/*
 * Holds the country and event tables that are looked up by number, and builds the file names of
 * athlete bodies and skins from such numbers. The event tables run in parallel, so one index must
 * mean the same event in all of them and in IsTimed.
 */
#include "tools/datakit/Catalog.h"

namespace datakit {

// The row number is the country number that SkinName takes, so reordering rows changes which skin
// files are named. The header's extern declaration gives this const table external linkage.
const Country kCountryTable[kCountries] = {
    {"SPAGNA", "ESP", "esp.ini", "espa.wav", {0xC60B1E, 0xFFC400, 0xC60B1E}},
    {"GERMANIA", "GER", "ale.ini", "alemania.wav", {0x101010, 0xDD0000, 0xFFCE00}},
    {"BRASILE", "BRA", "bra.ini", "brasil.wav", {0x009C3B, 0xFFDF00, 0x002776}},
    {"CUBA", "CUB", "cub.ini", "cuba.wav", {0x002A8F, 0xFFFFFF, 0xCF142B}},
    {"STATI UNITI", "USA", "usa.ini", "usa.wav", {0x3C3B6E, 0xFFFFFF, 0xB22234}},
    {"FRANCIA", "FRA", "fra.ini", "francia.wav", {0x0055A4, 0xFFFFFF, 0xEF4135}},
    {"GRAN BRETAGNA", "GBR", "gbr.ini", "reinouni.wav", {0x012169, 0xFFFFFF, 0xC8102E}},
    {"KENIA", "KEN", "ken.ini", "kenia.wav", {0x101010, 0xBB0000, 0x006600}},
    {"ITALIA", "ITA", "ita.ini", "italia.wav", {0x009246, 0xFFFFFF, 0xCE2B37}},
    {"GIAPPONE", "JPN", "jap.ini", "japon.wav", {0xFFFFFF, 0xBC002D, 0xFFFFFF}},
};

// Must keep the order of the first 31 names below: index 13 is "800M" here and "800 m" there.
const char* const kEventKey[kEvents] = {
    "100M",    "200M",     "400M",     "110MV",        "400MV",    "LONGITUD",  "TRIPLE",       "ALTURA",
    "PERTIGA", "PESO",     "JAVALINA", "DISCO",        "MARTILLO", "800M",      "1500M",        "3000MO",
    "5000M",   "REL100M",  "REL400M",  "50ML",         "100ML",    "50ME",      "100ME",        "50MB",
    "100MB",   "50MM",     "100MM",    "HALTEROFILIA", "TIROARCO", "TIROPLATO", "TIROPRECISION"};

const char* const kEventName[33] = {
    "100 m",           "200 m",           "400 m",            "110 m hurdles",   "400 m hurdles",
    "Long jump",       "Triple jump",     "High jump",        "Pole vault",      "Shot put",
    "Javelin",         "Discus",          "Hammer",           "800 m",           "1500 m",
    "3000 m steeple",  "5000 m",          "4 x 100 m relay",  "4 x 400 m relay", "50 m freestyle",
    "100 m freestyle", "50 m backstroke", "100 m backstroke", "50 m breaststroke", "100 m breaststroke",
    "50 m butterfly",  "100 m butterfly", "Weightlifting",    "Archery",         "Clay pigeon",
    "Precision shooting", "100 m hurdles", "3000 m steeple"};

const char* const kEventShortName[33] = {
    "100 m",        "200 m",       "400 m",        "110 m hurdles", "400 m hurdles",
    "Long jump",    "Triple jump", "High jump",    "Pole vault",    "Shot put",
    "Javelin",      "Discus",      "Hammer",       "800 m",         "1500 m",
    "3000 m steeple", "5000 m",    "4 x 100 m",    "4 x 400 m",     "50 m free",
    "100 m free",   "50 m back",   "100 m back",   "50 m breast",   "100 m breast",
    "50 m fly",     "100 m fly",   "Weightlifting", "Archery",      "Clay pigeon",
    "Precision",    "100 m hurdles", "3000 m steeple"};

// Timed events are 0 to 4, the sprints and hurdles, and 13 to 26, from the 800 m to the last
// swimming race. Jumps, throws, weightlifting and shooting fall outside. Pass an event index, not
// the extra name rows 31 and 32.
bool IsTimed(int event) { return event <= 4 || (event >= 13 && event <= 26); }

}  // namespace datakit

#include <cctype>
#include <cstdio>

namespace datakit {

std::string BodyArchive(int kind, int index) {
    // The mask keeps the subscript within the four prefixes. Kind 2 with index 1 gives
    // "models\\hg01.dat".
    static const char* const kPrefix[4] = {"h", "m", "hg", "mg"};
    char text[40];
    std::snprintf(text, sizeof text, "models\\%s%02d.dat", kPrefix[kind & 3], index);
    return text;
}

std::string SkinName(int sex, int country, int variant) {
    // Sex 1, country 0 and variant 2 give "mesp2.bmp". The country is not checked, so it must be 0
    // to 9.
    std::string s = sex ? "m" : "h";
    for (const char* p = kCountryTable[country].initials; *p; ++p)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return s + std::to_string(variant) + ".bmp";
}

}  // namespace datakit

#pragma once
// Facts several areas share: the ten countries, the 31 events.
#include <cstdint>

namespace datakit {

struct Country {
    const char* name;       // as the anthem table compares it
    const char* initials;   // as the country tuning table compares it
    const char* tuningIni;  // per-country tuning file of data.dat
    const char* anthem;     // "sonidos\\himnos\\" file
    uint32_t colours[3];    // flag / kit colours, 0xRRGGBB
};
constexpr int kCountries = 10;
extern const Country kCountryTable[kCountries];

constexpr int kEvents = 31;
// Section keys of the records and tuning files, by event index.
extern const char* const kEventKey[kEvents];
// English event names by event index; 31 and 32 are the women's rows of
// events 3 and 15 ("PRUEBA32", "PRUEBA33").
extern const char* const kEventName[33];
// The same names cut short for narrow columns (tables, check lists).
extern const char* const kEventShortName[33];
bool IsTimed(int event);

}  // namespace datakit

#include <string>

namespace datakit {

// Athlete body archives named by "models.ini": kind 0 men, 1 women, 2 heavy
// men, 3 heavy women; index from 1.
constexpr int kBodyCount[4] = {4, 4, 2, 2};
std::string BodyArchive(int kind, int index);
// Skin pictures of "MODELS\\SKINS.DAT": sex 0/1, country 0-9, variant 1-4.
constexpr int kSkinVariants = 4;
std::string SkinName(int sex, int country, int variant);

}  // namespace datakit

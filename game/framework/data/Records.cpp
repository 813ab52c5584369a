#include "game/framework/data/Records.h"

#include <cstring>

#include "engine/files/Q7MFile.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"

float g_afHWRec[kNumPruebas];
float g_afMWRec[kNumPruebas];
float g_afHORec[kNumPruebas];
float g_afMORec[kNumPruebas];

namespace {

constexpr char kRecordDat[] = "record.dat";

const char* const kEventKeys[kNumPruebas] = {
    "100M",   "200M",    "400M", "110MV", "400MV", "LONGITUD", "TRIPLE", "ALTURA",       "PERTIGA",  "PESO",
    "JAVALINA", "DISCO", "MARTILLO", "800M", "1500M", "3000MO", "5000M", "REL100M",  "REL400M",  "50ML",
    "100ML",  "50ME",    "100ME", "50MB",  "100MB", "50MM",     "100MM",  "HALTEROFILIA", "TIROARCO", "TIROPLATO",
    "TIROPRECISION"};

bool IsTimed(int event) { return event <= 4 || (event >= 13 && event <= 26); }

float* const kTables[4] = {g_afHWRec, g_afMWRec, g_afHORec, g_afMORec};
const char* const kIniNames[4] = {"hwreco.ini", "mwreco.ini", "horeco.ini", "moreco.ini"};

}  // namespace

static_assert(kRecordDatSize == 496, "record.dat is 496 bytes");
static_assert(sizeof(g_afHWRec) == 124, "a records table is 31 floats");

bool ReadRecordsIni(const char* name, float* table) {
    CFileIni ini;
    ini.LoadFromPack(name, g_pDataDat);
    for (int e = 0; e < kNumPruebas; ++e) {
        const char* key = kEventKeys[e];
        if (IsTimed(e)) {
            float min = ini.get_value_float(key, "MIN");
            float seg = ini.get_value_float(key, "SEG");
            float dec = ini.get_value_float(key, "DEC");
            table[e] = min * 60000.0f + (seg * 1000.0f + dec * 10.0f);
        } else {
            table[e] = ini.get_value_float(key, "DIS");
        }
    }
    return ini.WasRead();
}

void Records_Load() {
    CMFile file(kRecordDat, 0);
    if (file.GetData() && file.GetSize() >= static_cast<uint32_t>(kRecordDatSize)) {
        for (float* table : kTables) file.Read(table, sizeof(float), kNumPruebas);
        return;
    }
    bool allRead = true;
    for (int i = 0; i < 4; ++i) allRead = ReadRecordsIni(kIniNames[i], kTables[i]) && allRead;
    if (allRead) Records_Save();
}

int Records_Save() {
    unsigned char bytes[kRecordDatSize];
    for (int i = 0; i < 4; ++i) std::memcpy(bytes + i * kNumPruebas * 4, kTables[i], kNumPruebas * 4);
    return platform::ReplaceFile(kRecordDat, bytes, sizeof bytes) ? 0 : -1;
}

/*
 * Keeps the four records tables in memory and in their packed file. Loading takes the binary file
 * when it is long enough; otherwise each table is parsed from its own ini. Both directions walk
 * kTables, so its order is the file's layout.
 */
#include "game/framework/data/Records.h"

#include <cstring>

#include "engine/files/Q7MFile.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"

float g_afHWRec[kNumPruebas];
float g_afMWRec[kNumPruebas];
float g_afHORec[kNumPruebas];
float g_afMORec[kNumPruebas];

namespace {

constexpr char kRecordDat[] = "record.dat";

float* const kTables[4] = {g_afHWRec, g_afMWRec, g_afHORec, g_afMORec};
const char* const kIniNames[4] = {"hwreco.ini", "mwreco.ini", "horeco.ini", "moreco.ini"};

}  // namespace

static_assert(kRecordDatSize == 496, "record.dat is 496 bytes");
static_assert(sizeof(g_afHWRec) == 124, "a records table is 31 floats");

void ReadEventMarks(const CFileIni& ini, float* table) {
    for (int e = 0; e < kNumPruebas; ++e) {
        const char* key = EventKey(e);
        if (IsTimeRankedEvent(e)) {
            float min = ini.get_value_float(key, "MIN");
            float seg = ini.get_value_float(key, "SEG");
            float dec = ini.get_value_float(key, "DEC");
            // MIN 1, SEG 43 and DEC 50 give 60000 + 43000 + 500 = 103500 ms; with all three keys
            // missing the sum is -61010.
            table[e] = min * 60000.0f + (seg * 1000.0f + dec * 10.0f);
        } else {
            table[e] = ini.get_value_float(key, "DIS");
        }
    }
}

bool ReadRecordsIni(const char* name, float* table) {
    CFileIni ini;
    ini.LoadFromPack(name, g_pDataDat);
    ReadEventMarks(ini, table);
    return ini.WasRead();
}

void Records_Load() {
    CMFile file(kRecordDat, 0);
    if (file.GetData() && file.GetSize() >= static_cast<uint32_t>(kRecordDatSize)) {
        for (float* table : kTables) file.Read(table, sizeof(float), kNumPruebas);
        return;
    }
    bool allRead = true;
    // The read stands left of && so that a failed ini does not keep the later tables from being
    // filled.
    for (int i = 0; i < 4; ++i) allRead = ReadRecordsIni(kIniNames[i], kTables[i]) && allRead;
    if (allRead) Records_Save();
}

int Records_Save() {
    unsigned char bytes[kRecordDatSize];
    // Each table takes 124 bytes, so table 2 starts at byte 248.
    for (int i = 0; i < 4; ++i) std::memcpy(bytes + i * kNumPruebas * 4, kTables[i], kNumPruebas * 4);
    return platform::ReplaceFile(kRecordDat, bytes, sizeof bytes) ? 0 : -1;
}

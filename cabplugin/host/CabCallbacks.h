#pragma once
// The reader's file and memory callbacks over POSIX, and the notification
// handler that filters files, asks the script, and writes the targets.
#include <set>
#include <string>
#include <vector>

#include "cabplugin/cab/CabReader.h"

void* CabCb_Alloc(uint32_t size);
void CabCb_Free(void* memory);
// Opens a file; the spill request "*" gets an unlinked scratch file.
int CabCb_Open(const char* name, int flags, int mode);
int CabCb_Read(int handle, void* buffer, uint32_t count);
// Writes; on the file being extracted it also counts and reports progress.
int CabCb_Write(int handle, const void* buffer, uint32_t count);
// Closes; closing the file being extracted (a failed run) removes it.
int CabCb_Close(int handle);
long CabCb_Seek(int handle, long offset, int origin);

int Xtra_OnCabinetNotify(int code, CabNotification* block);
void Xtra_ReportProgress(bool final);

// What the notification handler does with the files of one run.
enum CabRunMode {
    kCabRunExtract,  // the script's files, partial files skipped
    kCabRunSurvey,   // nothing written; notes the partial files the script wants
    kCabRunComplete, // only the wanted files; files continued into the next
                     // cabinet before them are decoded and dropped
};

// What a run met: partial files (full stored names) the script wants, the
// previous cabinet they name, and the wanted files extracted.
struct CabRunRecord {
    std::vector<std::string> partial;
    std::string previous;
    std::set<std::string> extracted;
};

void CabCb_BeginRun(CabRunMode mode, const std::set<std::string>& wanted = {});
const CabRunRecord& CabCb_RunRecord();

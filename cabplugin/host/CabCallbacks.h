#pragma once
// The reader's file and memory callbacks over POSIX, and the notification
// handler that filters files, asks the script, and writes the targets.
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
// Writes the pieces in order with one call where it can; counts and
// reports like CabCb_Write.
int CabCb_WriteV(int handle, const CabPiece* pieces, int count);
// Lets go of the target folders held open by the extraction that ended.
void Xtra_EndExtraction();

int Xtra_OnCabinetNotify(int code, CabNotification* block);
void Xtra_ReportProgress(bool final);

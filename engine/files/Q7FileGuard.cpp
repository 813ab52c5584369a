/*
 * Closes the guarded file at most once, since closing also clears the flag.
 */
#include "engine/files/Q7FileGuard.h"

CQ7FileGuard::~CQ7FileGuard() { Q7File_CloseGuard(this); }

void Q7File_CloseGuard(CQ7FileGuard* guard) {
    if (!guard || !guard->open) return;
    if (guard->file) std::fclose(guard->file);
    guard->file = nullptr;
    guard->open = 0;
}

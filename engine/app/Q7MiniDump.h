#pragma once
// Crash dumps: a process-wide filter that writes one dump file, named after
// the program with ".dmp", the first time the process faults; the process
// then ends as it would have without it.
#include "platform/crash_handler.h"

class CQ7MiniDump {
public:
    // Dump name := the build's, else the program's name (or "Application");
    // the build's folder; installs the filter.
    CQ7MiniDump();
};

// Installs the filter (again), e.g. after libraries that set their own
// handlers have started.
void Q7_InstallCrashFilter();

// The filter: 1 when a dump was written, 0 when it has already run in this
// process or no dump could be written.
long Q7_CrashFilter(const platform::CrashInfo* info);

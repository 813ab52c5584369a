#include "engine/app/Q7Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Q7_Log(const char* format, ...) {
    static const bool enabled = std::getenv("VELMORA_LOG") != nullptr;
    if (!enabled) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

/*
 * Formats diagnostic lines for up to three listeners: stderr, the sink and the input script. With
 * none of them it returns before any formatting.
 */
#include "engine/app/Q7Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/input_script.h"

namespace {
Q7LogSink g_logSink = nullptr;
}

void Q7_SetLogSink(Q7LogSink sink) { g_logSink = sink; }

void Q7_Log(const char* format, ...) {
    // Read once, at the first call; later changes to the environment have no effect.
    static const bool enabled = std::getenv("VELMORA_LOG") != nullptr;
    // An input script's wait= tokens listen to the log.
    const bool script = platform::InputScriptHasWaits();
    if (!enabled && !g_logSink && !script) return;
    va_list args;
    va_start(args, format);
    if (g_logSink || script) {
        char line[1024];
        va_list copy;
        // vsnprintf uses up its argument list, and args is needed again for stderr.
        va_copy(copy, args);
        std::vsnprintf(line, sizeof line, format, copy);
        va_end(copy);
        if (g_logSink) g_logSink(line);
        if (script) platform::InputScriptLogLine(line);
    }
    if (enabled) {
        std::vfprintf(stderr, format, args);
        std::fputc('\n', stderr);
    }
    va_end(args);
}

#pragma once
// The engine's one diagnostic funnel. Output is discarded unless the
// environment variable VELMORA_LOG is set, in which case lines go to stderr.
// Texts keep their markers: "#!" errors, "#¡" warnings, 0x0C + channel.

#if defined(__GNUC__)
#define Q7_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define Q7_PRINTF_FORMAT(fmt, args)
#endif

void Q7_Log(const char* format, ...) Q7_PRINTF_FORMAT(1, 2);

// A developer sink: when set, every line also goes to it (whether or not
// VELMORA_LOG is set); null removes it. Tests use it to watch for "#!" and
// "#¡" lines.
using Q7LogSink = void (*)(const char* line);
void Q7_SetLogSink(Q7LogSink sink);

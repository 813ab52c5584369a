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

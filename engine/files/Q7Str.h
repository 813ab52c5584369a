#pragma once
// Small text helpers over NUL-terminated 8-bit (Windows-1252) strings.
// Every writer takes the output buffer's size and never writes past it: the
// result is cut to outSize - 1 characters and always terminated (nothing is
// written when outSize is 0).
#include <cstddef>

// Moves *index past the word that starts there (up to NUL, blank, tab or
// '(' , which is not skipped) and past the blanks and tabs after it.
void Q7Str_SkipWord(const char* text, int* index);

// The directory part of a path: the text before its last '\' or '/'; empty
// when there is no separator or the only one is the first character.
void Q7Str_GetPath(const char* path, char* out, size_t outSize);

// Everything after the last '.' (the first character is not looked at, so
// ".ini" gives ""); separators do not stop the scan.
void Q7Str_GetExtension(const char* name, char* out, size_t outSize);

// Upper-cased copy: ASCII letters, the five acute vowels lose their accent,
// c cedilla and n tilde keep theirs. `out` may be `text` itself.
void Q7Str_ToUpper(const char* text, char* out, size_t outSize);

template <size_t N>
void Q7Str_GetPath(const char* path, char (&out)[N]) { Q7Str_GetPath(path, out, N); }
template <size_t N>
void Q7Str_GetExtension(const char* name, char (&out)[N]) { Q7Str_GetExtension(name, out, N); }
template <size_t N>
void Q7Str_ToUpper(const char* text, char (&out)[N]) { Q7Str_ToUpper(text, out, N); }

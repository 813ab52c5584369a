/*
 * Scans and copies byte strings without keeping any state. The path and extension functions find a
 * range from the end of the text and hand it to CopyCut, which does the bounding; upper-casing
 * maps one byte to one byte and bounds itself.
 */
#include "engine/files/Q7Str.h"

#include <cstring>

namespace {

// Copies `count` bytes of `src` as a terminated string, cut to fit.
void CopyCut(const char* src, size_t count, char* out, size_t outSize) {
    // Tested first, because outSize - 1 would wrap round to a huge count.
    if (outSize == 0) return;
    if (count > outSize - 1) count = outSize - 1;
    std::memmove(out, src, count);
    out[count] = '\0';
}

unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    switch (c) {
    case 0xE1: return 'A';
    case 0xE9: return 'E';
    case 0xED: return 'I';
    case 0xF3: return 'O';
    case 0xFA: return 'U';
    case 0xE7: return 0xC7;
    case 0xF1: return 0xD1;
    default: return c;
    }
}

}  // namespace

void Q7Str_SkipWord(const char* text, int* index) {
    // In "foo  bar" index 0 becomes 5; in "foo(1)" it becomes 3. An index already on '(' does not
    // move, so the caller has to step over it.
    int i = *index;
    while (text[i] != '\0' && text[i] != ' ' && text[i] != '\t' && text[i] != '(') ++i;
    while (text[i] == ' ' || text[i] == '\t') ++i;
    *index = i;
}

void Q7Str_GetPath(const char* path, char* out, size_t outSize) {
    size_t len = std::strlen(path);
    size_t cut = 0;
    for (size_t i = len; i > 0; --i) {
        if (path[i - 1] == '\\' || path[i - 1] == '/') {
            // The separator itself is left out: "a\b\c.txt" gives "a\b".
            cut = i - 1;
            break;
        }
    }
    CopyCut(path, cut, out, outSize);
}

void Q7Str_GetExtension(const char* name, char* out, size_t outSize) {
    size_t len = std::strlen(name);
    for (size_t i = len; i > 1; --i) {
        if (name[i - 1] == '.') {
            // i is one past the dot, so "a.tar.gz" gives "gz" and "name." gives an empty string.
            CopyCut(name + i, len - i, out, outSize);
            return;
        }
    }
    CopyCut("", 0, out, outSize);
}

void Q7Str_ToUpper(const char* text, char* out, size_t outSize) {
    if (outSize == 0) return;
    size_t i = 0;
    for (; text[i] != '\0' && i < outSize - 1; ++i)
        out[i] = static_cast<char>(UpperByte(static_cast<unsigned char>(text[i])));
    out[i] = '\0';
}

/*
 * Turns a resource file into clean script lines and cuts those into tokens. ReadLine delivers raw
 * lines, NextCompleteLine normalises them with Q7Str_StripComment and passes over empty and
 * commented ones, and the other line readers build on it. The token helpers then walk one line
 * through a position that the caller keeps between calls.
 */
#include "quillon/BenchLines.h"

#include <cstdio>
#include <cstring>

#include "engine/files/Q7ResFile.h"
#include "engine/files/Q7Str.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '(' || c == ')' || c == ','; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void DropTrailing(char* line) {
    // The cast keeps bytes above 127 from counting as negative and being dropped as control
    // characters.
    size_t n = std::strlen(line);
    while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= 32) line[--n] = '\0';
}

// Copies from `from` into buffer up to a character that `stop` accepts,
// keeping at most capacity - 1; returns where the copy stopped.
template <typename Stop>
int CopyUntil(const char* line, int from, char* buffer, int capacity, Stop stop) {
    // Characters past the capacity are still walked over, so the returned index is the real stop
    // even when the copy is short.
    int n = 0, at = from;
    for (; line[at] && !stop(line[at]); ++at)
        if (n < capacity - 1) buffer[n++] = line[at];
    if (capacity > 0) buffer[n] = '\0';
    return at;
}

}  // namespace

bool ReadLine(CQ7ResFile* file, char* buffer, int capacity, bool* ended) {
    int n = 0;
    bool any = false;
    if (ended) *ended = false;
    unsigned char c = 0;
    while (file->Read(&c, 1) == 1) {
        // Set for a line end too, which tells an empty line (true) from the end of the file
        // (false).
        any = true;
        if (c == '\r') {
            unsigned char next = 0;
            // A lone carriage return also ends a line, so a following byte that is no line feed is
            // put back.
            if (file->Read(&next, 1) == 1 && next != '\n') file->Seek(-1, 1);
            if (ended) *ended = true;
            break;
        }
        if (c == '\n' || c == '\0') {
            if (ended) *ended = true;
            break;
        }
        // Line ends are tested before this, so a line that just fits is not cut. With capacity 4,
        // "abcdef" reads as "abc", then "def". Capacity 1 is excepted because putting the byte
        // back without storing any would loop forever.
        if (n >= capacity - 1 && capacity > 1) {
            // A longer line is cut here: the rest is read as the next line.
            file->Seek(-1, 1);
            if (ended) *ended = true;
            break;
        }
        if (n < capacity - 1) buffer[n++] = static_cast<char>(c);
    }
    if (capacity > 0) buffer[n] = '\0';
    return any;
}

void NextLine(CQ7ResFile* file, char* buffer, int capacity) { NextCompleteLine(file, buffer, capacity); }

bool NextCompleteLine(CQ7ResFile* file, char* buffer, int capacity) {
    if (capacity <= 0) return false;
    buffer[0] = '\0';
    int depth = 0;
    bool ended = false;
    while (ReadLine(file, buffer, capacity, &ended)) {
        Q7Str_StripComment(buffer);
        if (std::strncmp(buffer, "/*", 2) == 0) ++depth;
        if (std::strncmp(buffer, "*/", 2) == 0) {
            buffer[0] = '\0';
            if (depth > 0) --depth;
        }
        if (depth > 0) buffer[0] = '\0';
        if (buffer[0]) return ended;
    }
    buffer[0] = '\0';
    return false;
}

void NextLineUpper(CQ7ResFile* file, char* buffer) {
    // The caller's buffer must hold 256 bytes.
    NextLine(file, buffer, 256);
    Q7Str_ToUpper(buffer, buffer, 256);
}

void Q7Str_StripComment(char* line) {
    DropTrailing(line);
    // Writing never overtakes reading, so one buffer serves both. A line holding a, three blanks,
    // "b  c" in quotes and // d keeps a, one blank and the quoted part unchanged.
    int r = 0, w = 0;
    bool tokenStart = true;
    while (line[r]) {
        const char c = line[r];
        if (tokenStart && IsBlank(c)) {
            ++r;
            continue;
        }
        if (tokenStart && c == '/' && line[r + 1] == '/') break;
        tokenStart = false;
        if (c == '"') {
            const char* close = std::strchr(line + r + 1, '"');
            const int end = close ? static_cast<int>(close - line) + 1 : static_cast<int>(std::strlen(line));
            while (r < end) line[w++] = line[r++];
            // An unclosed quote has taken the rest of the line, "//" included.
            if (!close) break;
        } else if (IsBlank(c)) {
            line[w++] = ' ';
            ++r;
            tokenStart = true;
        } else {
            line[w++] = line[r++];
        }
    }
    line[w] = '\0';
    DropTrailing(line);
}

void Q7Str_NextToken(const char* line, int* position, char* buffer, int capacity) {
    // From position 0, "a, (b)" gives "a", then "b", then an empty token at the end of the line.
    int at = *position;
    while (line[at] && IsSeparator(line[at])) ++at;
    *position = CopyUntil(line, at, buffer, capacity, IsSeparator);
}

void Q7Str_NextQuoted(const char* line, int* position, char* buffer, int capacity) {
    const char* open = std::strchr(line + *position, '"');
    if (!open) {
        if (capacity > 0) buffer[0] = '\0';
        *position = static_cast<int>(std::strlen(line));
        return;
    }
    const int at = CopyUntil(line, static_cast<int>(open - line) + 1, buffer, capacity,
                             [](char c) { return c == '"'; });
    *position = line[at] == '"' ? at + 1 : at;
}

void Q7Str_GetFileName(const char* path, char* out, size_t outSize) {
    if (outSize == 0) return;
    const char* name = path;
    // A path ending in a separator gives an empty name.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    std::snprintf(out, outSize, "%s", name);
}

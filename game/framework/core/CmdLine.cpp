/*
 * Keeps a table of pointers into the caller's text, not copies: CmdLine_Split writes zeros over
 * the blanks, which ends each word in place. Every lookup by word goes through one search, and a
 * new split empties the table first.
 */
#include "game/framework/core/CmdLine.h"

#include <strings.h>

#include <vector>

namespace {

std::vector<const char*> g_words;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first match wins; a null or absent word gives -1.
int IndexOf(const char* word) {
    if (!word) return -1;
    for (size_t i = 0; i < g_words.size(); ++i)
        if (strcasecmp(g_words[i], word) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace

void CmdLine_Split(char* text) {
    CmdLine_Free();
    if (!text) return;
    char* p = text;
    while (*p) {
        while (*p && IsBlank(*p)) *p++ = '\0';
        if (!*p) break;
        g_words.push_back(p);
        while (*p && !IsBlank(*p)) ++p;
    }
}

void CmdLine_Free() { g_words.clear(); }

int CmdLine_Count() { return static_cast<int>(g_words.size()); }

const char* CmdLine_Word(int index) {
    return index >= 0 && index < CmdLine_Count() ? g_words[static_cast<size_t>(index)] : "";
}

bool CmdLine_HasSwitch(const char* word) { return IndexOf(word) >= 0; }

const char* CmdLine_ValueAfter(const char* word) {
    const int at = IndexOf(word);
    // Absence is tested first, since -1 + 1 would otherwise return word 0.
    return at < 0 ? "" : CmdLine_Word(at + 1);
}

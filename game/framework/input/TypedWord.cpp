/*
 * Spots a word typed on the keyboard. CheckTypedWord is polled: each call takes at most one new
 * character into a buffer shared by all callers, and a match or a long pause empties it.
 */
#include <cctype>
#include <cstring>

#include "game/framework/input/DirectInput.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/VelmGlobals.h"

namespace {

constexpr int kMaxTyped = 31;
constexpr int kPauseMs = 500;

char g_typed[kMaxTyped + 1];
int g_typedLength = 0;
int g_idleMs = 0;
int g_lastAccepted = -1;

void ClearTyped() {
    g_typedLength = 0;
    g_typed[0] = '\0';
    g_idleMs = 0;
}

bool Matches(const char* word, bool upperCase) {
    const size_t length = std::strlen(word);
    // The whole buffer must equal the word: XABC does not match ABC.
    if (length != static_cast<size_t>(g_typedLength)) return false;
    for (size_t i = 0; i < length; ++i) {
        const int c = static_cast<unsigned char>(word[i]);
        // The buffer holds capitals, so with upperCase the word must already be in capitals.
        if ((upperCase ? c : std::toupper(c)) != static_cast<unsigned char>(g_typed[i])) return false;
    }
    return true;
}

}  // namespace

bool CheckTypedWord(const char* word, bool upperCase) {
    g_idleMs += g_iDeltaMs;
    // Taken time is zeroed, so a second call does not count it again.
    g_iDeltaMs = 0;
    if (g_idleMs > kPauseMs) ClearTyped();
    const int c = GetLastKeyChar();
    if (c != -1 && c != g_lastAccepted) {
        g_idleMs = 0;
        if (g_typedLength < kMaxTyped) {
            g_typed[g_typedLength++] = static_cast<char>(std::toupper(c & 0xFF));
            g_typed[g_typedLength] = '\0';
        }
        g_lastAccepted = c;
    }
    if (!word || !Matches(word, upperCase)) return false;
    ClearTyped();
    return true;
}

void ResetTypedWord() {
    ClearTyped();
    g_lastAccepted = -1;
}

/*
 * Keeps the current and previous state of 256 virtual keys and builds their display names in one
 * shared buffer. Q7Key_SetState is the only writer of key states after Q7Key_Init.
 */
#include "engine/app/Q7Key.h"

#include <cstring>

#include "engine/app/Q7KeyNames.h"
#include "platform/virtual_keys.h"

namespace {
unsigned char g_keyState[256];
unsigned char g_keyPrevious[256];
int g_keyLanguage = 0;
char g_keyName[32];
}  // namespace

void Q7Key_Init() {
    std::memset(g_keyState, 0, sizeof g_keyState);
    std::memset(g_keyPrevious, 0, sizeof g_keyPrevious);
}

void Q7Key_SetState(bool down, int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return;
    // Saved before the overwrite. A repeated key-down makes both states 0x80, which tells a held
    // key from a fresh press.
    g_keyPrevious[virtualKey] = g_keyState[virtualKey];
    g_keyState[virtualKey] = down ? 0x80 : 0;
}

bool Q7Key_IsDown(int virtualKey) {
    return virtualKey >= 0 && virtualKey <= 255 && (g_keyState[virtualKey] & 0x80) != 0;
}

unsigned char Q7Key_PreviousState(int virtualKey) {
    return virtualKey >= 0 && virtualKey <= 255 ? g_keyPrevious[virtualKey] : 0;
}

const char* Q7Key_GetName(int virtualKey) {
    if (virtualKey & 0xFF00) return g_keyName;
    const int c = platform::VirtualKeyCharacter(virtualKey);
    if (c != 0) {
        g_keyName[0] = static_cast<char>(c);
        g_keyName[1] = '\0';
    } else {
        // At most 31 characters are copied; the last byte is never written and stays zero, so the
        // name is always terminated.
        std::strncpy(g_keyName, Q7Key_TableName(virtualKey, g_keyLanguage), sizeof g_keyName - 1);
    }
    return g_keyName;
}

void Q7Key_SetLanguage(int language) {
    if (language >= 0 && language <= 4) g_keyLanguage = language;
}

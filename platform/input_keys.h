#pragma once
// DirectInput key codes (the index of the 256-byte keyboard state) and their
// names, as the input script and the key tables use them.
#include <cstdint>

namespace platform {

enum KeyCode : uint8_t {
    kKeyEscape = 1,
    kKey1 = 2,  // kKey1 .. kKey9 are 2..10, kKey0 is 11
    kKey0 = 11,
    kKeyBack = 14,
    kKeyTab = 15,
    kKeyReturn = 28,
    kKeyLControl = 29,
    kKeyLShift = 42,
    kKeyRShift = 54,
    kKeyLAlt = 56,
    kKeySpace = 57,
    kKeyF1 = 59,  // F1..F10 are 59..68
    kKeyNumpad7 = 71,
    kKeyNumpad4 = 75,
    kKeyNumpad5 = 76,
    kKeyNumpad6 = 77,
    kKeyNumpadEnter = 156,
    kKeyRControl = 157,
    kKeyRAlt = 184,
    kKeyUp = 200,
    kKeyLeft = 203,
    kKeyRight = 205,
    kKeyDown = 208,
    kKeyInsert = 210,
    kKeyDelete = 211,
};

// Name of a key code ("ESCAPE", "A", "NUMPAD4", "LEFT"), null when unnamed.
const char* KeyCodeName(int code);

// Key code of a name (case-insensitive; "1" is the digit key, code 2) or of
// a raw code written "#28"; -1 when unknown or above 255.
int KeyCodeFromName(const char* name);

}  // namespace platform

/*
 * Finds the display name of a virtual key. Q7Key_TableName works out digits, letters, the number
 * pad and function keys from the code itself and searches a list for the rest. Its result is never
 * null and points to static storage, so callers may copy it without a check and must not free it.
 */
#include "engine/app/Q7KeyNames.h"

namespace {

// Rows are found by code, so their order does not matter unless a code occurs twice, when the
// first one wins. In a new text, a \x escape takes in every hex digit after it, so a following
// letter from a to f needs a split literal.
struct NamedKey {
    int code;
    const char* spanish;
    const char* english;
};

// Names of the Windows-1252 texts: "May\xFAs." is "Mayús.".
const NamedKey kNamedKeys[] = {
    {1, "LM", "LM"},
    {8, "<-", "<-"},
    {9, "Tab", "Tab"},
    {12, "Borrar", "Clear"},
    {13, "Enter", "Enter"},
    {16, "May\xFAs.", "Shift"},
    {17, "Ctrl", "Ctrl"},
    {18, "Alt", "Alt"},
    {19, "Pausa", "Pause"},
    {20, "Bloq. May\xFAs.", "Caps Lock"},
    {27, "Esc", "Esc"},
    {32, "Espacio", "Space"},
    {33, "Re P\xE1g", "Page Up"},
    {34, "Av P\xE1g", "Page Down"},
    {35, "Fin", "End"},
    {36, "Inicio", "Home"},
    {37, "Fl. Izqu.", "Left Arrow"},
    {38, "Fl. Arriba", "Up Arrow"},
    {39, "Fl. Derec.", "Right Arrow"},
    {40, "Fl. Abajo", "Down Arrow"},
    {41, "Selec", "Select"},
    {42, "Imprimir", "Print"},
    {43, "Execute", "Execute"},
    {44, "Impr Pant", "Print Screen"},
    {45, "Insert", "Ins"},
    {46, "Supr", "Del"},
    {47, "Ayuda", "Help"},
    {91, "Windows", "Windows"},
    {92, "Windows", "Windows"},
    {93, "Appl", "Appl"},
    {95, "Sleep", "Sleep"},
    {106, "Num. *", "Num. *"},
    {107, "Num. +", "Num. +"},
    {108, "Sep", "Sep"},
    {109, "Num -", "Num -"},
    {110, "Num .", "Num ."},
    {111, "Num /", "Num /"},
    {144, "Bloq Num", "Num Lock"},
    {145, "Bloq Despl", "Scroll Lock"},
    {160, "May\xFAs. Izqu.", "Left Shift"},
    {161, "May\xFAs. Derec.", "Right Shift"},
    {162, "Ctrl Izqu.", "Left Ctrl"},
    {163, "Ctrl Derec.", "Right Ctrl"},
    {164, "Menu Izqu.", "Left Menu"},
    {165, "Menu Derec.", "Right Menu"},
    {166, "Atr\xE1s", "Back"},
    {167, "Alante", "Foward"},
    {168, "Actualizar", "Refresh"},
    {169, "Detener", "Stop"},
    {170, "Buscar", "Search"},
    {171, "Favoritos", "Favorites"},
    {172, "Inicio", "Home"},
    {173, "Apagar", "Mute"},
    {174, "Vol. -", "Vol. Down"},
    {175, "Vol. +", "Vol. Up"},
    {176, "Sig. Canc.", "Next Track"},
    {177, "Ant. Canc.", "Prev. Track"},
    {186, ";", ";"},
    {187, "+", "+"},
    {188, ",", ","},
    {189, "-", "-"},
    {190, ".", "."},
    {191, "/?", "/?"},
    {192, "'~", "'~"},
    {219, "[", "["},
    {220, "\\", "\\"},
    {221, "]", "]"},
    {222, "'", "'"},
};

const char* const kPlaceholders[3] = {"FR", "IT", "AL"};
// The order must match the index in SpanishOnly: ten digits, then the letters.
const char* const kDigitsAndLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const kFunctionKeys[24] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                       "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                       "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
const char* const kNumpad[10] = {"Num. 0", "Num. 1", "Num. 2", "Num. 3", "Num. 4",
                                 "Num. 5", "Num. 6", "Num. 7", "Num. 8", "Num. 9"};
const char* const kNone = "--";

// Digits and letters have a Spanish name only.
const char* SpanishOnly(int code) {
    // One static buffer per character, so that a returned name is not changed by a call for
    // another key.
    static char names[36][2];
    // '7' gives 7 and 'C' gives 10 + 67 - 65 = 12. Other codes would index outside the arrays;
    // Q7Key_TableName calls this for 0-9 and A-Z only.
    int index = code <= '9' ? code - '0' : 10 + code - 'A';
    names[index][0] = kDigitsAndLetters[index];
    names[index][1] = '\0';
    return names[index];
}

}  // namespace

const char* Q7Key_TableName(int code, int language) {
    if (code <= 0 || code > 255) return kNone;
    // Tested before the key is looked at, so these languages give their placeholder even for a
    // code that has no name.
    if (language >= 2 && language <= 4) return kPlaceholders[language - 2];
    // A language outside 0-4 is treated as Spanish.
    const bool english = language == 1;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return english ? kNone : SpanishOnly(code);
    // Codes 96-105 follow the array's order: 97 gives "Num. 1".
    if (code >= 96 && code <= 105) return kNumpad[code - 96];
    // 112-135 are 24 codes, one for each entry: 116 gives index 4, "F5".
    if (code >= 112 && code <= 135) return kFunctionKeys[code - 112];
    for (const NamedKey& key : kNamedKeys)
        if (key.code == code) return english ? key.english : key.spanish;
    return kNone;
}

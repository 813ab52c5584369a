#pragma once
// The engine's own table of virtual-key states, fed by the frame window's
// key messages, and readable key names.

// Both tables cleared; the keyboard layout is the system's current one.
void Q7Key_Init();
// For codes 0-255: the previous state is kept, then the key goes down or up.
// Larger codes are ignored.
void Q7Key_SetState(bool down, int virtualKey);
bool Q7Key_IsDown(int virtualKey);
// The state the key had before its last change (bit 7: down).
unsigned char Q7Key_PreviousState(int virtualKey);
// Printable name: the character the layout gives the key, else the name of
// the table in the current language. A code with bits in 0xFF00 returns the
// buffer unchanged. The text stays valid until the next call.
const char* Q7Key_GetName(int virtualKey);
// Column of the name table: 0 Spanish (the game's), 1 English, 2-4 others.
void Q7Key_SetLanguage(int language);

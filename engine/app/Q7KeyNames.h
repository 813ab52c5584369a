#pragma once
// The key-name table: 256 virtual keys, five languages (Spanish, English,
// then placeholders "FR", "IT" and "AL"). Texts are Windows-1252.

// "--" for a key without a name (and for code 0 and codes above 255).
const char* Q7Key_TableName(int virtualKey, int language);

#pragma once
// The command-line word table that some screens query. The game never fills
// it (it ignores its command line), so every query answers "absent".

// Cuts the text in place at runs of blanks and keeps the words (the text
// must live as long as the table).
void CmdLine_Split(char* text);
void CmdLine_Free();
int CmdLine_Count();
// The word, "" past the end.
const char* CmdLine_Word(int index);
// True when the word is in the table (compared without case).
bool CmdLine_HasSwitch(const char* word);
// The word after it (compared without case); "" when absent or last.
const char* CmdLine_ValueAfter(const char* word);

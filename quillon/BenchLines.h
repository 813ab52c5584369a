#pragma once
// Text lines of the benchmark's script files (material lists and scripts,
// particle files, sound shaders, ambient light sets) over the engine's
// resource file (a loose file or a member of the ZIP archive), and the
// string helpers of their parsers.
#include <cstddef>

class CQ7ResFile;

// One raw line: carriage return, line feed (a CR LF pair is one end) and a
// zero byte end it; at most capacity - 1 characters are kept, and the rest
// of a longer line is read as the next line. The buffer is always
// terminated. False at the end of the file, when no byte was left to read.
// *ended (when given) tells whether the line stopped before the end of the
// file (a line end, or a cut).
bool ReadLine(CQ7ResFile* file, char* buffer, int capacity, bool* ended = nullptr);
// The next line that is not empty once normalised (Q7Str_StripComment),
// skipping block comments: a line beginning with "/*" opens one, a line
// beginning with "*/" closes it. Empty at the end of the file.
void NextLine(CQ7ResFile* file, char* buffer, int capacity);
// NextLine that is true only for a line its line end closed: a script's
// last line without one (the file ends inside it) is not processed, and
// neither is the empty line at the end of the file.
bool NextCompleteLine(CQ7ResFile* file, char* buffer, int capacity);
// NextLine into a 256-byte buffer, then upper-cased (Q7Str_ToUpper).
void NextLineUpper(CQ7ResFile* file, char* buffer);

// Normalises a line in place: trailing control characters and blanks
// dropped, runs of blanks and tabs outside double quotes turned into one
// blank, leading blanks dropped, a "//" that begins a token cuts the line
// ("//" inside a token stays), quoted parts kept as they are.
void Q7Str_StripComment(char* line);
// Skips blanks, tabs, "(", ")" and ","; copies the token up to the next of
// them (at most capacity - 1 characters, the rest skipped); *position ends
// on the separator or the end of the line.
void Q7Str_NextToken(const char* line, int* position, char* buffer, int capacity);
// From the next double quote, the text up to the closing one (or the end of
// the line; at most capacity - 1 characters); *position ends after the
// closing quote. Without an opening quote: empty, *position at the end.
void Q7Str_NextQuoted(const char* line, int* position, char* buffer, int capacity);
// The text after the last "\" or "/", the whole path when there is none.
void Q7Str_GetFileName(const char* path, char* out, size_t outSize);

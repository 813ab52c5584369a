#pragma once
// Reader of the material scripts. Keywords are matched on the upper-cased
// line; a shader is registered as soon as its header is read; levels above
// the ShaderDetail setting in force are dropped when the shader's block
// ends. A line other than "{" where a block must open ends the file (the
// shaders read so far stay). Out-of-place or excess entries (a seventh pass,
// a fifth modifier, keywords without a current pass) are ignored and the
// file is read on.
#include <cstdint>

class CQ7ShaderPass;
struct CQ7Wave;

// Reads the list file (names of scripts, up to "*END") and parses each
// script it names. A missing list does nothing.
void Q7Shader_LoadList(const char* listName);
// Parses one script into the registry, then sorts the registry. False when
// the file does not open.
bool Q7Shader_ParseFile(const char* fileName);

// 1 for "YES", else 0.
int Q7Shader_ParseBool(const char* token);
// GL blend factor by name ("ZERO", "ONE", "SRC_ALPHA", ...); GL_ZERO for any
// other name.
int Q7Shader_ParseBlendFactor(const char* token);
// One wave from `line` at *position: "K" and a number, "SIN", "TRI",
// "SIERRA", "ISIERRA" or "CUADRO" and minimum, maximum, phase, frequency,
// or a token that begins with a digit as the constant; else type 0.
void Q7Shader_ParseWave(CQ7Wave* wave, const char* line, int* position);
// Four waves into the pass's constant colour; the packed colour when all
// four are constants, else 0 (evaluated at each draw).
void Q7Shader_ParseColorWave(CQ7ShaderPass* pass, const char* line, int* position);
// Three numbers; a number that cannot be read leaves its slot.
void Q7Shader_ParseVector(const char* line, int* position, float out[3]);
// A preset name and a texture name (plain or quoted) applied to the pass.
void Q7Shader_PresetMaterial(const char* line, int* position, CQ7ShaderPass* pass);

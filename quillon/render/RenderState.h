#pragma once
// State-cache entries of the material passes, the lights and the particles
// beside the engine's cache (engine/gl/Q7GLState.h): per-unit reflection
// generation and texture matrices, GL light switches, the fragment-program
// switch and whole-unit switch-off. Like the cache, each compares first.
#include <cstdint>

#include "engine/math/Q7Matrix.h"

class CQ7Textura;

// Forgets every entry of this file (a new context): the next change is sent.
void Q7GL_ResetPassState();

// GL_REFLECTION_MAP generation on S, T and R of the active unit, or off.
void Q7GL_EnableTexGen(bool on);
bool Q7GL_TexGenOn(int unit);
// The active unit's texture matrix; null resets it to the identity when a
// matrix was loaded before.
void Q7GL_SetTexMatrix(const CQ7Matrix* matrix);
// Makes the unit active and switches all its targets off, unless they and
// its reflection generation already are.
void Q7GL_DisableTextureUnit(int unit);
// GL light n (0 .. number of GL lights - 1) on or off.
void Q7GL_EnableLight(int n, bool on);
bool Q7GL_LightOn(int n);
// ARB fragment programs on or off (only when the extension exists).
void Q7GL_EnableFragmentProgram(bool on);
// Depth writes off when the cache says on.
void Q7GL_DepthWriteOff();
// Binds a texture on the active unit by its kind (kinds 1 to 3 as 2D).
void Q7GL_BindTextureObject(const CQ7Textura* texture);
// Marks every unit's bound texture unknown (textures deleted past the cache).
void Q7GL_ForgetBoundTextures();

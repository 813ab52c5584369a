#pragma once
// The benchmark's default resources: the engine's (cursor, the eight
// default fonts, the GUI pictures), then the lookup textures of the NV path
// (with NV texture shaders), the attenuation maps of the ARB path (with ARB
// fragment programs) and the ambient light sets.

// Always true.
bool Bench_DefRes_Load();
// Releases the same, each texture that exists once.
void Bench_DefRes_Unload();

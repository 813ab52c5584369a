#pragma once
// The benchmark's texture kinds, built through the engine's texture list
// (g_Q7Build.loadTextureKind): 1 a height map turned into a normal map with
// the heights in alpha, 2 a perturbation map of slope offsets, 3 a normal
// map with mip levels of averaged normals, and cube maps of six pictures
// "<name>.xp.dds" to "<name>.zn.dds". Kinds 1 to 3 are 2D textures.

class CQ7Textura;

// 1 built, 0 failed (the picture or a cube face does not load, or cube
// maps are missing), -1 for the kinds the engine builds itself (1D and 2D).
// Without a GL context only the pictures are read and the size recorded.
int Bench_LoadTextureKind(CQ7Textura* texture);

enum { Q7_TEXKIND_HEIGHTMAP = 1, Q7_TEXKIND_PERTURB = 2, Q7_TEXKIND_NORMALMAP = 3 };
// The height scale of the normal maps made from height maps.
constexpr float kQ7HeightMapScale = 10.0f;

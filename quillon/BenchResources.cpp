/*
 * Loads and releases the benchmark's default resources on top of the engine's. Two static tables
 * describe the generated textures and also keep the loaded pointers, so unloading needs no
 * extension checks: entries that were never loaded are null and skipped.
 */
#include "quillon/BenchResources.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "quillon/BenchSceneHooks.h"
#include "engine/app/Q7App.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

struct GeneratedTexture {
    const char* name;
    int minFilter;
    bool mipmaps;
    int target;
    CQ7Textura* texture;
};

GeneratedTexture g_lookups[] = {
    {"__q7plookup2.0", GL_LINEAR, false, GL_TEXTURE_2D, nullptr},
    {"__q7plookup8.0", GL_LINEAR, false, GL_TEXTURE_2D, nullptr},
    {"__q7plookup12.0", GL_LINEAR, false, GL_TEXTURE_2D, nullptr},
    {"__q7plookup20.0", GL_LINEAR, false, GL_TEXTURE_2D, nullptr},
};

GeneratedTexture g_attenuation[] = {
    {"__2Dattnmap", GL_LINEAR_MIPMAP_LINEAR, true, GL_TEXTURE_2D, nullptr},
    {"__1Dattnmap", GL_LINEAR, false, GL_TEXTURE_1D, nullptr},
};

template <size_t N>
void LoadAll(GeneratedTexture (&table)[N]) {
    // Overwrites the stored pointers, so a second load should follow an unload.
    for (GeneratedTexture& t : table)
        t.texture = Q7Txtr_Load(t.name, GL_LINEAR, t.minFilter, t.mipmaps, GL_CLAMP_TO_EDGE, t.target);
}

template <size_t N>
void ReleaseAll(GeneratedTexture (&table)[N]) {
    for (GeneratedTexture& t : table) {
        if (t.texture) Q7Txtr_Release(t.texture);
        // Clearing the pointer makes a repeated unload skip this texture.
        t.texture = nullptr;
    }
}

}  // namespace

bool Bench_DefRes_Load() {
    Q7DefRes_Load();
    // Each table depends on its own extension, so a driver with both gets both sets.
    if (g_bGL_NV_texture_shader) LoadAll(g_lookups);
    if (g_bGL_ARB_fragment_program) LoadAll(g_attenuation);
    BenchHook_LoadAmbientLights();
    return true;
}

void Bench_DefRes_Unload() {
    Q7DefRes_Unload();
    ReleaseAll(g_lookups);
    ReleaseAll(g_attenuation);
    BenchHook_FreeAmbientLights();
}

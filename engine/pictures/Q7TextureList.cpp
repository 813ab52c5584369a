/*
 * Keeps the list of live textures and shares them by name through reference counts. Q7Txtr_Load
 * and Q7Txtr_CreateFromBitmap look the name up first and add a reference on a hit; otherwise they
 * build a texture, which starts with one reference, and append it once it is set up.
 * Q7Txtr_Release takes a reference away and, at zero, unlinks the texture before deleting it.
 */
#include "engine/pictures/Q7TextureList.h"

#include <new>
#include <strings.h>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"

CQ7TextureList g_TextureList;

namespace {

// Set once the global list is destroyed at exit; plain data, so it stays
// valid for static objects destroyed after the list (their textures are gone).
bool s_bListDestroyed = false;

}  // namespace

CQ7TextureList::~CQ7TextureList() {
    Destroy();
    if (this == &g_TextureList) s_bListDestroyed = true;
}

// Unnamed textures are skipped and a null name matches nothing, so Q7Txtr_CreateFromBitmap with a
// null name makes a new texture on each call.
CQ7Textura* CQ7TextureList::Find(const char* name) const {
    if (!name) return nullptr;
    for (CQ7Textura* t : m_Textures) {
        if (t->m_pszName && strcasecmp(t->m_pszName, name) == 0) return t;
    }
    return nullptr;
}

void CQ7TextureList::Destroy() {
    if (!m_Textures.empty()) Q7_Log("#\xA1" "Faltan texturas por liberar");
    // Counts are ignored here, so pointers that callers still hold are dead afterwards.
    for (CQ7Textura* t : m_Textures) delete t;
    m_Textures.clear();
}

// A 4 x 2 mipmapped texture counts 8 + 2 + 1 = 11 texels, or 44 bytes at 4 bytes each. Compressed
// textures are taken as a quarter of that, whatever their format.
uint64_t CQ7TextureList::GetMemory() const {
    uint64_t total = 0;
    for (const CQ7Textura* t : m_Textures) {
        uint64_t w = static_cast<uint64_t>(t->m_iWidth), h = static_cast<uint64_t>(t->m_iHeight);
        uint64_t texels = w * h;
        while (t->m_bMipmaps && (w > 1 || h > 1)) {
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            texels += w * h;
        }
        uint64_t bytes = texels * static_cast<uint64_t>(t->m_iBytesPerTexel);
        if (t->m_bCompressed) bytes /= 4;
        if (t->m_iTarget == GL_TEXTURE_CUBE_MAP) bytes *= 6;
        total += bytes;
    }
    Q7_Log("Memoria total gastada en texturas=%llu", static_cast<unsigned long long>(total));
    return total;
}

CQ7Textura* Q7Txtr_Find(const char* name) { return g_TextureList.Find(name); }

CQ7Textura* Q7Txtr_Load(const char* name, int magFilter, int minFilter, bool mipmaps, int wrap, int target) {
    // On a hit the filter, wrap and target arguments are ignored; the texture keeps those of its
    // first load.
    if (CQ7Textura* shared = Q7Txtr_Find(name)) {
        ++shared->m_iRefCount;
        return shared;
    }
    if (!name) return nullptr;
    CQ7Textura* t = new (std::nothrow) CQ7Textura(name, magFilter, minFilter, mipmaps, wrap, target);
    if (!t) return nullptr;
    if (!t->LoadTxtr()) {
        Q7_Log("Textura no le\xED" "da correctamente");
        // The texture is not in the list yet, so deleting it is enough; its destructor also gives
        // back the GL name.
        delete t;
        return nullptr;
    }
    g_TextureList.Append(t);
    return t;
}

CQ7Textura* Q7Txtr_CreateFromBitmap(Bitmap* picture, const char* name, int magFilter, int minFilter,
                                    bool mipmaps, int wrap, int target) {
    if (CQ7Textura* shared = Q7Txtr_Find(name)) {
        ++shared->m_iRefCount;
        return shared;
    }
    // The picture is checked only after the lookup, so a call with a null picture still succeeds
    // when the name is already loaded.
    if (!picture || !picture->m_pPixels || (!picture->m_bCompressed && !Q7Txtr_UploadsDepth(picture->m_uBitsPerPixel))) {
        return nullptr;
    }
    CQ7Textura* t = new (std::nothrow) CQ7Textura(name, magFilter, minFilter, mipmaps, Q7Txtr_WrapMode(wrap), target);
    if (!t) return nullptr;
    if (g_bGLReady) t->GenName();
    t->Create(picture);
    g_TextureList.Append(t);
    return t;
}

CQ7Textura* Q7_CreateEmptyTexture(int magFilter, int minFilter, int wrap, int target) {
    CQ7Textura* t = new (std::nothrow) CQ7Textura(magFilter, minFilter, Q7Txtr_WrapMode(wrap), target);
    if (!t) return nullptr;
    if (g_bGLReady) t->GenName();
    g_TextureList.Append(t);
    return t;
}

void Q7Txtr_Release(CQ7Textura* texture) {
    // The flag must be tested before the texture is touched, since by then the object itself has
    // been deleted.
    if (!texture || s_bListDestroyed) return;
    if (texture->m_iRefCount <= 0) {
        Q7_Log("#!Refcount<=0");
        return;
    }
    if (--texture->m_iRefCount > 0) return;
    g_TextureList.Remove(texture);
    delete texture;
}

void Sys_CreateTxtrList() {}

void Sys_DestroyTxtrList() { g_TextureList.Destroy(); }

#pragma once
// The single list of all textures, shared by name (compared without regard
// to ASCII case) and counted by reference.
#include <cstdint>
#include <list>

#include "engine/pictures/Q7Textura.h"

class Bitmap;

class CQ7TextureList {
public:
    CQ7TextureList() = default;
    // Destroys every texture; after the global list is gone, Q7Txtr_Release
    // does nothing (static holders destroyed later must not touch them).
    ~CQ7TextureList();
    CQ7TextureList(const CQ7TextureList&) = delete;
    CQ7TextureList& operator=(const CQ7TextureList&) = delete;

    void Append(CQ7Textura* texture) { m_Textures.push_back(texture); }
    void Remove(CQ7Textura* texture) { m_Textures.remove(texture); }
    // First named texture whose name matches without case; null if none.
    CQ7Textura* Find(const char* name) const;
    // Releases and deletes every texture whatever its count.
    void Destroy();
    // Estimated bytes of texture memory (mip chains, compression, cube faces).
    uint64_t GetMemory() const;
    int GetSize() const { return static_cast<int>(m_Textures.size()); }

private:
    std::list<CQ7Textura*> m_Textures;
};

extern CQ7TextureList g_TextureList;

// The texture of that name with one more reference, else a new one loaded
// from the picture file (or generated map) of that name; null on failure.
CQ7Textura* Q7Txtr_Load(const char* name, int magFilter, int minFilter, bool mipmaps, int wrap, int target);
// The texture of that name with one more reference (the picture unused),
// else a new one uploaded from the picture, which the caller keeps. Null
// when the picture holds no pixels of a depth the upload takes.
CQ7Textura* Q7Txtr_CreateFromBitmap(Bitmap* picture, const char* name, int magFilter, int minFilter,
                                    bool mipmaps, int wrap, int target);
// A new unnamed texture, its GL name generated and bound when a context exists.
CQ7Textura* Q7_CreateEmptyTexture(int magFilter, int minFilter, int wrap, int target);
CQ7Textura* Q7Txtr_Find(const char* name);
// One reference less; at 0 the texture leaves the list and is deleted. A
// count already at 0 or below is left alone.
void Q7Txtr_Release(CQ7Textura* texture);
void Sys_CreateTxtrList();
void Sys_DestroyTxtrList();

// Level n (w >> n by h >> n, at least 1) of an uncompressed picture as a new
// buffer (new[]): each pixel the per-byte average of the 2^n x 2^n source
// pixels it covers, or a flat colour with the UseDBGMipmaps setting. False
// when the picture has no pixels or memory runs out.
bool Q7_BuildMipLevel(int n, uint8_t** out, const Bitmap* picture);
// Generated pictures: the power lookup (256 x 256 luminance, alpha) and the
// attenuation maps (256 x 256 and 256 x 1, 8-bit).
bool CreateLookupBitmap(Bitmap* picture, float exponent);
bool Q7P_GenerateAttnMap2D(Bitmap* picture);
bool Q7P_GenerateAttnMap1D(Bitmap* picture);

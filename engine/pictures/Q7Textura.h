#pragma once
// One OpenGL texture with a lookup name and a reference count. Textures are
// shared through the global texture list (Q7TextureList.h): get them with
// Q7Txtr_Load or Q7Txtr_CreateFromBitmap and give each back with
// Q7Txtr_Release exactly once.
#include <cstdint>

class Bitmap;

class CQ7Textura {
public:
    // Named texture: no GL name yet (-1), one reference.
    CQ7Textura(const char* name, int magFilter, int minFilter, bool mipmaps, int wrap, int target);
    // Unnamed texture: GL name 0 until generated, one reference.
    CQ7Textura(int magFilter, int minFilter, int wrap, int target);
    ~CQ7Textura();
    CQ7Textura(const CQ7Textura&) = delete;
    CQ7Textura& operator=(const CQ7Textura&) = delete;

    // Produces the pixels from the name (a picture file or a generated map,
    // or the build's texture kinds) and uploads them. False when the picture
    // cannot be read or has a depth the upload does not take.
    bool LoadTxtr();
    // Uploads the picture into the bound texture; the picture may be shrunk
    // to the driver's maximum size. Only records the size without a context.
    void Create(Bitmap* picture);
    void Upload(bool mipmaps, Bitmap* picture, int target);
    // Wrap, filters and (2D, when on and supported) anisotropy of the bound
    // texture on the GL target.
    void SetSampling(int target) const;
    // Generates the GL name and binds it on the active unit.
    void GenName();
    // Deletes the GL texture (when a context exists) and frees the name.
    void Release();
    // Binds on the active unit through the state cache.
    void Bind() const;
    // The part of the name after its last '\'.
    const char* GetShortName() const;

    char* m_pszName = nullptr;
    int m_iMagFilter = 0;
    int m_iMinFilter = 0;
    uint8_t m_bMipmaps = 0;
    int m_iGLName = -1;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iBytesPerTexel = 0;
    int m_iWrap = 0;
    int m_iTarget = 0;
    uint8_t m_bCompressed = 0;
    int m_iRefCount = 1;
};

// GL_CLAMP_TO_EDGE falls back to GL_CLAMP without GL_EXT_texture_edge_clamp.
int Q7Txtr_WrapMode(int wrap);
// The GL target to bind and upload to: kinds 1, 2 and 3 mean GL_TEXTURE_2D.
int Q7Txtr_GLTarget(int target);
// Whether the upload takes an uncompressed picture of this depth (8, 16, 24, 32).
bool Q7Txtr_UploadsDepth(uint32_t bitsPerPixel);

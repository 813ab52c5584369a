/*
 * Loads the special texture kinds: height maps turned into normal maps, perturbation maps of
 * slopes, ready normal maps and cube maps. The entry point at the end picks a loader by m_iTarget;
 * the loader reads its pictures, records their size in the texture, then uploads the full picture
 * and, if wanted, the smaller levels. Until GL is ready the loaders only read and record, and
 * still report success. Results are 1 for loaded, 0 for failed and -1 for a kind not handled here.
 */
#include "quillon/render/BenchTextures.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "quillon/render/ImageTransforms.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/math/Q7Scratch.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

// The texture's picture with pixels in memory; sizes recorded.
bool LoadPicture(CQ7Textura* t, Bitmap* picture) {
    if (!t->m_pszName || !picture->Load(t->m_pszName)) return false;
    if (picture->m_bCompressed && !picture->DecompressDXT()) return false;
    const int bpp = picture->BytesPerPixel();
    // The callers read width x height x bpp bytes unchecked, so short data is refused: 256 x 256
    // at 3 bytes needs 196608. The cast widens the product before it can overflow.
    if (bpp == 0 || !picture->m_pPixels ||
        picture->m_uDataSize < static_cast<size_t>(picture->m_uWidth) * picture->m_uHeight * bpp)
        return false;
    t->m_iWidth = static_cast<int>(picture->m_uWidth);
    t->m_iHeight = static_cast<int>(picture->m_uHeight);
    t->m_iBytesPerTexel = bpp;
    return true;
}

void Upload2D(int level, GLint internal, int w, int h, GLenum format, GLenum type, const void* pixels) {
    // Rows are packed without gaps. With GL's default alignment of 4, a row of 5 texels at 3 bytes
    // would be read as 16 bytes instead of 15.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, type, pixels);
}

// Calls build(n, width, height) for every mip level below 0, down to 1 x 1.
template <typename Build>
void ForEachLevel(int width, int height, Build build) {
    // An 8 x 2 picture gives 4 x 1, 2 x 1 and 1 x 1; a 1 x 1 picture gives no call.
    for (int n = 1; (width >> (n - 1)) > 1 || (height >> (n - 1)) > 1; ++n)
        build(n, Q7Img_LevelSize(width, n), Q7Img_LevelSize(height, n));
}

uint8_t* ScratchBytes(size_t n) { return static_cast<uint8_t*>(g_Scratch.Alloc(n)); }

int LoadHeightMap(CQ7Textura* t) {
    Bitmap picture;
    if (!LoadPicture(t, &picture)) return 0;
    t->m_iBytesPerTexel = 4;
    if (!g_bGLReady) return 1;
    const int w = t->m_iWidth, h = t->m_iHeight;
    CQ7ScratchScope scope(g_Scratch);
    uint8_t* heights = ScratchBytes(static_cast<size_t>(w) * h);
    uint8_t* normals = ScratchBytes(static_cast<size_t>(w) * h * 4);
    if (!heights || !normals) return 0;
    Q7Img_Heights(picture.m_pPixels, w, h, picture.BytesPerPixel(), heights);
    t->SetSampling(GL_TEXTURE_2D);
    Q7Img_HeightToNormalMap(heights, w, h, kQ7HeightMapScale, normals);
    Upload2D(0, GL_RGBA, w, h, GL_RGBA, GL_UNSIGNED_BYTE, normals);
    if (!t->m_bMipmaps) return 1;
    // Each level is reduced from the full-size heights and its normals are computed anew, not
    // averaged from larger normals. A level that gets no scratch memory is skipped, and the load
    // still succeeds.
    ForEachLevel(w, h, [&](int n, int lw, int lh) {
        uint8_t* reduced = ScratchBytes(static_cast<size_t>(lw) * lh);
        uint8_t* level = ScratchBytes(static_cast<size_t>(lw) * lh * 4);
        if (!reduced || !level) return;
        Q7Img_ReduceHeights(heights, w, h, n, reduced);
        Q7Img_HeightToNormalMap(reduced, lw, lh, kQ7HeightMapScale, level);
        Upload2D(n, GL_RGBA, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, level);
    });
    return 1;
}

int LoadPerturbationMap(CQ7Textura* t) {
    Bitmap picture;
    if (!LoadPicture(t, &picture)) return 0;
    // Decides the texel layout: two signed bytes with the extension, three without, so a 64 x 64
    // level takes 8192 or 12288 bytes.
    const bool twoBytes = g_bGL_NV_texture_shader != 0;
    t->m_iBytesPerTexel = twoBytes ? 2 : 3;
    if (!g_bGLReady) return 1;
    const int w = t->m_iWidth, h = t->m_iHeight;
    // Held in a Bitmap because Q7_BuildMipLevel takes its source as one.
    Bitmap heights;
    if (!heights.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 8)) return 0;
    heights.m_iFormat = Q7FMT_A8;
    Q7Img_Heights(picture.m_pPixels, w, h, picture.BytesPerPixel(), heights.m_pPixels);
    t->SetSampling(GL_TEXTURE_2D);
    const GLint internal = twoBytes ? GL_DSDT_NV : GL_RGB8;
    const GLenum format = twoBytes ? GL_DSDT_NV : GL_RGB;
    auto upload = [&](int n, int lw, int lh, const uint8_t* levelHeights) {
        std::vector<int8_t> slopes(static_cast<size_t>(lw) * lh * (twoBytes ? 2 : 3));
        Q7Img_Slopes(levelHeights, lw, lh, !twoBytes, slopes.data());
        Upload2D(n, internal, lw, lh, format, GL_BYTE, slopes.data());
    };
    upload(0, w, h, heights.m_pPixels);
    if (!t->m_bMipmaps) return 1;
    ForEachLevel(w, h, [&](int n, int lw, int lh) {
        uint8_t* level = nullptr;
        if (!Q7_BuildMipLevel(n, &level, &heights)) return;
        upload(n, lw, lh, level);
        // The level is a heap array owned by this code, free to go once GL has copied it.
        delete[] level;
    });
    return 1;
}

int LoadNormalMap(CQ7Textura* t) {
    Bitmap picture;
    if (!LoadPicture(t, &picture)) return 0;
    if (!g_bGLReady) return 1;
    const int bpp = picture.BytesPerPixel(), w = t->m_iWidth, h = t->m_iHeight;
    const GLint internal = bpp == 3 ? GL_RGB : bpp == 4 ? GL_RGBA : GL_ALPHA;
    const GLenum format = bpp == 3 ? GL_BGR : bpp == 4 ? GL_BGRA : bpp == 2 ? GL_LUMINANCE_ALPHA : GL_ALPHA;
    t->SetSampling(GL_TEXTURE_2D);
    Upload2D(0, internal, w, h, format, GL_UNSIGNED_BYTE, picture.m_pPixels);
    if (!t->m_bMipmaps) return 1;
    CQ7ScratchScope scope(g_Scratch);
    // Each level is reduced from the one before, so previous, pw and ph must move together. After
    // the first step previous points into scratch memory, so the scope has to enclose the whole
    // chain.
    const uint8_t* previous = picture.m_pPixels;
    int pw = w, ph = h;
    ForEachLevel(w, h, [&](int n, int lw, int lh) {
        if (bpp == 3 || bpp == 4) {
            uint8_t* level = ScratchBytes(static_cast<size_t>(lw) * lh * bpp);
            if (!level || !previous) return;
            Q7Img_ReduceNormalMap(previous, pw, ph, bpp, level, lw, lh);
            Upload2D(n, internal, lw, lh, format, GL_UNSIGNED_BYTE, level);
            previous = level;
            pw = lw;
            ph = lh;
            return;
        }
        uint8_t* level = nullptr;
        if (!Q7_BuildMipLevel(n, &level, &picture)) return;
        Upload2D(n, internal, lw, lh, format, GL_UNSIGNED_BYTE, level);
        delete[] level;
    });
    return 1;
}

int LoadCubeMap(CQ7Textura* t) {
    if (!g_bGL_ARB_texture_cube_map || !t->m_pszName) return 0;
    // GL numbers the face targets in this order, so the face index is added to the positive X
    // target below. A texture named sky starts with sky.xp.dds.
    static const char* const kFaces[6] = {"xp", "xn", "yp", "yn", "zp", "zn"};
    for (int face = 0; face < 6; ++face) {
        char name[256];
        const int length = std::snprintf(name, sizeof name, "%s.%s.dds", t->m_pszName, kFaces[face]);
        Bitmap picture;
        // A name cut short by the buffer fails instead of opening another file. One bad face fails
        // the whole texture, even after earlier faces were uploaded.
        if (length < 0 || static_cast<size_t>(length) >= sizeof name || !picture.Load(name)) return 0;
        if (!picture.m_bCompressed && !Q7Txtr_UploadsDepth(picture.m_uBitsPerPixel)) return 0;
        if (face == 0) {
            t->m_iWidth = static_cast<int>(picture.m_uWidth);
            t->m_iHeight = static_cast<int>(picture.m_uHeight);
            t->m_iBytesPerTexel = picture.m_bCompressed ? 4 : picture.BytesPerPixel();
            t->m_bCompressed = picture.m_bCompressed;
        }
        // Going on without GL still checks that the remaining faces load.
        if (!g_bGLReady) continue;
        if (face == 0) {
            t->SetSampling(GL_TEXTURE_CUBE_MAP_ARB);
            // A compressed file brings its own levels and may stop before 1 x 1. With 5 levels the
            // highest is 4; without this limit GL would treat a short chain as incomplete when
            // mipmapping.
            if (picture.m_bCompressed)
                glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAX_LEVEL, picture.m_iLevels - 1);
        }
        t->Upload(t->m_bMipmaps != 0, &picture, GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face);
    }
    return 1;
}

}  // namespace

int Bench_LoadTextureKind(CQ7Textura* t) {
    switch (t->m_iTarget) {
    case Q7_TEXKIND_HEIGHTMAP: return LoadHeightMap(t);
    case Q7_TEXKIND_PERTURB: return LoadPerturbationMap(t);
    case Q7_TEXKIND_NORMALMAP: return LoadNormalMap(t);
    case GL_TEXTURE_CUBE_MAP_ARB: return LoadCubeMap(t);
    default: return -1;
    }
}

/*
 * Sends a bitmap's pixels to the bound GL texture, level by level. Compressed pictures pass their
 * stored levels on as they are; uncompressed ones send level 0, and smaller levels come from the
 * driver or from Q7_BuildMipLevel. Q7Txtr_UploadsDepth asks the same depth table as Upload, so the
 * two cannot disagree on what is accepted.
 */
#include <cstring>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7S3TC.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

struct UploadFormat {
    GLint internal;
    GLenum pixels;
};

bool FormatForDepth(uint32_t bits, UploadFormat* f) {
    switch (bits) {
        case 32: *f = {GL_RGBA8, GL_BGRA_EXT}; return true;
        case 24: *f = {GL_RGB8, GL_BGR_EXT}; return true;
        case 16: *f = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA}; return true;
        case 8: *f = {GL_ALPHA, GL_ALPHA}; return true;
        default: return false;
    }
}

}  // namespace

bool Q7Txtr_UploadsDepth(uint32_t bitsPerPixel) {
    UploadFormat f;
    return FormatForDepth(bitsPerPixel, &f);
}

namespace {

// Stops at 1, so an 8 x 2 picture goes through 4 x 1 and 2 x 1 to 1 x 1.
uint32_t Half(uint32_t v) { return v > 1 ? v / 2 : 1; }

void UploadCompressed(const Bitmap* picture, GLenum target) {
    if (!glCompressedTexImage2DARB) return;
    size_t blockSize = Q7Dds_BlockSize(picture->m_iFormat);
    uint32_t w = picture->m_uWidth, h = picture->m_uHeight;
    size_t offset = 0;
    for (int level = 0; level < picture->m_iLevels; ++level) {
        // Partial blocks are stored whole, so sides round up: a 10 x 6 DXT1 level takes 3 x 2
        // blocks, 48 bytes, and a 2 x 2 level still takes 8.
        size_t size = static_cast<size_t>((w + 3) / 4) * ((h + 3) / 4) * blockSize;
        // Stops at the first level that is not wholly inside the data; levels already sent stay.
        if (offset + size > picture->m_uDataSize) return;
        glCompressedTexImage2DARB(target, level, static_cast<GLenum>(picture->m_iFormat), static_cast<GLsizei>(w),
                                  static_cast<GLsizei>(h), 0, static_cast<GLsizei>(size), picture->m_pPixels + offset);
        offset += size;
        w = Half(w);
        h = Half(h);
    }
}

void UploadLevel(GLenum target, int level, const UploadFormat& f, uint32_t w, uint32_t h, const uint8_t* pixels) {
    if (target == GL_TEXTURE_1D) {
        glTexImage1D(target, level, f.internal, static_cast<GLsizei>(w), 0, f.pixels, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(target, level, f.internal, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, f.pixels,
                     GL_UNSIGNED_BYTE, pixels);
    }
}

}  // namespace

void CQ7Textura::Upload(bool mipmaps, Bitmap* picture, int kind) {
    GLenum target = static_cast<GLenum>(Q7Txtr_GLTarget(kind));
    // Rows are packed without padding. Under GL's default alignment of 4, a 24-bit row of 3 pixels
    // would be read as 12 bytes instead of 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (picture->m_bCompressed) {
        UploadCompressed(picture, target);
        return;
    }
    UploadFormat f;
    if (!FormatForDepth(picture->m_uBitsPerPixel, &f) || !picture->m_pPixels) return;
    bool buildChain = false;
    if (mipmaps) {
        bool driverBuilds = g_bGL_SGIS_generate_mipmap && g_Config.UseSGISGenerateMipmap &&
                            (target == GL_TEXTURE_2D || target == GL_TEXTURE_1D);
        if (driverBuilds) {
            // This has to be set before level 0 is sent, because loading that level is what
            // triggers the generation.
            glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
            glHint(GL_GENERATE_MIPMAP_HINT_SGIS, GL_NICEST);
        }
        buildChain = !driverBuilds;
    }
    uint32_t w = picture->m_uWidth, h = picture->m_uHeight;
    UploadLevel(target, 0, f, w, h, picture->m_pPixels);
    for (int level = 1; buildChain && (w > 1 || h > 1); ++level) {
        w = Half(w);
        h = Half(h);
        uint8_t* pixels = nullptr;
        // Each level is averaged from the full picture, not from the level before, so rounding
        // does not add up. Repeated halving gives the same sides as its shift by level.
        if (!Q7_BuildMipLevel(level, &pixels, picture)) return;
        UploadLevel(target, level, f, w, h, pixels);
        delete[] pixels;
    }
}

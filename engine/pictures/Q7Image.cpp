/*
 * Loads BMP entries from a pack as textures and sets the GL state that draws them. Create2D pads,
 * keys and uploads a picture of its own, while SetTexture goes through Q7Pack_LoadBmpTexture,
 * which first looks for a texture of the same name. Both drop the reference held before, and the
 * flags they leave decide which blend, depth and alpha state Apply chooses.
 */
#include "engine/pictures/Q7Image.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <strings.h>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/files/Q7Str.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

// Keying is on while these bits are clear: 0x00FF00FF is a key, 0xFFFFFFFF switches keying off.
constexpr uint32_t kKeyOffMask = 0xFF000000u;

void ReadPicture(const char* name, CQ7Pack* pack, Bitmap* picture) {
    if (!pack || !name || !pack->ReadBMP(name, picture)) Bitmap_SetDefault(picture);
}

const char* FolderOf(const CQ7Pack* pack) { return pack ? pack->GetFolder() : ""; }

}  // namespace

CQ7Image::~CQ7Image() { ReleaseTexture(); }

// Clearing the pointer keeps the destructor from releasing the same reference again when Create2D
// returns early.
void CQ7Image::ReleaseTexture() {
    if (m_pTexture) Q7Txtr_Release(m_pTexture);
    m_pTexture = nullptr;
}

void CQ7Image::Create2D(const char* name, CQ7Pack* pack, uint32_t colourKey) {
    ReleaseTexture();
    Bitmap picture;
    ReadPicture(name, pack, &picture);
    m_bAdditive = m_bMultiply = m_bAlphaTest = 0;
    m_bScreen = 1;
    // Taken before padding, because the scales need the real size: 640 x 480 pads to 1024 x 512,
    // giving 0.625 and 0.9375.
    m_fWidth = static_cast<float>(picture.m_uWidth);
    m_fHeight = static_cast<float>(picture.m_uHeight);
    if (!Q7Image_PadToPowerOfTwo(&picture)) return;
    m_fUScale = m_fWidth / static_cast<float>(picture.m_uWidth);
    m_fVScale = m_fHeight / static_cast<float>(picture.m_uHeight);
    if ((name && name[0] == '_') || (colourKey & kKeyOffMask) == 0) {
        // The expander needs the alpha bytes that keying writes. Without it, linear filtering
        // would mix the key colour into the edges of the opaque parts.
        if (Q7Image_ApplyColourKey(&picture, colourKey, false)) PixelExpander(&picture);
        m_bAlphaTest = 1;
    }
    char textureName[512];
    // The suffix keeps this padded, clamped texture from being found under the name a material
    // would use for the same entry.
    std::snprintf(textureName, sizeof textureName, "%s%s_2D", FolderOf(pack), name ? name : "");
    m_pTexture = Q7Txtr_CreateFromBitmap(&picture, textureName, GL_LINEAR, GL_LINEAR, false, GL_CLAMP_TO_EDGE,
                                         GL_TEXTURE_2D);
}

void CQ7Image::SetTexture(const char* name, CQ7Pack* pack, uint32_t colourKey) {
    if (!name) return;
    char upper[512];
    Q7Str_ToUpper(name, upper);
    m_Name = upper;
    ReleaseTexture();
    m_pTexture = Q7Pack_LoadBmpTexture(name, pack, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, GL_REPEAT, colourKey);
    if (name[0] == '#') m_bAdditive = 1;
    if (name[0] == '$') m_bMultiply = 1;
    if (name[0] == '_') m_bAlphaTest = 1;
}

CQ7Textura* Q7Pack_LoadBmpTexture(const char* name, CQ7Pack* pack, int magFilter, int minFilter, bool mipmaps,
                                  int wrap, uint32_t colourKey) {
    char textureName[512];
    std::snprintf(textureName, sizeof textureName, "%s%s", FolderOf(pack), name ? name : "");
    if (CQ7Textura* shared = Q7Txtr_Find(textureName)) {
        // A hit adds a reference for the new holder. The filters, wrap and key passed in are
        // ignored then; the existing texture keeps its own.
        ++shared->m_iRefCount;
        return shared;
    }
    Bitmap picture;
    ReadPicture(name, pack, &picture);
    if (name && name[0] == '_') colourKey = 0;
    if ((colourKey & kKeyOffMask) == 0) {
        // For this one entry nearly black pixels become transparent too, since the leading '_' has
        // already set the key to 0.
        Q7Image_ApplyColourKey(&picture, colourKey, name && strcasecmp(name, "_PULL3.BMP") == 0);
    }
    CQ7Textura* t = Q7Txtr_CreateFromBitmap(&picture, textureName, magFilter, minFilter, mipmaps, wrap, GL_TEXTURE_2D);
    if (!t) Q7_Log("#\xA1No se ha podido crear textura [%s]", textureName);
    return t;
}

// Each path sets the blend, lighting, depth, alpha-test and offset state again, so nothing carries
// over from the picture drawn before.
void CQ7Image::Apply() const {
    if (m_pTexture) {
        m_pTexture->Bind();
        Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    } else {
        Q7GL_SetTextureMode(0);
    }
    Q7GL_SetColor(0xFFFFFFFFu);
    if (m_bMultiply || m_bAdditive) {
        // Multiply wins when both flags are set. It gives screen * texel; the other gives texel +
        // screen * (1 - texel), so 0.5 over 0.5 makes 0.75.
        if (m_bMultiply) {
            Q7GL_SetBlendFunc(GL_ZERO, GL_SRC_COLOR);
            Q7GL_SetPolygonOffset(-1.0f, 4.0f);
        } else {
            Q7GL_SetBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
            Q7GL_DisablePolygonOffset();
        }
        Q7GL_DisableLighting();
        Q7GL_SetDepthWrite(false);
        Q7GL_DisableAlphaTest();
        return;
    }
    Q7GL_DisableBlend();
    if (m_bScreen) {
        Q7GL_DisableLighting();
    } else {
        Q7GL_EnableLighting();
    }
    Q7GL_SetDepthWrite(!m_bScreen);
    if (m_bAlphaTest) {
        // Keyed pictures hold alpha 0 or 255, so unfiltered texels either fail or pass clearly.
        Q7GL_SetAlphaFunc(0.5f, GL_GEQUAL);
    } else {
        Q7GL_DisableAlphaTest();
    }
    Q7GL_DisablePolygonOffset();
}

/*
 * Turns a picture into one or more textures and draws them as a grid of quads. Load reads the
 * picture and passes it to Build, which checks it and chooses between BuildRectangle and
 * BuildTiles; the latter cuts both sides with CutSide and makes each piece in MakeTile. A
 * rectangle texture is stored as a grid of one column and one row, so Draw walks both kinds the
 * same way and only the texture mode differs. A build may fail half way and leave tiles behind,
 * and Load clears them with Destroy before it tries the white picture.
 */
#include "game/framework/menus/HWBitmap2D.h"

#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7TextRecord.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7Image.h"
#include "engine/pictures/Q7TextureList.h"
#include "game/framework/VelmGlobals.h"

namespace {

constexpr uint32_t kWhite = 0xffffffffu;
// Read only when a picture is built; pictures already loaded keep their kind in m_bRectangle.
bool g_forceTiles = false;

// The smallest power of two not below v: 96 gives 128, 128 stays 128, and 0 gives 1.
int PowerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The keyed form of a 24-bit picture: alpha from the key, colours bled
// into the transparent texels.
void KeyPicture(Bitmap* picture, uint32_t key) {
    // Bleeding is done only when the key call reports true. It keeps the key colour from showing
    // at the edges once linear filtering mixes neighbouring texels.
    if (Q7Image_ApplyColourKey(picture, key, false)) PixelExpander(picture);
}

// Copies a w x h block at (left, top) of a 24-bit picture into the top-left
// of a P x Q black tile, repeating the last column and row into the padding.
bool CopyBlock(const Bitmap& picture, int left, int top, int w, int h, Bitmap* tile) {
    const int pw = PowerOfTwoAtLeast(w), ph = PowerOfTwoAtLeast(h);
    uint8_t* out = tile->Create(static_cast<uint32_t>(pw), static_cast<uint32_t>(ph), 24);
    if (!out) return false;
    std::memset(out, 0, static_cast<size_t>(pw) * ph * 3);
    const size_t srcRow = static_cast<size_t>(picture.m_uWidth) * 3, dstRow = static_cast<size_t>(pw) * 3;
    for (int r = 0; r < h; ++r) {
        uint8_t* d = out + dstRow * r;
        std::memcpy(d, picture.m_pPixels + srcRow * (top + r) + static_cast<size_t>(left) * 3,
                    static_cast<size_t>(w) * 3);
        // One copied column is enough, as linear filtering at the edge of the used part reads at
        // most one texel beyond it. For w = 96 column 96 repeats column 95, and columns 97 to 127
        // stay black.
        if (pw > w) std::memcpy(d + static_cast<size_t>(w) * 3, d + static_cast<size_t>(w - 1) * 3, 3);
    }
    // Done after the columns, so the copied row already holds the padded corner texel.
    if (ph > h) std::memcpy(out + dstRow * h, out + dstRow * (h - 1), dstRow);
    tile->m_iFormat = Q7FMT_BGR;
    return true;
}

}  // namespace

bool CHWBitmap2D::UseRectangle() { return !g_forceTiles && g_bGL_ARB_texture_rectangle; }

void CHWBitmap2D::ForceTiles(bool on) { g_forceTiles = on; }

// Takes the largest power of two while more than 128 is left, then the rest as it is: 640 gives
// 512 and 128, 480 gives 256, 128 and 96. A rest that is no power of two is padded later by
// CopyBlock. Length 0 also returns 0.
int CHWBitmap2D::CutSide(int length, int sizes[kMaxTiles]) {
    int count = 0;
    while (length > 128) {
        int p = 128;
        while (p * 2 <= length) p *= 2;
        if (count == kMaxTiles) return 0;
        sizes[count++] = p;
        length -= p;
    }
    if (length > 0) {
        if (count == kMaxTiles) return 0;
        sizes[count++] = length;
    }
    return count;
}

bool CHWBitmap2D::Load(const char* name, CQ7Pack* archive, uint32_t key) {
    Destroy();
    if (!name) name = "";
    Bitmap picture;
    if (!archive || !archive->ReadBMP(name, &picture)) {
        Q7_Log("#!CHWBitmap2D: picture %s not found, shown white\n", name);
        Bitmap_SetDefault(&picture);
    }
    // Set before Build, which forms the texture names from it.
    m_Name = std::string(archive ? archive->GetFolder() : "") + name;
    if (Build(&picture, name, key)) return true;
    Q7_Log("#!CHWBitmap2D: picture %s unreadable, shown white\n", m_Name.c_str());
    Destroy();
    // The suffix gives the white picture a texture name of its own, so it is not shared as if it
    // were the real one.
    m_Name = std::string(archive ? archive->GetFolder() : "") + name + "_DEFAULT";
    Bitmap white;
    Bitmap_SetDefault(&white);
    // If even this fails the grid is left empty and Draw shows nothing; the result is still true.
    if (!Build(&white, name, key)) Destroy();
    return true;
}

bool CHWBitmap2D::Build(Bitmap* picture, const char* pictureName, uint32_t key) {
    if (picture->m_uBitsPerPixel != 24 || !picture->m_pPixels) return false;
    // Within this limit CutSide needs at most 8 pieces a side, and the sizes fit an int.
    if (picture->m_uWidth > static_cast<uint32_t>(kMaxSide) || picture->m_uHeight > static_cast<uint32_t>(kMaxSide))
        return false;
    m_iWidth = static_cast<int>(picture->m_uWidth);
    m_iHeight = static_cast<int>(picture->m_uHeight);
    // Tests the bare name, since m_Name begins with the archive folder. Load has already turned a
    // null name into an empty one.
    const bool keyed = pictureName[0] == '_' || (key >> 24) == 0;
    m_bKeyed = keyed ? 1 : 0;
    if (UseRectangle()) return BuildRectangle(picture, keyed, key);
    return BuildTiles(*picture, keyed, key);
}

bool CHWBitmap2D::BuildRectangle(Bitmap* picture, bool keyed, uint32_t key) {
    // Keys the caller's picture in place, whereas the tile path keys only its copies.
    if (keyed) KeyPicture(picture, key);
    CQ7Textura* texture = Q7Txtr_CreateFromBitmap(picture, (m_Name + "_2DRECT").c_str(), GL_LINEAR, GL_LINEAR,
                                                  false, GL_CLAMP_TO_EDGE, GL_TEXTURE_RECTANGLE_ARB);
    if (!texture) return false;
    m_apTiles[0] = texture;
    m_iColumns = m_iRows = 1;
    // Rectangle textures are addressed in texels, so the far corner is the full size and not 1.
    m_afU[0] = static_cast<float>(m_iWidth);
    m_afV[0] = static_cast<float>(m_iHeight);
    m_aiTileWidth[0] = m_iWidth;
    m_aiTileHeight[0] = m_iHeight;
    m_bRectangle = 1;
    return true;
}

bool CHWBitmap2D::BuildTiles(const Bitmap& picture, bool keyed, uint32_t key) {
    m_iColumns = CutSide(m_iWidth, m_aiTileWidth);
    m_iRows = CutSide(m_iHeight, m_aiTileHeight);
    if (m_iColumns == 0 || m_iRows == 0) return false;
    int top = 0;
    for (int row = 0; row < m_iRows; ++row) {
        int left = 0;
        for (int column = 0; column < m_iColumns; ++column) {
            // left and top advance by the unpadded lengths, so the pieces meet in the source
            // picture without gap or overlap.
            if (!MakeTile(picture, column, row, left, top, keyed, key)) return false;
            left += m_aiTileWidth[column];
        }
        top += m_aiTileHeight[row];
    }
    return true;
}

bool CHWBitmap2D::MakeTile(const Bitmap& picture, int column, int row, int left, int top, bool keyed,
                           uint32_t key) {
    const int w = m_aiTileWidth[column], h = m_aiTileHeight[row];
    Bitmap tile;
    if (!CopyBlock(picture, left, top, w, h, &tile)) return false;
    // The share of the padded tile that holds picture: a piece 96 high in a tile of 128 gives
    // 0.75.
    m_afU[column] = static_cast<float>(w) / static_cast<float>(tile.m_uWidth);
    m_afV[row] = static_cast<float>(h) / static_cast<float>(tile.m_uHeight);
    // Keyed after padding, so the repeated edge texels get the same alpha as the ones they copy.
    if (keyed) KeyPicture(&tile, key);
    char suffix[16];
    // Column and row stay below kMaxTiles, so one digit each keeps the names distinct.
    std::snprintf(suffix, sizeof suffix, "_2D_%1d%1d", column, row);
    CQ7Textura* texture = Q7Txtr_CreateFromBitmap(&tile, (m_Name + suffix).c_str(), GL_LINEAR, GL_LINEAR, false,
                                                  GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
    if (!texture) return false;
    m_apTiles[row * kMaxTiles + column] = texture;
    return true;
}

void CHWBitmap2D::Destroy() {
    // Goes through every slot rather than the current grid. Textures are released, not deleted,
    // because another picture may share them by name.
    for (CQ7Textura*& tile : m_apTiles) {
        if (tile) Q7Txtr_Release(tile);
        tile = nullptr;
    }
    m_iColumns = m_iRows = 0;
    m_bRectangle = 0;
}

void CHWBitmap2D::Draw(int x, int y) const {
    if (m_iColumns == 0 || m_iRows == 0 || !m_apTiles[0]) return;
    Q7GL_SetColor(kWhite);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Q7GL_SetTextureMode(m_bRectangle ? Q7_TEXTARGET_RECT : Q7_TEXTARGET_2D);
    Q7GL_SetDepthWrite(false);
    Q7GL_DisableLighting();
    // Four bytes per texel mean an alpha channel. The first tile decides for the whole grid.
    if (m_apTiles[0]->m_iBytesPerTexel == 4)
        Q7GL_SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        Q7GL_DisableBlend();
    float py = static_cast<float>(y) * g_fEscalaY;
    for (int row = 0; row < m_iRows; ++row) {
        const float h = static_cast<float>(m_aiTileHeight[row]) * g_fEscalaY;
        float px = static_cast<float>(x) * g_fEscalaX;
        for (int column = 0; column < m_iColumns; ++column) {
            const float w = static_cast<float>(m_aiTileWidth[column]) * g_fEscalaX;
            // A missing tile leaves a hole, but px still moves on, so the others keep their
            // places.
            if (CQ7Textura* tile = Tile(column, row)) {
                tile->Bind();
                glBegin(GL_QUADS);
                glTexCoord2f(0.0f, 0.0f);
                glVertex2f(px, py);
                glTexCoord2f(0.0f, m_afV[row]);
                glVertex2f(px, py + h);
                glTexCoord2f(m_afU[column], m_afV[row]);
                glVertex2f(px + w, py + h);
                glTexCoord2f(m_afU[column], 0.0f);
                glVertex2f(px + w, py);
                glEnd();
            }
            // The sum is the same px + w used for the right edge above, so neighbouring tiles meet
            // exactly even at fractional scales.
            px += w;
        }
        py += h;
    }
    Q7GL_DisableBlend();
    Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (Q7TextRecord_Enabled()) {
        int w = 0, h = 0;
        for (int column = 0; column < m_iColumns; ++column) w += m_aiTileWidth[column];
        for (int row = 0; row < m_iRows; ++row) h += m_aiTileHeight[row];
        Q7TextRecord_AddPicture(static_cast<int>(static_cast<float>(x) * g_fEscalaX),
                                static_cast<int>(static_cast<float>(y) * g_fEscalaY),
                                static_cast<int>(static_cast<float>(w) * g_fEscalaX),
                                static_cast<int>(static_cast<float>(h) * g_fEscalaY), w, h, m_Name);
    }
}

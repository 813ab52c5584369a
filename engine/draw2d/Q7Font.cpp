/*
 * Loads bitmap fonts whose TGA file carries the glyph metrics in its last bytes. Load first
 * empties the font, then obtains the texture either by decoding the file itself or through the
 * texture list, and passes the file's tail to ReadMetrics. The table of default fonts drives
 * loading, freeing and the list of files to read ahead.
 */
#include "engine/draw2d/Q7Font.h"

#include <GL/gl.h>

#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/files/Q7BytesLE.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7ResFile.h"
#include "engine/pictures/Q7Bitmap.h"
#include "engine/pictures/Q7TextureList.h"

// These start without a texture. Q7Font_FreeDefaults empties only the eight named fonts, not the
// entries of g_Fonts.
CQ7Font g_Fonts[16];
CQ7Font g_fntCourier20;
CQ7Font g_fntTahoma8;
CQ7Font g_fntTahoma7;
CQ7Font g_fntStop15;
CQ7Font g_fntZurich10;
CQ7Font g_fntTahoma0875;
CQ7Font g_fntTahoma1100;
CQ7Font g_fntTahoma1400;

namespace {

struct DefaultFont {
    CQ7Font* font;
    const char* file;
};

const DefaultFont kDefaults[] = {
    {&g_fntCourier20, "Curfont\\courier20.tga"},     {&g_fntTahoma8, "Curfont\\Tahoma8_zr.tga"},
    {&g_fntTahoma7, "Curfont\\Tahoma7_zr.tga"},       {&g_fntStop15, "Curfont\\Stop15_zr.tga"},
    {&g_fntZurich10, "Curfont\\Zurich10_zr.tga"},     {&g_fntTahoma0875, "Curfont\\Tahoma0875_zr.tga"},
    {&g_fntTahoma1100, "Curfont\\Tahoma1100_zr.tga"}, {&g_fntTahoma1400, "Curfont\\Tahoma1400_zr.tga"},
};

// The last kMetricsBytes of the file (fewer when the file is shorter).
bool ReadTail(const char* name, std::vector<uint8_t>* out) {
    CQ7ResFile file;
    if (!file.Open(g_pszResArchive, name)) return false;
    int size = file.GetSize();
    // The block is 2 + 224 * 8 = 1794 bytes, so a file of 5000 bytes is read from 3206 on. A file
    // no longer than the block is read from its start.
    int start = size > CQ7Font::kMetricsBytes ? size - CQ7Font::kMetricsBytes : 0;
    if (size < 0 || file.Seek(start, 0) != 0) return false;
    out->resize(static_cast<size_t>(size - start));
    // Trims the buffer to the bytes really read, so that ReadMetrics sees a short read as a short
    // block.
    out->resize(static_cast<size_t>(file.Read(out->data(), size - start)));
    return true;
}

bool IsTga(const char* name) {
    const size_t n = name ? std::strlen(name) : 0;
    // A null name counts as length 0, and a bare ".tga" is refused as well.
    return n > 4 && strcasecmp(name + n - 4, ".tga") == 0;
}

}  // namespace

CQ7Font::CQ7Font() {
    for (Q7Glyph& g : m_Glyphs) g = {0.0f, 0.0f, 0.0f, 1.0f};
}

void CQ7Font::Unload() {
    if (m_pTexture) Q7Txtr_Release(m_pTexture);
    // Cleared so that a second Unload, or the destructor after it, does not release the texture
    // again.
    m_pTexture = nullptr;
    for (Q7Glyph& g : m_Glyphs) g = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Two height bytes come first, then one record per code from 32 on: x, y, width and advance as
// 16-bit little-endian values. Code 65 has index 33 and its record starts at byte 2 + 33 * 8 =
// 266. When the block ends early, the glyphs already read keep their new values.
bool CQ7Font::ReadMetrics(const uint8_t* block, size_t size) {
    if (size < 2) return false;
    m_iLineHeight = block[0];
    m_iSecondHeight = block[1];
    for (int i = 0; i < kGlyphs; ++i) {
        size_t at = 2 + static_cast<size_t>(i) * 8;
        if (at + 8 > size) return false;
        m_Glyphs[i] = {static_cast<float>(Q7_ReadU16LE(block + at)), static_cast<float>(Q7_ReadU16LE(block + at + 2)),
                       static_cast<float>(Q7_ReadU16LE(block + at + 4)),
                       static_cast<float>(Q7_ReadU16LE(block + at + 6))};
    }
    return true;
}

bool CQ7Font::Load(const char* name) {
    Q7_Log("** CQ7Font::Load(%s)", name ? name : "");
    Unload();
    // A texture already in the list, or a name without the .tga ending, takes the path further
    // down, which gets the texture by name and reads only the file's tail for the metrics.
    if (IsTga(name) && !Q7Txtr_Find(name)) {
        // One read of the file gives the picture and the metrics at its end.
        std::vector<uint8_t> bytes;
        Bitmap picture;
        picture.SetName(name);
        if (!Q7Res_ReadWhole(g_pszResArchive, name, kQ7MaxPictureBytes, &bytes) ||
            !picture.DecodeTGA(bytes.data(), bytes.size()))
            return false;
        m_pTexture = Q7Txtr_CreateFromBitmap(&picture, name, GL_NEAREST, GL_NEAREST, false, GL_CLAMP, GL_TEXTURE_2D);
        if (!m_pTexture) return false;
        const size_t tail = bytes.size() > kMetricsBytes ? bytes.size() - kMetricsBytes : 0;
        return ReadMetrics(bytes.data() + tail, bytes.size() - tail);
    }
    m_pTexture = Q7Txtr_Load(name, GL_NEAREST, GL_NEAREST, false, GL_CLAMP, GL_TEXTURE_2D);
    if (!m_pTexture) return false;
    std::vector<uint8_t> block;
    return ReadTail(name, &block) && ReadMetrics(block.data(), block.size());
}

std::vector<std::string> Q7Font_DefaultFiles() {
    std::vector<std::string> files;
    for (const DefaultFont& d : kDefaults) files.emplace_back(d.file);
    return files;
}

bool Q7Font_LoadDefaults() {
    bool all = true;
    // Load stands left of && so that every font is tried even after one has failed.
    for (const DefaultFont& d : kDefaults) all = d.font->Load(d.file) && all;
    return all;
}

void Q7Font_FreeDefaults() {
    for (const DefaultFont& d : kDefaults) d.font->Free();
}

/*
 * Loads pictures by name and saves them as TGA. Load picks a format from the extension, and the
 * format's loader fetches the whole file into a temporary vector and passes it to the matching
 * Decode method. The vector lasts only for that call, so a decoder has to copy what it keeps.
 */
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7ResFile.h"
#include "engine/pictures/Q7TgaWriter.h"

namespace {

constexpr size_t kMaxName = 255;

// The whole file through the resource layer (loose file, else the default archive).
bool ReadResource(const char* name, std::vector<uint8_t>* out) {
    return name && Q7Res_ReadWhole(g_pszResArchive, name, kQ7MaxPictureBytes, out);
}

template <typename Decode>
bool LoadWith(Bitmap* b, const char* name, Decode decode) {
    // Pixels and name are both dropped first, so name must not be this picture's own m_pszName.
    // The new name stays set even when reading or decoding fails.
    b->Free();
    b->SetName(name);
    std::vector<uint8_t> bytes;
    if (!ReadResource(name, &bytes)) {
        Q7_Log("ERROR: Fichero no existe");
        return false;
    }
    return decode(bytes.data(), bytes.size());
}

}  // namespace

bool Bitmap::LoadBMP(const char* name) {
    Q7_Log("LoadBMP(%s)", name ? name : "");
    return LoadWith(this, name, [this](const uint8_t* d, size_t n) { return DecodeBMP(d, n); });
}

bool Bitmap::LoadTGA(const char* name) {
    return LoadWith(this, name, [this](const uint8_t* d, size_t n) { return DecodeTGA(d, n); });
}

bool Bitmap::LoadJPEG(const char* name) {
    return LoadWith(this, name, [this](const uint8_t* d, size_t n) { return DecodeJPEG(d, n); });
}

bool Bitmap::LoadDDS(const char* name) {
    // S3TC blocks are kept only if the setting and both GL extensions allow it, so these flags
    // must be set before loading.
    bool keep = g_Config.UseTxtrCompression && g_bGL_ARB_texture_compression && g_bGL_EXT_texture_compression_s3tc;
    return LoadWith(this, name, [this, keep](const uint8_t* d, size_t n) { return DecodeDDS(d, n, keep); });
}

bool Bitmap::Load(const char* name) {
    if (!name || std::strlen(name) > kMaxName) return false;
    const char* dot = nullptr;
    // Searches backwards for the last dot and stops before index 0, so a leading dot does not
    // start an extension.
    for (size_t i = std::strlen(name); i-- > 1;) {
        if (name[i] == '.') {
            dot = name + i;
            break;
        }
    }
    if (!dot) {
        // 255 characters, a four-character extension and the terminator need 260 of the 263 bytes.
        char tried[kMaxName + 8];
        std::snprintf(tried, sizeof tried, "%s.TGA", name);
        if (LoadTGA(tried)) return true;
        std::snprintf(tried, sizeof tried, "%s.DDS", name);
        return LoadDDS(tried);
    }
    if (strcasecmp(dot, ".bmp") == 0) return LoadBMP(name);
    if (strcasecmp(dot, ".jpg") == 0) return LoadJPEG(name);
    if (strcasecmp(dot, ".tga") == 0) return LoadTGA(name);
    if (strcasecmp(dot, ".dds") == 0) return LoadDDS(name);
    Q7_Log("Bitmap::Load(%s) -> Formato desconocido", name);
    return false;
}

bool Bitmap::SaveTGA(const char* name, bool rowOrder) {
    SetName(name);
    uint64_t needed = static_cast<uint64_t>(m_uWidth) * m_uHeight * m_uBitsPerPixel / 8;
    // When the size fields claim more bytes than the buffer holds, null is passed instead of a
    // pointer that could be read past its end.
    const uint8_t* pixels = needed <= m_uDataSize ? m_pPixels : nullptr;
    return Q7Tga_Write(name, m_uWidth, m_uHeight, m_uBitsPerPixel, pixels, rowOrder);
}

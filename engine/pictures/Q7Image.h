#pragma once
// A picture prepared for drawing: a shared texture plus the blend its name
// asks for ('#' additive, '$' multiplicative, '_' alpha-tested). Screen
// pictures come from Create2D (padded to powers of two), material pictures
// of models and maps from SetTexture.
#include <cstdint>
#include <string>

class Bitmap;
class CQ7Pack;
class CQ7Textura;

class CQ7Image {
public:
    CQ7Image() = default;
    // Releases the texture reference.
    ~CQ7Image();
    CQ7Image(const CQ7Image&) = delete;
    CQ7Image& operator=(const CQ7Image&) = delete;

    // Screen picture from a 24-bit BMP entry (white 32 x 32 when missing).
    // Colour keying when the name starts with '_' or the key's top byte is 0.
    void Create2D(const char* name, CQ7Pack* pack, uint32_t colourKey);
    // Material picture; the name, upper-cased, becomes the material name.
    // A null name does nothing. Flags are only set here, never cleared.
    void SetTexture(const char* name, CQ7Pack* pack, uint32_t colourKey);
    // Drawing state for this picture, through the state cache.
    void Apply() const;

    std::string m_Name;
    std::string m_SecondName;
    CQ7Textura* m_pTexture = nullptr;
    int m_iReserved = 0;
    uint8_t m_bAdditive = 0;
    uint8_t m_bAlphaTest = 0;
    uint8_t m_bMultiply = 0;
    uint8_t m_bScreen = 0;
    float m_fWidth = 0.0f;   // picture size before padding
    float m_fHeight = 0.0f;
    float m_fUScale = 0.0f;  // width / padded width
    float m_fVScale = 0.0f;  // height / padded height

private:
    void ReleaseTexture();
};

// Material texture from a BMP entry, named by archive folder and entry name
// (shared when it exists). Keyed to 32 bits unless the key's top byte is not
// 0 (a name starting with '_' always keys black).
CQ7Textura* Q7Pack_LoadBmpTexture(const char* name, CQ7Pack* pack, int magFilter, int minFilter, bool mipmaps,
                                  int wrap, uint32_t colourKey);

// 24-bit picture to 32 bits: alpha 0 where the pixel (byte 2 << 16 | byte 1
// << 8 | byte 0) equals the whole key, else 255. treatDarkAsBlack counts
// pixels whose bytes OR to 4 or less as 0. False without 24-bit pixels.
bool Q7Image_ApplyColourKey(Bitmap* picture, uint32_t colourKey, bool treatDarkAsBlack);
// Bleeds the average colour of opaque neighbours into fully transparent
// texels of a 32-bit picture (others are left alone).
void PixelExpander(Bitmap* picture);
// Pads a picture with black to power-of-two sizes (1 below 2), the picture
// in the first rows and columns. False when memory runs out.
bool Q7Image_PadToPowerOfTwo(Bitmap* picture);
uint32_t Q7Image_NextPowerOfTwo(uint32_t v);

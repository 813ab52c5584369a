#pragma once
// A picture in memory. 24- and 32-bit pixels are stored blue, green, red
// (, alpha); 16-bit pixels are luminance, alpha; 8-bit pixels one value.
// Rows carry no padding. A compressed picture holds the S3TC blocks of all
// its levels. The readers come in two layers: Decode* work on bytes in memory
// (no GL, no files), Load* read a file through the resource layer first.
#include <cstddef>
#include <cstdint>

// Pixel format codes.
enum : int {
    Q7FMT_DDS_NOFOURCC = 1,
    Q7FMT_BGR = 2,
    Q7FMT_BGRA = 3,
    Q7FMT_A8 = 4,
    Q7FMT_DXT1 = 33776,  // GL_COMPRESSED_RGB_S3TC_DXT1_EXT
    Q7FMT_DXT3 = 33778,  // GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
    Q7FMT_DXT5 = 33779,  // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
    Q7FMT_LUMINANCE_ALPHA = 33780,
    Q7FMT_OTHER = 33781,
};

// Largest picture a reader accepts (size fields come from files): sides of
// 4096 and 64 MiB of pixels, four times the side of the game's largest
// textures (1024 x 1024) and room for a screen of 3840 x 2160.
constexpr uint32_t kQ7MaxPictureSide = 4096;
constexpr uint64_t kQ7MaxPictureBytes = 64u * 1024u * 1024u;

class Bitmap {
public:
    Bitmap() = default;
    ~Bitmap() { Free(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // By extension (".bmp", ".jpg", ".tga", ".dds", any case); a name without
    // a dot is tried as "%s.TGA", then "%s.DDS". Names longer than 255 fail.
    bool Load(const char* name);
    bool LoadBMP(const char* name);
    bool LoadTGA(const char* name);
    bool LoadJPEG(const char* name);
    bool LoadDDS(const char* name);
    // Writes an uncompressed TGA (8, 24 or 32 bits); rowOrder writes the rows
    // in memory order, else last row first.
    bool SaveTGA(const char* name, bool rowOrder);

    // Byte-level readers; each frees the old pixels first (the name is kept).
    // False on anything they do not accept; they never read past size.
    bool DecodeBMP(const uint8_t* data, size_t size);
    bool DecodeTGA(const uint8_t* data, size_t size);
    bool DecodeJPEG(const uint8_t* data, size_t size);
    // keepCompressed keeps the S3TC levels for a compressed upload; otherwise
    // the top level is decoded into 24-bit (DXT1) or 32-bit pixels.
    bool DecodeDDS(const uint8_t* data, size_t size, bool keepCompressed);

    // A new uninitialised pixel buffer of width x height x bpp / 8 bytes
    // (replacing the old one) with the size fields set; null when the size
    // is zero, too large or memory runs out.
    uint8_t* Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    void Free();
    void FreePixels();
    void SetName(const char* name);
    // The part of the name after its last '\'.
    const char* GetFileName() const;
    // 1 for 1 and 8 bits, 2 for 15 and 16, 3 for 24, 4 for 32, 0 otherwise.
    int BytesPerPixel() const;
    void FlipVertical();
    bool ConvertA8ToRGBA();
    bool Convert24To16();
    // Replaces S3TC block data by pixels (DXT1 to 24-bit, DXT3/5 to 32-bit);
    // false when the data is shorter than its whole blocks need.
    bool DecompressDXT();
    // Takes ownership of a pixel buffer of `size` bytes (new[]).
    void AdoptPixels(uint8_t* pixels, size_t size);

    char* m_pszName = nullptr;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uBitsPerPixel = 0;
    int m_iFormat = Q7FMT_BGRA;
    uint8_t* m_pPixels = nullptr;
    uint8_t m_bCompressed = 0;
    int m_iLevels = 0;
    // Bytes held in m_pPixels.
    size_t m_uDataSize = 0;
};

// The white replacement: 32 x 32, 24-bit, all bytes 255.
void Bitmap_SetDefault(Bitmap* picture);

// Bytes of a w x h picture of the given depth, or 0 when it is empty, a
// side exceeds kQ7MaxPictureSide or the bytes exceed kQ7MaxPictureBytes.
uint64_t Q7Bitmap_ByteSize(uint64_t width, uint64_t height, uint64_t bitsPerPixel);

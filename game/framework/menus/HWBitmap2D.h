#pragma once
// A menu picture: a 24-bit BMP of a screen archive uploaded once as one
// rectangle texture, or (without rectangle textures) as a grid of tiles
// whose sides are powers of two, and drawn scaled from the 640 x 480 layout.
// Textures are named after the archive folder and the picture, so loading
// the same picture again shares them.
#include <cstdint>
#include <string>

class Bitmap;
class CQ7Pack;
class CQ7Textura;

class CHWBitmap2D {
public:
    static constexpr int kMaxTiles = 8;       // per axis
    static constexpr int kMaxSide = 32640;    // 8 tiles: 16384 + ... + 128
    static constexpr int kDefaultSide = 32;   // the white picture of an unreadable one

    CHWBitmap2D() = default;
    ~CHWBitmap2D() { Destroy(); }
    CHWBitmap2D(const CHWBitmap2D&) = delete;
    CHWBitmap2D& operator=(const CHWBitmap2D&) = delete;

    // Always true. A picture that cannot be read, has a side over kMaxSide or
    // whose textures cannot be made becomes a white 32 x 32 picture (logged).
    // Key 0 makes black transparent; a key with a non-zero top byte keys
    // nothing unless the name begins with '_'.
    bool Load(const char* name, CQ7Pack* archive, uint32_t key);
    // Top-left corner at the layout position; nothing without tiles.
    void Draw(int x, int y) const;
    // Releases every tile.
    void Destroy();

    // Cuts one side into tile lengths (largest powers of two from 128 up,
    // the rest last); the count, or 0 when it needs more than kMaxTiles.
    static int CutSide(int length, int sizes[kMaxTiles]);
    // Whether Load takes the single rectangle texture (the driver offers
    // rectangle textures); tests may force the tile path.
    static bool UseRectangle();
    static void ForceTiles(bool on);

    CQ7Textura* Tile(int column, int row) const { return m_apTiles[row * kMaxTiles + column]; }

    std::string m_Name;
    CQ7Textura* m_apTiles[kMaxTiles * kMaxTiles] = {};
    int m_iColumns = 0, m_iRows = 0;
    float m_afU[kMaxTiles] = {};  // used part of each column's texture (texels for a rectangle)
    float m_afV[kMaxTiles] = {};
    int m_aiTileWidth[kMaxTiles] = {};
    int m_aiTileHeight[kMaxTiles] = {};
    int m_iWidth = 0, m_iHeight = 0;
    uint8_t m_bKeyed = 0;
    uint8_t m_bRectangle = 0;

private:
    bool Build(Bitmap* picture, const char* pictureName, uint32_t key);
    bool BuildRectangle(Bitmap* picture, bool keyed, uint32_t key);
    bool BuildTiles(const Bitmap& picture, bool keyed, uint32_t key);
    bool MakeTile(const Bitmap& picture, int column, int row, int left, int top, bool keyed, uint32_t key);
};

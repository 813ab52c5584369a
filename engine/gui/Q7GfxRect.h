#pragma once
// A sub-picture of a GUI texture, and the engine's default GUI pictures: 23
// parts of "Graphics\BOTONES.TGA".
class CQ7Textura;

class CQ7GfxRect {
public:
    CQ7GfxRect(int index, const char* file, float x, float y, float w, float h);
    ~CQ7GfxRect();
    CQ7GfxRect(const CQ7GfxRect&) = delete;
    CQ7GfxRect& operator=(const CQ7GfxRect&) = delete;

    bool Load();
    // Its part of the texture at (x, y) in its own size, or in w x h;
    // nothing while not loaded.
    void Draw(int x, int y) const;
    void DrawScaled(int x, int y, int w, int h) const;
    void Release();

    int m_iIndex;
    const char* m_pszFile;
    float m_fX, m_fY, m_fWidth, m_fHeight;
    CQ7Textura* m_pTexture = nullptr;
};

constexpr int Q7_DEFGFX_COUNT = 23;
constexpr int Q7_DEFGFX_NAMED = 22;  // entries 0-17 and 19-22

extern CQ7GfxRect g_aDefGfx[Q7_DEFGFX_COUNT];
// Named pointers for the widget classes (null until Q7DefRes_LoadGFX).
extern CQ7GfxRect* g_apDefGfx[Q7_DEFGFX_NAMED];

// The default picture of table entry `index` (0..22); after
// Q7DefRes_LoadGFX the first call loads the table's texture.
CQ7GfxRect* Q7DefRes_Gfx(int index);
// Makes the table available; its texture is read on first use.
void Q7DefRes_LoadGFX();
void Q7DefRes_UnloadGFX();

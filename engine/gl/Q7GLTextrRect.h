#pragma once
// A rectangle texture the size of the screen into which the frame can be
// copied (the screen curtain uses it).
#include <cstdint>

class CQ7GLTextrRect {
public:
    CQ7GLTextrRect() = default;
    ~CQ7GLTextrRect() { Delete(); }
    CQ7GLTextrRect(const CQ7GLTextrRect&) = delete;
    CQ7GLTextrRect& operator=(const CQ7GLTextrRect&) = delete;

    // Whether GL_NV_texture_rectangle or GL_EXT_texture_rectangle exists and
    // the maximum rectangle size reaches the screen width (what Create needs).
    static bool ScreenFits();
    // GL name stays 0 without either of those extensions or when the maximum
    // size is below the screen width.
    void Create(int width, int height, int value, int internalFormat);
    // Copies the frame buffer (g_iScrWd x g_iScrHg) into the texture.
    void CopyScreen();
    void Delete();

    uint32_t m_uGLName = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iTarget = 0;
    int m_iInternalFormat = 0;
    int m_iValue = 0;  // stored for the creator, read by nothing
};

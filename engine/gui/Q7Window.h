#pragma once
// A window: optional title bar, close button (96), scroll bar (98), drop
// shadow, raised frame and a colour or tiled picture background. Opening
// may zoom in over 0.125 s. A window closed with result 1 is deleted by its
// parent at the next collection.
#include "engine/gui/Q7Widget.h"

class CQ7ScrollBar;

// Style flags.
enum {
    Q7WND_TITLE = 0x1,  // only with a caption
    Q7WND_FRAME = 0x2,
    Q7WND_SHADOW = 0x8,
    Q7WND_PLAIN = 0x10,
    Q7WND_CLOSE = 0x20,
    Q7WND_ZOOM = 0x10000,  // opening mode in 0xF0000
};
enum { Q7WND_CLOSED = 0, Q7WND_OPEN = 1, Q7WND_OPENING = 2, Q7WND_CLOSING = 3 };
constexpr int Q7WND_MAX_TILES = 35;

class CQ7Window : public CQ7Widget {
public:
    CQ7Window(int x, int y, int w, int h, int style, const char* caption, uint32_t colour);
    // The whole screen, plain, no caption, open.
    CQ7Window();
    ~CQ7Window() override;

    void Open(CQ7Widget* parent);
    void Close(uint8_t result);
    void SetCaption(const char* text);
    void AddScrollBar();
    // Loads a picture as 256 x 256 tiles (at most 35); false leaves the
    // colour background.
    bool SetBackground(const char* name);

    void Draw() override;
    void OnEvent(int code, CQ7Widget* sender, int a, int b) override;
    bool CollectClosed() override;
    bool GetClipToSelf() override { return m_bClipToSelf != 0; }

    // The rectangle drawn at time t (zoomed while opening); updates the state.
    Q7Rect DrawnRect(float time);

    char* m_pszCaption = nullptr;
    uint32_t m_uBackColor;
    int m_iStyle;
    int m_iState = Q7WND_CLOSED;
    float m_fOpenTime = 0;
    uint8_t m_bCloseResult = 0;
    uint8_t m_bClipToSelf = 1;
    CQ7ScrollBar* m_pScrollBar = nullptr;
    unsigned int m_auTiles[Q7WND_MAX_TILES] = {};
    int m_iTileCols = 0, m_iTileRows = 0;
    int m_iImageWidth = 0, m_iImageHeight = 0;

private:
    void DrawBackground(const Q7Rect& r);
    void FreeTiles();
};

// The GUI root: the whole 1600 x 1200 layout, plain, open from the start.
class CQ7MainWnd : public CQ7Window {
public:
    CQ7MainWnd();
};

extern CQ7MainWnd g_MainWnd;

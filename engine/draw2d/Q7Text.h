#pragma once
// Text measuring and drawing with bitmap fonts, and the queue of screen text
// lines drawn and emptied at the end of every 2D pass. Positions are screen
// pixels, origin top left. Colours are 32-bit words whose bytes in memory are
// red, green, blue, alpha (-1 opaque white).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/Q7Log.h"

class CQ7Font;
class CQ7VertexBuffer;

// Longest text drawn whole; longer texts draw their first 255 characters.
constexpr int kQ7TextDrawWhole = 256;
constexpr int kQ7TextCut = 255;

// Draws the text as one batch of textured quads; returns its full length.
int Q7Text_Draw(int x, int y, const char* text, uint32_t colour, CQ7Font* font, float scale);
// The quads Q7Text_Draw sends: 4 vertices of (x, y, s, t) per character of
// codes 32..255 (top-left, bottom-left, bottom-right, top-right), appended to
// out; returns the number of quads.
int Q7Text_BuildQuads(int x, int y, const char* text, const CQ7Font* font, float scale, std::vector<float>* out);
// Pixel width of the widest line at scale 1 (advances truncated).
int Q7Text_GetWidth(const char* text, const CQ7Font* font);
// The font's line height.
int Q7Text_GetHeight(const char* text, const CQ7Font* font);
// Turns blanks into line breaks so that lines fit `width`; '\r' becomes
// '\n'. A word wider than the width is not broken. Returns the line count.
int Q7Text_WordWrap(char* text, int width, const CQ7Font* font);
// Text in a clipped box: flags bits 0-3 horizontal (1 centre, 2 right),
// 4-7 vertical (1 centre, 2 bottom), 8-11 a drop shadow of 1, 2 or 4 pixels.
void Q7Text_DrawBox(int x, int y, int w, int h, const char* text, int flags, uint32_t colour, CQ7Font* font);

struct Q7TextNode {
    int x;
    int y;
    char* text;  // owned copy
    uint32_t colour;
    CQ7Font* font;
    Q7TextNode* next;
    float scale;
    uint32_t band = 0;  // a panel drawn under the text when its alpha is not 0
};

class CQ7TextQueue {
public:
    static constexpr int kFirstConsoleY = 50;

    CQ7TextQueue() = default;
    // Frees every node and the vertex buffer.
    ~CQ7TextQueue();
    CQ7TextQueue(const CQ7TextQueue&) = delete;
    CQ7TextQueue& operator=(const CQ7TextQueue&) = delete;

    // A node with a copy of the text in front of the queue (drawn first).
    Q7TextNode* Add(int x, int y, const char* text, uint32_t colour, float scale, CQ7Font* font);
    // Draws every node, newest first, frees them and resets the console line.
    // The glyphs of all nodes go through one buffer with their colours, one
    // draw per run of nodes sharing a font.
    void Flush();
    // Frees every node without drawing.
    void Clear();
    // The streaming vertex buffer of the draws, created on first use.
    CQ7VertexBuffer* Vertices();
    // The same for the coloured glyphs of a flush.
    CQ7VertexBuffer* Batch();

    Q7TextNode* m_pHead = nullptr;
    CQ7VertexBuffer* m_pVertices = nullptr;  // screen-text format, shared by every draw
    CQ7VertexBuffer* m_pBatch = nullptr;     // coloured screen-text format, for Flush
    std::vector<float> m_Quads;              // the quads of the current draw
    std::vector<uint8_t> m_Glyphs;           // a flush's vertices with their colours
    int m_iReserved = 0;
    int m_iCursorY = kFirstConsoleY;
};

extern CQ7TextQueue g_TextQueue;

Q7TextNode* Q7Text_Print(int x, int y, const char* text, uint32_t colour, CQ7Font* font);
// Queued as Q7Text_Print, on a panel of colour `band` (red in the lowest
// byte) a few pixels larger than the text, so that it reads over any scene.
Q7TextNode* Q7Text_PrintOnBand(int x, int y, const char* text, uint32_t colour, CQ7Font* font, uint32_t band);
Q7TextNode* Q7Text_PrintScaled(int x, int y, const char* text, uint32_t colour, CQ7Font* font, float scale);
// Console line at x 10 and the next console y; returns the font's line height.
int Q7Text_PrintLine(const char* text, uint32_t colour, CQ7Font* font);
// Console line in g_fntTahoma7, formatted into at most 2047 characters.
int Q7Text_Printf(uint32_t colour, const char* format, ...) Q7_PRINTF_FORMAT(2, 3);
void Q7Text_FlushQueue();

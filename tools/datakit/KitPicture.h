#pragma once
// Drawn pictures for the kit: an RGBA canvas with gradients, frames, panels,
// simple shapes and text in a FreeType-rendered font, written out as 24-bit
// BMP (what the menu and picture readers take) or 32-bit TGA.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/Kit.h"

namespace datakit {

// Colours are 0xRRGGBB (opaque) unless stated.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    static Rgb Hex(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }
    Rgb Scaled(float k) const;
    static Rgb Mix(Rgb a, Rgb b, float t);
};

class Face;

// What a picture carries where the game may draw over it: the ink of its
// own texts (kLabel), its frame and panel edges (kEdge), and the resting
// look of a button stamped into a background (kButton). Canvas pixels.
struct Mark {
    enum Kind : char { kLabel = 'L', kEdge = 'E', kButton = 'B' };
    Kind kind;
    int x, y, w, h;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    void Set(int x, int y, Rgb c, float alpha = 1.0f);
    Rgb Get(int x, int y) const;
    uint8_t Alpha(int x, int y) const { return m_a[static_cast<size_t>(y) * m_w + x]; }
    void SetAlpha(int x, int y, uint8_t a) { m_a[static_cast<size_t>(y) * m_w + x] = a; }

    void Fill(int x, int y, int w, int h, Rgb c, float alpha = 1.0f);
    // Vertical gradient from `top` to `bottom` over the rectangle.
    void GradientV(int x, int y, int w, int h, Rgb top, Rgb bottom);
    void GradientH(int x, int y, int w, int h, Rgb left, Rgb right);
    // A frame `thickness` wide, lighter on the top and left edges.
    void Frame(int x, int y, int w, int h, Rgb c, int thickness = 2);
    // A bevelled panel: gradient body, light and dark edges.
    void Panel(int x, int y, int w, int h, Rgb top, Rgb bottom, Rgb edge);
    void Disc(float cx, float cy, float radius, Rgb c, float alpha = 1.0f);
    void Ring(float cx, float cy, float radius, float width, Rgb c);
    void Line(float x0, float y0, float x1, float y1, float width, Rgb c);
    // A filled triangle (arrows).
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c);
    // Diagonal stripes of a second colour for texture.
    void Stripes(int x, int y, int w, int h, Rgb c, int period, float alpha);
    void Blit(const Canvas& src, int x, int y);
    // A button's resting look drawn in (blitted and marked kButton).
    void Stamp(const Canvas& button, int x, int y) {
        Blit(button, x, y);
        AddMark(Mark::kButton, x, y, button.Width(), button.Height());
    }

    // Text with its top-left at (x, y); returns the width drawn.
    int Text(Face& face, int x, int y, const std::string& text, Rgb c);
    // Text centred in the rectangle, with a dark drop shadow.
    void TextCentred(Face& face, int x, int y, int w, int h, const std::string& text, Rgb c, bool shadow = true);

    void AddMark(Mark::Kind kind, int x, int y, int w, int h);
    const std::vector<Mark>& Marks() const { return m_marks; }

    // 24-bit BMP, bottom row first (the usual layout). Bmp and Tga note the
    // canvas's marks against the bytes (MarksOf).
    Bytes Bmp() const;
    // 32-bit TGA with alpha, bottom row first.
    Bytes Tga() const;

private:
    int m_w, m_h;
    std::vector<Rgb> m_px;
    std::vector<uint8_t> m_a;
    std::vector<Mark> m_marks;
};

// The marks of the canvas that made these picture bytes (null when none).
const std::vector<Mark>* MarksOf(const Bytes& picture);
// "L x y w h E x y w h ..." for a manifest line.
std::string MarksText(const std::vector<Mark>& marks);

}  // namespace datakit

/*
 * Draws pictures in memory and encodes them as BMP or TGA, keeping track of where text, edges and
 * buttons lie. Shapes end in Set, which clips and blends into the colour plane; the alpha plane is
 * separate and drawing leaves it alone. Frame, Text and Blit also record marks on the canvas.
 * Encoding files those marks in a table shared by all canvases, keyed by a hash of the finished
 * bytes, so MarksOf can find them later from the bytes alone. Drawing and marking must therefore
 * be finished before Bmp or Tga is called.
 */
#include "tools/datakit/KitPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "tools/datakit/KitText.h"
#include "tools/fixtures/PictureFixtures.h"

namespace datakit {

namespace {

// Guards g_marks; both the writer and the lookup take it.
std::mutex g_marksLock;
std::unordered_map<size_t, std::vector<Mark>> g_marks;  // picture bytes' hash -> marks

// Hashes the bytes in place, without a copy. The explicit length matters because pictures contain
// zero bytes.
size_t HashOf(const Bytes& b) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A picture without marks gets no entry. Noting the same bytes again replaces the earlier list.
void NoteMarks(const Bytes& picture, const std::vector<Mark>& marks) {
    if (marks.empty()) return;
    std::lock_guard<std::mutex> lock(g_marksLock);
    g_marks[HashOf(picture)] = marks;
}

}  // namespace

// The pointer leads into the table itself. It outlives the lock because unordered_map doesn't move
// its elements when it grows, and nothing here erases them.
const std::vector<Mark>* MarksOf(const Bytes& picture) {
    std::lock_guard<std::mutex> lock(g_marksLock);
    const auto it = g_marks.find(HashOf(picture));
    return it == g_marks.end() ? nullptr : &it->second;
}

// The kinds are character codes, so a label at (4, 5) of 20 x 8 becomes "L 4 5 20 8". An empty
// list gives an empty string.
std::string MarksText(const std::vector<Mark>& marks) {
    std::string out;
    for (const Mark& m : marks) {
        if (!out.empty()) out += ' ';
        out += std::string(1, static_cast<char>(m.kind)) + " " + std::to_string(m.x) + " " + std::to_string(m.y) +
               " " + std::to_string(m.w) + " " + std::to_string(m.h);
    }
    return out;
}

// Marks are cut to the canvas and dropped if nothing is left: x = -5 with w = 20 is stored as x =
// 0, w = 15.
void Canvas::AddMark(Mark::Kind kind, int x, int y, int w, int h) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_w, x + w), y1 = std::min(m_h, y + h);
    if (x1 > x0 && y1 > y0) m_marks.push_back({kind, x0, y0, x1 - x0, y1 - y0});
}

// Channels saturate instead of wrapping: 200 scaled by 2 gives 255. Fractions are cut off, not
// rounded.
Rgb Rgb::Scaled(float k) const {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0f, 255.0f)); };
    return {f(r), f(g), f(b)};
}

// t = 0 gives a and t = 1 gives b. t isn't clamped, so callers must keep it within 0 to 1 or a
// channel may wrap.
Rgb Rgb::Mix(Rgb a, Rgb b, float t) {
    auto f = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b)};
}

// Alpha starts at 255, so a canvas is opaque until SetAlpha changes it.
Canvas::Canvas(int width, int height, Rgb fill)
    : m_w(width), m_h(height), m_px(static_cast<size_t>(width) * height, fill),
      m_a(static_cast<size_t>(width) * height, 255) {}

// Points outside the canvas are ignored, which lets shapes run over the border without their own
// checks. alpha is only the blend weight here; the stored alpha plane is not changed.
void Canvas::Set(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h || alpha <= 0.0f) return;
    Rgb& p = m_px[static_cast<size_t>(y) * m_w + x];
    p = alpha >= 1.0f ? c : Rgb::Mix(p, c, alpha);
}

// No bounds check, unlike Set: the caller must stay inside the canvas.
Rgb Canvas::Get(int x, int y) const { return m_px[static_cast<size_t>(y) * m_w + x]; }

void Canvas::Fill(int x, int y, int w, int h, Rgb c, float alpha) {
    for (int j = std::max(0, y); j < std::min(m_h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_w, x + w); ++i) Set(i, j, c, alpha);
}

void Canvas::GradientV(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    // Dividing by h - 1 makes the last row exactly `bottom`: five rows use 0, 0.25, 0.5, 0.75 and
    // 1. A single row takes `top` and avoids dividing by zero.
    for (int j = 0; j < h; ++j) Fill(x, y + j, w, 1, Rgb::Mix(top, bottom, h > 1 ? j / float(h - 1) : 0.0f));
}

void Canvas::GradientH(int x, int y, int w, int h, Rgb left, Rgb right) {
    for (int i = 0; i < w; ++i) Fill(x + i, y, 1, h, Rgb::Mix(left, right, w > 1 ? i / float(w - 1) : 0.0f));
}

void Canvas::Frame(int x, int y, int w, int h, Rgb c, int t) {
    const Rgb light = Rgb::Mix(c, Rgb{255, 255, 255}, 0.45f);
    const Rgb dark = c.Scaled(0.55f);
    // The dark sides come last, so they win the top right and bottom left corners.
    Fill(x, y, w, t, light);
    Fill(x, y, t, h, light);
    Fill(x, y + h - t, w, t, dark);
    Fill(x + w - t, y, t, h, dark);
    // Four thin strips instead of one rectangle, so the inside of the frame doesn't count as edge.
    AddMark(Mark::kEdge, x, y, w, t);
    AddMark(Mark::kEdge, x, y, t, h);
    AddMark(Mark::kEdge, x, y + h - t, w, t);
    AddMark(Mark::kEdge, x + w - t, y, t, h);
}

void Canvas::Panel(int x, int y, int w, int h, Rgb top, Rgb bottom, Rgb edge) {
    GradientV(x, y, w, h, top, bottom);
    // The edge grows with the shorter side: a 100 x 48 panel gets 48 / 24 + 1 = 3 pixels.
    Frame(x, y, w, h, edge, std::max(1, std::min(w, h) / 24 + 1));
}

void Canvas::Disc(float cx, float cy, float r, Rgb c, float alpha) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Measured from pixel centres, coverage fades over one pixel: with r = 10 it is 1 at
            // distance 9.5, 0.5 at 10 and 0 at 10.5.
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            Set(x, y, c, cover * alpha);
        }
}

void Canvas::Ring(float cx, float cy, float r, float width, Rgb c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            // r is the outer radius. With r = 20 and width 4 the middle of the band lies at 18 and
            // the ink runs from 16 to 20.
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (r - width / 2));
            Set(x, y, c, std::clamp(width / 2 - d + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Rgb c) {
    // One pass over the capsule's box, coverage from the distance to the segment.
    const float r = width / 2;
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
    const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
    const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    const float dx = x1 - x0, dy = y1 - y0;
    // The lower limit keeps the division below valid when both ends coincide; the line then
    // becomes a round dot.
    const float len2 = std::max(1e-6f, dx * dx + dy * dy);
    for (int y = std::max(0, minY); y <= std::min(m_h - 1, maxY); ++y)
        for (int x = std::max(0, minX); x <= std::min(m_w - 1, maxX); ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the segment, 0 at the start and 1 at the end. Clamping it gives
            // the line round caps.
            const float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
            const float d = std::hypot(px - t * dx, py - t * dy);
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) Set(x, y, c, cover);
        }
}

void Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgb c) {
    const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    // Twice the signed area of a triangle; the sign tells on which side of a-b the point p lies.
    auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Dividing by the signed area makes the inside test work for either winding. Corners on one
    // line enclose nothing and are skipped.
    const float area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0.0f) return;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float a = edge(x1, y1, x2, y2, px, py) / area;
            const float b = edge(x2, y2, x0, y0, px, py) / area;
            const float d = edge(x0, y0, x1, y1, px, py) / area;
            if (a >= 0 && b >= 0 && d >= 0) Set(x, y, c);
        }
}

void Canvas::Stripes(int x, int y, int w, int h, Rgb c, int period, float alpha) {
    for (int j = std::max(0, y); j < std::min(m_h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_w, x + w); ++i)
            if (((i + j) / std::max(1, period / 2)) % 2 == 0) Set(i, j, c, alpha);
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.m_h; ++j)
        for (int i = 0; i < src.m_w; ++i) Set(x + i, y + j, src.Get(i, j), src.Alpha(i, j) / 255.0f);
    // The source's marks move along with its pixels, and AddMark clips them to this canvas.
    for (const Mark& m : src.m_marks) AddMark(m.kind, x + m.x, y + m.y, m.w, m.h);
}

int Canvas::Text(Face& face, int x, int y, const std::string& text, Rgb c) {
    int pen = x;
    const int baseline = y + face.Ascent();
    // Starts inside out, so a text without ink, such as spaces, fails the test at the end and adds
    // no mark.
    int x0 = m_w, y0 = m_h, x1 = -1, y1 = -1;  // the ink
    for (char ch : text) {
        // The cast keeps characters above 127 from becoming negative codes.
        const Glyph& g = face.Get(static_cast<uint8_t>(ch));
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i) {
                const uint8_t cov = g.coverage[static_cast<size_t>(j) * g.width + i];
                if (!cov) continue;
                const int px = pen + g.left + i, py = baseline - g.top + j;
                Set(px, py, c, cov / 255.0f);
                // Faint edge pixels are drawn but don't widen the marked box.
                if (cov >= 64) {
                    x0 = std::min(x0, px);
                    y0 = std::min(y0, py);
                    x1 = std::max(x1, px);
                    y1 = std::max(y1, py);
                }
            }
        pen += g.advance;
    }
    // x1 and y1 are the last inked pixels, hence the + 1 for the size.
    if (x1 >= x0 && y1 >= y0) AddMark(Mark::kLabel, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    // The sum of the advances, which can differ from the width of the ink.
    return pen - x;
}

void Canvas::TextCentred(Face& face, int x, int y, int w, int h, const std::string& text, Rgb c, bool shadow) {
    const int tw = face.Width(text);
    // A text wider than the rectangle gives a negative margin and overhangs on both sides.
    const int tx = x + (w - tw) / 2;
    const int ty = y + (h - face.LineHeight()) / 2;
    // The shadow goes first so that the text covers it. It is drawn through Text too, and so adds
    // a label mark of its own.
    if (shadow) Text(face, tx + 1, ty + 1, text, Rgb{0, 0, 0});
    Text(face, tx, ty, text, c);
}

Bytes Canvas::Bmp() const {
    const int rowBytes = m_w * 3;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(rowBytes) * m_h);
    // Rows go bottom to top with each pixel as blue, green, red, the order BMP stores. The alpha
    // plane is left out.
    for (int y = m_h - 1; y >= 0; --y)
        for (int x = 0; x < m_w; ++x) {
            const Rgb& p = m_px[static_cast<size_t>(y) * m_w + x];
            rows.push_back(p.b);
            rows.push_back(p.g);
            rows.push_back(p.r);
        }
    Bytes bmp = fixtures::MakeBmp24(m_w, m_h, rows, true);
    // Only possible after encoding, since the key is the hash of the complete file.
    NoteMarks(bmp, m_marks);
    return bmp;
}

Bytes Canvas::Tga() const {
    fixtures::TgaHeader h;
    h.width = static_cast<uint16_t>(m_w);
    h.height = static_cast<uint16_t>(m_h);
    h.bitsPerPixel = 32;
    // In a TGA descriptor the low four bits give the alpha depth, here 8; the clear origin bits
    // mean bottom row first, matching the loop below.
    h.descriptor = 8;
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(m_w) * m_h * 4);
    for (int y = m_h - 1; y >= 0; --y)
        for (int x = 0; x < m_w; ++x) {
            const size_t i = static_cast<size_t>(y) * m_w + x;
            pixels.insert(pixels.end(), {m_px[i].b, m_px[i].g, m_px[i].r, m_a[i]});
        }
    Bytes tga = fixtures::MakeTga(h, pixels);
    NoteMarks(tga, m_marks);
    return tga;
}

}  // namespace datakit

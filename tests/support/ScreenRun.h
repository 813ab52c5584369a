#pragma once
// Helpers of the end-to-end runs of the real program at 640 x 480: an input
// script built step by step (one line a tick; mouse moves, presses and
// releases on separate ticks), the screenshots it takes (Insert), and the
// kit's pictures to compare them with.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "engine/pictures/Q7Bitmap.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The script, tracking where the mouse is (layout units; 320, 240 when the
// menus open).
class ScriptBuilder {
public:
    void Idle(int ticks) { m_text += "- x" + std::to_string(ticks) + "\n"; }
    void Move(int x, int y) {
        m_text += "mouse=" + std::to_string(x - m_x) + "," + std::to_string(y - m_y) + "\n";
        m_x = x;
        m_y = y;
    }
    void Press() { m_text += "mouse=0,0,1\n-\n"; }
    void Click(int x, int y) {
        Move(x, y);
        Press();
    }
    // A button at its top-left corner, clicked at (20, 12) inside it.
    void ClickButton(int x, int y) { Click(x + 20, y + 12); }
    // A box narrows the mouse area: against the top-left corner it is at (0, 0) again.
    void Home() {
        m_text += "mouse=-2000,-2000\n";
        m_x = m_y = 0;
    }
    void Key(const std::string& name) { m_text += "keys=" + name + "\n-\n"; }
    // Characters typed one a tick (Windows-1252 codes).
    void Type(const std::string& text) {
        for (unsigned char c : text) m_text += "char=#" + std::to_string(c) + "\n-\n";
    }
    // An edit field's text replaced: `erase` Backspaces (a held key repeats
    // only after 200 ms, so one every 15 ticks), the text, Enter.
    void Retype(int erase, const std::string& text) {
        Idle(2);
        for (int i = 0; i < erase; ++i) {
            Raw("char=#8");
            Idle(15);
        }
        Type(text);
        Raw("keys=RETURN char=#13");
        Idle(2);
    }
    void Raw(const std::string& line) { m_text += line + "\n"; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    int m_x = 320, m_y = 240;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;  // rows bottom first
    uint32_t Pixel(int x, int y) const {  // layout point, y down
        const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return static_cast<uint32_t>(bgra[at + 2]) << 16 | static_cast<uint32_t>(bgra[at + 1]) << 8 | bgra[at];
    }
};

inline Shot ReadShot(const std::string& path) {
    const std::vector<uint8_t> b = ReadFile(path);
    Shot s;
    if (b.size() < 18) return s;
    s.width = b[12] | b[13] << 8;
    s.height = b[14] | b[15] << 8;
    const size_t offset = 18 + b[0];
    if (b[16] != 32 || b.size() < offset + static_cast<size_t>(s.width) * s.height * 4) return Shot();
    s.bgra.assign(b.begin() + static_cast<long>(offset), b.end());
    return s;
}

// A pixel (0xRRGGBB) of a picture of the kit, as the menus load it.
inline uint32_t KitPixel(const char* archive, const char* picture, int x, int y) {
    CQ7Pack pack(archive);
    Bitmap bmp;
    if (!pack.ReadBMP(picture, &bmp) || x >= static_cast<int>(bmp.m_uWidth) || y >= static_cast<int>(bmp.m_uHeight))
        return 0xdeadbe;
    const uint8_t* p = bmp.m_pPixels + (static_cast<size_t>(y) * bmp.m_uWidth + x) * 3;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// Width and height of a picture of the kit (0, 0 when missing).
inline std::pair<int, int> KitPictureSize(const char* archive, const char* picture) {
    CQ7Pack pack(archive);
    Bitmap bmp;
    if (!pack.ReadBMP(picture, &bmp)) return {0, 0};
    return {static_cast<int>(bmp.m_uWidth), static_cast<int>(bmp.m_uHeight)};
}

inline std::string Hex(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", c);
    return text;
}

}  // namespace testsupport

/*
 * Turns a colour theme into menu pictures: icons, arrows, buttons, boxes and whole backgrounds.
 * The picture functions each return a new Canvas, while Screen keeps one 640 x 480 canvas that its
 * constructor paints and later calls draw over, so the order of calls decides what stays visible.
 * FooterIcons joins the two: an icon's hover look goes into the archive, its resting look onto the
 * background. MenuTexts writes its lists out as ini text.
 */
#include "tools/datakit/KitMenus.h"

#include <algorithm>

namespace datakit {

// Any index is valid: the cast to unsigned comes before the remainder, so 8 wraps to theme 0 and
// -1 to theme 7 instead of indexing before the table.
Theme ThemeOf(int index) {
    static const Theme kThemes[] = {
        {Rgb::Hex(0x0B2A4A), Rgb::Hex(0x041222), Rgb::Hex(0x3FA7F5)},  // 0 blue
        {Rgb::Hex(0x113D1F), Rgb::Hex(0x06180C), Rgb::Hex(0x5FD17A)},  // 1 green
        {Rgb::Hex(0x4A1C0B), Rgb::Hex(0x1E0A04), Rgb::Hex(0xF5923F)},  // 2 orange
        {Rgb::Hex(0x34124A), Rgb::Hex(0x12061E), Rgb::Hex(0xC07BF5)},  // 3 purple
        {Rgb::Hex(0x4A0B22), Rgb::Hex(0x1E040D), Rgb::Hex(0xF53F7A)},  // 4 crimson
        {Rgb::Hex(0x0B4A47), Rgb::Hex(0x041E1C), Rgb::Hex(0x3FF5E4)},  // 5 teal
        {Rgb::Hex(0x3A3A12), Rgb::Hex(0x16160A), Rgb::Hex(0xE8E04A)},  // 6 olive
        {Rgb::Hex(0x24303C), Rgb::Hex(0x0C1014), Rgb::Hex(0xB8C8DA)},  // 7 slate
    };
    return kThemes[static_cast<unsigned>(index) % 8];
}

namespace {

// The shapes are laid out around (cx, cy) and reach about 7 pixels each way, so they fit a picture
// some 15 pixels high or more.
void Symbol(Canvas& c, Icon icon, float cx, float cy, Rgb ink) {
    switch (icon) {
        // The braces give the Face a scope of its own; without them the later case labels would
        // jump past its initialisation.
        case Icon::kHelp: {
            Face f(FontStyle::kSansBold, 17);
            c.TextCentred(f, static_cast<int>(cx) - 10, static_cast<int>(cy) - 10, 20, 20, "?", ink, false);
            break;
        }
        case Icon::kOptions:
            for (int i = -1; i <= 1; ++i) c.Line(cx - 7, cy + i * 5, cx + 7, cy + i * 5, 2.2f, ink);
            break;
        case Icon::kExit:
            c.Line(cx - 6, cy - 6, cx + 6, cy + 6, 2.6f, ink);
            c.Line(cx - 6, cy + 6, cx + 6, cy - 6, 2.6f, ink);
            break;
        case Icon::kBack: c.Triangle(cx + 6, cy - 7, cx + 6, cy + 7, cx - 7, cy, ink); break;
        case Icon::kNext: c.Triangle(cx - 6, cy - 7, cx - 6, cy + 7, cx + 7, cy, ink); break;
        case Icon::kDelete:
            c.Fill(static_cast<int>(cx) - 5, static_cast<int>(cy) - 4, 10, 11, ink);
            c.Fill(static_cast<int>(cx) - 7, static_cast<int>(cy) - 7, 14, 2, ink);
            break;
        case Icon::kUp: c.Triangle(cx - 7, cy + 5, cx + 7, cy + 5, cx, cy - 7, ink); break;
        case Icon::kDown: c.Triangle(cx - 7, cy - 5, cx + 7, cy - 5, cx, cy + 7, ink); break;
    }
}

}  // namespace

// The hover look is the accent mixed a quarter of the way to white under dark ink, the resting
// look the accent at 55% under light ink. Only the height varies, so the symbol's x stays at 20.
Canvas IconPicture(Icon icon, const Theme& t, bool hover, int height) {
    Canvas c(40, height);
    const Rgb body = hover ? Rgb::Mix(t.accent, Rgb{255, 255, 255}, 0.25f) : t.accent.Scaled(0.55f);
    c.Panel(0, 0, 40, height, body, body.Scaled(0.6f), body);
    Symbol(c, icon, 20, static_cast<float>(height) / 2.0f, hover ? Rgb{20, 20, 30} : Rgb{235, 240, 250});
    return c;
}

Canvas ArrowPicture(int w, int h, bool right, const Theme& t, bool lit) {
    Canvas c(w, h, Rgb{0, 0, 0});
    const Rgb fill = lit ? Rgb{255, 236, 120} : Rgb::Mix(t.accent, Rgb{255, 255, 255}, 0.2f);
    // The margin is 12% of the shorter side but at least 2: a 25 x 40 arrow gets 3, a 12 x 12 one
    // gets 2.
    const float m = std::max(2.0f, std::min(w, h) * 0.12f);
    if (right)
        c.Triangle(m, m, m, h - m, w - m, h / 2.0f, fill);
    else
        c.Triangle(w - m, m, w - m, h - m, m, h / 2.0f, fill);
    return c;
}

Canvas LabelButton(int w, int h, const std::string& label, const Theme& t, int textSize, bool lit) {
    Canvas c(w, h);
    if (lit) {
        const Rgb body = Rgb::Mix(t.accent, Rgb{255, 255, 255}, 0.45f);
        c.Panel(0, 0, w, h, body, t.accent.Scaled(0.8f), Rgb{255, 255, 255});
    } else {
        c.Panel(0, 0, w, h, t.accent.Scaled(0.9f), t.accent.Scaled(0.45f), t.accent);
    }
    // A textSize of 0 takes the size from the height, six tenths of it held between 8 and 18: h 20
    // gives 12, h 40 gives 18 rather than 24.
    Face f(FontStyle::kSansBold, textSize ? textSize : std::max(8, std::min(h * 6 / 10, 18)));
    c.TextCentred(f, 0, 0, w, h, label, lit ? Rgb{15, 20, 35} : Rgb{255, 255, 255});
    return c;
}

Canvas Box(int w, int h, const std::string& title, const std::vector<std::string>& lines, const Theme& t) {
    Canvas c(w, h, Rgb{0, 0, 0});
    // An empty title leaves out the strip and moves the lines up by its 26 pixels.
    const int strip = title.empty() ? 0 : 26;
    c.Panel(2, 2, w - 4, h - 4, t.top.Scaled(1.6f), t.bottom.Scaled(1.4f), t.accent);
    if (strip) {
        c.GradientH(6, 6, w - 12, strip, t.accent.Scaled(0.8f), t.accent.Scaled(0.35f));
        Face f(FontStyle::kSansBold, 15);
        c.TextCentred(f, 6, 6, w - 12, strip, title, Rgb{255, 255, 255});
    }
    Face body(FontStyle::kSans, 13);
    // Lines start at 36 under a title, or at 10 without one, and take 18 pixels each. Their number
    // is not checked against h: three lines under a title reach down to 90, so the caller must
    // pass a box that high.
    int y = 10 + strip;
    for (const std::string& line : lines) {
        c.TextCentred(body, 6, y, w - 12, 18, line, Rgb{230, 235, 245}, false);
        y += 18;
    }
    return c;
}

Screen::Screen(const std::string& title, const Theme& theme, int footerTop, int footerLeft)
    : m_theme(theme), m_canvas(640, 480) {
    // The whole background goes down first; the banner and footer then cover its stripes.
    m_canvas.GradientV(0, 0, 640, 480, theme.top, theme.bottom);
    m_canvas.Stripes(0, 0, 640, 480, theme.accent, 24, 0.04f);
    // Title banner and footer band.
    m_canvas.GradientH(0, 8, 640, 34, theme.accent.Scaled(0.75f), theme.top);
    m_canvas.Fill(0, 42, 640, 2, theme.accent);
    // The mark repeats the rectangle of the rule just drawn, so the two have to be changed
    // together. The footer's rules below do the same.
    m_canvas.AddMark(Mark::kEdge, 0, 42, 640, 2);
    Face f(FontStyle::kSansBold, 22);
    m_canvas.Text(f, 20, 12, title, Rgb{255, 255, 255});
    // The footer band runs from its corner to the right and bottom edges. With footerLeft 0 it
    // spans the full width and needs no upright rule on its left.
    const int w = 640 - footerLeft, h = 480 - footerTop;
    m_canvas.GradientV(footerLeft, footerTop, w, h, theme.bottom.Scaled(1.4f), theme.bottom.Scaled(0.6f));
    m_canvas.Fill(footerLeft, footerTop, w, 2, theme.accent.Scaled(0.8f));
    m_canvas.AddMark(Mark::kEdge, footerLeft, footerTop, w, 2);
    if (footerLeft > 0) {
        m_canvas.Fill(footerLeft, footerTop, 2, h, theme.accent.Scaled(0.8f));
        m_canvas.AddMark(Mark::kEdge, footerLeft, footerTop, 2, h);
    }
}

void Screen::Label(int x, int y, const std::string& text, int size, Rgb c) {
    Face f(FontStyle::kSansBold, size);
    // The black copy, one pixel right and down, is a shadow and has to be drawn before the text
    // that covers it.
    m_canvas.Text(f, x + 1, y + 1, text, Rgb{0, 0, 0});
    m_canvas.Text(f, x, y, text, c);
}

void Screen::LabelRight(int right, int y, const std::string& text, int size, Rgb c) {
    Face f(FontStyle::kSansBold, size);
    // The width comes from the same style and size that Label draws with, so the text ends at
    // `right`; its shadow goes one pixel further.
    Label(right - f.Width(text), y, text, size, c);
}

void Screen::Well(int x, int y, int w, int h) {
    m_canvas.Fill(x, y, w, h, m_theme.bottom.Scaled(0.7f), 0.85f);
    // The frame covers the same rectangle as the fill, so it must come second.
    m_canvas.Frame(x, y, w, h, m_theme.accent.Scaled(0.7f), 1);
}

std::string MenuTexts::Ini() const {
    fixtures::IniWriter ini;
    ini.Section("GLOBAL");
    for (const auto& [k, v] : global) ini.Key(k, v);
    for (const auto& [name, keys] : sections) {
        ini.Section(name);
        for (const auto& [k, v] : keys) ini.Key(k, v);
    }
    // [GLOBAL] is written even when it has no keys, but [AYUDA] only when there are help lines.
    // LINEAS holds their count and the keys are numbered from 1, so help[0] becomes L1.
    if (!help.empty()) {
        ini.Section("AYUDA").Key("LINEAS", static_cast<int>(help.size()));
        for (size_t i = 0; i < help.size(); ++i) ini.Key("L" + std::to_string(i + 1), help[i]);
    }
    return ini.Text();
}

void FooterIcons(KitPack& pack, Screen& screen, const std::vector<std::pair<int, std::pair<int, int>>>& which) {
    static const Icon kIcons[5] = {Icon::kHelp, Icon::kOptions, Icon::kExit, Icon::kBack, Icon::kNext};
    for (const auto& [n, pos] : which) {
        // Icons repeat every five numbers while the file name keeps n: 6 gives "ico6.bmp" with the
        // help symbol. n must be at least 1, as 0 would index before the table.
        const Icon icon = kIcons[(n - 1) % 5];
        pack.Add("ico" + std::to_string(n) + ".bmp", IconPicture(icon, screen.Th(), true).Bmp());
        screen.Stamp(IconPicture(icon, screen.Th(), false), pos.first, pos.second);
    }
}

}  // namespace datakit

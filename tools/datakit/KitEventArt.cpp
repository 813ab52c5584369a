/*
 * Paints the event pictures and the small on-screen controls with canvas shapes, so no image has
 * to be stored. EventPicture turns a picture name into an event, which picks both the base colour
 * and the pictogram, then covers the lower edge with a caption. Painting runs from back to front,
 * so the order of the drawing calls decides what stays visible. AddEventControls draws fixed-size
 * bitmaps, the replay strip among them, and adds them to the caller's pack.
 */
#include "tools/datakit/KitEventArt.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitMenus.h"
#include "tools/datakit/KitText.h"

namespace datakit {
namespace {

// Names 31 and 32 are the women's pictures of events 3 and 15, and share their colour and
// pictogram. Other names are event numbers already.
int EventOf(int name) { return name == 31 ? 3 : name == 32 ? 15 : name; }

enum class Kind { kRun, kHurdle, kJump, kVault, kThrow, kSwim, kLift, kTarget, kRelay };

// Numbers not caught by a test, such as 1, 13 or 16, are plain runs. Event 15 counts as a hurdle
// race here although EventColour groups it with 13 to 16.
Kind KindOf(int e) {
    if (e == 3 || e == 4 || e == 15) return Kind::kHurdle;
    if (e == 17 || e == 18) return Kind::kRelay;
    if (e == 5 || e == 6 || e == 7) return Kind::kJump;
    if (e == 8) return Kind::kVault;
    if (e >= 9 && e <= 12) return Kind::kThrow;
    if (e >= 19 && e <= 26) return Kind::kSwim;
    if (e == 27) return Kind::kLift;
    if (e >= 28) return Kind::kTarget;
    return Kind::kRun;
}

// A stick figure: head, body and limbs from joint angles, scaled by s.
void Figure(Canvas& c, float x, float y, float s, float lean, float armA, float armB, float legA, float legB, Rgb ink) {
    // The floor of 2 keeps limbs visible in very small pictures.
    const float w = std::max(2.0f, 4.0f * s);
    const float hipX = x, hipY = y;
    // Angles are radians and y grows downwards, so a lean of 0 puts the neck straight above the
    // hip and a positive lean tips it right.
    const float neckX = hipX + std::sin(lean) * 30 * s, neckY = hipY - std::cos(lean) * 30 * s;
    c.Line(hipX, hipY, neckX, neckY, w * 1.3f, ink);
    c.Disc(neckX + std::sin(lean) * 9 * s, neckY - std::cos(lean) * 9 * s, 7 * s, ink);
    for (float a : {armA, armB}) {
        // Limbs are measured from hanging straight down: 0 is down, about 3.14 is up, and positive
        // values swing right first.
        const float ex = neckX + std::sin(a) * 14 * s, ey = neckY + std::cos(a) * 14 * s;
        c.Line(neckX, neckY, ex, ey, w, ink);
        c.Line(ex, ey, ex + std::sin(a + 0.6f) * 13 * s, ey + std::cos(a + 0.6f) * 13 * s, w, ink);
    }
    for (float a : {legA, legB}) {
        const float kx = hipX + std::sin(a) * 18 * s, ky = hipY + std::cos(a) * 18 * s;
        c.Line(hipX, hipY, kx, ky, w, ink);
        // The shin turns 0.5 back from the thigh, while the forearm above turns 0.6 onward from
        // the upper arm.
        c.Line(kx, ky, kx + std::sin(a - 0.5f) * 18 * s, ky + std::cos(a - 0.5f) * 18 * s, w, ink);
    }
}

void Pictogram(Canvas& c, Kind k, float cx, float cy, float s, Rgb ink) {
    switch (k) {
        case Kind::kRun: Figure(c, cx, cy, s, 0.35f, 2.4f, -1.0f, 1.0f, -0.6f, ink); break;
        case Kind::kRelay:
            Figure(c, cx - 18 * s, cy, s * 0.9f, 0.35f, 2.4f, -1.0f, 1.0f, -0.6f, ink);
            Figure(c, cx + 22 * s, cy, s * 0.9f, 0.3f, 1.8f, -0.8f, 0.8f, -0.5f, ink);
            break;
        case Kind::kHurdle:
            Figure(c, cx, cy - 6 * s, s, 0.5f, 2.2f, -1.2f, 1.6f, -1.3f, ink);
            c.Line(cx - 20 * s, cy + 30 * s, cx + 20 * s, cy + 30 * s, 3 * s, ink);
            c.Line(cx - 16 * s, cy + 30 * s, cx - 16 * s, cy + 44 * s, 2 * s, ink);
            c.Line(cx + 16 * s, cy + 30 * s, cx + 16 * s, cy + 44 * s, 2 * s, ink);
            break;
        case Kind::kJump: Figure(c, cx, cy - 10 * s, s, 0.3f, 2.6f, 2.2f, 1.6f, 1.3f, ink); break;
        case Kind::kVault:
            // A lean of 2.6 is past the horizontal, so the neck falls below the hip and the
            // vaulter hangs upside down.
            Figure(c, cx, cy - 14 * s, s, 2.6f, 3.1f, 2.9f, 3.3f, 3.0f, ink);
            c.Line(cx - 40 * s, cy + 40 * s, cx + 6 * s, cy - 50 * s, 2.5f * s, ink);
            break;
        case Kind::kThrow:
            Figure(c, cx, cy, s, -0.2f, -2.3f, 1.2f, 0.7f, -0.5f, ink);
            c.Disc(cx - 30 * s, cy - 42 * s, 6 * s, ink);
            break;
        case Kind::kSwim:
            // A lean of 1.45 is almost a right angle, which lays the swimmer flat above the waves.
            Figure(c, cx, cy - 6 * s, s, 1.45f, 3.0f, 0.6f, -1.5f, -1.6f, ink);
            for (int i = 0; i < 3; ++i)
                for (int x = -50; x < 50; x += 2)
                    c.Disc(cx + x * s, cy + (14 + 10 * i) * s + std::sin(x * 0.2f + i) * 3 * s, 1.2f * s, ink);
            break;
        case Kind::kLift:
            Figure(c, cx, cy, s, 0.0f, 3.5f, 2.8f, 0.4f, -0.4f, ink);
            c.Line(cx - 40 * s, cy - 58 * s, cx + 40 * s, cy - 58 * s, 3 * s, ink);
            c.Disc(cx - 40 * s, cy - 58 * s, 9 * s, ink);
            c.Disc(cx + 40 * s, cy - 58 * s, 9 * s, ink);
            break;
        case Kind::kTarget:
            // The largest disc goes first so that the smaller ones stay visible. Radii run 48, 36,
            // 24, 12 times s, and the odd ones take the full ink, so the centre is bright.
            for (int i = 4; i >= 1; --i) c.Disc(cx, cy, 12.0f * i * s, i % 2 ? ink : ink.Scaled(0.35f));
            break;
    }
}

}  // namespace

Rgb EventColour(int event) {
    static const uint32_t kGroup[] = {0xC0392B, 0x2E86C1, 0xD68910, 0x239B56, 0x17A5B8, 0x7D3C98, 0x6E2C00};
    // Group 0 remains for events no test below claims, such as 1 to 4 and the relays 17 and 18.
    int g = 0;
    if (event >= 5 && event <= 8) g = 1;
    else if (event >= 9 && event <= 12) g = 2;
    else if (event >= 13 && event <= 16) g = 3;
    else if (event >= 19 && event <= 26) g = 4;
    else if (event >= 28) g = 5;
    else if (event == 27) g = 6;
    return Rgb::Hex(kGroup[g]);
}

Canvas EventPicture(int name, int w, int h, const std::string& caption) {
    // The mapped number serves colour and pictogram only; the caption below still looks up the
    // original name.
    const int e = EventOf(name);
    const Rgb base = EventColour(e);
    Canvas c(w, h);
    c.GradientV(0, 0, w, h, base.Scaled(1.15f), base.Scaled(0.35f));
    c.Stripes(0, 0, w, h, Rgb{255, 255, 255}, std::max(8, w / 16), 0.05f);
    // The pictograms are laid out for a shorter side of 130 pixels, so a 260 by 130 picture has
    // scale 1.
    const float s = std::min(w, h) / 130.0f;
    Pictogram(c, KindOf(e), w * 0.5f, h * 0.45f, s, Rgb{250, 250, 245});
    // The table is read even when a caption replaces the text, so the name must have an entry in
    // either case.
    std::string text = name >= 31 ? std::string("Women's ") + kEventName[name] : kEventName[name];
    if (!caption.empty()) text = caption;
    // A 320 by 240 picture gets min(30, 26) = 26, and the caption strip is twice that height.
    const int size = std::max(9, std::min(h / 8, w / 12));
    // Text that is too wide loses characters from its end until it leaves 8 pixels free or only 4
    // characters remain.
    Face f(FontStyle::kSansBold, size);
    while (f.Width(text) > w - 8 && text.size() > 4) text.pop_back();
    c.Fill(0, h - size * 2, w, size * 2, Rgb{0, 0, 0}, 0.45f);
    c.TextCentred(f, 0, h - size * 2, w, size * 2, text, Rgb{255, 255, 255});
    // Comes last so the border also runs over the caption strip.
    c.Frame(0, 0, w, h, base, std::max(1, w / 80));
    return c;
}

Canvas ReplayBar() {
    Canvas c(400, 72, Rgb{0, 0, 0});
    c.Panel(0, 0, 400, 72, Rgb::Hex(0x383838), Rgb::Hex(0x101010), Rgb::Hex(0x909090));
    const Rgb ink{230, 230, 230};
    for (int i = 0; i < 8; ++i) {
        // Eight cells lie 46 pixels apart; the last panel covers 340 to 382 of the 400.
        const int x = 16 + 46 * i;
        c.Panel(x + 2, 14, 42, 44, Rgb::Hex(0x5A5A5A), Rgb::Hex(0x2A2A2A), Rgb::Hex(0xB0B0B0));
        // The middle of the 42 by 44 panel, which begins at x + 2 and 14; the symbols are placed
        // around it.
        const float cx = x + 23.0f, cy = 36.0f;
        switch (i) {
        case 0:
            c.Triangle(cx + 2, cy - 9, cx + 2, cy + 9, cx - 8, cy, ink);
            c.Triangle(cx + 12, cy - 9, cx + 12, cy + 9, cx + 2, cy, ink);
            break;
        case 1:
            c.Triangle(cx + 6, cy - 9, cx + 6, cy + 9, cx - 4, cy, ink);
            c.Fill(static_cast<int>(cx) - 8, static_cast<int>(cy) - 9, 3, 18, ink);
            break;
        case 2:
            c.Triangle(cx - 6, cy - 10, cx - 6, cy + 10, cx + 8, cy, ink);
            break;
        case 3:
            c.Triangle(cx - 6, cy - 9, cx - 6, cy + 9, cx + 4, cy, ink);
            c.Fill(static_cast<int>(cx) + 5, static_cast<int>(cy) - 9, 3, 18, ink);
            break;
        case 4:
            c.Triangle(cx - 12, cy - 9, cx - 12, cy + 9, cx - 2, cy, ink);
            c.Triangle(cx - 2, cy - 9, cx - 2, cy + 9, cx + 8, cy, ink);
            break;
        case 5:
            c.Fill(static_cast<int>(cx) - 10, static_cast<int>(cy) - 6, 14, 12, ink);
            c.Triangle(cx + 4, cy, cx + 11, cy - 6, cx + 11, cy + 6, ink);
            break;
        case 6:
            c.Line(cx - 8, cy - 8, cx + 8, cy + 8, 3, Rgb{240, 80, 60});
            c.Line(cx - 8, cy + 8, cx + 8, cy - 8, 3, Rgb{240, 80, 60});
            break;
        // The eighth cell keeps its panel but has no symbol.
        default:
            break;
        }
    }
    return c;
}

void AddEventControls(KitPack& p) {
    Canvas frame(40, 220, Rgb{0, 0, 0});
    frame.Panel(0, 0, 40, 220, Rgb::Hex(0x404850), Rgb::Hex(0x181C20), Rgb::Hex(0xA0B0C0));
    // The black slot is 20 by 154, 4 pixels more each way than the gauge drawn next, so a centred
    // gauge keeps a 2 pixel margin.
    frame.Fill(10, 36, 20, 154, Rgb{0, 0, 0});
    p.Add("angulo1.bmp", frame.Bmp());
    Canvas gauge(16, 150);
    gauge.GradientV(0, 0, 16, 150, Rgb::Hex(0xF03020), Rgb::Hex(0x30D040));
    p.Add("barrita.bmp", gauge.Bmp());
    p.Add("moviola.bmp", ReplayBar().Bmp());
    Canvas pause(40, 24);
    pause.Fill(12, 4, 5, 16, Rgb{255, 220, 60});
    pause.Fill(23, 4, 5, 16, Rgb{255, 220, 60});
    p.Add("pause.bmp", pause.Bmp());
    Canvas cursor(16, 16, Rgb{0, 0, 0});
    // The pointer's tip sits in the bitmap's corner at 0, 0.
    cursor.Triangle(0, 0, 0, 14, 10, 10, Rgb{255, 255, 255});
    p.Add("cursor.bmp", cursor.Bmp());
    Canvas r(40, 30, Rgb{0, 0, 0});
    r.Disc(12, 15, 8, Rgb::Hex(0xE0302A));
    Face f(FontStyle::kSansBold, 16);
    r.Text(f, 22, 5, "R", Rgb{255, 255, 255});
    p.Add("r.bmp", r.Bmp());
}

}  // namespace datakit

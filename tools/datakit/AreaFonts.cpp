// Fonts: the engine's default fonts ("Curfont\\*.tga" with their metrics
// block), the mouse cursor and the GUI pictures, all in the resource archive
// "vlmtdata.zrd"; and the menu fonts' glyph strips of "data.dat". The
// screens' own strips go with their archives in their areas.
#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitFonts.h"

#include <algorithm>

namespace datakit {
namespace {

void AddEngineFonts(Kit& kit) {
    KitZip& res = kit.Zip("vlmtdata.zrd");
    struct Entry {
        const char* name;
        FontStyle style;
        int lineHeight;
    };
    const Entry kFonts[] = {
        {"Curfont\\courier20.tga", FontStyle::kMono, 22},    {"Curfont\\Tahoma8_zr.tga", FontStyle::kSansBold, 13},
        {"Curfont\\Tahoma7_zr.tga", FontStyle::kSans, 11},   {"Curfont\\Stop15_zr.tga", FontStyle::kSansBold, 22},
        {"Curfont\\Zurich10_zr.tga", FontStyle::kSansBold, 16}, {"Curfont\\Tahoma0875_zr.tga", FontStyle::kSans, 15},
        {"Curfont\\Tahoma1100_zr.tga", FontStyle::kSans, 18}, {"Curfont\\Tahoma1400_zr.tga", FontStyle::kSans, 23},
    };
    for (const Entry& f : kFonts) res.Add(f.name, EngineFont(f.style, f.lineHeight));
}

// The arrow cursor: white with a dark outline, transparent around it.
void AddCursor(Kit& kit) {
    Canvas c(32, 32, Rgb{0, 0, 0});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.SetAlpha(x, y, 0);
    auto inside = [](float x, float y) { return x >= 0 && y >= 0 && x <= y * 0.62f && y <= 20 - x * 0.45f; };
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = inside(x + 0.5f, y + 0.5f) || (x >= 5 && x <= 8 && y >= 14 && y <= 22 - (x - 5));
            if (!in) continue;
            bool edge = false;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                edge |= !(inside(nx + 0.5f, ny + 0.5f) || (nx >= 5 && nx <= 8 && ny >= 14 && ny <= 22 - (nx - 5)));
            }
            c.Set(x, y, edge ? Rgb{20, 20, 40} : Rgb{255, 255, 255});
            c.SetAlpha(x, y, 255);
        }
    kit.Zip("vlmtdata.zrd").Add("CurFont\\cur_arrow2.tga", c.Tga());
}

// The GUI pictures: small bevelled buttons, boxes and arrows at the places
// the engine's table cuts them from.
void AddGuiPictures(Kit& kit) {
    Canvas atlas(256, 256, Rgb{60, 70, 90});
    struct Part {
        int x, y, w, h;
    };
    const Part kParts[] = {{0, 76, 14, 14},   {0, 90, 14, 14},   {0, 104, 14, 14},  {14, 76, 14, 14},
                           {14, 90, 14, 14},  {14, 104, 14, 14}, {28, 76, 14, 14},  {28, 90, 14, 14},
                           {28, 104, 14, 14}, {42, 76, 14, 14},  {42, 90, 14, 14},  {42, 104, 14, 14},
                           {15, 0, 15, 13},   {0, 0, 14, 14},    {0, 14, 14, 14},   {152, 0, 15, 13},
                           {0, 189, 11, 11},  {13, 189, 11, 11}, {15, 14, 7, 7},    {0, 201, 15, 15},
                           {15, 201, 15, 15}, {0, 231, 9, 13},   {11, 231, 13, 13}};
    int i = 0;
    for (const Part& p : kParts) {
        const Rgb base = Rgb::Hex(i % 3 == 0 ? 0x4A6FA5 : i % 3 == 1 ? 0x5B8BD0 : 0x2E4A78);
        atlas.Panel(p.x, p.y, p.w, p.h, base.Scaled(1.25f), base.Scaled(0.8f), base);
        atlas.Disc(p.x + p.w / 2.0f, p.y + p.h / 2.0f, std::min(p.w, p.h) / 5.0f, Rgb{235, 240, 250});
        ++i;
    }
    kit.Zip("vlmtdata.zrd").Add("Graphics\\BOTONES.TGA", atlas.Tga());
}

// The six menu fonts of every screen's 3D set-up.
void AddMenuStrips(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    data.Add("swi16mw.bmp", GlyphStrip(FontStyle::kSansBold, 16, kOrderA, -2));
    data.Add("swi16ma.bmp", GlyphStrip(FontStyle::kSansBold, 16, kOrderB, -2, Rgb{255, 236, 140}, Rgb{240, 170, 40}));
    data.Add("hf16mw.bmp", GlyphStrip(FontStyle::kSerifBold, 16, kOrderB, -2));
    data.Add("fontang.bmp", GlyphStrip(FontStyle::kSansBold, 24, "0123456789", 2, Rgb{255, 255, 255}, Rgb{150, 220, 255}));
    data.Add("hf12.bmp", GlyphStrip(FontStyle::kSans, 12, kOrderB, -2));
}

}  // namespace

void BuildFonts(Kit& kit) {
    for (FontStyle style : {FontStyle::kSans, FontStyle::kSansBold, FontStyle::kSerifBold, FontStyle::kMono}) {
        if (FontPath(style).empty()) {
            kit.Fail("DejaVu fonts missing (tools/setup.sh installs fonts-dejavu-core)");
            return;
        }
    }
    AddEngineFonts(kit);
    AddCursor(kit);
    AddGuiPictures(kit);
    AddMenuStrips(kit);
}

}  // namespace datakit

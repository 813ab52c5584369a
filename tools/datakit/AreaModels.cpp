// Models: the athletes' body archives (four levels of detail each, with a
// default skin and bib), the skins of every country, the swimmers, the
// animal bodies of the hidden modes and the radar gauge ("400m.dat", whose
// moves and lane paths the background runners share, is the track area's).
#include <cmath>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitMoves.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitVenue.h"

namespace datakit {
namespace {

const uint32_t kSkinTones[kSkinVariants] = {0xF2CDB0, 0xD9A27E, 0xB07A50, 0x6E4A32};
const uint32_t kHair[kSkinVariants] = {0x8A5A2B, 0x3A2616, 0x1A120C, 0x0C0A08};

// The skin picture of one athlete look (layout: KitModel.cpp's regions).
Canvas SkinPicture(Rgb shirt, Rgb band, Rgb shorts, Rgb tone, Rgb hair, bool swimmer, bool woman) {
    Canvas c(kSkinSize, kSkinSize, tone);
    // Head: hair on top, eyes on the front (three quarters round the region).
    c.Fill(0, 0, 32, 11, hair);
    c.Fill(22, 16, 2, 2, Rgb{30, 30, 40});
    c.Fill(26, 16, 2, 2, Rgb{30, 30, 40});
    c.Fill(23, 23, 4, 1, tone.Scaled(0.7f));
    // Torso: the country's shirt with a band across it.
    const Rgb top = swimmer && !woman ? tone : shirt;
    c.GradientV(32, 0, 64, 64, top.Scaled(1.1f), top.Scaled(0.85f));
    if (!(swimmer && !woman)) {
        c.Fill(32, 22, 64, 8, band);
        c.Fill(32, 0, 64, 3, band.Scaled(0.8f));
    }
    // Pelvis: shorts; upper arms: a short sleeve.
    c.GradientV(0, 32, 32, 32, shorts, shorts.Scaled(0.75f));
    c.Fill(96, 0, 32, 8, swimmer ? tone : shirt);
    // Thighs: shorts at the top; calves: socks at the bottom; shoes.
    c.Fill(0, 64, 32, 20, shorts);
    if (!swimmer) {
        c.Fill(32, 116, 32, 12, Rgb{240, 240, 240});
        c.GradientV(64, 64, 32, 64, Rgb{235, 235, 240}, band);
    }
    return c;
}

}  // namespace

Bytes FigureSkin(uint32_t shirt, uint32_t band, uint32_t shorts, uint32_t tone, uint32_t hair, bool woman) {
    return SkinPicture(Rgb::Hex(shirt), Rgb::Hex(band), Rgb::Hex(shorts), Rgb::Hex(tone), Rgb::Hex(hair), false, woman)
        .Bmp();
}

namespace {

Rgb Colour(int country, int i) { return Rgb::Hex(kCountryTable[country].colours[i]); }

void AddSkins(Kit& kit, const std::string& archive, bool swimmer) {
    KitPack& p = kit.Pack(archive);
    for (int sex = 0; sex < 2; ++sex)
        for (int c = 0; c < kCountries; ++c)
            for (int v = 1; v <= kSkinVariants; ++v) {
                const Rgb shirt = Colour(c, v % 2 ? 0 : 2);
                const Rgb band = Colour(c, 1);
                const Rgb shorts = Colour(c, v % 2 ? 2 : 0).Scaled(0.8f);
                p.Add(SkinName(sex, c, v), SkinPicture(shirt, band, shorts, Rgb::Hex(kSkinTones[v - 1]),
                                                       Rgb::Hex(kHair[v - 1]), swimmer, sex == 1)
                                               .Bmp());
            }
}

Bytes DefaultBib(int number) {
    Canvas c(64, 64, Rgb{250, 250, 245});
    c.Frame(0, 0, 64, 64, Rgb{40, 40, 160}, 3);
    Face f(FontStyle::kSansBold, 34);
    c.TextCentred(f, 0, 0, 64, 64, std::to_string(number), Rgb{20, 20, 30}, false);
    return c.Bmp();
}

// One body archive: the four levels of detail, a neutral skin and a bib.
void AddBody(Kit& kit, const std::string& archive, const BodyBuild& build, const std::string& skinMaterial,
             int number) {
    KitPack& p = kit.Pack(archive);
    p.Add("alta.o3d", HumanModel(build, Lod::kHigh, skinMaterial));
    p.Add("media.o3d", HumanModel(build, Lod::kMedium, skinMaterial));
    p.Add("baja.o3d", HumanModel(build, Lod::kLow, skinMaterial));
    p.Add("rebaja.o3d", HumanModel(build, Lod::kLowest, skinMaterial));
    p.Add(skinMaterial, SkinPicture(Rgb{180, 185, 195}, Rgb{90, 100, 120}, Rgb{60, 64, 80}, Rgb::Hex(kSkinTones[1]),
                                    Rgb::Hex(kHair[1]), false, build.woman)
                            .Bmp());
    p.Add("dorsal.bmp", DefaultBib(number));
}

void AddBodies(Kit& kit) {
    const float kHeights[4] = {0.97f, 1.0f, 1.03f, 1.06f};
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 1; i <= kBodyCount[kind]; ++i) {
            BodyBuild b;
            b.woman = kind == 1 || kind == 3;
            b.height = kHeights[(i - 1) % 4] * (b.woman ? 0.94f : 1.0f);
            b.girth = kind >= 2 ? 1.35f + 0.1f * i : 0.95f + 0.04f * i;
            AddBody(kit, BodyArchive(kind, i), b, "skin1.bmp", kind * 10 + i);
        }
    AddSkins(kit, "models\\skins.dat", false);
    // Swimmers: their own bodies and skins (material "skin.bmp").
    for (int sex = 0; sex < 2; ++sex) {
        BodyBuild b;
        b.woman = sex == 1;
        b.height = b.woman ? 0.96f : 1.02f;
        AddBody(kit, sex ? "models2\\nadadora.dat" : "models2\\nadador.dat", b, "skin.bmp", 7);
    }
    AddSkins(kit, "models2\\skins.dat", true);
    // The hidden modes' animals: big heads on sturdy bodies.
    const char* const kAnimals[7] = {"cerdo", "conejo", "gallina", "hipopota", "loro", "oveja", "vaca"};
    for (int i = 0; i < 7; ++i) {
        BodyBuild b;
        b.head = 1.5f + 0.1f * (i % 3);
        b.girth = 1.3f;
        b.height = 0.9f;
        AddBody(kit, std::string("models\\") + kAnimals[i] + ".dat", b, "skin1.bmp", i + 1);
    }
}

// The radar: a dial lying flat with a green hit arc, and its needle.
void AddRadar(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    Canvas dial(64, 64, Rgb{30, 34, 40});
    dial.Disc(32, 32, 30, Rgb{60, 66, 76});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float a = std::atan2(y - 32.0f, x - 32.0f);
            const float r = std::hypot(x - 32.0f, y - 32.0f);
            if (r < 29 && r > 18 && a > -1.15f && a < 1.1f) dial.Set(x, y, Rgb{60, 210, 90});
        }
    data.Add("radar.bmp", dial.Bmp());
    Canvas needle(16, 16, Rgb{250, 200, 40});
    data.Add("aguja.bmp", needle.Bmp());
    StaticPart disc{"DIAL", {}, {0, 0, 0}};
    disc.mesh.Quad({-60, 1, -60}, {60, 1, -60}, {60, 1, 60}, {-60, 1, 60}, {0, 0, 1, 1}, 0, {0, 1, 0});
    data.Add("radar_m.o3d", StaticModel({disc}, {"radar.bmp"}));
    StaticPart arrow{"AGUJA", {}, {0, 0, 0}};
    arrow.mesh.Tri({-4, 2, 0}, {4, 2, 0}, {0, 2, -56}, {0, 0, 1, 0, 0.5f, 1}, 0, {0, 1, 0});
    data.Add("radar.o3d", StaticModel({arrow}, {"aguja.bmp"}));
}

}  // namespace

void BuildModels(Kit& kit) {
    AddBodies(kit);
    AddRadar(kit);
}

}  // namespace datakit

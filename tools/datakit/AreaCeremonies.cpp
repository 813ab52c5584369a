// Ceremonies: the podiums and medallists' moves of "figurant.dat", the
// finals' photographers, record celebration and win/lose moves of
// "finales.dat", and the shooting events' podium figures.
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitMoves.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"

namespace datakit {
namespace {

// Where the podium stands (the ceremony's orbit centre) and the venues'
// offsets for the podiums outside the stadium.
const V3 kPodium = {6.3f, 0, -189.6f};
// Both tables are indexed by place minus one, so first place is the tallest step at the centre.
// The medallists' moves in AddPodiums use the same values, so a change here shifts figures and
// steps together.
const float kStepHeight[3] = {60, 40, 25};
const float kStepX[3] = {0, -75, 70};

// The position is baked into the vertices and each part's own origin stays at zero. With no
// offset, step 2 is centred at x 6.3 - 75 = -68.7, spans -104.7 to -32.7 and is 40 high.
Bytes PodiumModel(V3 offset) {
    std::vector<StaticPart> parts;
    for (int i = 0; i < 3; ++i) {
        StaticPart step{"PODIO" + std::to_string(i + 1), {}, {0, 0, 0}};
        const V3 c = offset + kPodium + V3{kStepX[i], 0, 0};
        // Each step takes its own third of the texture's width, so the panels in PodiumTexture
        // must keep the order of the places.
        step.mesh.Box({c.x - 36, c.y, c.z - 40}, {c.x + 36, c.y + kStepHeight[i], c.z + 40},
                      {i / 3.0f, 0, (i + 1) / 3.0f, 1});
        parts.push_back(std::move(step));
    }
    return StaticModel(parts, {"podio.bmp"});
}

Bytes PodiumTexture() {
    Canvas c(192, 64);
    const uint32_t kColours[3] = {0xE8C547, 0xC0C0C8, 0xCD7F32};
    Face f(FontStyle::kSansBold, 36);
    for (int i = 0; i < 3; ++i) {
        c.Panel(i * 64, 0, 64, 64, Rgb::Hex(kColours[i]).Scaled(1.1f), Rgb::Hex(kColours[i]).Scaled(0.7f),
                Rgb::Hex(kColours[i]));
        c.TextCentred(f, i * 64, 0, 64, 64, std::to_string(i + 1), Rgb{255, 255, 255});
    }
    return c.Bmp();
}

void AddPodiums(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    p.Add("podio.bmp", PodiumTexture());
    p.Add("podio.o3d", PodiumModel({0, 0, 0}));
    p.Add("podion.o3d", PodiumModel({1665.368f, 301.629f, -100.863f}));
    p.Add("podioa.o3d", PodiumModel({2198.347f, 0, 676.076f}));
    p.Add("podiopr.o3d", PodiumModel({1495.365f, 0, 347.242f}));
    p.Add("podiop.o3d", PodiumModel({-3409.821f, 0, -842.662f}));
    p.Add("podioh.o3d", PodiumModel({2693.121f, 0, 174.086f}));
    // Medallists: in the stadium the second and third come by root motion
    // (their first frames carry the podium's place); elsewhere every frame.
    for (int i = 0; i < 3; ++i) {
        // The stadium target has no sideways part for any place, only the height: 90 plus the step
        // gives 150, 130 and 115.
        const V3 stadium = kPodium + V3{0, 90 + kStepHeight[i], 0};
        p.Add("podio" + std::to_string(i + 1) + ".o3d", PodiumMove(i + 1, stadium, i > 0));
        // Here the sideways place is part of the target, giving x 6.3, -68.7 and 76.3 for the
        // three medallists.
        const V3 elsewhere = kPodium + V3{kStepX[i], 90 + kStepHeight[i], 0};
        // The file number runs on from 4 to 6, but the place passed to the move is still 1 to 3.
        p.Add("podio" + std::to_string(i + 4) + ".o3d", PodiumMove(i + 1, elsewhere, false));
    }
}

// Whatever no rectangle covers keeps the skin tone of the canvas. The rectangles are fixed pixels,
// so they do not follow a change of kSkinSize.
Bytes FigureSkin(Rgb shirt, Rgb trousers) {
    Canvas c(kSkinSize, kSkinSize, Rgb::Hex(0xD9A27E));
    c.Fill(0, 0, 32, 11, Rgb::Hex(0x3A2616));
    c.Fill(32, 0, 64, 64, shirt);
    c.Fill(0, 32, 32, 32, trousers);
    c.Fill(96, 0, 32, 20, shirt);
    c.Fill(0, 64, 32, 64, trousers);
    c.Fill(32, 64, 32, 64, trousers);
    c.Fill(64, 64, 32, 64, Rgb{30, 30, 30});
    return c.Bmp();
}

void AddFinals(Kit& kit) {
    KitPack& p = kit.Pack("finales.dat");
    BodyBuild b;
    p.Add("foto.bmp", FigureSkin(Rgb::Hex(0x2A3A4A), Rgb::Hex(0x303030)));
    p.Add("dorsal.bmp", FigureSkin(Rgb::Hex(0xF0F0F0), Rgb::Hex(0xF0F0F0)));
    for (int i = 1; i <= 4; ++i) {
        // Only the height changes between the four builds: 0.98, 1.01, 1.04 and 1.07.
        b.height = 0.95f + 0.03f * i;
        p.Add("foto" + std::to_string(i) + ".o3d", HumanModel(b, Lod::kMedium, "foto.bmp"));
        p.Add("fotoani" + std::to_string(i) + ".o3d", PhotographerMove(i - 1));
    }
    p.Add("record.o3d", RecordMove());
    const char* const kSuffix[4] = {"", "b", "c", "d"};
    for (int v = 0; v < 4; ++v) {
        p.Add(std::string("ganar1") + kSuffix[v] + ".o3d", WinMove(v));
        p.Add(std::string("perder1") + kSuffix[v] + ".o3d", LoseMove(1, v));
        // The second losing move has just three variants, so the suffix "d" is not used for it.
        if (v < 3) p.Add(std::string("perder2") + kSuffix[v] + ".o3d", LoseMove(2, v));
    }
}

// The shooting events' figures (men "podio", women "podia").
void AddShootingFigures(Kit& kit) {
    // The models name their texture without an archive, so each archive gets its own copy of the
    // skins and figures.
    for (const char* archive : {"arco.dat", "plato.dat", "precisi.dat"}) {
        KitPack& p = kit.Pack(archive);
        p.Add("tirador.bmp", FigureSkin(Rgb::Hex(0xE8E8E0), Rgb::Hex(0x3A4A5A)));
        p.Add("dorsal.bmp", FigureSkin(Rgb::Hex(0xF0F0F0), Rgb::Hex(0xF0F0F0)));
        for (int sex = 0; sex < 2; ++sex)
            for (int i = 1; i <= 3; ++i) {
                BodyBuild b;
                b.woman = sex == 1;
                // Men come out at 1.02, 1.04 and 1.06, women at 0.96, 0.98 and 1.00.
                b.height = (b.woman ? 0.94f : 1.0f) + 0.02f * i;
                p.Add(std::string(sex ? "podia" : "podio") + std::to_string(i) + ".o3d",
                      HumanModel(b, Lod::kMedium, "tirador.bmp"));
            }
    }
}

}  // namespace

// The three steps fill different archives, so their order does not matter among themselves.
void BuildCeremonies(Kit& kit) {
    AddPodiums(kit);
    AddFinals(kit);
    AddShootingFigures(kit);
}

}  // namespace datakit

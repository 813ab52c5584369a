// Loading pictures and captions: the 33 event loading pictures of
// "language.dat", the intro captions pres1-4 and the bib numbers of
// "data.dat", the tutorial caption box of "tutorial.dat".
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitMenus.h"
#include "tools/fixtures/LauncherKit.h"

namespace datakit {
namespace {

void AddLoadingPictures(Kit& kit) {
    KitPack& p = kit.Pack("language.dat");
    for (int n = 0; n < 33; ++n) {
        Canvas c = EventPicture(n, 640, 480);
        Face f(FontStyle::kSansBold, 18);
        c.TextCentred(f, 0, 20, 640, 30, "Loading...", Rgb{255, 255, 255});
        p.Add(fixtures::LoadingPictureNames()[n], c.Bmp());
    }
}

void AddIntroCaptions(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    const char* const kCaptions[4][2] = {{"VELMORA", "Thirty-one events"},
                                         {"Ten nations", "One stadium full of noise"},
                                         {"Run, jump, throw", "Swim, lift and shoot"},
                                         {"Press Enter", "to start"}};
    for (int i = 0; i < 4; ++i) {
        const Theme t = ThemeOf(i);
        Canvas c = Box(420, 110, "", {}, t);
        Face big(FontStyle::kSerifBold, 36), small(FontStyle::kSansBold, 18);
        c.TextCentred(big, 0, 12, 420, 50, kCaptions[i][0], Rgb::Hex(0xFFF2C0));
        c.TextCentred(small, 0, 62, 420, 30, kCaptions[i][1], Rgb{235, 240, 255});
        data.Add("pres" + std::to_string(i + 1) + ".bmp", c.Bmp());
    }
}

// Bib numbers 1-32 ("d0" ... "d31"): the podium's medallists wear the first
// three, the field events' athletes one drawn at random.
void AddBibs(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    for (int i = 0; i < 32; ++i) {
        Canvas c(64, 64, Rgb{250, 250, 245});
        c.Frame(0, 0, 64, 64, Rgb{200, 40, 40}, 3);
        Face f(FontStyle::kSansBold, 36);
        c.TextCentred(f, 0, 0, 64, 64, std::to_string(i + 1), Rgb{20, 20, 30}, false);
        data.Add("d" + std::to_string(i) + ".bmp", c.Bmp());
    }
}

// The caption box: the game writes the caption in white from (10, 22), two
// lines at most; a small heading above it, a dark face below.
void AddTutorialBox(Kit& kit) {
    constexpr int kW = 460, kH = 60;
    const Theme t = ThemeOf(5);
    Canvas c(kW, kH);
    c.GradientV(0, 0, kW, kH, Rgb{26, 34, 58}, Rgb{12, 16, 30});
    c.Frame(0, 0, kW, kH, t.accent, 2);
    Face heading(FontStyle::kSansBold, 11);
    c.Text(heading, 10, 5, "Tutorial", Rgb{255, 214, 90});
    kit.Pack("tutorial.dat").Add("ayudatu.bmp", c.Bmp());
}

}  // namespace

void BuildLoading(Kit& kit) {
    AddLoadingPictures(kit);
    AddIntroCaptions(kit);
    AddBibs(kit);
    AddTutorialBox(kit);
}

}  // namespace datakit

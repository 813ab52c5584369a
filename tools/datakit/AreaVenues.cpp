// Venues: the training ground, nine stadiums, pool, weightlifting hall and
// three shooting ranges (each a venue archive with its sky dome, TV cameras
// and textures, and its compiled interior and shadow maps in the resource
// archive), and the intro's stadium seen from outside with its camera and
// target paths.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitSwimming.h"
#include "tools/datakit/KitVenue.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

// The float literal is enough here because this angle only feeds geometry and path points, which
// are held as floats.
constexpr float kPi = 3.14159265f;
const float kStandRadius = kTrackOuter + 1200;  // clear of the straight's run-back

Bytes Texture(const std::function<void(Canvas&)>& paint, int size = 128) {
    Canvas c(size, size);
    paint(c);
    return c.Bmp();
}

void AddTextures(KitPack& p, int style) {
    // The remainder gives each style one of three stand colours: 0 blue, 1 red, 2 green. Style 4
    // gives 4 % 3 = 1, so red, and the exterior, passed style 0, is blue.
    const Rgb stand = Rgb::Hex(style % 3 == 0 ? 0x3A5A8C : style % 3 == 1 ? 0x8C3A3A : 0x3A8C55);
    p.Add("cesped.bmp", Texture([](Canvas& c) {
              c.GradientV(0, 0, 128, 128, Rgb::Hex(0x3E8E3A), Rgb::Hex(0x357D32));
              c.Fill(0, 0, 128, 64, Rgb::Hex(0x46A042), 0.5f);
          }));
    // The track's pictures repeat along u (every 10 m): one colour along it,
    // or each repeat would end in a seam across the lanes.
    p.Add("pista.bmp", Texture([](Canvas& c) {
              c.Fill(0, 0, 128, 128, Rgb::Hex(0xAA422B));
              for (int k = 0; k <= 8; ++k) c.Fill(0, std::min(126, k * 16), 128, 2, Rgb{245, 245, 240});
          }));
    p.Add("borde.bmp", Texture([](Canvas& c) { c.Fill(0, 0, 128, 128, Rgb::Hex(0xA2442F)); }));
    p.Add("linea.bmp", Texture([](Canvas& c) { c.Fill(0, 0, 128, 128, Rgb{250, 250, 250}); }, 32));
    p.Add("gradas.bmp", Texture([stand](Canvas& c) {
              c.GradientV(0, 0, 128, 128, stand, stand.Scaled(0.6f));
              // The spectators: every second row starts 3 columns later (y = 4 starts at x = 2, y
              // = 12 at x = 5), half of the 6-column step, so that heads are staggered. The
              // remainder darkens each disc by 0 to 4 steps of 0x10 per channel; the darkest is
              // 0xB08860, so no channel borrows from its neighbour.
              for (int y = 4; y < 128; y += 8)
                  for (int x = 2 + (y / 8 % 2) * 3; x < 128; x += 6)
                      c.Disc(x, y, 1.8f, Rgb::Hex(0xF0C8A0 - ((x * 7 + y * 13) % 5) * 0x101010));
              // Drawn after the discs so that the dark step lines lie over them.
              for (int y = 0; y < 128; y += 16) c.Fill(0, y, 128, 2, stand.Scaled(0.4f));
          }));
    p.Add("muro.bmp", Texture([](Canvas& c) {
              c.GradientV(0, 0, 128, 128, Rgb::Hex(0xC8CCD4), Rgb::Hex(0x8A909A));
              for (int x = 0; x < 128; x += 32) c.Fill(x, 0, 3, 128, Rgb::Hex(0x6A707A));
          }));
    p.Add("suelo.bmp", Texture([](Canvas& c) {
              // x and y are multiples of 32, so (x + y) / 32 is the column number plus the row
              // number; odd and even sums give the two tile colours of a checkerboard.
              for (int y = 0; y < 128; y += 32)
                  for (int x = 0; x < 128; x += 32)
                      c.Fill(x, y, 32, 32, ((x + y) / 32) % 2 ? Rgb::Hex(0xD8D2C4) : Rgb::Hex(0xC6BEAE));
          }));
    p.Add("agua.bmp", Texture([](Canvas& c) {
              c.GradientV(0, 0, 128, 128, Rgb::Hex(0x3FB8E8), Rgb::Hex(0x1F86C8));
              for (int k = 0; k < 8; ++k) c.Fill(0, 8 + k * 16, 128, 2, Rgb::Hex(0xE8E040));
          }));
    p.Add("$sombra.bmp", Texture([](Canvas& c) {
              // White first, because the gradient covers only the top 40 rows and fades to the
              // same white, which leaves no edge at row 40.
              c.Fill(0, 0, 128, 128, Rgb{255, 255, 255});
              c.GradientV(0, 0, 128, 40, Rgb{150, 150, 160}, Rgb{255, 255, 255});
          }));
    p.Add("cielo.bmp", Texture([style](Canvas& c) {
              // Styles from 10 up get a dark grey gradient and no clouds, the others a blue
              // daytime sky.
              const bool indoor = style >= 10;
              c.GradientV(0, 0, 128, 128, indoor ? Rgb::Hex(0x20242C) : Rgb::Hex(0x2C6FC0),
                          indoor ? Rgb::Hex(0x3A404C) : Rgb::Hex(0xBFE0F5));
              // The clouds are scattered by remainders instead of random numbers, so each run
              // paints the same picture. For i = 4 the centre is (148 % 128, 20 + 92 % 60) = (20,
              // 52) and the radius 6.
              if (!indoor)
                  for (int i = 0; i < 12; ++i) c.Disc((i * 37) % 128, 20 + (i * 23) % 60, 6 + i % 4, Rgb{250, 250, 255}, 0.5f);
          }));
}

// The sky dome: a hemisphere seen from inside.
Bytes Dome() {
    // The model is the same for every venue. It refers to its picture by name, so the archive that
    // holds it needs its own "cielo.bmp" from AddTextures, and that is what makes the skies
    // differ.
    StaticPart sky{"CUPULA", {}, {0, 0, 0}};
    sky.mesh.Sphere({0, -2000, 0}, 60000, 30000, 60000, 8, 24, {0, 0, 4, 1}, 0, true);
    return StaticModel({sky}, {"cielo.bmp"});
}

// The parameter is a reference to an array of exactly four, so a list of another length does not
// compile. Sections count from 1: cams[0] becomes TV_CAM1.
std::string Cameras(const V3 (&cams)[4]) {
    fixtures::IniWriter ini;
    for (int k = 0; k < 4; ++k)
        ini.Section("TV_CAM" + std::to_string(k + 1)).Key("CORX", cams[k].x).Key("CORY", cams[k].y).Key("CORZ", cams[k].z);
    return ini.Text();
}

// A stadium: the track (grass infield, lanes, straights, finish line),
// stands rising behind it.
void Stadium(MapBuilder& m, float standHeight, bool stands) {
    TrackGrounds(m);
    if (!stands) return;
    const int stand = m.Material("gradas.bmp"), wall = m.Material("muro.bmp");
    // The three bands join edge to edge, so a radius or height changed in one must be changed in
    // the next. For standHeight 2050 the front wall rises to 250, the seats climb from there to
    // 2050 while spreading 3280 outwards, and the back wall goes on to 2450.
    m.OvalBand(wall, kStandRadius, 0, kStandRadius, 250, 64, 1200, {-1, 0, 0});
    m.OvalBand(stand, kStandRadius, 250, kStandRadius + standHeight * 1.6f, standHeight, 64, 900, {0, 1, 0});
    m.OvalBand(wall, kStandRadius + standHeight * 1.6f, standHeight, kStandRadius + standHeight * 1.6f,
               standHeight + 400, 64, 1200, {-1, 0, 0});
}

// An indoor hall or a range: a floor, low walls, a feature in the middle.
void Hall(MapBuilder& m, const char* floor, float half, float y, bool water) {
    const int f = m.Material(floor), wall = m.Material("muro.bmp"), stand = m.Material("gradas.bmp");
    Ground(m, f, half, y, 400);
    if (water) {
        const int w = m.Material("agua.bmp");
        m.Quad(w, {-1250, y + 2, -1000}, {1250, y + 2, -1000}, {1250, y + 2, 1000}, {-1250, y + 2, 1000}, {0, 1, 0},
               {0, 0, 1, 0, 1, 1, 0, 1});
    }
    for (int side = 0; side < 4; ++side) {
        const float a = side * kPi / 2;
        const float c = std::cos(a), s = std::sin(a);
        // Places a point for the current side: u runs along the side, h is the height above the
        // floor and d the distance out from the middle. Each side is a quarter turn on from the
        // last: side 0 lies at +z, 1 at -x, 2 at -z and 3 at +x.
        auto at = [&](float u, float h, float d) { return V3{c * u - s * d, y + h, s * u + c * d}; };
        m.Quad(stand, at(-half, 0, half - 1500), at(half, 0, half - 1500), at(half, 1200, half), at(-half, 1200, half),
               at(0, 1, -1), {0, 0, 8, 0, 8, 2, 0, 2});
        // at() adds the floor height y, so the inward direction is taken as the difference of two
        // points, in which y cancels out.
        m.Quad(wall, at(-half, 1200, half), at(half, 1200, half), at(half, 2400, half), at(-half, 2400, half),
               at(0, 0, -1) - at(0, 0, 0), {0, 0, 6, 0, 6, 1, 0, 1});
    }
}

Bytes ShadowMap(float half, float y) {
    MapBuilder m;
    // A builder of its own, so the shadow becomes a separate map with a single material and a
    // single quad of side 2 * half.
    const int s = m.Material("$sombra.bmp");
    m.Quad(s, {-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}, {0, 1, 0},
           {0, 0, 1, 0, 1, 1, 0, 1});
    return m.Build();
}

struct Venue {
    const char* archive;
    // Chooses stand colour and sky in AddTextures; the shape of the venue follows from the table
    // index instead.
    int style;
};

void AddVenue(Kit& kit, int index, const Venue& v) {
    KitPack& p = kit.Pack(v.archive);
    AddTextures(p, v.style);
    p.Add("cupula.o3d", Dome());
    MapBuilder m;
    float y = 0;
    if (index <= 9) {
        // The remainder varies the stands between 1800 and 2550: index 1 gives 2050, 3 gives 2550
        // and 4 is back at 1800. Index 0, the training ground, gets the track without stands.
        Stadium(m, 1800 + 250 * (index % 4), index != 0);
    } else if (index == 10) {
        // y carries the deck height on to the cameras and the shadow map below; the other venues
        // keep their floor at 0.
        y = kPoolDeck;
        PoolMap(m);
    } else if (index == 11) {
        Hall(m, "suelo.bmp", 3500, 0, false);
    } else {
        Hall(m, "cesped.bmp", 6000, 0, false);
    }
    const V3 cams[4] = {{0, 1500 + y, 7800}, {-7000, 1100 + y, 2000}, {7000, 1100 + y, -2000}, {0, 2200 + y, -8000}};
    p.AddText("camaras.ini", Cameras(cams));
    // The archive's name up to its first dot becomes the folder in the shared resource archive:
    // "estadio2.dat" gives "estadio2\\interior.map.2".
    const std::string folder = std::string(v.archive).substr(0, std::string(v.archive).find('.'));
    KitZip& res = kit.Zip("vlmtdata.zrd");
    res.Add(folder + "\\interior.map.2", m.Build());
    // One unit above the floor, so that the shadow quad and the floor do not lie in the same
    // plane.
    res.Add(folder + "\\sombras.map.2", ShadowMap(index <= 9 ? 9000 : 3500, y + 1));
}

// The intro: the stadium from outside, a path round it and one at its middle.
void AddExterior(Kit& kit) {
    KitPack& p = kit.Pack("exterior.dat");
    AddTextures(p, 0);
    p.Add("cupula.o3d", Dome());
    const V3 cams[4] = {{0, 3000, 16000}, {-16000, 3000, 0}, {16000, 3000, 0}, {0, 3000, -16000}};
    p.AddText("camaras.ini", Cameras(cams));
    MapBuilder m;
    Stadium(m, 2200, true);
    const int wall = m.Material("muro.bmp");
    // Repeats the outer radius that Stadium works out from the same height, 2200 * 1.6 = 3520
    // beyond kStandRadius. If the factor or the height changes there, it must change here too.
    const float outer = kStandRadius + 2200 * 1.6f;
    // The outside face stands 200 beyond the back wall and is as high as its top, 2200 + 400 =
    // 2600; the flat band after it closes the gap between the two.
    m.OvalBand(wall, outer + 200, 0, outer + 200, 2600, 64, 1500, {1, 0, 0});
    m.OvalBand(wall, outer, 2600, outer + 200, 2600, 64, 1500, {0, 1, 0});
    KitZip& res = kit.Zip("vlmtdata.zrd");
    res.Add("exterior\\exterior.map.2", m.Build());
    res.Add("exterior\\sombrase.map.2", ShadowMap(9000, 1));

    std::vector<V3> camera, target;
    // The camera circles 288 degrees from a start at 45, while closing in and sinking. Halfway, at
    // i = 320, it is at 189 degrees, radius 14000 and height 3100. t stops at 639/640, so the end
    // values are approached but not reached.
    for (int i = 0; i < 640; ++i) {
        const float t = static_cast<float>(i) / 640;
        const float a = kPi * 0.25f + t * 2 * kPi * 0.8f;
        const float r = 17000 - 6000 * t;
        camera.push_back({r * std::cos(a), 4200 - 2200 * t, r * std::sin(a)});
        // Doubling the angle takes the target round its small ellipse twice as fast as the camera
        // turns. One point is added to each list per step, which keeps both paths the same length.
        target.push_back({1500 * std::cos(a * 2), 300, 800 * std::sin(a * 2)});
    }
    KitPack& data = kit.Pack("data.dat");
    data.Add("camara.o3d", PathFile(camera));
    data.Add("objetivo.o3d", PathFile(target));
}

}  // namespace

void BuildVenues(Kit& kit) {
    // The order matters: AddVenue picks the geometry from the position in this table, so a row
    // moved past 0, 9, 10 or 11 would get another kind of venue.
    const Venue kVenues[15] = {{"eentrena.dat", 0}, {"estadio.dat", 1},  {"estadio2.dat", 2}, {"estadio3.dat", 3},
                               {"estadio4.dat", 4}, {"estadio5.dat", 5}, {"estadio6.dat", 6}, {"estadio7.dat", 7},
                               {"estadio8.dat", 8}, {"estadio9.dat", 9}, {"piscina.dat", 10}, {"ehaltero.dat", 11},
                               {"earco.dat", 12},   {"eplato.dat", 13},  {"epreci.dat", 14}};
    for (int i = 0; i < 15; ++i) AddVenue(kit, i, kVenues[i]);
    AddExterior(kit);
}

}  // namespace datakit

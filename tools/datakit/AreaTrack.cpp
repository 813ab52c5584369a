// The sprints and hurdle races: the event archives "100m.dat", "200m.dat",
// "400m.dat", "110v.dat" and "400v.dat" (moves, lane paths, blocks, cones,
// hurdles, controls, cards, tuning), the lane assistants and decoration of
// "figurant.dat", the false-start marker of "data.dat", the start messages
// of "language.dat" and the race panels of "marcador.dat".
#include <cmath>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitModel.h"
#include "tools/datakit/KitMoves.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"
#include "tools/datakit/KitVenue.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

enum class Lanes { kStraight, k200, k400 };

// The running stride (units a frame at scale 1), and each race's top speed
// by sex: tuned by headless runs so that a perfect alternate-key run of an
// athlete of the moves' height beats the world record by under 1 %.
constexpr float kStride = 21.3f;
struct TopSpeeds {
    double men, women;
};

Bytes Flat(Rgb a, Rgb b, int size = 32) {
    Canvas c(size, size);
    c.GradientV(0, 0, size, size, a, b);
    return c.Bmp();
}

// The 100 m straight: x -7843 (88 behind the blocks) to 3800, 99.5 apart.
std::vector<V3> StraightLane(int lane) {
    std::vector<V3> p;
    const float z = kTrackZ - LaneRadius(lane);
    for (int i = 0; i <= 117; ++i) p.push_back({-7843.0f + 99.5f * i, 0.0f, z});
    return p;
}

// A closed lap of 500 points from 88 before the lane's blocks: the 400 m
// blocks stand 773 x (lane - 1) past the line (lane 1 56 before it), the
// 200 m ones 20,500 before it on every lane.
std::vector<V3> LapLane(int lane, Lanes kind) {
    const float r = LaneRadius(lane), lap = LapLength(r);
    const float blocks = kind == Lanes::k400 ? 773.0f * (lane - 1) - 56.0f : lap - 20500.0f;
    std::vector<V3> p;
    for (int i = 0; i < 500; ++i) p.push_back(TrackPoint(r, blocks - 88.0f + lap * i / 500.0f));
    return p;
}

void AddLanes(KitPack& p, const char* pattern, Lanes kind) {
    for (int lane = 1; lane <= 8; ++lane) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, lane);
        p.Add(name, PathFile(kind == Lanes::kStraight ? StraightLane(lane) : LapLane(lane, kind)));
    }
}

void AddMoves(KitPack& p, bool hurdles) {
    p.Add("estatico.o3d", StandingMove());
    p.Add("antesala.o3d", RaceWalkIn());
    p.Add("correr.o3d", RunMove(kStride));
    p.Add("llegada.o3d", RaceDip());
    p.Add("prep1.o3d", RaceWaiting());
    if (hurdles) {
        p.Add("saltov.o3d", HurdleClear());
        p.Add("trops.o3d", HurdleStumble(0));
        p.Add("hostiav.o3d", HurdleFall());
        p.Add("tropv.o3d", HurdleStumble(1));
    }
    for (int k = 0; k < 3; ++k) p.Add("final" + std::to_string(k + 1) + ".o3d", RaceEnd(k));
    p.Add("finalv.o3d", RaceEnd(3));
    p.Add("finald.o3d", RaceEnd(4));
    p.Add("anda.o3d", RaceWalk());
}

// Starting blocks: a rail and two foot plates, facing -z.
Bytes Blocks() {
    StaticPart b{"TOPES", {}, {0, 0, 0}};
    b.mesh.Box({-4, 0, -30}, {4, 6, 34}, {0, 0, 1, 1});
    b.mesh.Box({-16, 0, -8}, {-4, 14, 4}, {0, 0, 1, 1});
    b.mesh.Box({4, 0, 10}, {16, 16, 22}, {0, 0, 1, 1});
    return StaticModel({b}, {"topes.bmp"});
}

// A row of cones (or their bases) along the inside of the home straight.
Bytes Cones(bool bases) {
    StaticPart c{bases ? "PUCONOS" : "CONOS", {}, {0, 0, 0}};
    const float z = kTrackZ - kInnerRadius + 30.0f;
    for (float x = -8500.0f; x <= 2000.0f; x += 700.0f) {
        if (bases)
            c.mesh.Box({x - 14, 0, z - 14}, {x + 14, 3, z + 14}, {0, 0, 1, 1});
        else
            c.mesh.Tube({x, 0, z}, {x, 42, z}, 11, 11, 1, 1, 8, {0, 0, 1, 1});
    }
    return StaticModel({c}, {bases ? "base.bmp" : "cono.bmp"});
}

// A hurdle: two feet, two posts and the bar across z (at heading 0).
Mesh HurdleMesh() {
    Mesh m;
    for (float side : {-48.0f, 48.0f}) {
        m.Box({-30, 0, side - 3}, {8, 4, side + 3}, {0, 0.5f, 1, 1});
        m.Box({-2, 0, side - 3}, {2, 92, side + 3}, {0, 0.5f, 1, 1});
    }
    m.Box({-2, 92, -52}, {2, 106, 52}, {0, 0, 1, 0.5f});
    return m;
}

Bytes Hurdle() { return StaticModel({{"VALLA", HurdleMesh(), {0, 0, 0}}}, {"valla.bmp"}); }

// The knocked hurdle: 25 frames tipping over onto its face toward +x.
Bytes KnockedHurdle() {
    fixtures::O3DModel model;
    fixtures::O3DObject o;
    o.name = "VALLA";
    const Mesh m = HurdleMesh();
    o.vertices = m.vertices;
    o.faces = m.faces;
    for (int f = 0; f < 25; ++f) {
        const float t = f / 24.0f, a = 1.5f * t * t;
        const std::array<float, 4> q = KeyQuat(Rot::Z(-a));
        o.keys.push_back(fixtures::MakeKey(f, 0, 0, 0, q[0], q[1], q[2], q[3]));
    }
    model.objects.push_back(std::move(o));
    fixtures::O3DMaterial mat;
    mat.texture = "valla.bmp";
    model.materials.push_back(mat);
    return fixtures::WriteO3D(model);
}

Bytes HurdlePicture() {
    Canvas c(64, 64, Rgb{250, 250, 250});
    for (int x = 0; x < 64; x += 16) c.Fill(x, 0, 8, 32, Rgb{20, 20, 20});
    c.Fill(0, 32, 64, 32, Rgb{200, 200, 205});
    return c.Bmp();
}

Bytes Card(Rgb colour) {
    Canvas c(32, 44, Rgb{0, 0, 0});
    c.Panel(2, 2, 28, 40, colour.Scaled(1.15f), colour.Scaled(0.85f), colour.Scaled(0.6f));
    return c.Bmp();
}

void AddTuning(KitPack& p, TopSpeeds top, double impulse = 0.02) {
    fixtures::IniWriter ini;
    ini.Section("BASE").Key("USE_CPU", 0).Key("USE_TECLADO", 1).Key("JUGADORES", 8).Key("REPLAY", 1);
    ini.Key("MAX_VELOCIDAD_TIOS", top.men).Key("MAX_VELOCIDAD_TIAS", top.women);
    ini.Key("IMPULSO", impulse).Key("VEL_VELOCIMETRO", 0.21);
    p.AddText("basicos.ini", ini.Text());
}

void AddRaceArchive(Kit& kit, const char* archive, const char* lanes, Lanes kind, bool hurdles, TopSpeeds top) {
    KitPack& p = kit.Pack(archive);
    AddMoves(p, hurdles);
    AddLanes(p, lanes, kind);
    p.Add("topes.o3d", Blocks());
    p.Add("topes.bmp", Flat(Rgb::Hex(0x3060C0), Rgb::Hex(0x203870)));
    p.Add("conos.o3d", Cones(false));
    p.Add("cono.bmp", Flat(Rgb::Hex(0xFF8A20), Rgb::Hex(0xE05010)));
    if (hurdles) {
        p.Add("valla.o3d", Hurdle());
        p.Add("vallpaf.o3d", KnockedHurdle());
        p.Add("valla.bmp", HurdlePicture());
    }
    AddEventControls(p);
    p.Add("roja.bmp", Card(Rgb::Hex(0xE02020)));
    p.Add("amarilla.bmp", Card(Rgb::Hex(0xF8D020)));
    AddTuning(p, top);
}

// The baton: a short tube held across the right hand.
Bytes Baton() {
    StaticPart b{"TESTIGO", {}, {0, 0, 0}};
    b.mesh.Tube({0, -14, 0}, {0, 14, 0}, 2.0f, 2.0f, 2.0f, 2.0f, 8, {0, 0, 1, 1});
    return StaticModel({b}, {"testigo.bmp"});
}

// The exchange icon: a baton between two hands.
Bytes ExchangeIcon() {
    Canvas c(32, 32, Rgb{0, 0, 0});
    c.Panel(0, 0, 32, 32, Rgb::Hex(0x40A040), Rgb::Hex(0x205020), Rgb::Hex(0xC0F0C0));
    c.Fill(6, 14, 20, 5, Rgb::Hex(0xF0D040));
    c.Disc(6, 16, 4, Rgb::Hex(0xD9A27E));
    c.Disc(26, 16, 4, Rgb::Hex(0xD9A27E));
    return c.Bmp();
}

// A relay: the sprint moves and the 400 m lanes with the hand-over and
// take-over moves, the baton and the exchange icon; the computer teams'
// impulse acts every 15 ticks.
void AddRelayArchive(Kit& kit, const char* archive, TopSpeeds top) {
    KitPack& p = kit.Pack(archive);
    AddMoves(p, false);
    p.Add("relevoda.o3d", RelayHandOver());
    p.Add("antesal2.o3d", RaceWalkIn());
    p.Add("relevoco.o3d", RelayTakeOver());
    AddLanes(p, "cam400-%d.o3d", Lanes::k400);
    p.Add("topes.o3d", Blocks());
    p.Add("topes.bmp", Flat(Rgb::Hex(0x3060C0), Rgb::Hex(0x203870)));
    p.Add("testigo.o3d", Baton());
    p.Add("testigo.bmp", Flat(Rgb::Hex(0xF0D040), Rgb::Hex(0xC09020)));
    p.Add("icorel.bmp", ExchangeIcon());
    AddEventControls(p);
    p.Add("roja.bmp", Card(Rgb::Hex(0xE02020)));
    p.Add("amarilla.bmp", Card(Rgb::Hex(0xF8D020)));
    AddTuning(p, top, 0.25);
}

// Lane assistants (a standing figure in an official's colours) and the
// decoration around the track.
void AddFigures(Kit& kit) {
    KitPack& p = kit.Pack("figurant.dat");
    p.Add("puconos.o3d", Cones(true));
    p.Add("base.bmp", Flat(Rgb{60, 60, 60}, Rgb{30, 30, 30}));
    const uint32_t kUniform[4] = {0x2050A0, 0xC03030, 0x208040, 0xE0C020};
    const char* const kNames[4] = {"ayudante", "ayudant2", "ayudant3", "ayudant4"};
    for (int k = 0; k < 4; ++k) {
        BodyBuild b;
        b.woman = k % 2 == 1;
        b.height = 0.95f + 0.03f * k;
        const std::string skin = "uni" + std::to_string(k + 1) + ".bmp";
        p.Add(std::string(kNames[k]) + ".o3d", HumanModel(b, Lod::kLow, skin));
        Canvas c(kSkinSize, kSkinSize, Rgb::Hex(0xD9A27E));
        c.Fill(32, 0, 64, 64, Rgb::Hex(kUniform[k]));
        c.Fill(0, 32, 32, 32, Rgb{30, 30, 40});
        c.Fill(0, 64, 32, 20, Rgb{30, 30, 40});
        c.Fill(0, 0, 32, 11, Rgb{40, 30, 20});
        p.Add(skin, c.Bmp());
    }
    // A camera platform by the line, a bench of officials, a stack of hurdles.
    const float zOut = kTrackZ - kInnerRadius - 8 * kLaneWidth - 260.0f;
    StaticPart platform{"PLATAFORMA", {}, {0, 0, 0}};
    platform.mesh.Box({kFinishX - 60, 0, zOut - 60}, {kFinishX + 60, 180, zOut + 60}, {0, 0, 1, 1});
    platform.mesh.Box({kFinishX - 15, 180, zOut - 15}, {kFinishX + 15, 230, zOut + 15}, {0, 0, 1, 1});
    p.Add("variado1.o3d", StaticModel({platform}, {"variado.bmp"}));
    StaticPart bench{"BANCO", {}, {0, 0, 0}};
    bench.mesh.Box({kFinishX + 200, 0, zOut - 40}, {kFinishX + 700, 45, zOut + 40}, {0, 0, 1, 1});
    p.Add("variado2.o3d", StaticModel({bench}, {"variado.bmp"}));
    StaticPart stack{"PILA", {}, {0, 0, 0}};
    for (int k = 0; k < 4; ++k)
        stack.mesh.Box({-9200.0f + 30 * k, 0, zOut - 50}, {-9180.0f + 30 * k, 100, zOut + 50}, {0, 0, 1, 1});
    p.Add("variado3.o3d", StaticModel({stack}, {"variado.bmp"}));
    p.Add("variado.bmp", Flat(Rgb::Hex(0x8090A0), Rgb::Hex(0x505A66)));
}

// The false-start marker of "data.dat": a red ring.
void AddData(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    StaticPart ring{"MARCA", {}, {0, 0, 0}};
    ring.mesh.Quad({-50, 2, -50}, {50, 2, -50}, {50, 2, 50}, {-50, 2, 50}, {0, 0, 1, 1}, 0, {0, 1, 0});
    data.Add("radar_m2.o3d", StaticModel({ring}, {"marca2.bmp"}));
    Canvas c(32, 32, Rgb{0, 0, 0});
    c.Ring(16, 16, 14, 4, Rgb{230, 30, 30});
    data.Add("marca2.bmp", c.Bmp());
}

// "ON YOUR MARKS", "SET" and "GO" over the track (the false start shows the
// field events' "falta.bmp").
void AddMessages(Kit& kit) {
    KitPack& lang = kit.Pack("language.dat");
    const char* const kTexts[3] = {"ON YOUR MARKS", "SET", "GO!"};
    const char* const kNames[3] = {"1.bmp", "2.bmp", "3.bmp"};
    const uint32_t kColours[3] = {0x2060C0, 0xD08020, 0x20A040};
    for (int k = 0; k < 3; ++k) {
        Canvas c(320, 64, Rgb{0, 0, 0});
        c.Panel(0, 0, 320, 64, Rgb::Hex(kColours[k]).Scaled(1.2f), Rgb::Hex(kColours[k]).Scaled(0.7f),
                Rgb{240, 240, 240});
        Face f(FontStyle::kSansBold, 30);
        c.TextCentred(f, 0, 0, 320, 64, kTexts[k], Rgb{255, 255, 255});
        lang.Add(kNames[k], c.Bmp());
    }
}

// The presentation panel, the results panel and the split-screen divider.
void AddPanels(Kit& kit) {
    KitPack& p = kit.Pack("marcador.dat");
    Canvas pres(440, 64, Rgb{0, 0, 0});
    pres.Panel(0, 0, 440, 64, Rgb::Hex(0x304868), Rgb::Hex(0x101822), Rgb::Hex(0x7FB0E0));
    p.Add("presind.bmp", pres.Bmp());
    Canvas fin(400, 300, Rgb{0, 0, 0});
    fin.Panel(0, 0, 400, 300, Rgb::Hex(0x304868), Rgb::Hex(0x101822), Rgb::Hex(0x7FB0E0));
    Face f(FontStyle::kSansBold, 18);
    fin.TextCentred(f, 0, 6, 400, 24, "Results", Rgb{255, 255, 255});
    p.Add("finalcar.bmp", fin.Bmp());
    Canvas sep(6, 480, Rgb{0, 0, 0});
    sep.GradientH(0, 0, 6, 480, Rgb{40, 40, 50}, Rgb{200, 200, 210});
    p.Add("separad.bmp", sep.Bmp());
}

}  // namespace

void BuildTrack(Kit& kit) {
    AddRaceArchive(kit, "100m.dat", "cam100-%d.o3d", Lanes::kStraight, false, {0.896, 0.695});
    AddRaceArchive(kit, "200m.dat", "cam200-%d.o3d", Lanes::k200, false, {0.81, 0.608});
    AddRaceArchive(kit, "400m.dat", "cam400-%d.o3d", Lanes::k400, false, {0.515, 0.359});
    AddRaceArchive(kit, "110v.dat", "cam100-%d.o3d", Lanes::kStraight, true, {0.53, 0.48});
    AddRaceArchive(kit, "400v.dat", "cam400-%d.o3d", Lanes::k400, true, {0.538, 0.412});
    AddRelayArchive(kit, "rel100.dat", {0.82, 0.636});
    AddRelayArchive(kit, "rel400.dat", {0.515, 0.359});
    AddFigures(kit);
    AddData(kit);
    AddMessages(kit);
    AddPanels(kit);
}

}  // namespace datakit

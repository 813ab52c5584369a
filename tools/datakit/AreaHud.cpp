// HUD: the event scoreboard archive "marcador.dat" (loading bar, attempt
// lamps, flags, the attempts window backdrop) and the pictures and tuning
// the event archives share (gauge frame and bar, replay control bar,
// "basicos.ini" of the jumps and throws).
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitMenus.h"
#include "tools/datakit/KitTargets.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

void AddScoreboard(Kit& kit) {
    KitPack& p = kit.Pack("marcador.dat");
    Canvas bar(200, 16);
    bar.GradientH(0, 0, 200, 16, Rgb::Hex(0x1F6FD0), Rgb::Hex(0x7FE0FF));
    bar.Frame(0, 0, 200, 16, Rgb::Hex(0xE0F0FF), 1);
    p.Add("barload.bmp", bar.Bmp());
    struct Lamp {
        const char* name;
        uint32_t colour;
    };
    for (const Lamp& l : {Lamp{"Valido.bmp", 0x2ECC40}, Lamp{"Invalido.bmp", 0xE0302A}, Lamp{"Vacio.bmp", 0x606870}}) {
        Canvas c(20, 20, Rgb{0, 0, 0});
        c.Disc(10, 10, 9, Rgb::Hex(l.colour));
        c.Disc(7, 7, 3, Rgb::Hex(l.colour).Scaled(1.5f));
        p.Add(l.name, c.Bmp());
    }
    for (int c = 0; c < kCountries; ++c) {
        Canvas f(48, 32);
        for (int i = 0; i < 3; ++i) f.Fill(0, 32 * i / 3, 48, 11, Rgb::Hex(kCountryTable[c].colours[i]));
        f.Frame(0, 0, 48, 32, Rgb{220, 220, 220}, 1);
        p.Add("f" + std::to_string(c + 1) + ".bmp", f.Bmp());
    }
    // Drawn centred at (320, 240): it spans 96-544 x 120-360, holding the
    // title above the first row (148) and eight rows of name and three
    // marks (x 130-540, rows 22 apart).
    Canvas window(448, 240);
    window.Panel(0, 0, 448, 240, Rgb::Hex(0x304868), Rgb::Hex(0x101822), Rgb::Hex(0x7FB0E0));
    window.Fill(8, 25, 432, 1, Rgb::Hex(0x7FB0E0));
    Face f(FontStyle::kSansBold, 15);
    window.TextCentred(f, 0, 3, 448, 20, "Attempts", Rgb{255, 255, 255});
    p.Add("rinter.bmp", window.Bmp());
}

// Gauge, replay bar and tuning of one field event's archive.
void AddEventArchive(Kit& kit, const char* archive, double strengthMen, double strengthWomen, double angle,
                     double maxDistance) {
    KitPack& p = kit.Pack(archive);
    AddEventControls(p);
    fixtures::IniWriter ini;
    ini.Section("BASE").Key("MAX_FUERZA_TIOS", strengthMen).Key("MAX_FUERZA_TIAS", strengthWomen);
    ini.Key("CPU_ANGULO", angle);
    if (maxDistance > 0) ini.Key("CPU_MAXDIS", maxDistance);
    p.AddText("basicos.ini", ini.Text());
}

}  // namespace

void BuildHud(Kit& kit) {
    AddScoreboard(kit);
    AddEventArchive(kit, "longjump.dat", 2.0, 1.8, 1.6, 100);
    AddEventArchive(kit, "trilong.dat", 2.0, 1.8, 1.6, 100);
    AddEventArchive(kit, "lanzpeso.dat", 100, 90, 3, 0);
    AddEventArchive(kit, "jabalina.dat", 200, 180, 3, 0);
    AddEventArchive(kit, "disco.dat", 150, 135, 3, 0);
    AddEventArchive(kit, "martillo.dat", 180, 160, 3, 0);
    AddEventArchive(kit, "altura.dat", 0.28, 0.15, 1, 100);
    AddEventArchive(kit, "pertiga.dat", 0.45, 0.35, 1, 100);
    // Gauge and replay bar of weightlifting and the shooting events (their
    // areas write the whole "basicos.ini").
    for (const char* archive : {"haltero.dat", "arco.dat", "plato.dat", "precisi.dat"})
        AddEventArchive(kit, archive, kTargetPowerMen, kTargetPowerWomen, 0, 0);
}

}  // namespace datakit

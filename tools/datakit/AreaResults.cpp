// Results: the race and attempt results screens and the combined-events
// standings (backgrounds, buttons, the reaction bar, the results font).
#include "tools/datakit/Areas.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitMenus.h"

namespace datakit {
namespace {

// A results table: column headings and eight row bands from y = 104.
void Table(Screen& s, const std::vector<std::pair<int, std::string>>& columns) {
    for (const auto& [x, title] : columns) s.Label(x, 80, title, 13);
    // Row r starts at 100 + 36 * r and is 30 high, leaving 6 between bands. The eighth runs from
    // 352 to 382, clear of the footer icons, which start at 423 or lower.
    for (int r = 0; r < 8; ++r) s.Well(36, 100 + 36 * r, 580, 30);
}


// One archive serves two screens: the race table with time and reaction, and the table with three
// attempts. Each block has its own Screen, and the icons are drawn anew in each because they take
// that screen's theme.
void AddResults(Kit& kit) {
    KitPack& p = kit.Pack("manager\\resultad.dat");
    {
        Screen s("Race results", ThemeOf(0));
        Table(s, {{45, "Pos"}, {82, "Lane"}, {130, "Athlete"}, {340, "Team"}, {435, "Time"}, {524, "Reaction"}});
        s.Stamp(IconPicture(Icon::kHelp, s.Th(), false), 365, 426);
        s.Stamp(IconPicture(Icon::kNext, s.Th(), false), 578, 426);
        p.Add("veloci1.bmp", s.Bmp());
        p.Add("ico1.bmp", IconPicture(Icon::kHelp, s.Th()).Bmp());
        p.Add("ico5.bmp", IconPicture(Icon::kNext, s.Th()).Bmp());
    }
    {
        Screen s("Results", ThemeOf(2));
        Table(s, {{45, "Pos"}, {100, "Athlete"}, {310, "Team"}, {378, "1st"}, {463, "2nd"}, {548, "3rd"}});
        s.Stamp(IconPicture(Icon::kHelp, s.Th(), false), 371, 423);
        s.Stamp(IconPicture(Icon::kNext, s.Th(), false), 579, 423);
        p.Add("resalto.bmp", s.Bmp());
        // The trailing "a" keeps these icons apart from ico1.bmp and ico5.bmp, which the race
        // screen has already put in the same pack.
        p.Add("ico1a.bmp", IconPicture(Icon::kHelp, s.Th()).Bmp());
        p.Add("ico5a.bmp", IconPicture(Icon::kNext, s.Th()).Bmp());
    }
    // The reaction bar at x 524 ends inside its row's band (to 616) when full,
    // and fits under its percentage (row top + 13 to the band's foot).
    Canvas bar(84, 10);
    // The bar is 84 wide, so from x 524 it reaches 608, 8 short of the band's right edge at 616.
    bar.GradientH(0, 0, 84, 10, Rgb::Hex(0xD03A2E), Rgb::Hex(0x38D05A));
    p.Add("barratr.bmp", bar.Bmp());
    p.Add("hf16mw.bmp", GlyphStrip(FontStyle::kSerifBold, 16, kOrderB, -3));
    MenuTexts texts;
    // Both screens share this one list, so it carries the race's reaction tips as well as the tip
    // for an attempt's mark.
    texts.global = {{"OPC_POSICION", "Place"},          {"OPC_CALLE", "Lane"},
                    {"OPC_NOMBRE", "Athlete"},          {"OPC_PAIS", "Team"},
                    {"OPC_TIEMPO", "Time"},             {"OPC_DISTANCIA", "Mark of the attempt"},
                    {"OPC_BARRA", "Reaction at the start"}, {"OPC_PORCENTAJE", "Reaction"},
                    {"OPC_AYUDA", "Help"},              {"OPC_PSIGUIENTE", "Continue"},
                    {"NULO", "Foul"}};
    texts.help = {"The table shows every competitor by place.",
                  "Press Enter or the green arrow to continue."};
    p.AddText("spanish.ini", texts.Ini());
}

// The standings reuse Table but stamp just the continue icon, and their texts have no help
// entries.
void AddStandings(Kit& kit) {
    KitPack& p = kit.Pack("manager\\deca.dat");
    Screen s("Combined events standings", ThemeOf(3));
    Table(s, {{45, "Pos"}, {94, "Athlete"}, {300, "Team"}, {384, "Points"}, {515, "Total"}});
    s.Stamp(IconPicture(Icon::kNext, s.Th(), false), 581, 427);
    p.Add("base.bmp", s.Bmp());
    p.Add("ico5.bmp", IconPicture(Icon::kNext, s.Th()).Bmp());
    // The same strip as in AddResults, with equal size, glyph order and spacing; a change to one
    // should be made to both.
    p.Add("hf16mw.bmp", GlyphStrip(FontStyle::kSerifBold, 16, kOrderB, -3));
    MenuTexts texts;
    // The key OPC_TIEMPO, which is "Time" in the results texts, labels the points here.
    texts.global = {{"OPC_POSICION", "Place"}, {"OPC_NOMBRE", "Athlete"}, {"OPC_PAIS", "Team"},
                    {"OPC_TIEMPO", "Points"}, {"OPC_PSIGUIENTE", "Continue"}};
    p.AddText("spanish.ini", texts.Ini());
}

}  // namespace

void BuildResults(Kit& kit) {
    AddResults(kit);
    AddStandings(kit);
}

}  // namespace datakit

// Multiplayer: the player-mode selection ("manager\selectp.dat"), the
// network lobby ("manager\multip.dat") and the split-screen set-up
// ("manager\split.dat").
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitMenus.h"

namespace datakit {
namespace {

// The events by row of the multiplayer order (the 5000 m has no row).
const int kRowEvent[30] = {0, 1, 2, 3, 4, 17, 18, 13, 14, 15, 11, 10, 9, 12, 7,
                           5, 6, 8, 27, 30, 29, 28, 19, 20, 21, 22, 23, 24, 25, 26};

// The list is returned by value, so each of the three screens changes and extends its own copy.
// Order matters here: the callers reword the last entry as global[4], so OPC_PSIGUIENTE has to
// stay fifth, and a tip put in front of it would send the new wording to another key.
std::vector<std::pair<std::string, std::string>> FooterTips() {
    return {{"OPC_AYUDA", "Help"},
            {"OPC_OPCIONES", "Options"},
            {"OPC_SALIDA", "Back to the main menu"},
            {"OPC_PANTERIOR", "Back to the choice of players"},
            {"OPC_PSIGUIENTE", "Start"}};
}

// The mark is 16 by 16, the same size as the empty box EventColumns stamps, so it covers a box
// exactly when placed at the same corner. The two strokes share the point (7, 12), which closes
// the angle of the tick.
Canvas Tick(const Theme& t) {
    Canvas v(16, 16);
    v.Fill(0, 0, 16, 16, t.accent.Scaled(0.4f));
    v.Frame(0, 0, 16, 16, t.accent, 1);
    v.Line(3, 8, 7, 12, 2.5f, Rgb{120, 255, 120});
    v.Line(7, 12, 13, 3, 2.5f, Rgb{120, 255, 120});
    return v;
}

// The events in three columns of ten beside their marks, with an empty box
// under each mark.
void EventColumns(Screen& s) {
    // The well runs from y 200 to 426. The last row starts at 227 + 20 * 9 = 407 and its box ends
    // at 423, so an eleventh row would fall outside the well and into the footer icons.
    s.Well(4, 200, 330, 226);
    s.Label(12, 205, "Events", 13);
    Canvas box(16, 16);
    box.Fill(0, 0, 16, 16, Rgb{20, 24, 40});
    box.Frame(0, 0, 16, 16, s.Th().accent, 1);
    const int xs[3] = {8, 118, 229};
    for (int r = 0; r < 30; ++r) {
        const int x = xs[r / 10], y = 227 + 20 * (r % 10);
        s.Stamp(box, x, y);
        // The column is 110 wide: the name ends before the next box.
        const char* name = kEventShortName[kRowEvent[r]];
        // The size drops from 11 one step at a time until the name is at most 86 wide. With the 20
        // of indent it then ends at x + 106, short of the next column 110 further on. Size 8 is
        // the floor: a name still too wide there is drawn as it is.
        int size = 11;
        while (size > 8 && Face(FontStyle::kSansBold, size).Width(name) > 86) --size;
        // The label starts 20 to the right of the box corner, which leaves 4 pixels after the 16
        // wide box.
        s.Label(x + 20, y, name, size);
    }
}

// What the lobby and the split-screen set-up share: the pairs of small
// arrows (stamped at each place, the right one 36 further), the tick and
// the two glyph strips.
void SetUpPictures(KitPack& p, Screen& s, const std::vector<std::pair<int, int>>& arrows) {
    // The arrows are drawn once and used twice: stamped into the background, and added to the
    // archive under their own names. Both uses take the screen's theme, so the loose pictures
    // match the stamped ones.
    const Canvas left = ArrowPicture(30, 20, false, s.Th()), right = ArrowPicture(30, 20, true, s.Th());
    // The stamps go into the caller's screen, so this has to run before the caller writes
    // base.bmp. An arrow is 30 wide and the right one starts 36 further, which leaves a gap of 6
    // between the two.
    for (const auto& [x, y] : arrows) {
        s.Stamp(left, x, y);
        s.Stamp(right, x + 36, y);
    }
    p.Add("izqp.bmp", left.Bmp());
    p.Add("derp.bmp", right.Bmp());
    p.Add("v.bmp", Tick(s.Th()).Bmp());
    p.Add("arialb.bmp", GlyphStrip(FontStyle::kSansBold, 16, kOrderAccents, 0));
    p.Add("swis11.bmp", GlyphStrip(FontStyle::kSansBold, 12, kOrderAccents, 0));
}

// Each of the two choices exists twice: darkened inside base.bmp, and at full brightness as
// sscreen.bmp and mplayer.bmp, the same 200 by 100 size, to lie over its dark twin.
void AddSelection(Kit& kit) {
    KitPack& p = kit.Pack("manager\\selectp.dat");
    Screen s("Multiplayer: how do you play?", ThemeOf(3));
    Canvas split(200, 100), network(200, 100);
    split.Panel(0, 0, 200, 100, Rgb::Hex(0x2A6FB0), Rgb::Hex(0x10304F), Rgb::Hex(0x9FD0FF));
    split.Line(100, 8, 100, 92, 3, Rgb{255, 255, 255});
    Face f(FontStyle::kSansBold, 16);
    split.TextCentred(f, 0, 0, 100, 100, "1", Rgb{255, 255, 255});
    split.TextCentred(f, 100, 0, 100, 100, "2", Rgb{255, 255, 255});
    network.Panel(0, 0, 200, 100, Rgb::Hex(0x3C9A5A), Rgb::Hex(0x14401F), Rgb::Hex(0xA8F0B8));
    for (int i = 0; i < 4; ++i) network.Disc(30 + 46.0f * i, 40, 14, Rgb{255, 255, 255});
    network.TextCentred(f, 0, 60, 200, 40, "Network", Rgb{255, 255, 255});
    // The darkening works on a copy, because split and network themselves are still to be written
    // in full colour further down.
    Canvas idle = split;
    idle.Fill(0, 0, 200, 100, Rgb{0, 0, 0}, 0.5f);
    s.Stamp(idle, 104, 198);
    idle = network;
    idle.Fill(0, 0, 200, 100, Rgb{0, 0, 0}, 0.5f);
    s.Stamp(idle, 371, 198);
    s.Label(104, 176, "Two players, one screen", 14);
    s.Label(371, 176, "Two to eight computers", 14);
    p.Add("sscreen.bmp", split.Bmp());
    p.Add("mplayer.bmp", network.Bmp());
    const Canvas left = ArrowPicture(38, 24, false, s.Th()), right = ArrowPicture(38, 24, true, s.Th());
    s.Stamp(left, 173, 305);
    s.Stamp(right, 337, 305);
    p.Add("izq.bmp", left.Bmp());
    p.Add("der.bmp", right.Bmp());
    // Icon 4 is not in this list, while the lobby and the split-screen set-up pass all five.
    FooterIcons(p, s, {{1, {371, 426}}, {2, {409, 426}}, {3, {462, 426}}, {5, {579, 426}}});
    p.Add("base.bmp", s.Bmp());
    MenuTexts t;
    t.global = FooterTips();
    // Index 4 is OPC_PSIGUIENTE from FooterTips. The two extra tips are appended at the end, so
    // they don't shift it.
    t.global[4].second = "Go on with the kind of game chosen";
    t.global.insert(t.global.end(),
                    {{"OPC_LEFT", "Two players at this computer, the screen split in two"},
                     {"OPC_RIGHT", "Play against other computers on the network"}});
    t.help = {"Choose how you play with the arrows, then go on with the green arrow or Enter.",
              "On one screen two players share the keyboard: races are run side by side, the other events in turns.",
              "In a network game up to eight computers meet in the lobby; the first one there leads the game."};
    p.AddText("spanish.ini", t.Ini());
}

// The background holds the empty frames and headings, the arrows and the event boxes; the player
// list is a bare well with no names in it. The layout of the events is shared with AddSplitSetUp
// through EventColumns.
void AddLobby(Kit& kit) {
    KitPack& p = kit.Pack("manager\\multip.dat");
    Screen s("Network game", ThemeOf(3));
    EventColumns(s);
    s.Well(360, 150, 240, 205);
    s.Label(365, 134, "Players", 13);
    s.Label(513, 134, "Country", 13);
    s.Label(20, 150, "Competitors", 13);
    // One pair of arrows is stamped, at 28 and 64, under the "Competitors" label. The well for the
    // players gets none in the background.
    SetUpPictures(p, s, {{28, 178}});
    FooterIcons(p, s, {{1, {370, 426}}, {2, {409, 426}}, {3, {461, 426}}, {4, {547, 426}}, {5, {580, 426}}});
    p.Add("base.bmp", s.Bmp());
    MenuTexts t;
    t.global = FooterTips();
    t.global[4].second = "Start the game with the events ticked";
    t.global.insert(t.global.end(), {{"OPC_PAIS", "Change your country"},
                                     {"OPC_INTEGRANTES", "Men or women (the leader chooses)"},
                                     {"OPC_PRESENTAR", "Events of the game (the leader ticks them)"},
                                     {"OPC_NOMBRE", "Your name: click to change it"},
                                     {"NORED", "No network game could be joined or opened."}});
    // Neighbouring literals without a comma join into one string, so this makes two help entries
    // out of four literals. A comma added at a line end would split a sentence into separate
    // entries.
    t.help = {"The players of the game are listed on the right: change your own country with its arrows and "
              "click your name to change it.",
              "The first computer in the game leads: it chooses men or women and the events, and starts when "
              "everyone is in."};
    p.AddText("spanish.ini", t.Ini());
}

// This archive uses the same picture and text names as the lobby's, such as base.bmp and v.bmp.
// They don't collide because each screen writes into its own pack.
void AddSplitSetUp(Kit& kit) {
    KitPack& p = kit.Pack("manager\\split.dat");
    Screen s("Two players, one screen", ThemeOf(3));
    EventColumns(s);
    s.Well(360, 240, 250, 130);
    s.Label(365, 240, "Player one", 13);
    s.Label(365, 315, "Player two", 13);
    s.Label(20, 150, "Competitors", 13);
    // The first two pairs belong to the two players' rows, 75 apart like the labels at 240 and
    // 315. The third is at the same place as in the lobby, under "Competitors".
    SetUpPictures(p, s, {{563, 255}, {563, 330}, {28, 178}});
    FooterIcons(p, s, {{1, {371, 427}}, {2, {409, 427}}, {3, {463, 427}}, {4, {547, 427}}, {5, {580, 427}}});
    p.Add("base.bmp", s.Bmp());
    MenuTexts t;
    t.global = FooterTips();
    t.global[4].second = "Start the events ticked";
    t.global.insert(t.global.end(), {{"OPC_PAIS1", "Player one's country"},
                                     {"OPC_PAIS2", "Player two's country"},
                                     {"OPC_NOMBRE1", "Player one's name: click to change it"},
                                     {"OPC_NOMBRE2", "Player two's name: click to change it"},
                                     {"OPC_INTEGRANTES", "Men or women"},
                                     {"OPC_PRESENTAR", "Tick the events to play"}});
    // Of the three screens this is the one that fills a section besides the global tips and the
    // help.
    t.sections = {{"INTEGRANTES", {{"HOMBRES", "Men"}, {"MUJERES", "Women"}}}};
    t.help = {"Type both names, choose the two countries, men or women and tick the events.",
              "Races are run by both players at once, one view each; the other events are played in turns, "
              "player one first."};
    p.AddText("spanish.ini", t.Ini());
}

}  // namespace

// Each call opens its own pack and reads nothing the others wrote, so their order has no bearing
// on the contents.
void BuildMultiplayer(Kit& kit) {
    AddSelection(kit);
    AddLobby(kit);
    AddSplitSetUp(kit);
}

}  // namespace datakit

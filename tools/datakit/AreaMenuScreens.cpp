// Menus, part 2: the screens of the main menu's modes (main menu, credits,
// free play, team screen, events menu, medal table, competition set-up,
// replays, tutorial picker).
#include <cmath>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitEventArt.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitMenus.h"

namespace datakit {
namespace {

// FooterTexts copies this list into a menu's texts, and the screens then append their own keys to
// the copy. A change here reaches each screen that builds its texts that way; the main menu, the
// credits and the medal table do not.
const std::vector<std::pair<std::string, std::string>> kFooterTips = {
    {"OPC_AYUDA", "Help"},
    {"OPC_OPCIONES", "Options"},
    {"OPC_SALIDA", "Back to the main menu"},
    {"OPC_PANTERIOR", "Previous screen"},
    {"OPC_PSIGUIENTE", "Next screen"}};

// Returns an independent copy, so drawing on the piece leaves the source picture as it was. The
// rectangle is not checked against the source here; callers pass one that lies inside it.
Canvas Crop(const Canvas& from, int x, int y, int w, int h) {
    Canvas piece(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) piece.Set(i, j, from.Get(x + i, y + j));
    return piece;
}

// The position in this list is the mode's number throughout AddMainMenu: entry m gives the theme,
// txt(m+1).bmp and opc(m+1).bmp. Reordering the names alone would put them on the wrong banners.
const char* const kModes[8] = {"Competition", "Career", "Free play", "Multiplayer",
                               "Tutorial",    "Credits", "Options",  "Replays"};

// The background is finished first, then the arrows and the ball are cut from it and painted over.
// Anything drawn on c after those cuts would be missing from the pieces and show as a break around
// the shapes.
void AddMainMenu(Kit& kit) {
    KitPack& p = kit.Pack("manager\\menup.dat");
    Screen s("Velmora", ThemeOf(0));
    Canvas& c = s.Pic();
    // The carousel: an ellipse with the central disc.
    for (int y = 150; y < 352; ++y)
        for (int x = 163; x < 494; ++x) {
            // Scaling by the half axes 159 and 95 turns the ellipse into a unit circle around
            // (328, 251). At (328, 200) the sum is about 0.29, inside; at (170, 200) it is about
            // 1.28, outside. The loops run a few pixels past the ellipse on each side, so it is
            // not cut off.
            const float dx = (x - 328) / 159.0f, dy = (y - 251) / 95.0f * 1.0f;
            if (dx * dx + dy * dy < 1.0f) c.Set(x, y, s.Th().accent.Scaled(0.35f), 0.6f);
        }
    // The radius of 104 is larger than the ellipse's half height of 95, so the ring stands out
    // above and below it. It also exceeds the ball's radius of 98, which keeps the ring visible
    // around the ball.
    c.Ring(328, 251, 104, 4, s.Th().accent);
    s.Label(190, 440, "Choose a mode with the arrows, start it with the ball", 13);
    p.Add("fondopri.bmp", s.Bmp());
    // The arrows and the ball are drawn unkeyed over the background: each is
    // the background's piece under it with its shape.
    Canvas left = Crop(c, 163, 150, 165, 200), right = Crop(c, 328, 149, 165, 200);
    // The two triangles mirror each other in their 165 wide pieces: base at 150 and tip at 20
    // here, base at 165 - 150 = 15 and tip at 165 - 20 = 145 for the right one.
    left.Triangle(150, 30, 150, 170, 20, 100, Rgb::Hex(0x7FD0FF));
    right.Triangle(15, 30, 15, 170, 145, 100, Rgb::Hex(0x7FD0FF));
    p.Add("opc_izq.bmp", left.Bmp());
    p.Add("opc_der.bmp", right.Bmp());
    // The piece's centre falls on screen at (328, 250), practically the centre of the ring. A
    // radius of 98 in a 200 square leaves the corners showing the background copied from c.
    Canvas ball = Crop(c, 228, 150, 200, 200);
    ball.Disc(100, 100, 98, Rgb::Hex(0xF0F4FA));
    ball.Disc(80, 78, 40, Rgb::Hex(0xFFFFFF));
    Face go(FontStyle::kSansBold, 40);
    ball.TextCentred(go, 0, 0, 200, 200, "GO", Rgb::Hex(0x0B2A4A), false);
    p.Add("bola.bmp", ball.Bmp());
    p.Add("xsalir.bmp", LabelButton(60, 50, "Exit", ThemeOf(4)).Bmp());
    for (int m = 0; m < 8; ++m) {
        const Theme t = ThemeOf(m);
        Canvas text(330, 40);
        text.Panel(0, 0, 330, 40, t.accent.Scaled(0.8f), t.accent.Scaled(0.35f), t.accent);
        Face f(FontStyle::kSansBold, 22);
        text.TextCentred(f, 0, 0, 330, 40, kModes[m], Rgb{255, 255, 255});
        p.Add("txt" + std::to_string(m + 1) + ".bmp", text.Bmp());
        // Modes have no art of their own, so each borrows an event's picture under the mode's
        // name. The numbers are indexes from 0, as in the tutorial picker: Credits takes 28, the
        // one used there for archery, and Options 27, used there for weightlifting.
        Canvas banner = EventPicture(m == 0 ? 0 : m == 1 ? 14 : m == 2 ? 5 : m == 3 ? 17 : m == 4 ? 11
                                                      : m == 5 ? 28 : m == 6 ? 27 : 20,
                                     346, 100, kModes[m]);
        p.Add("opc" + std::to_string(m + 1) + ".bmp", banner.Bmp());
    }
    MenuTexts texts;
    texts.global = {{"OPC_ANTERIOR", "Previous mode"}, {"OPC_SIGUIENTE", "Next mode"},
                    {"OPC_SELECCION", "Start this mode"}, {"OPC_SALIR", "Quit the game"}};
    static const char* const kHidden[8] = {"The coaches' team photo",   "The mascots on parade",
                                           "Warm-up in the rain",       "The judges' tea break",
                                           "All gates open",            "The manager's old trophies",
                                           "Night training",            "The farmyard relay"};
    // Counts from 1 because the number becomes part of the key and the file name; the text is
    // therefore entry i - 1, so OPC_OCULTA1 gets the first one. The keys have to be appended
    // before texts.Ini() is called below.
    for (int i = 1; i <= 8; ++i) {
        texts.global.emplace_back("OPC_OCULTA" + std::to_string(i), kHidden[i - 1]);
        Canvas photo(110, 80);
        photo.GradientV(0, 0, 110, 80, ThemeOf(i).accent, ThemeOf(i).bottom);
        Face f(FontStyle::kSansBold, 11);
        photo.TextCentred(f, 0, 50, 110, 30, "Photo " + std::to_string(i), Rgb{255, 255, 255});
        photo.Disc(55, 30, 16, Rgb{250, 230, 200});
        p.Add("oculta" + std::to_string(i) + ".bmp", photo.Bmp());
    }
    p.AddText("spanish.ini", texts.Ini());
}

void AddCredits(Kit& kit) {
    KitPack& p = kit.Pack("manager\\creditos.dat");
    Screen s("Credits", ThemeOf(3));
    s.Stamp(LabelButton(60, 50, "Exit", ThemeOf(4)), 571, 421);
    p.Add("base.bmp", s.Bmp());
    // An empty second string marks a heading that stands alone: it is set in the large serif face
    // and takes one step of 44, while a title with text takes two.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"VELMORA", ""},         {"Sample data kit", ""},  {"Pictures", "drawn by the kit generator"},
        {"Fonts", "DejaVu"},     {"Music", "synthesised"}, {"Stadiums", "built from a few shapes"},
        {"Athletes", "procedural"}, {"Thanks", "to every player"}};
    // The height has to hold the whole list. Two headings and six pairs advance y from 20 to 20 +
    // 88 + 528 = 636. Another lone heading still fits, but another pair would put its text at 680
    // to 704, past the 700 rows.
    Canvas credits(368, 700, Rgb{0, 0, 0});
    Face big(FontStyle::kSerifBold, 30), head(FontStyle::kSansBold, 18), body(FontStyle::kSans, 15);
    int y = 20;
    for (const auto& [title, text] : lines) {
        Face& f = text.empty() ? big : head;
        credits.TextCentred(f, 0, y, 368, 40, title, Rgb::Hex(0xF5E6A0));
        y += 44;
        if (!text.empty()) {
            credits.TextCentred(body, 0, y, 368, 24, text, Rgb::Hex(0xE0E6F0));
            y += 44;
        }
    }
    p.Add("creditos.bmp", credits.Bmp());
    p.Add("xsalir.bmp", LabelButton(60, 50, "Exit", ThemeOf(4)).Bmp());
    MenuTexts texts;
    texts.global = {{"OPC_SALIR", "Back to the main menu"}};
    p.AddText("spanish.ini", texts.Ini());
}

// Gives each menu its own copy of the footer tips, so appending to the result does not alter the
// shared list. The sections stay empty; a screen that needs them sets them itself.
MenuTexts FooterTexts(std::vector<std::string> help) {
    MenuTexts t;
    t.global = kFooterTips;
    t.help = std::move(help);
    return t;
}

// Fills two packs, one for the choice of team and one for the choice of event. The inner block
// ends the life of the first p and s, so the second half can use the same names without drawing on
// the first screen.
void AddFreePlay(Kit& kit) {
    {
        KitPack& p = kit.Pack("manager\\freepla1.dat");
        Screen s("Free play: choose a team", ThemeOf(2));
        s.Label(470, 48, "Men", 18);
        s.Label(20, 246, "Women", 18);
        // Button corners on screen; row i belongs to country i of kCountryTable in both lists. The
        // scattered places follow no formula, so a country's button is moved by editing its pair.
        const int men[10][2] = {{480, 64}, {553, 64}, {528, 92},  {568, 124}, {484, 119},
                                {523, 148}, {477, 171}, {559, 176}, {517, 199}, {568, 229}};
        const int women[10][2] = {{24, 270}, {92, 267}, {67, 300}, {109, 329}, {24, 321},
                                  {63, 352}, {17, 374}, {99, 381}, {56, 400}, {112, 427}};
        for (int i = 0; i < 10; ++i) {
            // 0 stands for men and 1 for women. The flag selects both the position list and the
            // file prefix, giving h1.bmp to h10.bmp for men and m1.bmp to m10.bmp for women.
            for (int sex = 0; sex < 2; ++sex) {
                const Theme t{Rgb::Hex(kCountryTable[i].colours[0]), Rgb::Hex(kCountryTable[i].colours[2]),
                              Rgb::Hex(kCountryTable[i].colours[1])};
                Canvas b(64, 24);
                b.GradientH(0, 0, 64, 24, t.top, t.bottom);
                b.Frame(0, 0, 64, 24, t.accent, 2);
                Face f(FontStyle::kSansBold, 12);
                b.TextCentred(f, 0, 0, 64, 24, kCountryTable[i].initials, Rgb{255, 255, 255});
                const auto& pos = sex ? women[i] : men[i];
                // The dimmed copy goes into the background and the bright original into the pack.
                // The copy has to be made before the dark fill, or the pack's picture would be
                // dimmed as well.
                Canvas idle = b;
                idle.Fill(0, 0, 64, 24, Rgb{0, 0, 0}, 0.35f);
                s.Stamp(idle, pos[0], pos[1]);
                p.Add(std::string(sex ? "m" : "h") + std::to_string(i + 1) + ".bmp", b.Bmp());
            }
        }
        FooterIcons(p, s, {{1, {367, 427}}, {2, {409, 427}}, {3, {459, 427}}, {4, {543, 427}}});
        p.Add("base.bmp", s.Bmp());
        p.AddText("spanish.ini", FooterTexts({"Pick a country's men or women to practise with.",
                                              "There are no rivals in free play."})
                                     .Ini());
    }
    KitPack& p = kit.Pack("manager\\freepla2.dat");
    Screen s("Free play: choose an event", ThemeOf(2));
    // The arrows are placed inside the well, with outer edges at 161 and 333 + 38 = 371. That span
    // of 210 equals the width of the event pictures added below.
    s.Well(150, 154, 232, 182);
    const Canvas left = ArrowPicture(38, 24, false, s.Th()), right = ArrowPicture(38, 24, true, s.Th());
    s.Stamp(left, 161, 305);
    s.Stamp(right, 333, 305);
    FooterIcons(p, s, {{1, {372, 427}}, {2, {409, 427}}, {3, {463, 427}}, {4, {545, 427}}, {5, {580, 427}}});
    p.Add("base.bmp", s.Bmp());
    p.Add("izq.bmp", left.Bmp());
    p.Add("der.bmp", right.Bmp());
    // Event indexes start at 0 and file names at 1: index 0 becomes opc1.bmp and index 32 becomes
    // opc33.bmp.
    for (int n = 0; n < 33; ++n) p.Add("opc" + std::to_string(n + 1) + ".bmp", EventPicture(n, 210, 140).Bmp());
    MenuTexts t = FooterTexts({"Page through the events with the arrows.", "Start the event shown with the green arrow."});
    t.global.emplace_back("OPC_LEFT", "Previous event");
    t.global.emplace_back("OPC_RIGTH", "Next event");
    p.AddText("spanish.ini", t.Ini());
}

Canvas Flag(int c, int w, int h) {
    Canvas f(w, h);
    // Integer division would leave gaps, so each stripe is one row taller than h / 3. For h = 80
    // the stripes start at 0, 26 and 53 and are 27 high, ending at 27, 53 and 80. With 26 rows
    // each, row 52 and row 79 would stay unpainted.
    for (int i = 0; i < 3; ++i) f.Fill(0, h * i / 3, w, h / 3 + 1, Rgb::Hex(kCountryTable[c].colours[i]));
    f.Frame(0, 0, w, h, Rgb{200, 200, 200}, 1);
    return f;
}

void AddTeamScreen(Kit& kit) {
    KitPack& p = kit.Pack("manager\\menue.dat");
    Screen s("Competition: your team", ThemeOf(1));
    s.Label(40, 150, "Handicap", 15);
    s.Label(40, 255, "Team", 15);
    const char* const bars[4] = {"Strength", "Speed", "Jump", "Stamina"};
    // Labels stand 18 above their wells and the rows are 46 apart. The wells are 204 by 20 so that
    // the 200 by 16 bar added later has 2 pixels free on each side.
    for (int i = 0; i < 4; ++i) {
        s.Label(406, 213 + 46 * i, bars[i], 13);
        s.Well(404, 231 + 46 * i, 204, 20);
    }
    // Room for a country's name plate: 170 by 60 in a well of 180 by 70 leaves 5 pixels all round.
    s.Well(298, 66, 180, 70);
    const Theme& t = s.Th();
    const Canvas bl = ArrowPicture(30, 30, false, t), br = ArrowPicture(30, 30, true, t);
    s.Stamp(bl, 286, 151);
    s.Stamp(br, 450, 151);
    // Captions and positions pair by index. Minus and plus go under the Handicap label, M and W
    // under the Team label, and the same order numbers the files bv1.bmp to bv4.bmp.
    const char* const bv[4] = {"-", "+", "M", "W"};
    const int bvPos[4][2] = {{48, 175}, {85, 175}, {48, 280}, {85, 280}};
    for (int i = 0; i < 4; ++i) {
        Canvas b = LabelButton(32, 32, bv[i], t, 18);
        s.Stamp(b, bvPos[i][0], bvPos[i][1]);
        p.Add("bv" + std::to_string(i + 1) + ".bmp", b.Bmp());
    }
    FooterIcons(p, s, {{1, {369, 423}}, {2, {409, 423}}, {3, {462, 423}}, {5, {581, 424}}});
    p.Add("fondoe.bmp", s.Bmp());
    p.Add("botmeizq.bmp", bl.Bmp());
    p.Add("botmeder.bmp", br.Bmp());
    Canvas bar(200, 16);
    bar.GradientH(0, 0, 200, 16, Rgb::Hex(0x1E8C3A), Rgb::Hex(0xB6F03C));
    p.Add("barra.bmp", bar.Bmp());
    // Each country needs both pictures, a flag and a name plate, under the same number. Country 0
    // yields f1.bmp and n1.bmp, so the order of kCountryTable decides which file belongs to whom.
    for (int c = 0; c < kCountries; ++c) {
        p.Add("f" + std::to_string(c + 1) + ".bmp", Flag(c, 120, 80).Bmp());
        Canvas name(170, 60);
        name.Panel(0, 0, 170, 60, t.accent.Scaled(0.6f), t.bottom, t.accent);
        Face f(FontStyle::kSansBold, 17);
        name.TextCentred(f, 0, 0, 170, 60, kCountryTable[c].name, Rgb{255, 255, 255});
        p.Add("n" + std::to_string(c + 1) + ".bmp", name.Bmp());
    }
    MenuTexts texts = FooterTexts({"Choose your country with the arrows, then men or women.",
                                   "The handicap makes your rivals stronger.@",
                                   "Go on with the green arrow to the events."});
    // Added behind the footer tips that FooterTexts put in, so the list holds both sets when Ini()
    // writes it out.
    texts.global.insert(texts.global.end(), {{"OPC_HANDICAP", "Difficulty"}, {"OPC_INTEGRANTES", "Men or women"},
                                              {"OPC_FUERZA", "Team strength"}, {"OPC_VELOCIDAD", "Team speed"},
                                              {"OPC_SALTO", "Team jumping"}, {"OPC_RESISTE", "Team stamina"},
                                              {"OPC_ANTERIOR", "Previous country"}, {"OPC_SIGUIENTE", "Next country"}});
    texts.sections = {{"HANDICAP", {{"BAJO", "Easy"}, {"MEDIO", "Normal"}, {"ALTO", "Hard"}}},
                      {"INTEGRANTES", {{"HOMBRES", "Men"}, {"MUJERES", "Women"}}}};
    p.AddText("spanish.ini", texts.Ini());
}

void AddEventsMenu(Kit& kit) {
    KitPack& p = kit.Pack("manager\\menupru.dat");
    Screen s("Competition: events", ThemeOf(1));
    const Theme& t = s.Th();
    s.Label(40, 152, "Mode", 15);
    s.Label(370, 256, "Qualifying mark", 13);
    s.Label(370, 320, "Your best", 13);
    s.Well(365, 274, 180, 44);
    s.Well(365, 338, 180, 44);
    s.Label(40, 270, "Medals", 15);
    // Gold above, bronze at the lower left, silver at the lower right. The gold disc spans x 121
    // to 145 and just clears the Medals button, which ends at 40 + 80 = 120.
    s.Pic().Disc(133, 304, 12, Rgb::Hex(0xE8C547));
    s.Pic().Disc(77, 371, 12, Rgb::Hex(0xCD7F32));
    s.Pic().Disc(192, 371, 12, Rgb::Hex(0xC0C0C8));
    const Canvas bl = ArrowPicture(30, 30, false, t), br = ArrowPicture(30, 30, true, t);
    s.Stamp(bl, 289, 175);
    s.Stamp(br, 449, 175);
    Canvas q = LabelButton(36, 32, "Q", t, 16), c = LabelButton(36, 32, "C", t, 16);
    s.Stamp(q, 47, 177);
    s.Stamp(c, 87, 177);
    Canvas medals = LabelButton(80, 40, "Medals", t, 13);
    s.Stamp(medals, 40, 293);
    FooterIcons(p, s, {{1, {369, 423}}, {2, {409, 423}}, {3, {462, 423}}, {4, {543, 424}}, {5, {581, 424}}});
    // The background is taken only after the buttons, arrows and footer are on it. The button and
    // arrow files that follow are the same canvases that were stamped, so file and background
    // agree in size and look.
    p.Add("fondopru.bmp", s.Bmp());
    p.Add("bv1.bmp", q.Bmp());
    p.Add("bv2.bmp", c.Bmp());
    p.Add("medailum.bmp", medals.Bmp());
    p.Add("botmeizq.bmp", bl.Bmp());
    p.Add("botmeder.bmp", br.Bmp());
    // Between the paging arrows, above them.
    for (int n = 0; n < 33; ++n) p.Add(std::to_string(n + 1) + ".bmp", EventPicture(n, 150, 98).Bmp());
    Canvas closed(60, 60, Rgb{0, 0, 0});
    closed.Disc(30, 30, 28, Rgb::Hex(0xC0392B));
    // The white bar is centred on the disc: 12 + 36 / 2 and 26 + 8 / 2 both give 30.
    closed.Fill(12, 26, 36, 8, Rgb{255, 255, 255});
    p.Add("cerrada.bmp", closed.Bmp());
    // The string fixes which glyphs the strip holds and in what order. This one has digits, point,
    // colon and both letter cases; the next has only digits and the point, so a text with a colon
    // or letters cannot be set from it.
    p.Add("brod28-a.bmp", GlyphStrip(FontStyle::kSerifBold, 28, "0123456789.:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 1,
                                     Rgb{255, 240, 180}, Rgb{230, 170, 60}));
    p.Add("swis16_v.bmp", GlyphStrip(FontStyle::kSansBold, 16, "0123456789.", 1));
    MenuTexts texts = FooterTexts({"Qualify in practice first: meet the qualifying mark.",
                                   "Then enter the competition and win medals.@",
                                   "A first medal opens the next event of its group."});
    texts.global.insert(texts.global.end(), {{"OPC_MODALIDAD", "Practise to qualify, or compete"},
                                              {"OPC_MEDALLERO", "Medal table"}, {"OPC_ANTERIOR", "Previous event"},
                                              {"OPC_SIGUIENTE", "Next event"}, {"OPC_MARCMIN", "Qualifying mark"},
                                              {"OPC_MARCMAX", "Your best mark"}});
    texts.sections = {{"MODALIDAD", {{"COMPETIR", "Compete"}, {"CLASIFICARSE", "Qualify"}}}};
    p.AddText("spanish.ini", texts.Ini());
}

// Column and row positions are kept as screen coordinates and moved into the picture by
// subtracting kLeft and kTop. This lets them be compared directly with the places where the game
// writes the counts.
void AddMedalTable(Kit& kit) {
    KitPack& p = kit.Pack("manager\\medaller.dat");
    const Theme t = ThemeOf(6);
    // Drawn at (56, 45); the game writes the counts at the columns below,
    // rows 16 apart from y 120, 19 rows on the left and 12 on the right:
    // the box reaches below the 19th row, and the right column's names are
    // short enough to end before its first count.
    constexpr int kLeft = 56, kTop = 45;
    constexpr int kW = 510, kH = 394;
    Canvas c(kW, kH);
    c.GradientV(0, 0, kW, kH, Rgb{30, 38, 62}, Rgb{14, 18, 34});
    c.Frame(0, 0, kW, kH, t.accent, 3);
    c.GradientH(6, 6, kW - 12, 26, t.accent.Scaled(0.8f), t.accent.Scaled(0.35f));
    Face title(FontStyle::kSansBold, 15);
    c.TextCentred(title, 6, 6, kW - 12, 26, "Medal table", Rgb{255, 255, 255});
    Face f(FontStyle::kSans, 12), h(FontStyle::kSansBold, 13);
    // Left edges of the gold, silver and bronze counts for the left and the right block. The
    // heading letters are set 4 pixels further in: the first G goes to 211 - 56 + 4 = 159 in the
    // picture.
    const int cols[2][3] = {{211, 261, 317}, {444, 487, 542}};
    const char* const kMedal[3] = {"G", "S", "B"};
    const Rgb kMedalColour[3] = {Rgb::Hex(0xF5D94A), Rgb::Hex(0xE0E4EC), Rgb::Hex(0xE0A060)};
    for (int block = 0; block < 2; ++block)
        for (int m = 0; m < 3; ++m) c.Text(h, cols[block][m] - kLeft + 4, 98 - kTop, kMedal[m], kMedalColour[m]);
    // The first 19 events fill the left block and the rest start again at the top of the right
    // one. Event 19 gets row 0 at x 346 and y 120 - 45 - 4 = 71. Both name tables are indexed by
    // the event, not by the row.
    for (int e = 0; e < kEvents; ++e) {
        const int row = e < 19 ? e : e - 19;
        const int x = e < 19 ? 70 : 346;
        const char* name = e < 19 ? kEventName[e] : kEventShortName[e];
        c.Text(f, x - kLeft, 120 + 16 * row - kTop - 4, name, Rgb{235, 240, 250});
    }
    p.Add("base.bmp", c.Bmp());
    // The table has no tips or help, but the pack still gets its ini, written from empty texts.
    p.AddText("spanish.ini", MenuTexts{}.Ini());
}

void AddCompetitionSetUp(Kit& kit) {
    KitPack& p = kit.Pack("manager\\mcorrect.dat");
    Screen s("Ready to compete", ThemeOf(1));
    const char* const rows[4] = {"Mode", "Team", "Event", "Qualifying mark"};
    for (int i = 0; i < 4; ++i) {
        // The tops are listed one by one because the steps are uneven: 62, 64 and 62. The wells
        // are 60 high, so 2, 4 and 2 pixels remain between them.
        const int y = i == 0 ? 152 : i == 1 ? 214 : i == 2 ? 278 : 340;
        s.Label(60, y + 18, rows[i], 17);
        s.Well(266, y, 318, 60);
    }
    FooterIcons(p, s, {{1, {369, 423}}, {2, {409, 423}}, {3, {462, 423}}, {4, {543, 424}}, {5, {581, 424}}});
    p.Add("fondocor.bmp", s.Bmp());
    p.Add("arroyo32.bmp", GlyphStrip(FontStyle::kSansBold, 32, kOrderArroyo, 0, Rgb{255, 255, 255}, Rgb{170, 220, 255}));
    MenuTexts texts = FooterTexts({"Check the event, then start it with the green arrow or Enter."});
    texts.global.insert(texts.global.end(), {{"OPC_MODODEJUEGO", "Mode"}, {"OPC_EQUIPO", "Your team"},
                                              {"OPC_PRUEBA", "Event"}, {"OPC_MARCAMINIMA", "Qualifying mark"}});
    p.AddText("spanish.ini", texts.Ini());
}

void AddReplays(Kit& kit) {
    KitPack& p = kit.Pack("manager\\repetic.dat");
    Screen s("Replays", ThemeOf(7));
    s.Label(64, 146, "File", 14);
    s.Label(364, 146, "Replay", 14);
    // The list area ends at 164 + 256 = 420, just above the icon row at 424. The File and Replay
    // headings at x 64 and 364 mark its two columns.
    s.Well(58, 164, 560, 256);
    const Theme& t = s.Th();
    struct B {
        const char* name;
        Icon icon;
        int x;
    };
    // A button is one record of file name, icon and x, while the y of 424 is common to the three.
    // The unlit icon goes into the background and the lit one into the pack, so a new button needs
    // only a new record.
    for (const B& b : {B{"borra.bmp", Icon::kDelete, 232}, B{"arriba.bmp", Icon::kUp, 149},
                       B{"abajo.bmp", Icon::kDown, 191}}) {
        s.Stamp(IconPicture(b.icon, t, false), b.x, 424);
        p.Add(b.name, IconPicture(b.icon, t).Bmp());
    }
    FooterIcons(p, s, {{1, {369, 424}}, {2, {408, 424}}, {3, {461, 424}}, {4, {544, 424}}, {5, {578, 424}}});
    p.Add("replays.bmp", s.Bmp());
    MenuTexts texts = FooterTexts({"Choose a replay in the list and play it with the green arrow.",
                                   "The bin deletes the chosen replay."});
    texts.global.insert(texts.global.end(), {{"OPC_BORRAR", "Delete the replay"}, {"OPC_ARRIBA", "Page up"},
                                              {"OPC_ABAJO", "Page down"}, {"OPC_TEXTN", "Replay file"},
                                              {"OPC_TEXTR", "Event, athlete and mark"}});
    p.AddText("spanish.ini", texts.Ini());
}

void AddTutorialPicker(Kit& kit) {
    KitPack& p = kit.Pack("manager\\tutorial.dat");
    Screen s("Tutorial", ThemeOf(5));
    struct B {
        const char* file;
        int event, x, y;
        const char* key;
        const char* tip;
    };
    // A row ties together a button's file, the event index of its picture, its place on screen and
    // its tip. The index counts from 0, so the discus at 11 is the picture that free play stores
    // as opc12.bmp.
    const B buttons[] = {{"lanza2.bmp", 11, 6, 250, "OPC_LANZAR", "Learn the discus"},
                         {"salta1.bmp", 6, 55, 321, "OPC_LONGITUD", "Learn the triple jump"},
                         {"salta2.bmp", 7, 55, 367, "OPC_ALTURA", "Learn the high jump"},
                         {"fondo.bmp", 13, 203, 384, "OPC_FONDO", "Learn the 800 m"},
                         {"veloz.bmp", 1, 136, 150, "OPC_VELOZ", "Learn the 200 m"},
                         {"relevos.bmp", 17, 203, 110, "OPC_RELEVOS", "Learn the relay"},
                         {"tiro.bmp", 28, 483, 129, "OPC_TIRO", "Learn archery"},
                         {"natacion.bmp", 19, 514, 367, "OPC_NATACION", "Learn swimming"},
                         {"haltero.bmp", 27, 345, 202, "OPC_HALTERO", "Learn weightlifting"},
                         {"plato.bmp", 29, 323, 346, "OPC_PLATO", "Learn clay pigeon shooting"}};
    // Created before the loop because the loop appends each button's tip to it; Ini() is called
    // only once the list is complete.
    MenuTexts texts = FooterTexts({"Pick an event to learn it step by step."});
    for (const B& b : buttons) {
        Canvas pic = EventPicture(b.event, 120, 40);
        // As with the free play teams, the darkened copy is the resting look in the background,
        // and the untouched picture goes into the pack at the same 120 by 40 size.
        Canvas idle = pic;
        idle.Fill(0, 0, 120, 40, Rgb{0, 0, 0}, 0.3f);
        s.Stamp(idle, b.x, b.y);
        p.Add(b.file, pic.Bmp());
        texts.global.emplace_back(b.key, b.tip);
    }
    FooterIcons(p, s, {{1, {371, 427}}, {2, {409, 427}}, {3, {461, 427}}});
    p.Add("base.bmp", s.Bmp());
    p.AddText("spanish.ini", texts.Ini());
}

}  // namespace

// The helpers do not depend on each other: each fills its own pack, and AddFreePlay fills two.
// Within a helper the order does matter, since a background is stored as it looks when Bmp() is
// called.
void BuildMenuScreens(Kit& kit) {
    AddMainMenu(kit);
    AddCredits(kit);
    AddFreePlay(kit);
    AddTeamScreen(kit);
    AddEventsMenu(kit);
    AddMedalTable(kit);
    AddCompetitionSetUp(kit);
    AddReplays(kit);
    AddTutorialPicker(kit);
}

}  // namespace datakit

// Career screens: the pictures, fonts and texts of the athlete creator
// ("manager\mcreador.dat", beside the career's tuning) and of the manager,
// athlete, trainer and doctor screens (mmanager, matleta, mentrena,
// mmedico; their "mensajes.ini" come with the career area).
#include <string>
#include <utility>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitMenus.h"

namespace datakit {
namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A strip made from this holds the ten digits alone. Texts that also need a point, colon or sign
// take a longer set, as "arial12.bmp" and "arialba.bmp" do.
const std::string kDigits = "0123456789";
// Shared by all five screens, so a change here recolours them together. The trainer's practice
// buttons are the exception and use ThemeOf(2).
const Theme kTheme = ThemeOf(5);
// The frame's band starts below the next competition's date (its text reaches
// y 416) and above the counters' boxes (y 423).
constexpr int kFrameFooterTop = 419;

// The 30-pixel width is built into the callers' positions: a plus at x 177 ends at 207, six pixels
// before its minus at 213.
Canvas Plus(bool plus) {
    return LabelButton(30, 20, plus ? "+" : "-", kTheme, 16);
}

// The white frame goes on last because it covers the outermost pixels of the gradient. Callers
// choose a size slightly smaller than the well the bar stands in.
Canvas Bar(int w, int h, Rgb from, Rgb to) {
    Canvas c(w, h);
    c.GradientH(0, 0, w, h, from, to);
    c.Frame(0, 0, w, h, Rgb{255, 255, 255}, 1);
    return c;
}

// Pictures whose idle look the background carries (the button shows only
// its hover picture).
void Button(KitPack& p, Screen& s, const std::string& name, const Canvas& picture, int x, int y) {
    // Works on a copy, so the darkened version goes into the background while the untouched
    // picture goes into the archive. The call has to come before the screen's Bmp() is stored, or
    // the idle look is missing from it. Rows that reuse a name such as "mas.bmp" must pass the
    // same picture each time.
    Canvas idle = picture;
    idle.Fill(0, 0, idle.Width(), idle.Height(), Rgb{0, 0, 0}, 0.3f);
    s.Stamp(idle, x, y);
    p.Add(name, picture.Bmp());
}

// The frame of the four career screens and its texts.
void Frame(KitPack& p, Screen& s, Keys* keys) {
    // 18 high: the options button ends above the section tabs (y 452).
    Button(p, s, "ico1.bmp", IconPicture(Icon::kOptions, kTheme, true, 18), 400, 433);
    Button(p, s, "ico2.bmp", IconPicture(Icon::kExit, kTheme, true, 18), 444, 432);
    // Both lists are read with the same index as the "brojo" number, so they must keep one order:
    // 1 is the athlete and 4 the manager.
    const char* const sections[4] = {"Athlete", "Doctor", "Trainer", "Manager"};
    const char* const counters[4] = {"Athlete", "Doctor", "Trainer", "Manager"};
    for (int i = 0; i < 4; ++i) {
        // Tabs 84 wide at a step of 90 leave six pixels between them: they start at 85, 175, 265
        // and 355, and the last ends at 439.
        Button(p, s, "brojo" + std::to_string(i + 1) + ".bmp", LabelButton(84, 22, sections[i], kTheme, 12),
               85 + 90 * i, 452);
        // The counter's text stands from y 424 to 438 (14-pixel font in a 17-high box).
        s.Well(76 + 90 * i, 423, 30, 17);
        // The heading ends at x 72, four pixels before its box at 76; both move by the same step
        // of 90.
        s.LabelRight(72 + 90 * i, 425, counters[i], 10);
    }
    // The three clock buttons stand at hand-set places, not at an even step: 30 wide from 512, 546
    // and 583, they leave gaps of four and seven pixels.
    const char* const clock[3] = {"||", ">", ">>"};
    for (int i = 0; i < 3; ++i)
        Button(p, s, "btn" + std::to_string(i + 1) + ".bmp", LabelButton(30, 22, clock[i], kTheme, 12),
               i == 0   ? 512
               : i == 1 ? 546
                        : 583,
               435);
    // The dates' texts stand from 4 pixels above their 14-high boxes to
    // 12 pixels below that.
    for (int i = 0; i < 3; ++i) {
        // Three boxes make up a date, at x 517, 549 and 581 with two pixels between them. The
        // lower row ends at y 417, just above the footer band at 419.
        s.Well(517 + 32 * i, 363, 30, 15);
        s.Well(517 + 32 * i, 402, 30, 15);
    }
    s.Label(517, 347, "Today", 12);
    s.Label(517, 386, "Next competition", 12);
    // The game writes the bubble's text in white: a dark bubble.
    Canvas bubble(440, 100, Rgb{0, 0, 0});
    bubble.Panel(0, 0, 440, 100, Rgb{44, 58, 92}, Rgb{22, 28, 50}, Rgb{200, 212, 235});
    bubble.Triangle(30, 99, 60, 99, 20, 99, Rgb{22, 28, 50});
    // The bubble and the fonts are stored in whichever archive is passed in, so each career screen
    // carries its own copy. The athlete and trainer call Frame once per sex and store the same
    // pictures again; nothing drawn here may therefore depend on the sex.
    p.Add("bocata.bmp", bubble.Bmp());
    p.Add("arial14.bmp", GlyphStrip(FontStyle::kSansBold, 14, kDigits, 0, Rgb{255, 255, 255}, Rgb{235, 242, 255}));
    p.Add("swis12.bmp", GlyphStrip(FontStyle::kSansBold, 12, kDigits, 0, Rgb{255, 255, 255}, Rgb{235, 242, 255}));
    p.Add("arroyo14.bmp",
          GlyphStrip(FontStyle::kSerifBold, 14, kOrderAccents, 0, Rgb{255, 240, 180}, Rgb{240, 200, 90}));
    *keys = {{"OPC_AYUDA", "Options: sound, load and save"},
             {"OPC_ATLETA", "Your athlete"},
             {"OPC_MEDICO", "The doctor"},
             {"OPC_ENTRENADOR", "The trainer"},
             {"OPC_MANAGER", "The calendar"}};
}

void Add(Keys* keys, const Keys& more) {
    // Appends without looking for keys already present. Frame assigns the whole list, so a
    // screen's own texts must be added after Frame has run or they are lost.
    keys->insert(keys->end(), more.begin(), more.end());
}

Canvas CountryPicture(int c, int w, int h, bool big) {
    Canvas pic(w, h);
    const uint32_t* col = kCountryTable[c].colours;
    // The extra row closes gaps left by integer division. At a height of 50 the bands start at 0,
    // 16 and 33, and a height of 50 / 3 = 16 would leave row 32 bare; 17 reaches it.
    for (int i = 0; i < 3; ++i) pic.Fill(0, h * i / 3, w, h / 3 + 1, Rgb::Hex(col[i]));
    // Drawn after the bands so that the border lies on top of them.
    pic.Frame(0, 0, w, h, Rgb{230, 230, 230}, 2);
    // Only the 270 x 180 picture has room for the name: its box is 40 high and starts at y 130,
    // while the small picture is just 50 high altogether.
    if (big) {
        Face f(FontStyle::kSansBold, 26);
        pic.TextCentred(f, 0, h - 50, w, 40, kCountryTable[c].name, Rgb{255, 255, 255});
    }
    return pic;
}

void AddCreator(Kit& kit) {
    // The career's tuning files go into this same archive through AddCareerArchive.
    KitPack& p = kit.Pack("manager\\mcreador.dat");
    // The rows reach below the footer's usual top: the band stands beside them.
    Screen s("Career: create your athlete", kTheme, Screen::kFooterTop, 256);
    const char* const rows[7] = {"Strength", "Speed",    "Acceleration", "Jump",
                                 "Stamina",  "Reflexes", "Fatigue"};
    // The rows are not evenly spaced (steps of 23 to 26), and the buttons sit five or six pixels
    // higher by a list of their own. Moving a row means changing both lists.
    const int barY[7] = {297, 320, 345, 369, 395, 419, 444};
    const int buttonY[7] = {291, 315, 340, 364, 389, 414, 439};
    for (int r = 0; r < 7; ++r) {
        s.Label(20, barY[r] - 2, rows[r], 12);
        // Leaves two pixels on every side of the 40 x 14 "barra.bmp": 40 + 4 = 44 wide and 14 + 4
        // = 18 high. Resize the two together.
        s.Well(131, barY[r] - 2, 44, 18);
        Button(p, s, "mas.bmp", Plus(true), 177, buttonY[r]);
        Button(p, s, "menos.bmp", Plus(false), 213, buttonY[r]);
    }
    s.Well(263, 280, 94, 46);
    s.Label(265, 262, "Points left", 13);
    s.Label(390, 268, "Specialty", 13);
    s.Well(388, 286, 148, 18);
    // The specialty reuses the rows' plus and minus pictures under the same names, so they have to
    // stay identical to those above.
    Button(p, s, "mas.bmp", Plus(true), 546, 285);
    Button(p, s, "menos.bmp", Plus(false), 582, 285);
    s.Label(288, 348, "Name", 13);
    s.Well(286, 364, 132, 18);
    s.Label(457, 312, "Sex", 13);
    s.Well(478, 369, 94, 20);
    // Both sexes are drawn into the background in their dimmed look, so neither appears chosen in
    // the picture itself.
    Button(p, s, "izqg.bmp", LabelButton(32, 32, "M", kTheme, 16), 457, 330);
    Button(p, s, "derg.bmp", LabelButton(32, 32, "W", kTheme, 16), 493, 330);
    s.Label(394, 176, "Country", 13);
    Button(p, s, "flechai.bmp", ArrowPicture(30, 30, false, kTheme), 394, 194);
    Button(p, s, "flechad.bmp", ArrowPicture(30, 30, true, kTheme), 479, 194);
    FooterIcons(p, s, {{1, {372, 427}}, {2, {409, 427}}, {3, {463, 427}}, {5, {580, 427}}});
    // File names count from 1 while the table counts from 0: country 0 is "1b.bmp" in large and
    // "1.bmp" in small.
    for (int c = 0; c < kCountries; ++c) {
        p.Add(std::to_string(c + 1) + "b.bmp", CountryPicture(c, 270, 180, true).Bmp());
        p.Add(std::to_string(c + 1) + ".bmp", CountryPicture(c, 80, 50, false).Bmp());
    }
    p.Add("barra.bmp", Bar(40, 14, Rgb::Hex(0x2E8B57), Rgb::Hex(0xB4F0A0)).Bmp());
    // Takes the finished background. A label, well or button drawn on the screen after this line
    // would not be in the picture.
    p.Add("base.bmp", s.Bmp());
    p.Add("arialb.bmp", GlyphStrip(FontStyle::kSansBold, 14, kOrderAccents, 0));
    p.Add("sw12b.bmp", GlyphStrip(FontStyle::kSansBold, 12, kOrderAccents, 0));
    // This strip and the next hold the same characters in the same order and differ only in
    // colour, yellow to orange here and green there. A character added to one belongs in the other
    // too.
    p.Add("arialba.bmp",
          GlyphStrip(FontStyle::kSansBold, 14, "0123456789.:+-", 0, Rgb{255, 236, 140}, Rgb{240, 170, 40}));
    p.Add("arialbv.bmp",
          GlyphStrip(FontStyle::kSansBold, 14, "0123456789.:+-", 0, Rgb{180, 255, 180}, Rgb{60, 200, 80}));
    p.Add("swis32.bmp", GlyphStrip(FontStyle::kSansBold, 32, kDigits, 0));
    MenuTexts t;
    t.global = {{"OPC_AYUDA", "Help"},
                {"OPC_OPCIONES", "Options: sound and loading a career"},
                {"OPC_MMENU", "Back to the main menu"},
                {"OPC_GO", "Start the career"},
                {"OPC_FUERZA", "Strength: throws and power"},
                {"OPC_VELOCIDAD", "Speed: top running speed"},
                {"OPC_ACELERACION", "Acceleration: the start and the sprints"},
                {"OPC_SALTO", "Jump: the jumps' spring"},
                {"OPC_RESITENCIA", "Stamina: the distance races"},
                {"OPC_REFLEJOS", "Reflexes: reaction at the gun"},
                {"OPC_FATIGA", "Fatigue: how tired the athlete starts"},
                {"OPC_PUNTOS", "Points left to spend"},
                {"OPC_ESPECIALIDAD", "Specialty: adds a bonus to one characteristic"},
                {"OPC_SEXO", "Men or women"},
                {"OPC_NOMBRE", "Your athlete's name: click to edit"},
                {"OPC_PAIS", "Country"}};
    t.sections = {{"TEXTOS",
                   {{"HOMBRE", "Men"},
                    {"MUJER", "Women"},
                    {"VELOCIDAD", "Sprints"},
                    {"FONDO", "Distance"},
                    {"LANZAMIENTO", "Throws"},
                    {"SALTO", "Jumps"}}}};
    t.help = {"Name your athlete, pick sex, country and specialty,",
              "then spend the points on the characteristics.",
              "The green arrow starts the career; options load a saved one."};
    // The texts are English although the file is called "spanish.ini"; the other career screens
    // use the same name.
    p.AddText("spanish.ini", t.Ini());
}

void AddManager(Kit& kit) {
    KitPack& p = kit.Pack("manager\\mmanager.dat");
    Screen s("Career: calendar", kTheme, kFrameFooterTop);
    Keys keys;
    // Has to run before the keys are copied into the menu texts further down, since it fills them.
    Frame(p, s, &keys);
    const char* const initials = "JFMAMJJASOND";
    // Cells 34 wide stand 36 to 39 pixels apart, so between two and five pixels stay free between
    // neighbours.
    const int monthX[12] = {126, 164, 201, 237, 276, 313, 351, 388, 425, 462, 500, 538};
    for (int m = 0; m < 12; ++m) {
        Canvas cell = LabelButton(34, 30, std::string(1, initials[m]), kTheme, 14);
        // Months are dimmed straight into the background and, unlike those made by Button, get no
        // bright picture of their own. Their states are shown by the separate pictures below.
        cell.Fill(0, 0, 34, 30, Rgb{0, 0, 0}, 0.35f);
        s.Stamp(cell, monthX[m], 127);
    }
    // This picture and the two marks after it have the cell's full size of 34 x 30, so each can be
    // placed at the cell's own corner. A change of the cell size has to reach all of them.
    Canvas selected(34, 30, Rgb{0, 0, 0});
    selected.Frame(0, 0, 34, 30, Rgb{255, 220, 60}, 3);
    p.Add("menu.bmp", selected.Bmp());
    // The marks of an entered month and of a month without competitions
    // stand in the cell's top-right corner, clear of its letter.
    Canvas entered(34, 30, Rgb{0, 0, 0});
    // Centre (28, 6) with radius 4 covers x 24-32 and y 2-10, which stays inside the cell.
    entered.Disc(28, 6, 4, Rgb{80, 230, 110});
    p.Add("vr.bmp", entered.Bmp());
    Canvas crossed(34, 30, Rgb{0, 0, 0});
    crossed.Frame(0, 0, 34, 30, Rgb{150, 50, 50}, 1);
    // The two strokes cross within x 24-31 and y 3-10, the same corner as the disc above.
    crossed.Line(24, 3, 31, 10, 2, Rgb{240, 70, 70});
    crossed.Line(24, 10, 31, 3, 2, Rgb{240, 70, 70});
    p.Add("x.bmp", crossed.Bmp());
    // The month's name (Zurich10) stands from y 206 to 222.
    s.Well(14, 200, 88, 28);
    s.Label(137, 162, "Date", 12);
    s.Label(226, 162, "Competition", 12);
    s.Label(506, 162, "Level", 12);
    s.Label(566, 162, "Enter", 12);
    // The rows' texts (Zurich10) stand from 4 above their rows' y to 12 below.
    const int rowY[4] = {182, 204, 226, 247};
    const int toggleY[4] = {179, 201, 223, 244};
    for (int r = 0; r < 4; ++r) {
        // From five above the row's y to fifteen below, which holds the text's span with one pixel
        // to spare at the top and three at the bottom. The last two boxes, at 221 and 242, are one
        // pixel apart.
        s.Well(135, rowY[r] - 5, 404, 20);
        s.Well(584, toggleY[r], 24, 20);
    }
    // Same size as the toggle's well, 24 x 20, so the tick fills it exactly. The two strokes meet
    // at (10, 16).
    Canvas tick(24, 20, Rgb{0, 0, 0});
    tick.Line(4, 10, 10, 16, 3, Rgb{90, 240, 120});
    tick.Line(10, 16, 21, 3, 3, Rgb{90, 240, 120});
    p.Add("va.bmp", tick.Bmp());
    // The minimum line's first line stands from y 303.
    s.Well(20, 298, 460, 82);
    p.Add("base.bmp", s.Bmp());
    p.Add("swis9.bmp", GlyphStrip(FontStyle::kSans, 9, kOrderAccents, 0));
    MenuTexts t;
    // Starts with the frame's keys and appends this screen's own, so the shared tabs have their
    // texts here as well.
    t.global = keys;
    Add(&t.global, {{"OPC_FECHA", "The competition's date"},
                    {"OPC_NOMBRE", "The competition"},
                    {"OPC_NIVEL", "Its class: C, B or A"},
                    {"OPC_PRESENTAR", "Enter this competition"},
                    {"OPC_MES", "Show this month"},
                    {"NEGACION", "Too few weeks are left to meet them all."}});
    // LINEAS is typed by hand here, not counted as in Messages, and has to follow the number of L
    // lines. The placeholders stand in a fixed order: targets needed, targets met, then a text.
    t.sections = {
        {"E1", {{"LINEAS", "1"}, {"L1", "The next competition needs %d targets; you have met %d. %s"}}}};
    t.help = {"Pick a month, enter its competitions with the ticks,",
              "then run the clock: the days pass until the competition."};
    p.AddText("spanish.ini", t.Ini());
}

void AddAthlete(Kit& kit) {
    KitPack& p = kit.Pack("manager\\matleta.dat");
    const char* const bars[12] = {"Strength",   "Speed",       "Acceleration", "Jump",
                                  "Stamina",    "Reflexes",    "Fatigue",      "Eff. strength",
                                  "Eff. speed", "Eff. accel.", "Eff. jump",    "Eff. stamina"};
    // Seven characteristics stand 14 to 16 pixels apart, then a jump from 258 to 310 separates the
    // five effective values.
    const int barY[12] = {168, 182, 197, 213, 228, 242, 258, 310, 325, 341, 356, 372};
    const char* const rows[10] = {"100 m",      "400 m",     "1500 m",   "110 m H", "Long jump",
                                  "Pole vault", "High jump", "Shot put", "Javelin", "Discus"};
    // Read with the same index as the men's list. The empty names hold the places of events
    // without a women's row, so the remaining ones keep their height on the screen.
    const char* const womenRows[10] = {"", "200 m",     "800 m",    "100 m H", "Long jump",
                                       "", "High jump", "Shot put", "Javelin", ""};
    // One archive serves both sexes: each pass draws a complete new screen, stored as "base.bmp"
    // for men and "base2.bmp" for women.
    for (int sex = 0; sex < 2; ++sex) {
        Screen s(sex ? "Career: your athlete (women)" : "Career: your athlete", kTheme, kFrameFooterTop);
        Keys keys;
        Frame(p, s, &keys);
        for (int i = 0; i < 12; ++i) {
            s.Label(12, barY[i] - 2, bars[i], 10);
            // Leaves two pixels at the sides and one above and below the 95 x 10 "barra.bmp".
            s.Well(113, barY[i] - 1, 99, 12);
        }
        for (int r = 0; r < 10; ++r) {
            const char* name = sex ? womenRows[r] : rows[r];
            // An empty name skips the label and all three boxes but not the row's space: the
            // women's shot put stays at y 302 (106 + 28 x 7), as for men.
            if (!*name) continue;
            // The marks' texts stand from y - 5 to y + 9 in their boxes at y.
            const int y = 106 + 28 * r;
            s.Label(244, y - 4, name, 12);
            // Best mark and target share one box size. Running from y - 7 to y + 11, it leaves two
            // pixels above and below the text.
            s.Well(332, y - 7, 52, 18);
            s.Well(386, y - 7, 52, 18);
            s.Well(214, y - 4, 24, 20);
        }
        s.Label(336, 84, "Best", 12);
        s.Label(390, 84, "Target", 12);
        // The medal counts (16 high) stand from 6 above their boxes' y.
        const struct {
            const char* name;
            int x, y;
        } medals[3] = {{"Gold", 504, 111}, {"Bronze", 558, 184}, {"Silver", 465, 250}};
        for (const auto& m : medals) {
            s.Label(m.x + 12, m.y - 25, m.name, 12);
            // For gold, y 111, the box spans 103 to 123 and the count 105 to 121, two pixels clear
            // at both ends; the heading starts at 86.
            s.Well(m.x + 12, m.y - 8, 40, 20);
        }
        // Both screens share one text file, and the frame's keys are the same in each pass, so it
        // is written once.
        if (sex == 0) {
            MenuTexts t;
            t.global = keys;
            Add(&t.global, {{"OPC_CARACTER", "Characteristics"},
                            {"OPC_EFECTIVI", "Effectiveness"},
                            {"OPC_MMAXIMA", "Your best mark"},
                            {"OPC_MMINIMA", "The class target"},
                            {"OPC_CLASIFICADO", "Target met"}});
            t.help = {"Your athlete's characteristics, medals and class targets.",
                      "Meet targets in practice to enter better competitions."};
            p.AddText("spanish.ini", t.Ini());
        }
        p.Add(sex ? "base2.bmp" : "base.bmp", s.Bmp());
    }
    p.Add("barra.bmp", Bar(95, 10, Rgb::Hex(0x1E6FD9), Rgb::Hex(0x9FE0FF)).Bmp());
    // Matches the 24 x 20 well to the left of each event's name.
    Canvas tick(24, 20, Rgb{0, 0, 0});
    tick.Line(4, 10, 10, 16, 3, Rgb{90, 240, 120});
    tick.Line(10, 16, 21, 3, 3, Rgb{90, 240, 120});
    p.Add("v.bmp", tick.Bmp());
    // Drawn at size 14 despite the 12 in its name. The point and colon are included because marks
    // are distances as well as times.
    p.Add("arial12.bmp", GlyphStrip(FontStyle::kSansBold, 14, "0123456789.:", 0, Rgb{255, 255, 255}, Rgb{255, 244, 200}));
    p.Add("swis16_v.bmp",
          GlyphStrip(FontStyle::kSansBold, 16, kDigits, 1, Rgb{255, 236, 140}, Rgb{240, 170, 40}));
}

// A value's box, 90 wide, the game's value standing on its bottom, with the
// value's heading above it.
void ValueBox(Screen& s, const char* heading, int size, int x, int y, int h) {
    // The heading needs 18 free pixels above the box. In the trainer's column the upper box ends
    // at 114 and the next heading starts at 149 - 18 = 131.
    s.Label(x, y - 18, heading, size);
    s.Well(x, y, 90, h);
}

// Planning or care rows: bars with their plus and minus buttons.
void PointRows(KitPack& p, Screen& s, const char* const (&names)[7]) {
    // The parameter is a reference to an array of exactly seven names, so a list of another length
    // does not compile and the loop stays in range. Button positions are listed apart because they
    // sit seven or eight pixels above the bars.
    const int barY[7] = {119, 142, 167, 191, 217, 241, 266};
    const int buttonY[7] = {111, 135, 160, 184, 209, 234, 259};
    for (int i = 0; i < 7; ++i) {
        s.LabelRight(492, barY[i] - 2, names[i], 11);
        // Fits the 50 x 12 bar stored below, with two pixels at the sides and one above and below.
        s.Well(496, barY[i] - 1, 54, 14);
        Button(p, s, "mas.bmp", Plus(true), 553, buttonY[i]);
        Button(p, s, "menos.bmp", Plus(false), 590, buttonY[i]);
    }
    p.Add("barra.bmp", Bar(50, 12, Rgb::Hex(0xD98E1E), Rgb::Hex(0xFFE09F)).Bmp());
    p.Add("swis32.bmp", GlyphStrip(FontStyle::kSansBold, 32, kDigits, 0));
}

void AddTrainer(Kit& kit) {
    KitPack& p = kit.Pack("manager\\mentrena.dat");
    const char* const plan[7] = {"Strength", "Speed",    "Acceleration", "Jump",
                                 "Stamina",  "Reflexes", "General"};
    // The picture name does two jobs: it is the file name in the archive and the key by which the
    // layout lists find the label.
    struct Practice {
        const char* picture;
        const char* label;
    };
    // Holds the union of both sexes' events: the men's ten plus 200 m, 100 m hurdles and 800 m for
    // women.
    const Practice practices[] = {
        {"100m.bmp", "100 m"},     {"200m.bmp", "200 m"},       {"400m.bmp", "400 m"},
        {"100mv.bmp", "100 m H"},  {"110mv.bmp", "110 m H"},    {"800m.bmp", "800 m"},
        {"1500m.bmp", "1500 m"},   {"jabalina.bmp", "Javelin"}, {"peso.bmp", "Shot"},
        {"disco.bmp", "Discus"},   {"longitud.bmp", "Long j."}, {"altura.bmp", "High j."},
        {"pertiga.bmp", "Pole v."}};
    // The bright pictures are stored once, outside the loop over the sexes, because both screens
    // use them. Only their dimmed versions are drawn per screen.
    for (const Practice& pr : practices)
        p.Add(pr.picture, LabelButton(90, 24, pr.label, ThemeOf(2), 12).Bmp());
    for (int sex = 0; sex < 2; ++sex) {
        Screen s(sex ? "Career: the trainer (women)" : "Career: the trainer", kTheme, kFrameFooterTop);
        Keys keys;
        Frame(p, s, &keys);
        PointRows(p, s, plan);
        ValueBox(s, "Points", 13, 315, 130, 48);
        ValueBox(s, "Days gone", 12, 216, 96, 18);
        ValueBox(s, "Days left", 12, 216, 149, 18);
        s.Label(22, 168, "Practice", 14);
        s.Label(54, 318, "Form window", 12);
        s.Well(52, 334, 390, 15);
        // Entry i belongs to position i of menAt below, and the women's two lists pair up in the
        // same way; a change to one list needs the same change in its partner.
        const char* const menPics[10] = {"100m.bmp",     "400m.bmp",   "110mv.bmp", "1500m.bmp",
                                         "jabalina.bmp", "peso.bmp",   "disco.bmp", "longitud.bmp",
                                         "altura.bmp",   "pertiga.bmp"};
        const char* const womenPics[7] = {"200m.bmp", "100mv.bmp",    "800m.bmp",  "jabalina.bmp",
                                          "peso.bmp", "longitud.bmp", "altura.bmp"};
        // Four columns at x 22, 118, 213 and 309 leave at least five pixels beside the 90-wide
        // buttons. The rows are tight: a button at 215 is 24 high and ends exactly where the one
        // at 239 begins.
        const int menAt[10][2] = {{22, 188},  {22, 215},  {22, 239},  {118, 188}, {213, 188},
                                  {213, 215}, {213, 239}, {309, 188}, {309, 215}, {309, 239}};
        const int womenAt[7][2] = {{22, 188},  {22, 215},  {118, 188}, {213, 188},
                                   {213, 215}, {309, 188}, {309, 215}};
        // Has to equal the length of the lists chosen by sex, since it is the only bound on the
        // index below.
        const int n = sex ? 7 : 10;
        for (int i = 0; i < n; ++i) {
            const char* pic = sex ? womenPics[i] : menPics[i];
            // Looks the label up by file name. The std::string makes this a comparison of text,
            // where two plain pointers would be compared by address. A name missing from the
            // practices draws nothing and gives no error.
            for (const Practice& pr : practices)
                if (std::string(pr.picture) == pic) {
                    // Repeats the size, theme and font of the stored picture so that the bright
                    // one covers it exactly. Button is not used, as it would store the picture
                    // again for each sex.
                    Canvas idle = LabelButton(90, 24, pr.label, ThemeOf(2), 12);
                    idle.Fill(0, 0, 90, 24, Rgb{0, 0, 0}, 0.3f);
                    s.Stamp(idle, sex ? womenAt[i][0] : menAt[i][0], sex ? womenAt[i][1] : menAt[i][1]);
                }
        }
        // The texts do not differ by sex, so one pass writes them for both screens.
        if (sex == 0) {
            MenuTexts t;
            t.global = keys;
            Add(&t.global, {{"OPC_NPLANIFICA", "Training planned"},
                            {"OPC_SPLANIFICA", "More training"},
                            {"OPC_BPLANIFICA", "Less training"},
                            {"OPC_PPLANIFICA", "Planning points left"},
                            {"OPC_DPASADOS", "Days since the last competition"},
                            {"OPC_DQUEDAN", "Days to the next competition"},
                            {"OPC_VARIAI", "Drag: start of the form window"},
                            {"OPC_VARIAF", "Drag: end of the form window"},
                            {"OPC_COMPETIR", "Practise this event"}});
            t.help = {"Spread the planning points over the training,",
                      "drag the handles to place the form window,",
                      "and practise the events to meet the targets."};
            p.AddText("spanish.ini", t.Ini());
        }
        p.Add(sex ? "base2.bmp" : "base.bmp", s.Bmp());
    }
    Canvas handle(8, 16);
    handle.Panel(0, 0, 8, 16, Rgb{255, 230, 120}, Rgb{200, 150, 40}, Rgb{255, 255, 255});
    p.Add("maneja.bmp", handle.Bmp());
    Canvas arrow(12, 12, Rgb{0, 0, 0});
    // The tip is at the top, (6, 0), and the base runs along the bottom row, so the arrow points
    // up.
    arrow.Triangle(6, 0, 0, 11, 11, 11, Rgb{255, 80, 80});
    p.Add("flecha.bmp", arrow.Bmp());
}

void AddDoctor(Kit& kit) {
    KitPack& p = kit.Pack("manager\\mmedico.dat");
    // Used for the care rows and again for the joint levels, so both columns name the joints in
    // the same order.
    const char* const joints[7] = {"Elbow", "Shoulder", "Neck", "Knee", "Ankle", "Foot", "Hip"};
    Screen s("Career: the doctor", kTheme, kFrameFooterTop);
    Keys keys;
    Frame(p, s, &keys);
    PointRows(p, s, joints);
    // The joints' levels stand in boxes at (200, 108 + 28 j), 96 x 20.
    for (int j = 0; j < 7; ++j) {
        // Labels end six pixels before the boxes. With a step of 28 and a height of 20, eight
        // pixels stay free between joints, and the last box ends at y 296.
        s.LabelRight(194, 111 + 28 * j, joints[j], 12);
        s.Well(200, 108 + 28 * j, 96, 20);
    }
    ValueBox(s, "Points", 13, 303, 136, 48);
    ValueBox(s, "Days since check-up", 12, 302, 212, 18);
    ValueBox(s, "Days to check-up", 12, 302, 266, 18);
    // The summary's first line stands from y 333.
    s.Well(16, 328, 468, 82);
    // The doctor's screen is the same for both sexes, so there is no "base2.bmp" here.
    p.Add("base.bmp", s.Bmp());
    p.Add("arroyo10.bmp",
          GlyphStrip(FontStyle::kSansBold, 14, kOrderAccents, 0, Rgb{255, 240, 180}, Rgb{240, 200, 90}));
    MenuTexts t;
    // OPC_DPASADOS and OPC_DQUEDAN also occur in the trainer's texts with another meaning; they do
    // not clash because each screen has its own archive.
    t.global = keys;
    Add(&t.global, {{"OPC_NCUIDADOS", "Care planned"},
                    {"OPC_SCUIDADOS", "More care"},
                    {"OPC_BCUIDADOS", "Less care"},
                    {"OPC_NLESION", "The joint at the last check-up"},
                    {"OPC_PCUIDADOS", "Care points left"},
                    {"OPC_DPASADOS", "Days since the last check-up"},
                    {"OPC_DQUEDAN", "Days to the next check-up"}});
    // The level names count from L0, mildest first, while the E sections are texts whose lines
    // count from L1. Their LINEAS is typed by hand and has to match the lines given.
    t.sections = {
        {"NIVELES",
         {{"L0", "Fine"}, {"L1", "Worn"}, {"L2", "Tired"}, {"L3", "Overloaded"}, {"L4", "Injured"}}},
        {"E1", {{"LINEAS", "1"}, {"L1", "Your athlete is fit and ready to train."}}},
        {"E2",
         {{"LINEAS", "2"}, {"L1", "A joint is overloaded."}, {"L2", "Give it more care and train less."}}},
        {"E3",
         {{"LINEAS", "2"},
          {"L1", "Your athlete is exhausted."},
          {"L2", "Rest before the next competition."}}}};
    t.help = {"Spread the care points over the joints.", "The doctor checks them regularly."};
    p.AddText("spanish.ini", t.Ini());
}

}  // namespace

// Each step builds its own screen and fills its own archive, so none depends on another.
// BuildCareer fills the same five archives with the tuning and the messages, and the career needs
// both.
void BuildCareerScreens(Kit& kit) {
    AddCreator(kit);
    AddManager(kit);
    AddAthlete(kit);
    AddTrainer(kit);
    AddDoctor(kit);
}

}  // namespace datakit

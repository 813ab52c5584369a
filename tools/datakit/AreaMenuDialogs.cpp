// Menus, part 1: the dialogs and boxes every screen shares (abort and exit
// dialogs, help box, message box, save and load dialog) and the options
// screen with its popup.
#include "tools/datakit/Areas.h"
#include "tools/datakit/KitFonts.h"
#include "tools/datakit/KitMenus.h"

namespace datakit {
namespace {

// A dialog box with its Yes and No buttons at rest; the buttons' own
// pictures (shown under the mouse) are the lit ones.
Canvas DialogBox(const std::string& title, const std::string& line, int yesX, int yesY, int noX, int noY,
                 const Theme& t) {
    // The Yes and No positions are screen coordinates, measured with the box's own corner at (181,
    // 178); subtracting that corner turns them into places inside the box. A Yes at (240, 258)
    // lands at (59, 80) and ends at (119, 100), within the 268 by 110 box.
    Canvas c = Box(268, 110, title, {line}, t);
    c.Stamp(LabelButton(60, 20, "Yes", t), yesX - 181, yesY - 178);
    c.Stamp(LabelButton(60, 20, "No", t), noX - 181, noY - 178);
    return c;
}

// Both dialogs share one pack and one pair of lit buttons, si.bmp and no.bmp. These have the size,
// label and theme of the resting buttons that DialogBox stamps, so a lit one laid on a resting one
// covers it exactly. Change the size in one place and the other has to follow.
void AddAbort(Kit& kit) {
    KitPack& p = kit.Pack("manager\\abort.dat");
    const Theme t = ThemeOf(4);
    p.Add("base.bmp",
          DialogBox("Leave this screen?", "The game in progress will be lost.", 240, 258, 358, 258, t).Bmp());
    // The buttons lie 2 pixels right and 1 down from those in base.bmp, so the two dialogs need
    // separate button positions.
    p.Add("exit.bmp", DialogBox("Quit Velmora?", "Thanks for playing.", 242, 259, 360, 259, t).Bmp());
    p.Add("si.bmp", LabelButton(60, 20, "Yes", t, 0, true).Bmp());
    p.Add("no.bmp", LabelButton(60, 20, "No", t, 0, true).Bmp());
    MenuTexts texts;
    // The button pictures are shared but the tips are not: SI and NO speak of leaving the screen,
    // SIR and NOR of quitting the game.
    texts.global = {{"OPC_SI", "Yes, leave"}, {"OPC_NO", "No, stay here"}, {"OPC_SIR", "Yes, quit the game"},
                    {"OPC_NOR", "No, keep playing"}};
    p.AddText("spanish.ini", texts.Ini());
}

// Only the title is painted. The help sentences differ from screen to screen and go into each
// menu's own ini through MenuTexts::help.
void AddHelpBox(Kit& kit) {
    kit.Pack("manager\\base.dat").Add("ayuda.bmp", Box(448, 274, "Help", {}, ThemeOf(7)).Bmp());
}

void AddMessageBox(Kit& kit) {
    // One blank box serves the five sentences M1 to M5, which live in the ini and not in the
    // picture. Its size follows from the screen corners: 549 - 91 = 458 wide and 277 - 211 = 66
    // high.
    KitPack& p = kit.Pack("manager\\mensaje.dat");
    // The box the message box and the options screen's message take (91, 211 to 549, 277).
    p.Add("base.bmp", Box(458, 66, "", {}, ThemeOf(6)).Bmp());
    p.Add("ARIALB.bmp", GlyphStrip(FontStyle::kSansBold, 18, kOrderAccents, 0));
    MenuTexts texts;
    texts.sections = {{"MENSAJES",
                       {{"M1", "Gold medal! Well done."},
                        {"M2", "Silver medal! A fine result."},
                        {"M3", "Bronze medal! You made the podium."},
                        {"M4", "A new medal: another event is now open."},
                        {"M5", "Gold in this event: new events are now open."}}}};
    p.AddText("spanish.ini", texts.Ini());
}

// The options screen: ten rows of settings with arrows, volume bars, the
// connection and control icons.
void AddOptionsScreen(Kit& kit) {
    // Whatever is part of the resting screen has to be drawn on s before s.Bmp() is taken for
    // base.bmp; FooterIcons receives s as well as the pack, so it belongs before that point too.
    // The pictures added afterwards are separate pieces.
    KitPack& p = kit.Pack("manager\\configu.dat");
    Screen s("Options", ThemeOf(0));
    // Two blocks of five rows, 21 apart within a block. Each block starts 9 below the top of its
    // well: 147 - 138 and 302 - 293. The entries pair with names by index, so a row added to one
    // array needs its partner in the other and a new loop bound.
    const int rows[10] = {147, 168, 189, 210, 231, 302, 323, 344, 365, 386};
    const char* const names[10] = {"Resolution",      "Detail",          "Sound",  "Music volume", "Effects volume",
                                   "Model detail",    "Athlete shadows", "Stadium shadows", "Extras", "Furniture"};
    s.Well(40, 138, 340, 116);
    s.Well(40, 293, 340, 116);
    s.Label(44, 118, "Graphics and sound", 15);
    s.Label(44, 273, "Athletes and stadium", 15);
    const Canvas left = ArrowPicture(16, 16, false, s.Th()), right = ArrowPicture(16, 16, true, s.Th());
    for (int i = 0; i < 10; ++i) {
        s.Label(52, rows[i] + 1, names[i], 13);
        s.Stamp(left, 309, rows[i]);
        s.Stamp(right, 346, rows[i]);
    }
    // The two wells are 140 by 110, which leaves room around the 130 by 90 pictures of the
    // connection and the control device added further down. The first well ends at y 118 + 110 =
    // 228, where its arrows begin.
    s.Well(400, 118, 140, 110);
    s.Label(404, 100, "Connection", 15);
    s.Well(400, 270, 140, 110);
    s.Label(404, 252, "Control", 15);
    const Canvas bigLeft = ArrowPicture(24, 20, false, s.Th()), bigRight = ArrowPicture(24, 20, true, s.Th());
    s.Stamp(bigLeft, 464, 228);
    s.Stamp(bigRight, 500, 228);
    s.Stamp(bigLeft, 464, 388);
    s.Stamp(bigRight, 500, 388);
    FooterIcons(p, s, {{1, {369, 427}}, {2, {409, 427}}, {3, {462, 427}}, {4, {543, 427}}});
    p.Add("base.bmp", s.Bmp());
    // The lit arrows repeat the sizes of the resting ones stamped above, 16 by 16 for the rows and
    // 24 by 20 under the wells, so that they cover them without a rim.
    p.Add("izqp.bmp", ArrowPicture(16, 16, false, s.Th(), true).Bmp());
    p.Add("derp.bmp", ArrowPicture(16, 16, true, s.Th(), true).Bmp());
    p.Add("izqg.bmp", ArrowPicture(24, 20, false, s.Th(), true).Bmp());
    p.Add("derg.bmp", ArrowPicture(24, 20, true, s.Th(), true).Bmp());
    p.Add("tcp.bmp", LabelButton(130, 90, "TCP/IP", ThemeOf(5)).Bmp());
    p.Add("raton.bmp", LabelButton(130, 90, "Mouse", ThemeOf(2)).Bmp());
    p.Add("teclado.bmp", LabelButton(130, 90, "Keyboard", ThemeOf(1)).Bmp());
    // Only the full-length bar is supplied, running from green at the left to yellow at the right.
    Canvas bar(80, 10);
    bar.GradientH(0, 0, 80, 10, Rgb::Hex(0x2EC45A), Rgb::Hex(0xF0D030));
    p.Add("barra.bmp", bar.Bmp());
    MenuTexts texts;
    // The row names are painted into base.bmp, but the current values are not: words such as Low,
    // On or Silent exist only as entries here, next to the tips.
    texts.global = {{"OPC_AYUDA", "Help"},
                    {"OPC_OPCIONES", "Options"},
                    {"OPC_SALIDA", "Back to the main menu"},
                    {"OPC_PANTERIOR", "Previous screen"},
                    {"OPC_RESOLUCION", "Screen resolution (from the next start)"},
                    {"OPC_NDETALLE", "Detail level: sets the options below"},
                    {"OPC_SONIDO", "Sound on or silent"},
                    {"OPC_VMUSICA", "Music volume"},
                    {"OPC_VSONIDO", "Sound effects volume"},
                    {"OPC_COMPLEX", "Detail of the athlete models"},
                    {"OPC_SOMATLE", "Shadows of the athletes"},
                    {"OPC_SOMESTA", "Shadows in the stadium"},
                    {"OPC_FIGURANTES", "Extras in the stadium"},
                    {"OPC_MOBILIAR", "Stadium furniture"},
                    {"OPC_CONTROL", "Control: mouse or keyboard"},
                    {"OPC_CONEXION", "Network connection"},
                    {"BAJO", "Low"},
                    {"MEDIO", "Medium"},
                    {"ALTO", "High"},
                    {"SILENCIO", "Silent"},
                    {"ACTIVO", "On"},
                    {"SI", "Yes"},
                    {"NO", "No"}};
    texts.help = {"Use the arrows beside each row to change a setting.",
                  "The detail level sets model detail, shadows, extras and furniture together.@",
                  "A new screen resolution takes effect the next time you start Velmora."};
    p.AddText("spanish.ini", texts.Ini());
}

// An arrow on a bevelled button face: no black corners, which the popup
// would key away and show the screen beneath through.
Canvas ArrowButton(int w, int h, bool right, const Theme& t, bool lit = false) {
    // The panel covers the whole canvas before the triangle is drawn, so no pixel keeps the
    // canvas's initial colour. The lit face mixes the accent with white, the resting one darkens
    // it.
    Canvas c(w, h);
    if (lit)
        c.Panel(0, 0, w, h, Rgb::Mix(t.accent, Rgb{255, 255, 255}, 0.45f), t.accent.Scaled(0.8f), Rgb{255, 255, 255});
    else
        c.Panel(0, 0, w, h, t.accent.Scaled(0.7f), t.accent.Scaled(0.35f), t.accent.Scaled(0.9f));
    // The margin keeps the triangle off the bevel. On a 20 by 18 button the right arrow has its
    // base at x 5, from y 4 to 14, and its tip at (16, 9); the left arrow mirrors it with the base
    // at x 15 and the tip at x 4.
    const float m = 4.0f;
    const Rgb fill = lit ? Rgb{255, 236, 120} : Rgb{245, 248, 255};
    if (right)
        c.Triangle(m + 1, m, m + 1, h - m, w - m, h / 2.0f, fill);
    else
        c.Triangle(w - m - 1, m, w - m - 1, h - m, m, h / 2.0f, fill);
    return c;
}

// Positions are written as screen coordinates minus the popup's corner (134, 77), which keeps them
// comparable with places on the screen. A number changed without its subtraction would shift that
// item alone.
void AddOptionsPopup(Kit& kit) {
    KitPack& p = kit.Pack("manager\\configp.dat");
    const Theme t = ThemeOf(0);
    Canvas base = Box(352, 316, "Options", {}, t);
    Face f(FontStyle::kSansBold, 13);
    const char* const rows[6] = {"Sound", "Music volume", "Effects volume", "Curtains", "Detail", "Participants"};
    const Canvas left = ArrowButton(20, 18, false, t), right = ArrowButton(20, 18, true, t);
    for (int i = 0; i < 6; ++i) {
        // Rows are 23 apart: the first is at 158 - 77 = 81 inside the box, the sixth at 158 + 115
        // - 77 = 196. With a height of 18 the last ends at 214, above the Redefine keys button at
        // 225.
        const int y = 158 + 23 * i - 77;
        base.Text(f, 20, y + 2, rows[i], Rgb{235, 240, 255});
        // The volume rows' boxes hold the 92-wide bars at x 301, the others the labels at 303.
        base.Fill((i == 1 || i == 2 ? 301 : 303) - 134, y, 92, 18, t.bottom.Scaled(0.8f));
        base.Stamp(left, 395 - 134, y);
        base.Stamp(right, 431 - 134, y);
    }
    base.Stamp(IconPicture(Icon::kExit, t, false), 442 - 134, 347 - 77);
    base.Stamp(LabelButton(130, 24, "Redefine keys", t), 255 - 134, 302 - 77);
    p.Add("base.bmp", base.Bmp());
    p.Add("ico3.bmp", IconPicture(Icon::kExit, t).Bmp());
    // Load and save are offered by some screens only: their resting look
    // is a picture of its own, shown where they are offered.
    p.Add("cargar.bmp", LabelButton(80, 24, "Load", t, 0, true).Bmp());
    p.Add("salvar.bmp", LabelButton(80, 24, "Save", t, 0, true).Bmp());
    p.Add("cargar0.bmp", LabelButton(80, 24, "Load", t).Bmp());
    p.Add("salvar0.bmp", LabelButton(80, 24, "Save", t).Bmp());
    p.Add("redefine.bmp", LabelButton(130, 24, "Redefine keys", t, 0, true).Bmp());
    p.Add("izqg.bmp", ArrowButton(20, 18, false, t, true).Bmp());
    p.Add("derg.bmp", ArrowButton(20, 18, true, t, true).Bmp());
    // As wide as the value boxes of the volume rows, so a full bar fills its box from side to
    // side.
    Canvas bar(92, 10);
    bar.GradientH(0, 0, 92, 10, Rgb::Hex(0x2EC45A), Rgb::Hex(0xF0D030));
    p.Add("barra.bmp", bar.Bmp());
    // Tall enough to cover the popup's last row (y 272 to 284) under it.
    p.Add("baset.bmp", Box(280, 100, "", {}, t).Bmp());  // its first line is the title
    p.Add("swis11.bmp", GlyphStrip(FontStyle::kSansBold, 12, kOrderA, 0));
    MenuTexts texts;
    texts.global = {{"OPC_SALIDA", "Close"},          {"OPC_CARGAR", "Load a saved game"},
                    {"OPC_SALVAR", "Save this game"}, {"OPC_SONIDO", "Sound on or silent"},
                    {"OPC_VMUSICA", "Music volume"},  {"OPC_VSONIDO", "Sound effects volume"},
                    {"OPC_CORTINAS", "Screen curtain between screens"},
                    {"OPC_NDETALLE", "Detail level"}, {"OPC_PARTICIP", "Number of competitors (4 to 8)"},
                    {"BAJO", "Low"},                  {"MEDIO", "Medium"},
                    {"ALTO", "High"},                 {"SILENCIO", "Silent"},
                    {"ACTIVO", "On"},                 {"SI", "Yes"},
                    {"NO", "No"}};
    p.AddText("spanish.ini", texts.Ini());
}

// The save and load dialogs have one layout and differ in title, action button and file name, so a
// loop draws both. Positions are screen coordinates minus the box's corner (172, 88).
void AddSaveDialog(Kit& kit) {
    KitPack& p = kit.Pack("manager\\grabar.dat");
    const Theme t = ThemeOf(5);
    for (int load = 0; load < 2; ++load) {
        Canvas c = Box(296, 290, load ? "Load a game" : "Save the game", {}, t);
        for (int i = 0; i < 8; ++i) {
            // The lower four slots sit one pixel higher than an even step of 24 would put them.
            // Slot 4 is at 152 + 72 - 88 = 136 and slot 5 at 151 + 96 - 88 = 159, a step of 23,
            // which still clears the 22 pixel height.
            const int y = (i < 4 ? 152 : 151) + 24 * i - 88;
            c.Fill(208 - 172, y, 230, 22, t.bottom.Scaled(0.8f));
            c.Frame(208 - 172, y, 230, 22, t.accent.Scaled(0.6f), 1);
            c.AddMark(Mark::kButton, 208 - 172, y, 230, 22);  // the slot at rest
            Face f(FontStyle::kSansBold, 12);
            c.Text(f, 214 - 172, y + 4, "Slot " + std::to_string(i + 1), Rgb{200, 230, 230});
        }
        c.Stamp(LabelButton(80, 24, load ? "Load" : "Save", t), 231 - 172, 345 - 88);
        c.Stamp(LabelButton(80, 24, "Close", t), 319 - 172, 345 - 88);
        p.Add(load ? "cargarg.bmp" : "grabarg.bmp", c.Bmp());
    }
    p.Add("cargar.bmp", LabelButton(80, 24, "Load", t, 0, true).Bmp());
    p.Add("grabar.bmp", LabelButton(80, 24, "Save", t, 0, true).Bmp());
    p.Add("salir.bmp", LabelButton(80, 24, "Close", t, 0, true).Bmp());
    // A slot picture has the size of the resting slot, and its text starts at (6, 4), the same
    // inset as 214 - 208 and y + 4 above. The words therefore stay in place when the picture is
    // laid over the slot.
    for (int i = 1; i <= 8; ++i) {
        Canvas slot(230, 22);
        slot.GradientH(0, 0, 230, 22, t.accent, t.accent.Scaled(0.4f));
        Face f(FontStyle::kSansBold, 12);
        slot.Text(f, 6, 4, "Slot " + std::to_string(i), Rgb{10, 30, 30});
        p.Add("slot" + std::to_string(i) + ".bmp", slot.Bmp());
    }
    p.Add("swis9.bmp", GlyphStrip(FontStyle::kSans, 10, kOrderAccents, 0));
    MenuTexts texts;
    texts.global = {{"OPC_CARGAR", "Load the chosen slot"}, {"OPC_GRABAR", "Save to the chosen slot"},
                    {"OPC_SALIR", "Close"}};
    p.AddText("spanish.ini", texts.Ini());
}

}  // namespace

// Each helper fills a pack of its own and they share nothing but the kit. Separate packs matter
// because names repeat with different contents: izqg.bmp is 24 by 20 for the options screen but 20
// by 18 for the popup.
void BuildMenuDialogs(Kit& kit) {
    AddAbort(kit);
    AddHelpBox(kit);
    AddMessageBox(kit);
    AddOptionsScreen(kit);
    AddOptionsPopup(kit);
    AddSaveDialog(kit);
}

}  // namespace datakit

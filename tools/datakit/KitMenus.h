#pragma once
// Building blocks of the menu archives: themed 640 x 480 backgrounds that
// show the screen's idle buttons (buttons with only a hover picture draw
// nothing until the mouse is over them), icon buttons, arrows, labelled
// buttons, boxes, and the archive's "spanish.ini" with its help text.
#include <string>
#include <vector>

#include "tools/datakit/Kit.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {

struct Theme {
    Rgb top, bottom;  // background gradient
    Rgb accent;       // frames, banners
};
Theme ThemeOf(int index);

enum class Icon { kHelp, kOptions, kExit, kBack, kNext, kDelete, kUp, kDown };
// The footer icons, 40 x 24 ("ico1" help ... "ico5" next), or less high.
Canvas IconPicture(Icon icon, const Theme& theme, bool hover = true, int height = 24);
// Arrow buttons pointing left or right; `lit` is the look under the mouse.
Canvas ArrowPicture(int w, int h, bool right, const Theme& theme, bool lit = false);
// A bevelled button with a centred label; `lit` is the look under the mouse
// (bright body, dark label), the other the resting look.
Canvas LabelButton(int w, int h, const std::string& label, const Theme& theme, int textSize = 0, bool lit = false);
// A framed box with a title strip and optional lines of text.
Canvas Box(int w, int h, const std::string& title, const std::vector<std::string>& lines, const Theme& theme);

// A screen background: gradient, title banner, a footer band from `footerTop`
// down and `footerLeft` across (a screen whose rows reach below the usual top
// keeps the band beside them); `draw` adds the screen's own panels. Idle
// pictures of buttons go on with Stamp.
class Screen {
public:
    static constexpr int kFooterTop = 414;
    Screen(const std::string& title, const Theme& theme, int footerTop = kFooterTop, int footerLeft = 0);
    Canvas& Pic() { return m_canvas; }
    const Theme& Th() const { return m_theme; }
    // Draws a button's picture into the background at its place.
    void Stamp(const Canvas& button, int x, int y) { m_canvas.Stamp(button, x, y); }
    // A caption at (x, y) in the screen's label font.
    void Label(int x, int y, const std::string& text, int size = 14, Rgb c = {235, 240, 255});
    void LabelRight(int right, int y, const std::string& text, int size = 14, Rgb c = {235, 240, 255});
    // A recessed panel for content (lists, fields).
    void Well(int x, int y, int w, int h);
    Bytes Bmp() const { return m_canvas.Bmp(); }

private:
    Theme m_theme;
    Canvas m_canvas;
};

// A "spanish.ini": [GLOBAL] keys, optional extra sections, [AYUDA] help.
struct MenuTexts {
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
    std::vector<std::string> help;  // lines; "@" inside a line ends a paragraph
    std::string Ini() const;
};

// The five footer icons at their usual places; returns nothing, adds the
// pictures ico1..ico5 (those listed in `which`, 1-based) to the archive and
// stamps their idle look on the background.
void FooterIcons(KitPack& pack, Screen& screen, const std::vector<std::pair<int, std::pair<int, int>>>& which);

}  // namespace datakit

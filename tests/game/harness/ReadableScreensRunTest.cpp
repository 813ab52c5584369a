// Every screen a new player meets, at rest, at 640 x 480, 800 x 600 and
// 1024 x 768, judged as the player judges it. Each screenshot comes with the
// frame's list (test mode, VELMORA_SHOT_TEXTS=1): its texts with their
// boxes, font line heights and colours, the pictures drawn with their names,
// the controls the screen offers and the open message box. With the kit's
// manifest of where its pictures carry their own labels, frame edges and
// stamped buttons (kitmarks.txt), every shot is checked for:
// - texts off the screen or cut by their box, over another text or over a
//   picture's own label or edge;
// - texts under 12 px of line height at 800 x 600, or at a contrast under
//   4.5:1 (WCAG) against the median of the pixels under them;
// - controls not visible at rest (no resting picture drawn nor stamped
//   into the background) or not standing out from the pixels around them;
// - message boxes that do not say which key or click closes them.
// The walks: the game's menus, career and dialogs (one long run a size),
// and every event's start and HUD in free play from the harness's launcher
// (one run a size), and the results and podium of a race, a field event and
// a target event with a race's replay in the viewer. The shots stay in
// readable_screens/ of the build folder, "<screen>_<width>.tga" and its
// ".txt", for a reviewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/harness/RunTestSupport.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScreenRun.h"
#include "tests/support/TestKit.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::InOrder;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{640, 480}, {800, 600}, {1024, 768}};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool Holds(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

std::string Describe(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// ---------------------------------------------------------------------------
// The frame's list and the kit's marks.

struct ShownText {
    Rect box;
    Rect clip;        // w < 0 when not clipped
    uint32_t colour;  // red in the lowest byte
    int lineHeight;
    std::string text;
    size_t order;
};

struct ShownPicture {
    Rect box;
    int ownW, ownH;
    std::string name;
    size_t order;
};

struct ShownControl {
    Rect box;
    int state;
    bool drawn;
    std::string name;
    size_t order;
};

struct Frame {
    std::vector<ShownText> texts;  // those no later large picture covers
    std::vector<ShownPicture> pictures;
    std::vector<ShownControl> controls;
    std::vector<std::string> messages;
};

std::string Describe(const ShownText& t) {
    std::string s = "\"" + t.text + "\" at " + Describe(t.box);
    if (t.clip.w >= 0) s += " in box " + Describe(t.clip);
    return s;
}

std::string NameOf(const std::string& picture) {
    std::string n = picture;
    for (char& c : n) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

Frame ReadFrame(const std::string& path) {
    Frame f;
    std::ifstream in(path);
    std::string line;
    for (size_t order = 0; std::getline(in, line); ++order) {
        int n = 0;
        if (line.rfind("P ", 0) == 0) {
            ShownPicture p{};
            if (std::sscanf(line.c_str(), "P %d %d %d %d %d %d %n", &p.box.x, &p.box.y, &p.box.w, &p.box.h, &p.ownW,
                            &p.ownH, &n) < 6)
                continue;
            p.name = NameOf(line.substr(static_cast<size_t>(n)));
            p.order = order;
            // A large picture drawn over texts and controls hides them (the
            // screen under an overlay).
            if (p.box.w >= 200 && p.box.h >= 80) {
                f.texts.erase(std::remove_if(f.texts.begin(), f.texts.end(),
                                             [&](const ShownText& t) { return p.box.Holds(t.box); }),
                              f.texts.end());
                f.controls.erase(std::remove_if(f.controls.begin(), f.controls.end(),
                                                [&](const ShownControl& c) { return p.box.Holds(c.box); }),
                                 f.controls.end());
            }
            f.pictures.push_back(p);
        } else if (line.rfind("C ", 0) == 0) {
            ShownControl c{};
            int drawn = 0;
            if (std::sscanf(line.c_str(), "C %d %d %d %d %d %d %n", &c.box.x, &c.box.y, &c.box.w, &c.box.h, &c.state,
                            &drawn, &n) < 6)
                continue;
            c.drawn = drawn != 0;
            c.name = NameOf(line.substr(static_cast<size_t>(n)));
            c.order = order;
            f.controls.push_back(c);
        } else if (line.rfind("M ", 0) == 0) {
            f.messages.push_back(line.substr(2));
        } else {
            ShownText t{};
            unsigned colour = 0;
            if (std::sscanf(line.c_str(), "%d %d %d %d %d %d %d %d %x %d %n", &t.box.x, &t.box.y, &t.box.w, &t.box.h,
                            &t.clip.x, &t.clip.y, &t.clip.w, &t.clip.h, &colour, &t.lineHeight, &n) < 10)
                continue;
            t.colour = colour;
            t.text = line.substr(static_cast<size_t>(n));
            t.order = order;
            const bool blank = t.text.find_first_not_of(" |") == std::string::npos;
            if (t.box.w > 0 && !blank) f.texts.push_back(t);
        }
    }
    return f;
}

struct Mark {
    char kind;  // 'L' a label's ink, 'E' a frame's edge, 'B' a button's resting look
    Rect box;   // the picture's own pixels
};
using Marks = std::map<std::string, std::vector<Mark>>;

Marks ReadMarks() {
    Marks marks;
    std::ifstream in(testkit::SharedKit() + "/kitmarks.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name;
        s >> name;
        Mark m{};
        while (s >> m.kind >> m.box.x >> m.box.y >> m.box.w >> m.box.h) marks[name].push_back(m);
    }
    return marks;
}

// A mark of the picture where the picture is drawn on the screen.
Rect OnScreen(const ShownPicture& p, const Rect& m) {
    const double kx = p.ownW ? static_cast<double>(p.box.w) / p.ownW : 1.0;
    const double ky = p.ownH ? static_cast<double>(p.box.h) / p.ownH : 1.0;
    const int x0 = p.box.x + static_cast<int>(std::floor(m.x * kx)), y0 = p.box.y + static_cast<int>(std::floor(m.y * ky));
    const int x1 = p.box.x + static_cast<int>(std::ceil((m.x + m.w) * kx));
    const int y1 = p.box.y + static_cast<int>(std::ceil((m.y + m.h) * ky));
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------------------
// The checks.

struct Fault {
    std::string kind;  // off, cut, overlap, label, small, contrast, hidden, flat, hint
    std::string what;
};

uint32_t Rgb(uint32_t recorded) {  // the list's colour word (red lowest) as 0xRRGGBB
    return (recorded & 0xFF) << 16 | (recorded & 0xFF00) | (recorded >> 16 & 0xFF);
}

double Luminance(uint32_t rgb) {
    const auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The per-channel median of the shot's pixels in the rectangle (clipped to
// the screen), leaving out those inside `hole` when it has a size.
uint32_t Median(const runtest::Tga& shot, const Rect& r, const Rect& hole = {}) {
    std::vector<int> c[3];
    for (int y = std::max(0, r.y); y < std::min(shot.height, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(shot.width, r.x + r.w); ++x) {
            if (hole.w > 0 && hole.Holds({x, y, 1, 1})) continue;
            const uint32_t p = shot.At(x, y);
            for (int k = 0; k < 3; ++k) c[k].push_back(static_cast<int>(p >> (16 - 8 * k) & 0xFF));
        }
    if (c[0].empty()) return 0;
    uint32_t m = 0;
    for (int k = 0; k < 3; ++k) {
        std::nth_element(c[k].begin(), c[k].begin() + static_cast<long>(c[k].size() / 2), c[k].end());
        m |= static_cast<uint32_t>(c[k][c[k].size() / 2]) << (16 - 8 * k);
    }
    return m;
}

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>(a >> s & 0xFF) - static_cast<int>(b >> s & 0xFF));
    return d;
}

// A text's ink lies in its line box but for the rows above the capitals
// and below the baseline.
Rect Ink(const ShownText& t) {
    const int lines = std::max(1, t.box.h / std::max(1, t.lineHeight));
    const int top = t.lineHeight / 5, bottom = t.lineHeight / 8;
    return {t.box.x + 1, t.box.y + top, std::max(1, t.box.w - 2), std::max(1, lines * t.lineHeight - top - bottom)};
}

// A copy of the same text a few pixels off is the other's shadow.
bool ShadowOf(const ShownText& a, const ShownText& b) {
    return a.text == b.text && std::abs(a.box.x - b.box.x) <= 4 && std::abs(a.box.y - b.box.y) <= 4;
}

void TextFaults(const Frame& f, const runtest::Tga& shot, ScreenSize size, const Marks& marks,
                std::vector<Fault>* faults) {
    const Rect screen{0, 0, size.width, size.height};
    for (size_t i = 0; i < f.texts.size(); ++i) {
        const ShownText& t = f.texts[i];
        const auto add = [&](const char* kind, const std::string& what) { faults->push_back({kind, what + Describe(t)}); };
        Rect slack = t.box;  // a pixel across, and the empty rows above the capitals
        slack.x += 1;
        slack.w -= 2;
        slack.y += std::min(2, t.box.h / 4);
        slack.h -= std::min(2, t.box.h / 4) + 1;
        if (!screen.Holds(slack)) add("off", "off the screen: ");
        // The top fifth of a line holds no ink (the rows above the capitals).
        const int above = std::max(3, t.lineHeight / 5);
        if (t.clip.w >= 0 && !Rect{t.clip.x - 1, t.clip.y - above, t.clip.w + 2, t.clip.h + above + 1}.Holds(t.box))
            add("cut", "cut by its box: ");
        for (size_t j = i + 1; j < f.texts.size(); ++j) {
            const ShownText& o = f.texts[j];
            if (ShadowOf(t, o)) continue;
            const int across = std::min(t.box.x + t.box.w, o.box.x + o.box.w) - std::max(t.box.x, o.box.x);
            const int down = std::min(t.box.y + t.box.h, o.box.y + o.box.h) - std::max(t.box.y, o.box.y);
            if (across > 1 && down > 1) add("overlap", "over " + Describe(o) + ": ");
        }
        // The pictures under it, from the last drawn down to the first that holds it whole.
        const Rect ink = Ink(t);
        for (auto p = f.pictures.rbegin(); p != f.pictures.rend(); ++p) {
            if (p->order > t.order || !p->box.Meets(ink)) continue;
            const auto it = marks.find(p->name);
            if (it != marks.end())
                for (const Mark& m : it->second) {
                    if (m.kind == 'B') continue;
                    const Rect at = OnScreen(*p, m.box);
                    if (at.Meets(ink)) {
                        add("label", std::string(m.kind == 'L' ? "over the label " : "over the edge ") + Describe(at) +
                                         " of " + p->name + ": ");
                        break;
                    }
                }
            if (p->box.Holds(t.box)) break;
        }
        const bool shadowed = std::any_of(f.texts.begin() + static_cast<long>(i) + 1, f.texts.end(),
                                          [&](const ShownText& o) { return ShadowOf(t, o); });
        if (shadowed) continue;  // judged by the copy drawn over it
        if (size.width == 800 && t.lineHeight < 12) add("small", std::to_string(t.lineHeight) + " px tall: ");
        if (shot.width == size.width) {
            const uint32_t under = Median(shot, t.box);
            // Its colour as drawn (a font's picture may be tinted): the
            // tenth of its pixels that stands out most from under it.
            const Rect in = t.clip.w >= 0 ? Rect{std::max(t.box.x, t.clip.x), std::max(t.box.y, t.clip.y),
                                                 std::min(t.box.x + t.box.w, t.clip.x + t.clip.w) - std::max(t.box.x, t.clip.x),
                                                 std::min(t.box.y + t.box.h, t.clip.y + t.clip.h) - std::max(t.box.y, t.clip.y)}
                                          : t.box;
            std::vector<std::pair<double, uint32_t>> inks;
            for (int y = std::max(0, in.y); y < std::min(shot.height, in.y + in.h); ++y)
                for (int x = std::max(0, in.x); x < std::min(shot.width, in.x + in.w); ++x)
                    inks.push_back({Contrast(shot.At(x, y), under), shot.At(x, y)});
            uint32_t drawn = Rgb(t.colour);
            if (!inks.empty()) {
                const auto tenth = inks.begin() + static_cast<long>(inks.size() * 9 / 10);
                std::nth_element(inks.begin(), tenth, inks.end());
                if (tenth->first < Contrast(drawn, under)) drawn = tenth->second;
            }
            const double ratio = Contrast(drawn, under);
            if (ratio < 4.5) {
                char what[96];
                std::snprintf(what, sizeof what, "contrast %.2f (%06x on %06x): ", ratio, drawn, under);
                add("contrast", what);
            }
        }
    }
}

void ControlFaults(const Frame& f, const runtest::Tga& shot, const Marks& marks, std::vector<Fault>* faults) {
    for (const ShownControl& c : f.controls) {
        if (c.box.w <= 2 || c.box.h <= 2) continue;
        // One of a carousel's pictures: another at its place shows.
        const bool other = std::any_of(f.controls.begin(), f.controls.end(), [&](const ShownControl& o) {
            return o.drawn && o.box.x == c.box.x && o.box.y == c.box.y && o.box.w == c.box.w && o.box.h == c.box.h;
        });
        if (!c.drawn && other) continue;
        // The main menu's hidden photos show when their words are typed.
        if (c.name.find("/oculta") != std::string::npos) continue;
        const std::string who = c.name + " at " + Describe(c.box);
        if (c.state == 0 && !c.drawn) {
            // Shown at rest by a picture under it that carries its resting
            // look, or its frame (a box's top edge along its own).
            const Rect centre{c.box.x + c.box.w / 2, c.box.y + c.box.h / 2, 1, 1};
            const Rect top{c.box.x, c.box.y - 4, c.box.w, 9};
            bool stamped = false;
            for (const ShownPicture& p : f.pictures) {
                const auto it = marks.find(p.name);
                if (it == marks.end()) continue;
                for (const Mark& m : it->second) {
                    const Rect at = OnScreen(p, m.box);
                    const bool framed = m.kind == 'E' && at.h <= at.w && top.Meets(at) &&
                                        std::min(at.x + at.w, c.box.x + c.box.w) - std::max(at.x, c.box.x) >= c.box.w / 2;
                    stamped = stamped || (m.kind == 'B' && at.Holds(centre)) || framed;
                }
            }
            if (!stamped) {
                faults->push_back({"hidden", "no resting picture: " + who});
                continue;
            }
        }
        if (shot.width == 0) continue;
        // It stands out: a tenth of its pixels (or a 24 x 24 picture's
        // worth in a large hit area) differ from the pixels around it.
        const Rect ring{c.box.x - 3, c.box.y - 3, c.box.w + 6, c.box.h + 6};
        const uint32_t around = Median(shot, ring, c.box);
        int differ = 0, all = 0;
        for (int y = std::max(0, c.box.y); y < std::min(shot.height, c.box.y + c.box.h); ++y)
            for (int x = std::max(0, c.box.x); x < std::min(shot.width, c.box.x + c.box.w); ++x, ++all)
                differ += Distance(shot.At(x, y), around) > 60;
        if (all == 0 || (differ * 10 < all && differ < 576))
            faults->push_back({"flat", "does not stand out (" + std::to_string(differ) + " of " + std::to_string(all) +
                                           " pixels): " + who});
    }
}

bool NamesItsKey(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"esc", "enter", "click", "press", "key", "return"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::vector<Fault> Check(const Frame& f, const runtest::Tga& shot, ScreenSize size, const Marks& marks) {
    std::vector<Fault> faults;
    TextFaults(f, shot, size, marks, &faults);
    ControlFaults(f, shot, marks, &faults);
    if (!f.messages.empty()) {
        bool told = false;
        for (const std::string& m : f.messages) told = told || NamesItsKey(m);
        for (const ShownText& t : f.texts) told = told || NamesItsKey(t.text);
        if (!told) faults.push_back({"hint", "the box does not say how it closes: \"" + f.messages.front() + "\""});
    }
    return faults;
}

// ---------------------------------------------------------------------------
// Faults still on screen while their mends are under way elsewhere: the
// screen (a shot's name without its size) and the kind of fault. A fault
// listed here is reported but does not fail the walk; an entry that no
// shot shows any more is reported too, to be taken out.
struct Expected {
    const char* screen;
    const char* kind;
};
const Expected kExpected[] = {
    // The main menu's arrows, ball and Exit show only under the mouse (also
    // under the exit box).
    {"mainmenu_competition", "hidden"}, {"mainmenu_career", "hidden"}, {"mainmenu_freeplay", "hidden"},
    {"mainmenu_multiplayer", "hidden"}, {"mainmenu_tutorial", "hidden"}, {"mainmenu_credits", "hidden"},
    {"mainmenu_options", "hidden"}, {"mainmenu_replays", "hidden"}, {"mainmenu", "hidden"}, {"exit", "hidden"},
    // The options popup's Load and Save show only under the mouse.
    {"popup_team", "hidden"}, {"popup_events", "hidden"}, {"popup_career", "hidden"},
    // The events menu's medal counters: white on the gold, silver and bronze
    // discs (also under its popup, its save dialog and the leave box).
    {"events", "contrast"}, {"popup_events", "contrast"}, {"save", "contrast"}, {"leave", "contrast"},
    // The save and load dialogs' slot names, faint.
    {"load", "contrast"},
    // The record labels and values of the events' HUDs over the sky and the
    // stands (the career race's too), the attempt counter's box and the
    // player's name panel.
    {"career_race", "contrast"},
    {"event1_start", "contrast"}, {"event1_hud", "contrast"}, {"event2_start", "contrast"},
    {"event2_hud", "contrast"}, {"event4_start", "contrast"}, {"event4_hud", "contrast"},
    {"event5_start", "contrast"}, {"event5_hud", "contrast"}, {"event6_start", "contrast"},
    {"event6_hud", "contrast"}, {"event7_start", "contrast"}, {"event7_hud", "contrast"},
    {"event8_start", "contrast"}, {"event8_hud", "contrast"}, {"event9_start", "contrast"},
    {"event9_hud", "contrast"}, {"event10_start", "contrast"}, {"event10_hud", "contrast"},
    {"event11_start", "contrast"}, {"event11_hud", "contrast"}, {"event12_start", "contrast"},
    {"event12_hud", "contrast"}, {"event13_start", "contrast"}, {"event13_hud", "contrast"},
    {"event14_hud", "contrast"}, {"event17_start", "contrast"}, {"event17_hud", "contrast"},
    {"event18_start", "contrast"}, {"event18_hud", "contrast"}, {"event19_start", "contrast"},
    {"event19_hud", "contrast"}, {"event20_start", "contrast"}, {"event20_hud", "contrast"},
    {"event21_hud", "contrast"}, {"event22_hud", "contrast"}, {"event23_start", "contrast"},
    {"event23_hud", "contrast"}, {"event24_start", "contrast"}, {"event24_hud", "contrast"},
    {"event25_start", "contrast"}, {"event25_hud", "contrast"}, {"event26_start", "contrast"},
    {"event26_hud", "contrast"}, {"event27_start", "contrast"}, {"event27_hud", "contrast"},
    {"event28_start", "contrast"}, {"event28_hud", "contrast"}, {"event29_start", "contrast"},
    {"event29_hud", "contrast"}, {"event30_hud", "contrast"},
    // The creator's name, sex and points on their fields' top edges, as the
    // save slots' names and the ready-to-compete values.
    {"creator", "label"},
};

bool IsExpected(const std::string& screen, const std::string& kind) {
    return std::any_of(std::begin(kExpected), std::end(kExpected),
                       [&](const Expected& e) { return screen == e.screen && kind == e.kind; });
}

// ---------------------------------------------------------------------------
// Walks: an input script with a name for each shot it takes.

class Walk {
public:
    explicit Walk(ScreenSize size) : m_size(size), m_k(size.width / 640.0) {}
    // Layout points (640 x 480) to the screen's pixels.
    void Click(int x, int y) { m_s.Click(Px(x), Px(y)); }
    void Button(int x, int y) { Click(x + 20, y + 12); }
    void Move(int x, int y) { m_s.Move(Px(x), Px(y)); }
    // The mouse to the top-left corner, away from the controls.
    void Park() { m_s.Home(); }
    void Wait(const std::string& line, const std::string& keys = "") {
        m_s.Raw((keys.empty() ? "" : "keys=" + keys + " ") + "wait=" + line);
    }
    void Idle(int ticks) { m_s.Idle(ticks); }
    void Key(const std::string& key) { m_s.Key(key); }
    void Raw(const std::string& line) { m_s.Raw(line); }
    void Press() { m_s.Press(); }
    // A shot of the screen, named "<screen>_<width>".
    void Shot(const std::string& screen) {
        m_s.Key("INSERT");
        m_names.push_back(screen);
    }
    // The mouse parked, the screen settled, a shot.
    void Rest(const std::string& screen, int settle = 4) {
        Park();
        Idle(settle);
        Shot(screen);
    }
    // The mouse over a control with a hover look, a shot.
    void Hover(const std::string& screen, int x, int y) {
        Move(x, y);
        Idle(3);
        Shot(screen + "_hover");
        Park();
    }
    const std::string& Text() const { return m_s.Text(); }
    const std::vector<std::string>& Names() const { return m_names; }
    ScreenSize Size() const { return m_size; }

private:
    int Px(int v) const { return static_cast<int>(std::lround(v * m_k)); }
    ScreenSize m_size;
    double m_k;
    testsupport::ScriptBuilder m_s;
    std::vector<std::string> m_names;
};

void Folder(const std::string& script, ScreenSize size) {
    runtest::PrepareFolder(script);
    testsupport::WriteFile("system.cfg", "ScrWd: " + std::to_string(size.width) + "\nScrHg: " +
                                             std::to_string(size.height) + "\nFullScreen: 0\nEND\n");
}

// Copies the run's shots and lists into the build folder under their
// names, checks each, and fails on every fault not expected.
void CheckShots(const Walk& walk, const std::string& walkName, const std::string& log) {
    const ScreenSize size = walk.Size();
    std::filesystem::create_directories(READABLE_SHOTS_DIR);
    testsupport::WriteFile(std::string(READABLE_SHOTS_DIR) + "/" + walkName + "_" + std::to_string(size.width) + ".log",
                           log);
    const std::vector<std::string> shots = runtest::Screenshots();
    EXPECT_EQ(shots.size(), walk.Names().size()) << "shots taken";
    static const Marks marks = ReadMarks();
    EXPECT_FALSE(marks.empty()) << "the kit's kitmarks.txt";
    const std::filesystem::path keep(READABLE_SHOTS_DIR);
    std::error_code ec;
    std::filesystem::create_directories(keep, ec);
    std::map<std::string, std::set<std::string>> seen;  // screen -> kinds
    for (size_t i = 0; i < std::min(shots.size(), walk.Names().size()); ++i) {
        const std::string& screen = walk.Names()[i];
        const std::string name = screen + "_" + std::to_string(size.width);
        const std::string list = shots[i].substr(0, shots[i].size() - 4) + ".txt";
        std::filesystem::copy_file(shots[i], keep / (name + ".tga"), std::filesystem::copy_options::overwrite_existing,
                                   ec);
        std::filesystem::copy_file(list, keep / (name + ".txt"), std::filesystem::copy_options::overwrite_existing, ec);
        const runtest::Tga shot = runtest::ReadTga(runtest::Read(shots[i]));
        EXPECT_EQ(shot.width, size.width) << name;
        const Frame frame = ReadFrame(list);
        for (const Fault& f : Check(frame, shot, size, marks)) {
            const std::string base = screen.substr(0, screen.rfind("_hover") == std::string::npos ? screen.size()
                                                                                                  : screen.rfind("_hover"));
            if (IsExpected(base, f.kind)) {
                if (seen[base].insert(f.kind).second)
                    std::printf("expected fault on %s (%s): %s\n", name.c_str(), f.kind.c_str(), f.what.c_str());
            } else {
                ADD_FAILURE() << name << " (" << f.kind << "): " << f.what;
            }
        }
    }
    // Entries of the screens shot here that no shot shows any more: mended.
    for (const Expected& e : kExpected) {
        const bool shot = std::find(walk.Names().begin(), walk.Names().end(), e.screen) != walk.Names().end();
        if (shot && !seen[e.screen].count(e.kind))
            std::printf("expected fault no longer seen: %s (%s)\n", e.screen, e.kind);
    }
}

GameProcess* StartGame(const std::string& program, const std::vector<std::string>& args, const std::string& lock,
                 const std::vector<std::string>& env) {
    std::vector<std::string> all = {"VELMORA_TEST_DRAW_EVERY=8", "VELMORA_SHOT_TEXTS=1"};
    all.insert(all.end(), env.begin(), env.end());
    std::filesystem::create_directories(lock);
    return new GameProcess(program, args, lock, all);
}

class ReadableScreens : public ::testing::TestWithParam<ScreenSize> {
protected:
    testsupport::ScopedTempDir dir;
};

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) { return std::to_string(info.param.width); }

// ---------------------------------------------------------------------------
// The game's menus: the main menu and its modes; the competition's team
// screen, events menu, medal table and ready-to-compete screen with the
// options popup, the save and load dialogs; the career's creator, athlete,
// doctor, trainer and calendar with its bubbles and a competition day; free
// play and its popup with the key redefinition; multiplayer, the tutorial
// picker and a tutorial, the credits, the options screen with its help and
// message box, the replays list with a damaged replay, the exit box.
std::string MenusWalk(Walk& w) {
    // A screen opened: its log line, its curtain gone, the mouse away.
    const auto open = [&](const char* screen) {
        w.Wait(std::string("screen: ") + screen);
        w.Idle(10);
        w.Park();
    };
    const auto next = [&] {
        w.Click(440, 251);
        w.Idle(12);
    };
    // A popup closed: the screen under it again, without a new start.
    const auto back = [&] {
        w.Idle(10);
        w.Park();
    };
    const auto ball = [&] { w.Click(328, 251); };
    w.Idle(5);
    w.Key("RETURN");
    open("Init_MainMenu");
    w.Rest("mainmenu_competition");
    w.Hover("mainmenu", 440, 251);
    const char* const modes[] = {"career", "freeplay", "multiplayer", "tutorial", "credits", "options", "replays"};
    for (const char* mode : modes) {
        next();
        w.Rest(std::string("mainmenu_") + mode);
    }
    next();  // round to the competition
    // The competition: the team screen, its popup and the load dialog.
    ball();
    open("Init_TeamMenu");
    w.Rest("team");
    w.Hover("team", 581 + 20, 424 + 12);
    // The options popup (its button at 409, 423), its load (y 334) or save
    // (y 361) dialog, closed with its Close button and Escape.
    const auto popupAndDialog = [&](const std::string& screen, int dialogY, const char* dialog) {
        w.Button(409, 423);
        open("Init_MConfiguracion");
        w.Rest("popup_" + screen);
        w.Button(260, dialogY);
        open("Init_Grabar");
        w.Rest(dialog);
        w.Button(319, 345);
        w.Idle(5);
        w.Key("ESCAPE");
        back();
    };
    popupAndDialog("team", 334, "load");
    // The events menu, its popup and the save dialog, the medal table, the
    // ready-to-compete screen, the leave box.
    w.Button(581, 424);
    open("Init_PruebaMenu");
    w.Rest("events");
    popupAndDialog("events", 361, "save");
    w.Button(40, 293);
    open("Init_Medallero");
    w.Rest("medals");
    w.Key("ESCAPE");
    back();
    w.Button(581, 424);
    open("Init_CorrectoMenu");
    w.Rest("ready");
    w.Key("ESCAPE");
    open("Init_PruebaMenu");
    w.Button(462, 423);
    open("Init_Abort");
    w.Rest("leave");
    w.Key("RETURN");
    open("Init_MainMenu");
    // The career: the creator, the athlete screen and its popup, the doctor,
    // the trainer, the calendar with its bubble and a competition day.
    next();
    ball();
    open("Init_Creador");
    w.Rest("creator");
    w.Button(580, 427);
    open("Init_Atletas");
    w.Rest("athlete");
    w.Hover("athlete", 175 + 20, 452 + 12);
    w.Button(400, 433);
    open("Init_MConfiguracion");
    w.Rest("popup_career");
    w.Key("ESCAPE");
    back();
    w.Button(175, 452);
    open("Init_Medico");
    w.Rest("doctor");
    w.Button(265, 452);
    open("Init_Entrenador");
    w.Rest("trainer");
    w.Button(355, 452);
    open("Init_Manager");
    w.Rest("calendar");
    w.Click(561, 446);
    w.Wait("bubble: manager 3");
    w.Rest("bubble");
    w.Press();
    w.Park();
    w.Idle(3);
    w.Click(596, 189);  // January's first competition
    w.Park();
    w.Click(598, 446);  // the clock, fast, to its day
    w.Wait("bubble: manager 1");
    w.Rest("bubble_day");
    w.Press();
    w.Wait("screen: Initvelocidad");
    w.Idle(20);
    w.Shot("career_race");
    w.Wait("screen: Init_Atletas", "ESCAPE");
    w.Idle(10);
    w.Park();
    w.Button(444, 432);
    open("Init_Abort");
    w.Key("RETURN");
    open("Init_MainMenu");
    // Free play, its popup and the key redefinition.
    next();
    ball();
    open("Init_FreePlay1");
    w.Rest("freeplay");
    w.Click(429, 439);
    open("Init_MConfiguracion");
    w.Rest("popup_freeplay");
    w.Click(320, 314);
    open("Init_Redefinir");
    w.Rest("redefine");
    w.Key("ESCAPE");
    w.Idle(5);
    w.Key("ESCAPE");
    back();
    w.Key("ESCAPE");
    open("Init_MainMenu");
    // Multiplayer.
    next();
    ball();
    open("Init_SelectPlayers");
    w.Rest("multiplayer");
    w.Key("ESCAPE");
    open("Init_MainMenu");
    // The tutorial picker and swimming's first caption.
    next();
    ball();
    open("Init_TutorialMenu");
    w.Rest("tutorials");
    w.Button(514, 367);
    w.Wait("screen: Initnatacion");
    w.Idle(20);
    w.Shot("tutorial");
    w.Key("ESCAPE");
    open("Init_TutorialMenu");
    w.Key("ESCAPE");
    open("Init_MainMenu");
    // The credits.
    next();
    ball();
    open("Init_Creditos");
    w.Idle(240);  // the credits roll up into the window
    w.Rest("credits");
    w.Key("ESCAPE");
    open("Init_MainMenu");
    // The options screen, its help and a message box.
    next();
    ball();
    open("Init_Configuracion");
    w.Rest("options");
    w.Key("F1");
    open("Init_ConfiguracionHelp");
    w.Rest("options_help");
    w.Key("ESCAPE");
    w.Idle(5);
    w.Park();
    w.Click(354, 155);
    open("Init_ConfiguracionMensaje");
    w.Rest("options_message");
    w.Press();
    w.Idle(5);
    w.Park();
    w.Key("ESCAPE");
    open("Init_MainMenu");
    // The replays list with a damaged replay, its refusal.
    next();
    ball();
    open("Init_Repeticiones");
    w.Rest("replays");
    w.Button(578, 424);
    w.Wait("screen: Init_PruebaNoDisponible|screen: Init_MessageBox");
    w.Idle(5);
    w.Rest("replay_refused");
    w.Key("RETURN");
    open("Init_Repeticiones");
    w.Key("ESCAPE");
    open("Init_MainMenu");
    w.Key("ESCAPE");
    open("Init_Exit");
    w.Rest("exit");
    w.Key("RETURN");
    w.Idle(10);
    return w.Text();
}

TEST_P(ReadableScreens, TheMenus) {
    Walk w(GetParam());
    Folder(MenusWalk(w), GetParam());
    std::filesystem::create_directory("rep");
    std::vector<uint8_t> replay(64 + 32, 0);  // a replay whose body is cut short
    std::memcpy(replay.data(), "50 M FREESTYLE 22.10", 20);
    const int32_t event = 19;
    std::memcpy(replay.data() + 52, &event, sizeof event);
    ASSERT_TRUE(testsupport::WriteFile("rep/rep00000.sav", replay));
    std::unique_ptr<GameProcess> game(
        StartGame(VELMORA_BIN, {"--input-script", "script.txt"}, dir.Path() + "/lock", {"VELMORA_TEST_MODE=1"}));
    EXPECT_EQ(game->Wait(900), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"screen: Init_TeamMenu", "screen: Init_CorrectoMenu", "screen: Init_Medico",
                                      "bubble: manager 1", "screen: Init_Redefinir", "screen: Initnatacion",
                                      "screen: Init_ConfiguracionMensaje", "screen: Init_Exit", "Q7App: shutdown"}))
        << game->Log();
    CheckShots(w, "menus", game->Log());
}

// ---------------------------------------------------------------------------
// Every event in free play from the harness's launcher: its start and, a
// few seconds on, its HUD.
TEST_P(ReadableScreens, EveryEventsStartAndHud) {
    Walk w(GetParam());
    std::string list;
    for (int e = 0; e < 31; ++e) {
        list += (e ? "+" : "") + std::to_string(e);
        w.Idle(3);
        w.Key("RETURN");
        w.Wait("TestLauncher: starting event " + std::to_string(e));
        w.Idle(12);
        w.Shot("event" + std::to_string(e) + "_start");
        for (int i = 0; i < 3; ++i) {
            w.Idle(20);
            w.Key("V");
        }
        w.Idle(60);
        w.Shot("event" + std::to_string(e) + "_hud");
        w.Wait("TestLauncher: back", "ESCAPE");
    }
    w.Idle(3);
    w.Key("ESCAPE");
    w.Idle(5);
    Folder(w.Text(), GetParam());
    std::unique_ptr<GameProcess> game(StartGame(VELMORA_HARNESS_BIN,
                                          {"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
                                          dir.Path() + "/lock", {"VELMORA_TEST_START=" + list + ",2,0,0"}));
    EXPECT_EQ(game->Wait(1200), 1) << game->Log();
    CheckShots(w, "events", game->Log());
}

// ---------------------------------------------------------------------------
// The results of a race (with the podium), of a field event and of a target
// event, from the launcher; at 1024 x 768 the race's replay in the viewer.
TEST_P(ReadableScreens, ResultsPodiumAndReplay) {
    const ScreenSize size = GetParam();
    Walk w(size);
    w.Idle(5);
    w.Key("RETURN");
    for (int i = 0; i < 12; ++i) {
        w.Idle(19);
        w.Key("V");
    }
    w.Raw("wait=race: gun after");
    for (int t = 0; t < 450; ++t) w.Raw(std::string("keys=") + (t % 2 ? "B" : "C"));
    w.Wait("screen: Initpodium", "ESCAPE");
    w.Idle(60);
    w.Shot("podium");
    w.Wait("screen: Init_ResCarreras", "ESCAPE");
    w.Idle(30);
    w.Shot("results_race");
    w.Wait("TestLauncher: back", "ESCAPE");
    w.Idle(5);
    w.Key("RETURN");
    w.Raw("keys=C keys=B keys=C keys=B keys=V wait=screen: Init_ResSaltos");
    w.Idle(30);
    w.Shot("results_field");
    w.Wait("TestLauncher: back", "ESCAPE");
    w.Idle(5);
    w.Key("RETURN");
    w.Wait("screen: Init_ResSaltos", "ESCAPE");  // the test event stands in for archery
    w.Idle(30);
    w.Shot("results_target");
    w.Wait("TestLauncher: back", "ESCAPE");
    w.Idle(5);
    w.Key("ESCAPE");
    w.Idle(5);
    Folder(w.Text(), size);
    std::string archery = "[EVENTO]\nPRUEBAS=28\nTICKS=30\nESCAPE=0\n";
    for (int slot = 0; slot < 8; ++slot)
        archery += "[SLOT" + std::to_string(slot) + "]\nMARCAS=" + std::to_string(60 + slot) + ",0," +
                   std::to_string(150 - slot * 3) + "\n";
    ASSERT_TRUE(testsupport::WriteFile("testevent.ini", archery));
    std::filesystem::remove_all("rep");
    std::unique_ptr<GameProcess> game(StartGame(VELMORA_HARNESS_BIN,
                                          {"--harness", "launcher", "--test-mode", "--input-script", "script.txt"},
                                          dir.Path() + "/lock",
                                          {"VELMORA_TEST_START=0+9+28,0,1,0", "VELMORA_TEST_EVENT=testevent.ini"}));
    EXPECT_EQ(game->Wait(900), 1) << game->Log();
    EXPECT_TRUE(InOrder(game->Log(), {"race: gun", "screen: Init_ResCarreras", "screen: Init_ResSaltos"}))
        << game->Log();
    CheckShots(w, "results", game->Log());
    if (size.width != 1024) return;
    // The race's replay from the replays screen (mode 7) in the game.
    Walk r(size);
    r.Idle(5);
    r.Key("RETURN");
    r.Wait("screen: Init_MainMenu");
    r.Idle(3);
    r.Park();
    for (int i = 0; i < 7; ++i) r.Click(440, 251);
    r.Click(328, 251);
    r.Wait("screen: Init_Repeticiones");
    r.Idle(3);
    r.Park();
    r.Button(578, 424);
    r.Wait("screen: Initvelocidad");
    r.Idle(150);
    r.Shot("replay_viewer");
    r.Key("ESCAPE");
    r.Wait("screen: Init_Repeticiones");
    r.Key("ESCAPE");
    r.Wait("screen: Init_MainMenu");
    r.Key("ESCAPE");
    r.Idle(3);
    r.Key("RETURN");
    r.Idle(10);
    std::filesystem::remove_all("screenshots");
    Folder(r.Text(), size);
    std::unique_ptr<GameProcess> viewer(
        StartGame(VELMORA_BIN, {"--input-script", "script.txt"}, dir.Path() + "/lock", {"VELMORA_TEST_MODE=1"}));
    EXPECT_EQ(viewer->Wait(300), 1) << viewer->Log();
    EXPECT_TRUE(InOrder(viewer->Log(), {"screen: Init_Repeticiones", "screen: Initvelocidad", "Q7App: shutdown"}))
        << viewer->Log();
    CheckShots(r, "replay", viewer->Log());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadableScreens, ::testing::ValuesIn(kSizes), SizeName);

// The checks themselves on small frames: what a player would call a fault
// is one, and what reads well is not.
TEST(ReadableScreensCheck, FindsWhatAPlayerCannotRead) {
    runtest::Tga shot;
    shot.width = 800;
    shot.height = 600;
    shot.pixels.assign(800 * 600 * 4, 0);  // black
    for (size_t i = 0; i < shot.pixels.size(); i += 4) shot.pixels[i + 3] = 255;
    Marks marks;
    marks["m/pic.bmp"] = {{'L', {10, 10, 40, 10}}, {'E', {0, 0, 100, 2}}, {'B', {60, 20, 20, 20}}};
    // Each text's ink: every other column of the middle half of its rows.
    const auto paint = [&](const Frame& f) {
        for (size_t i = 0; i < shot.pixels.size(); i += 4) shot.pixels[i] = shot.pixels[i + 1] = shot.pixels[i + 2] = 0;
        for (const ShownText& t : f.texts)
            for (int y = t.box.y + t.box.h / 4; y < t.box.y + t.box.h * 3 / 4; ++y)
                for (int x = t.box.x; x < std::min(800, t.box.x + t.box.w); x += 2) {
                    uint8_t* p = &shot.pixels[(static_cast<size_t>(599 - y) * 800 + x) * 4];
                    p[0] = static_cast<uint8_t>(t.colour >> 16);
                    p[1] = static_cast<uint8_t>(t.colour >> 8);
                    p[2] = static_cast<uint8_t>(t.colour);
                }
    };
    const auto kinds = [&](const Frame& f) {
        paint(f);
        std::multiset<std::string> k;
        for (const Fault& fault : Check(f, shot, {800, 600}, marks)) k.insert(fault.kind);
        return k;
    };
    const ShownPicture pic{{100, 100, 200, 100}, 100, 50, "m/pic.bmp", 0};  // drawn twice the size
    struct Case {
        const char* name;
        ShownText text;
        std::multiset<std::string> want;
    };
    const Case cases[] = {
        {"white 14 px on black", {{400, 400, 60, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "fine", 1}, {}},
        {"tiny", {{400, 400, 30, 9}, {0, 0, -1, -1}, 0xffffffffu, 9, "tiny", 1}, {"small"}},
        {"dark grey on black", {{400, 400, 60, 14}, {0, 0, -1, -1}, 0xff404040u, 14, "grey", 1}, {"contrast"}},
        {"off the right", {{780, 400, 60, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "off", 1}, {"off"}},
        {"cut by its box", {{400, 400, 60, 14}, {400, 400, 30, 14}, 0xffffffffu, 14, "cut", 1}, {"cut"}},
        // The label's ink at 120..200, 120..140 on the screen.
        {"over the picture's label", {{130, 118, 40, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "on", 1}, {"label"}},
        {"on the picture's top edge", {{200, 96, 40, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "edge", 1}, {"label"}},
        {"inside the picture clear of both", {{200, 160, 40, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "in", 1}, {}},
    };
    for (const Case& c : cases) {
        Frame f;
        f.pictures = {pic};
        f.texts = {c.text};
        EXPECT_EQ(kinds(f), c.want) << c.name;
    }
    // Two texts over each other; a shadow a pixel off is no fault.
    Frame two;
    two.texts = {{{400, 400, 60, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "one", 0},
                 {{420, 405, 60, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "two", 1},
                 {{401, 451, 60, 14}, {0, 0, -1, -1}, 0xff000000u, 14, "shade", 2},
                 {{400, 450, 60, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "shade", 3}};
    EXPECT_EQ(kinds(two), (std::multiset<std::string>{"overlap"}));
    // Controls: one drawn at rest on black (flat: nothing drawn into the
    // shot), one only stamped into the picture, one shown nowhere.
    Frame controls;
    controls.pictures = {pic};
    controls.controls = {{{500, 500, 40, 20}, 0, true, "drawn", 1},
                         {{220, 140, 40, 40}, 0, false, "stamped", 2},
                         {{600, 500, 40, 20}, 0, false, "hover only", 3}};
    controls.texts = {{{220, 150, 40, 20}, {0, 0, -1, -1}, 0xff00c800u, 20, "button", 1}};  // green on black
    EXPECT_EQ(kinds(controls), (std::multiset<std::string>{"flat", "hidden"}));
    // A message box says how it closes.
    Frame box;
    box.messages = {"Not saved."};
    EXPECT_EQ(kinds(box), (std::multiset<std::string>{"hint"}));
    box.texts = {{{300, 300, 120, 14}, {0, 0, -1, -1}, 0xffffffffu, 14, "Escape or a click: close", 1}};
    EXPECT_EQ(kinds(box), (std::multiset<std::string>{}));
    EXPECT_NEAR(Contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
}

}  // namespace

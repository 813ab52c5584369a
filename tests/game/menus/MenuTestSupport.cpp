/*
 * Runs the menu system on input that a test sets by hand, with no real devices. SetUp writes the
 * data, installs the fake input and opens the menus; TearDown closes them and resets shared
 * globals. The mouse and key helpers change the fake's state and then run whole game frames, so a
 * change arrives the way real input would. The label helpers read the menu tree at the current
 * level and compare where each text stands with its box and with the background picture.
 */
#include "tests/game/menus/MenuTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/pictures/Q7Bitmap.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "platform/test_mode.h"
#include "tools/fixtures/MenuKit.h"

platform::InputRead FakeInput::ReadKeyboard(uint8_t out[256]) {
    std::memcpy(out, keys, 256);
    return platform::InputRead::Ok;
}

platform::InputRead FakeInput::ReadMouse(platform::MouseInput* out) {
    *out = mouse;
    // Movement is relative and must count once; left in place, it would be applied again on every
    // tick. Buttons are kept, so they stay held until the test releases them.
    mouse.dx = mouse.dy = 0;
    return platform::InputRead::Ok;
}

platform::InputRead FakeInput::ReadJoystick(platform::JoystickInput* joystick) {
    *joystick = platform::JoystickInput();
    return platform::InputRead::Ok;
}

bool FakeInput::LastChar(int* c) const {
    *c = typed;
    return true;
}

void MenuTest::WriteData() { ASSERT_TRUE(fixtures::WriteMenuKit("", false)); }

void MenuTest::SetUp() {
    platform::EnableTestMode();
    // A failed ASSERT inside WriteData only leaves WriteData, so it has to be checked here to stop
    // SetUp too.
    ASSERT_NO_FATAL_FAILURE(WriteData());
    // At scale 1 and 640 x 480, layout coordinates and screen pixels are the same numbers.
    g_fEscalaX = g_fEscalaY = 1.0f;
    g_iScrWd = 640;
    g_iScrHg = 480;
    auto fake = std::make_unique<FakeInput>();
    // The plain pointer is taken before the move hands the fake over to g_pInput. It must not be
    // used after TearDown deletes g_pInput.
    input = fake.get();
    g_pInput = new CDirectInput;
    g_pInput->Init(std::move(fake));
    g_pInput->SetMode(INPUT_MODE_MOUSE);
    g_iNMenu = 0;
    g_bHelpBoxOpen = 0;
    g_bCortina = 0;
    g_nResoluciones = 5;
    const char* const names[5] = {"640x480", "800x600", "1024x768", "1280x1024", "1600x1200"};
    for (int i = 0; i < 5; ++i) std::snprintf(g_aszResoluciones[i], sizeof g_aszResoluciones[i], "%s", names[i]);
    SetTickRate(60);
    g_iNextTick = 0;
    GOpenMenu();
}

void MenuTest::TearDown() {
    // The menus close first, while the input object still exists.
    GEndMenu();
    g_iNMenu = 0;
    g_bHelpBoxOpen = 0;
    g_bCursor = 1;
    g_pfnInit = nullptr;
    g_pfnLoop = nullptr;
    g_pfnEnd = nullptr;
    g_bSalir = 0;
    delete g_pInput;
    g_pInput = nullptr;
}

void MenuTest::Tick(int passes) {
    for (int i = 0; i < passes; ++i) GameFrame();
}

void MenuTest::MoveTo(int x, int y) {
    // The fake reports steps, not positions, so the distance from the current place is sent: from
    // 300 to 310 is 10. A target outside the mouse area ends at its edge.
    input->mouse.dx = x - g_iMouseX;
    input->mouse.dy = y - g_iMouseY;
    Tick();
}

// Takes three ticks: move, press and release. The release tick lets a following Click count as a
// new press.
void MenuTest::Click(int x, int y) {
    MoveTo(x, y);
    input->mouse.buttons = 1;
    Tick();
    input->mouse.buttons = 0;
    Tick();
}

void MenuTest::Press(int code) {
    // The high bit marks a key as down, as in DirectInput. The code must be within 0 to 255.
    input->keys[code] = 0x80;
    Tick();
    input->keys[code] = 0;
    Tick();
}

std::vector<CTextMenu*> MenuTest::Labels() const {
    std::vector<CTextMenu*> labels;
    for (CMenuObject* child : MenuChildren())
        if (auto* label = dynamic_cast<CTextMenu*>(child); label && label->m_iLevel == g_iNMenu) labels.push_back(label);
    return labels;
}

// Needs the exact top-left corner of the label; if two share it, the first in tree order is
// returned.
std::string MenuTest::LabelTextAt(int x, int y) const {
    for (CTextMenu* label : Labels())
        if (label->m_iX0 == x && label->m_iY0 == y) return std::string(label->m_pszBound);
    return "none";
}

void FakeFontMetrics(CQ7Font* font, int advance, int lineHeight) {
    // Every glyph gets the same advance, so text widths no longer depend on which letters are
    // used.
    for (Q7Glyph& g : font->m_Glyphs) {
        g.width = static_cast<float>(advance);
        g.advance = static_cast<float>(advance);
    }
    font->m_iLineHeight = lineHeight;
}

const std::vector<CMenuObject*>& MenuChildren() {
    // Static, so the returned reference stays valid when the menus are closed and there is no
    // window to ask.
    static const std::vector<CMenuObject*> kNone;
    return g_pMenuWindow ? g_pMenuWindow->Children() : kNone;
}

namespace {

// Where a label's text stands at 640 x 480, as its Draw places it: the
// line from its left end and top, its advance width and line height.
struct PlacedText {
    int x, y, w, h;
};

PlacedText PlaceOf(const CTextMenu& label) {
    CQ7Font* font = label.m_pFont ? label.m_pFont->m_pFont : nullptr;
    const char* text = label.m_pszBound ? label.m_pszBound : "";
    const TextBoxPlacement p = DrawTextBox_Place(0, 0, label.m_iX0, label.m_iY0, label.m_iX1 - label.m_iX0,
                                                 label.m_iY1 - label.m_iY0, text, label.m_iAlignment, font);
    // Without a font the size is 0 x 0, which the height check in CheckLabelsOnPlainGround then
    // reports.
    if (!p.font) return {p.drawX, p.drawY, 0, 0};
    return {p.drawX, p.drawY, static_cast<int>(static_cast<float>(Q7Text_GetWidth(text, p.font)) * p.scale),
            static_cast<int>(static_cast<float>(p.font->m_iLineHeight) * p.scale)};
}

// The first sharp change between neighbouring pixels of the background
// inside the box (a heading's letter, a frame's line), or "".
std::string EdgeUnder(const Bitmap& background, PlacedText box) {
    constexpr int kSharp = 40;  // per channel; stripes and gradients stay well below
    const int width = static_cast<int>(background.m_uWidth), height = static_cast<int>(background.m_uHeight);
    // Any text other than "" fails the caller's comparison, so a background that cannot be read is
    // not taken for a plain one.
    if (background.m_uBitsPerPixel != 24 || !background.m_pPixels) return "no 24-bit background";
    auto at = [&](int x, int y) { return background.m_pPixels + (static_cast<size_t>(y) * width + x) * 3; };
    // The box is cut to the picture, so reads stay inside the pixels; a box wholly outside leaves
    // nothing to compare and gives "".
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, width), y1 = std::min(box.y + box.h, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                // Both pixels of a pair must lie in the box, so a frame line just outside it does
                // not count.
                if (nx >= x1 || ny >= y1) continue;
                const uint8_t *a = at(x, y), *b = at(nx, ny);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(a[c] - b[c]) > kSharp)
                        return "at " + std::to_string(nx) + "," + std::to_string(ny);
            }
    return "";
}

}  // namespace

// Returns how many labels had text, so a caller can tell a clean result from a screen with nothing
// to check.
size_t MenuTest::CheckLabelsOnPlainGround(const Bitmap& background) const {
    size_t shown = 0;
    for (CTextMenu* label : Labels()) {
        if (!label->m_pszBound || !label->m_pszBound[0]) continue;
        ++shown;
        const PlacedText t = PlaceOf(*label);
        EXPECT_GT(t.h, 0) << label->m_pszBound;
        EXPECT_TRUE(t.x >= label->m_iX0 && t.x + t.w <= label->m_iX1) << label->m_pszBound << " cut";
        EXPECT_EQ(EdgeUnder(background, t), "") << "\"" << label->m_pszBound << "\" at " << t.x << "," << t.y;
    }
    return shown;
}

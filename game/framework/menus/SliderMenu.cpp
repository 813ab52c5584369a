/*
 * Turns a held mouse button over a picture into a percentage and shows it by clipping the
 * picture's right part. Changes go to m_iValue; Update copies it to m_iShownValue, which GetValue
 * and the drawing read.
 */
#include "game/framework/menus/SliderMenu.h"

#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7GLState.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/AutoHelp.h"

namespace {

int Percent(int v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

}  // namespace

CSliderMenu::CSliderMenu(int flags, int x, int y, const char* picture, CQ7Pack* archive) {
    m_iFlags = flags;
    m_Picture.Load(picture, archive, 0);
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + m_Picture.m_iWidth;
    m_iY1 = y + m_Picture.m_iHeight;
}

void CSliderMenu::SetValue(int value) { m_iValue = Percent(value); }

// Steps from the shown value, so two calls of +10 at 50 before an Update give 60.
void CSliderMenu::AddValue(int delta) { m_iValue = Percent(m_iShownValue + delta); }

void CSliderMenu::Update() {
    const bool inside = Contains(g_iMouseX, g_iMouseY);
    if (inside) Menu_WantTooltip(m_szAutoHelp);
    // The width test prevents a division by zero. In a picture 200 wide, 50 points from the left
    // give 25.
    if (!(m_iFlags & MENU_NO_MOUSE) && inside && g_iMouseButtons != 0 && m_Picture.m_iWidth > 0)
        m_iValue = (g_iMouseX - m_iX0) * 100 / m_Picture.m_iWidth;
    m_iShownValue = m_iValue;
}

// Width 200 at value 50 and scale 1.25 gives 126; value 0 still leaves one pixel.
int CSliderMenu::RevealWidth() const {
    return static_cast<int>(static_cast<float>(m_Picture.m_iWidth) * static_cast<float>(m_iShownValue) * 0.01f *
                            g_fEscalaX) +
           1;
}

void CSliderMenu::Draw(int, int, int, int) {
    Q7GL_SetScissor(static_cast<int>(static_cast<float>(m_iX0) * g_fEscalaX),
                    static_cast<int>(g_iScrHg) - static_cast<int>(static_cast<float>(m_iY1) * g_fEscalaY),
                    RevealWidth(), static_cast<int>(static_cast<float>(m_iY1 - m_iY0) * g_fEscalaY) + 1);
    Q7GL_EnableScissor(true);
    m_Picture.Draw(m_iX, m_iY);
    // Left on, the scissor would clip whatever is drawn next.
    Q7GL_EnableScissor(false);
}

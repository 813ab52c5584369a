#include "game/framework/menus/TextBoxMenu.h"

#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/MenuFont.h"

CTextBoxMenu::CTextBoxMenu(int flags, int x, int y, int width, int, const char* text, CMenuFont* font)
    : m_pFont(font) {
    m_iFlags = flags;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + width;
    SetText(text);
}

void CTextBoxMenu::SetText(const char* text) {
    m_Lines.clear();
    m_szAutoHelp[0] = '\0';
    Layout(text ? text : "");
    const int lineHeight = m_pFont ? m_pFont->m_iLineHeight : 0;
    m_iY1 = m_iY0 + LineCount() * lineHeight;
}

void CTextBoxMenu::AddLine(const std::string& line) {
    if (LineCount() < kMaxLines) m_Lines.push_back(line);
}

// Words keep the blank in front of them; a line breaks before the first word
// that does not fit, and that word starts the next line without its blank
// (the last word of a paragraph too). A word wider than the box stands alone
// on its line (clipped when drawn).
void CTextBoxMenu::Layout(const char* text) {
    const int width = m_iX1 - m_iX0;
    std::string buffer;
    size_t pos = 0;
    while (text[pos] != '\0' && LineCount() < kMaxLines) {
        size_t end = pos;
        if (text[end] == ' ') ++end;
        while (text[end] != '\0' && text[end] != ' ' && text[end] != '@') ++end;
        const std::string word(text + pos, end - pos);
        const bool fits = !m_pFont || m_pFont->TextWidth((buffer + word).c_str()) <= width;
        if (!buffer.empty() && !word.empty() && !fits) {
            AddLine(buffer);
            buffer = word[0] == ' ' ? word.substr(1) : word;
        } else {
            buffer += word;
        }
        pos = end;
        if (text[end] == '@') {
            AddLine(buffer);
            AddLine(std::string());
            buffer.clear();
            ++pos;
        }
    }
    if (!buffer.empty()) AddLine(buffer);
}

void CTextBoxMenu::Update() {
    if (Contains(g_iMouseX, g_iMouseY)) Menu_WantTooltip(m_szAutoHelp);
}

void CTextBoxMenu::Draw(int, int, int, int) {
    if (!m_pFont) return;
    const int lineHeight = m_pFont->m_iLineHeight;
    for (int i = 0; i < LineCount(); ++i)
        m_pFont->DrawText(0, i * lineHeight, m_iX, m_iY, m_iX1 - m_iX0, m_iY1 - m_iY0, m_Lines[static_cast<size_t>(i)].c_str(),
                          4, kMenuWhite);
}

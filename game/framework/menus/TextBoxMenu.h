#pragma once
// A multi-line text box: the text is wrapped to the box's width once, when
// it is set ("@" ends a paragraph and leaves a blank line), and drawn left
// aligned line under line.
#include <string>
#include <vector>

#include "game/framework/menus/MenuObject.h"

class CMenuFont;

class CTextBoxMenu : public CMenuObject {
public:
    static constexpr int kMaxLines = 256;

    CTextBoxMenu(int flags, int x, int y, int width, int ignored, const char* text, CMenuFont* font);
    void SetText(const char* text);
    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    const std::string& Line(int i) const { return m_Lines[static_cast<size_t>(i)]; }

    void Redraw() override { Draw(m_iX0, m_iY0, m_iX1, m_iY1); }
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;

    CMenuFont* m_pFont = nullptr;  // not owned

private:
    void Layout(const char* text);
    void AddLine(const std::string& line);

    std::vector<std::string> m_Lines;
};

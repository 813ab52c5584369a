/*
 * Collects, frame by frame, what was drawn or offered on screen and turns it into lines of text.
 * The Add functions append to one shared vector while recording is on, so entries keep the order
 * of the calls. BeginFrame empties that vector, so the results have to be read before the next
 * frame begins. Text only formats what is held and can be called repeatedly.
 */
#include "engine/draw2d/Q7TextRecord.h"

#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/gl/Q7GLState.h"

namespace {

bool g_on = false;
std::vector<Q7TextRecordEntry> g_entries;
// Once this many entries are held, further ones are dropped until the list is cleared.
constexpr size_t kMostEntries = 4096;

// Either break character counts on its own: "a\nb" gives 2, an empty string 1.
int Lines(const char* text) {
    int lines = 1;
    for (const char* c = text; *c; ++c) lines += *c == '\n' || *c == '\r';
    return lines;
}

Q7TextRecordEntry Boxed(Q7RecordKind kind, int x, int y, int w, int h, const std::string& name) {
    Q7TextRecordEntry e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    // The dash keeps the last field of the printed line from being empty.
    e.text = name.empty() ? "-" : name;
    return e;
}

}  // namespace

void Q7TextRecord_Enable(bool on) {
    g_on = on;
    // Switching either way drops what was recorded so far.
    g_entries.clear();
}

bool Q7TextRecord_Enabled() { return g_on; }

void Q7TextRecord_BeginFrame() { g_entries.clear(); }

void Q7TextRecord_Add(int x, int y, const char* text, uint32_t colour, const CQ7Font* font, float scale) {
    if (!g_on || !text || !font || g_entries.size() >= kMostEntries) return;
    Q7TextRecordEntry e{};
    e.kind = Q7RecordKind::kText;
    e.x = x;
    e.y = y;
    // Adding 0.5 before the cast rounds to nearest: a height of 15 at scale 1.5 is 22.5 and
    // becomes 23.
    e.lineHeight = static_cast<int>(static_cast<float>(font->m_iLineHeight) * scale + 0.5f);
    e.w = static_cast<int>(static_cast<float>(Q7Text_GetWidth(text, font)) * scale + 0.5f);
    // Scaled from the total height, not from the rounded lineHeight: two lines of 15 at 1.5 give
    // 45, where 2 x 23 would give 46.
    e.h = static_cast<int>(static_cast<float>(font->m_iLineHeight * Lines(text)) * scale + 0.5f);
    e.clipped = g_GLState.scissorTest != 0;
    if (e.clipped) {
        int sx = 0, sy = 0, sw = 0, sh = 0;
        Q7GL_GetScissor(&sx, &sy, &sw, &sh);
        e.clipX = sx;
        // The scissor's y counts up from the bottom of the screen, so it is flipped to the box's
        // top edge: height 480, sy 100 and sh 50 give 330.
        e.clipY = static_cast<int>(g_iScrHg) - (sy + sh);
        e.clipW = sw;
        e.clipH = sh;
    } else {
        e.clipX = e.clipY = e.clipW = e.clipH = -1;
    }
    e.colour = colour;
    // Only the stored text is cut; the box above was measured on the full string.
    e.text.assign(text, std::strlen(text) > static_cast<size_t>(kQ7TextCut) ? kQ7TextCut : std::strlen(text));
    // A break left in the text would split the entry over two lines of the output.
    for (char& c : e.text)
        if (c == '\n' || c == '\r') c = '|';
    g_entries.push_back(std::move(e));
}

void Q7TextRecord_AddPicture(int x, int y, int w, int h, int pw, int ph, const std::string& name) {
    if (!g_on || w <= 0 || h <= 0 || g_entries.size() >= kMostEntries) return;
    Q7TextRecordEntry e = Boxed(Q7RecordKind::kPicture, x, y, w, h, name);
    // A zero means the caller gave no size of its own, so the drawn size stands in.
    e.pictureW = pw ? pw : w;
    e.pictureH = ph ? ph : h;
    g_entries.push_back(std::move(e));
}

void Q7TextRecord_AddControl(int x, int y, int w, int h, int state, bool drawn, const std::string& name) {
    // Unlike pictures, controls with an empty rectangle are recorded too.
    if (!g_on || g_entries.size() >= kMostEntries) return;
    Q7TextRecordEntry e = Boxed(Q7RecordKind::kControl, x, y, w, h, name);
    e.state = state;
    e.drawn = drawn;
    g_entries.push_back(std::move(e));
}

void Q7TextRecord_AddMessage(const char* text) {
    if (!g_on || !text || g_entries.size() >= kMostEntries) return;
    Q7TextRecordEntry e{};
    e.kind = Q7RecordKind::kMessage;
    // Message text is kept at full length, and the box fields stay zero.
    e.text = text;
    for (char& c : e.text)
        if (c == '\n' || c == '\r') c = '|';
    g_entries.push_back(std::move(e));
}

// This is the live list: a later Add, BeginFrame or Enable can invalidate references into it.
const std::vector<Q7TextRecordEntry>& Q7TextRecord_Entries() { return g_entries; }

std::string Q7TextRecord_Text() {
    std::string out;
    // Holds just the leading fields; the text is appended separately, so its length does not
    // matter here.
    char line[96];
    for (const Q7TextRecordEntry& e : g_entries) {
        switch (e.kind) {
            case Q7RecordKind::kPicture:
                std::snprintf(line, sizeof line, "P %d %d %d %d %d %d ", e.x, e.y, e.w, e.h, e.pictureW, e.pictureH);
                break;
            case Q7RecordKind::kControl:
                std::snprintf(line, sizeof line, "C %d %d %d %d %d %d ", e.x, e.y, e.w, e.h, e.state, e.drawn ? 1 : 0);
                break;
            case Q7RecordKind::kMessage: std::snprintf(line, sizeof line, "M "); break;
            case Q7RecordKind::kText:
                // Text lines have no leading letter; starting with a number tells them from P, C
                // and M.
                std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %08x %d ", e.x, e.y, e.w, e.h, e.clipX,
                              e.clipY, e.clipW, e.clipH, e.colour, e.lineHeight);
                break;
        }
        out += line;
        out += e.text;
        out += '\n';
    }
    return out;
}

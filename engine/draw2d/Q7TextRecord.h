#pragma once
// In test mode, what the current frame shows a player, for a screenshot to
// list beside its picture: every text drawn with the box it takes (its
// advances and line height at the drawn scale), its font's line height, its
// colour and the scissor box it is clipped to; every 2D picture drawn (its
// screen rectangle, its own size and name); every control the screen offers
// (its hit rectangle, its state and whether a picture of it was drawn); and
// the open message box's text. Screen pixels, origin top left.
#include <cstdint>
#include <string>
#include <vector>

class CQ7Font;

enum class Q7RecordKind : uint8_t { kText, kPicture, kControl, kMessage };

struct Q7TextRecordEntry {
    Q7RecordKind kind;
    int x, y, w, h;
    bool clipped;
    int clipX, clipY, clipW, clipH;
    uint32_t colour;
    int lineHeight;         // texts: the font's line height at the drawn scale
    int pictureW, pictureH;  // pictures: their own size in pixels
    int state;              // controls: their state (0 at rest)
    bool drawn;             // controls: a picture of theirs was drawn
    std::string text;       // texts and message boxes; names of pictures and controls
};

// Off until switched on (the frame does in test mode).
void Q7TextRecord_Enable(bool on);
bool Q7TextRecord_Enabled();
// Forgets the texts of the frame before.
void Q7TextRecord_BeginFrame();
void Q7TextRecord_Add(int x, int y, const char* text, uint32_t colour, const CQ7Font* font, float scale);
// A picture drawn at the screen rectangle, `pw` x `ph` pixels of its own.
void Q7TextRecord_AddPicture(int x, int y, int w, int h, int pw = 0, int ph = 0, const std::string& name = "");
// A control offered at the screen rectangle; `drawn` when its picture for
// `state` was drawn this frame.
void Q7TextRecord_AddControl(int x, int y, int w, int h, int state, bool drawn, const std::string& name);
void Q7TextRecord_AddMessage(const char* text);
const std::vector<Q7TextRecordEntry>& Q7TextRecord_Entries();
// One entry a line, in drawing order:
//   text    "x y w h clipX clipY clipW clipH colour lineHeight text" (clip -1 when none)
//   picture "P x y w h pictureW pictureH name"
//   control "C x y w h state drawn name"
//   message "M text"
std::string Q7TextRecord_Text();

#pragma once
// In test mode, every text drawn in the current frame with the box it takes
// (its advances and line height at the drawn scale) and the scissor box it
// is clipped to; a screenshot writes them beside its picture, one text a
// line, so that a test can check that texts fit their boxes and do not
// overlap. Screen pixels, origin top left.
#include <cstdint>
#include <string>
#include <vector>

class CQ7Font;

struct Q7TextRecordEntry {
    bool picture;  // a 2D picture drawn over what came before (no text)
    int x, y, w, h;
    bool clipped;
    int clipX, clipY, clipW, clipH;
    uint32_t colour;
    std::string text;
};

// Off until switched on (the frame does in test mode).
void Q7TextRecord_Enable(bool on);
bool Q7TextRecord_Enabled();
// Forgets the texts of the frame before.
void Q7TextRecord_BeginFrame();
void Q7TextRecord_Add(int x, int y, const char* text, uint32_t colour, const CQ7Font* font, float scale);
// A screen-sized or boxed picture (at least 200 x 100) drawn over the
// texts before it: a test takes the texts it covers as hidden.
void Q7TextRecord_AddPicture(int x, int y, int w, int h);
const std::vector<Q7TextRecordEntry>& Q7TextRecord_Entries();
// "x y w h clipX clipY clipW clipH colour text" a line (clip -1 when none),
// a picture "P x y w h".
std::string Q7TextRecord_Text();

/*
 * Builds the six menu fonts from glyph strips in g_pDataDat and frees them again; both loops go by
 * index, so the table row decides which entry of g_Fonts a strip fills.
 */
#include "engine/draw2d/Q7Font.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/VelmGlobals.h"

namespace {

// Latin-1 character orders of the menu font strips.
const char kOrderA[] =
    "0123456789@\xA1,.-;:_!'$%&/()=?\xBF+`\xE7\xBA\xAA<>"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA\xF1\xD1";
// Differs from kOrderA in two places of the symbols and has no accented letters at the end.
const char kOrderB[] =
    "0123456789\xB4\xA1,.-;:_!@$%&/()=?\xBF+`\xE7\xBA\xAA<>"
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct MenuFont {
    const char* picture;
    const char* order;
    int spacing;
};

// Rows must keep their place; the last two make separate fonts from one strip.
const MenuFont kMenuFonts[6] = {
    {"swi16mw.bmp", kOrderA, -2}, {"swi16ma.bmp", kOrderB, -2}, {"hf16mw.bmp", kOrderB, -2},
    {"fontang.bmp", "0123456789", 2}, {"hf12.bmp", kOrderB, -2}, {"hf12.bmp", kOrderB, -2},
};

}  // namespace

const char* MenuFontOrder(int which) { return which == 0 ? kOrderA : kOrderB; }

void LoadMenuFonts() {
    for (int i = 0; i < 6; ++i)
        Q7Font_Generate(kMenuFonts[i].picture, g_pDataDat, kMenuFonts[i].order,
                        kMenuFonts[i].spacing, &g_Fonts[i]);
}

void FreeMenuFonts() {
    for (int i = 0; i < 6; ++i) g_Fonts[i].Free();
}

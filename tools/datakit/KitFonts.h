#pragma once
// Font files built from FreeType glyphs: the engine's bitmap fonts (a TGA
// atlas with the 1794-byte metrics block) and the menus' glyph strips (a
// 24-bit BMP whose top row marks the glyph columns, glyphs in a given
// character order). Several areas put strips into their archives.
#include <string>

#include "tools/datakit/Kit.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitText.h"

namespace datakit {

// Character orders of the game's strips (Windows-1252 bytes); the other
// strips use short literal orders ("0123456789", brod28-a's).
extern const std::string kOrderA;       // 100 characters: digits, "@¡,.-;:_!'$%&/()=?¿+`çºª<>", a-z, A-Z, áéíóúÁÉÍÓÚñÑ
extern const std::string kOrderB;       // 88 characters: digits, "´¡,.-;:_!@$%&/()=?¿+`çºª<>", a-z, A-Z
extern const std::string kOrderAccents; // order B, then áéíóúÁÉÍÓÚñÑäëïöüÄËÏÖÜÇ (ARIALB, swis9)
extern const std::string kOrderArroyo;  // order A, then äëïöüÄËÏÖÜÇ (arroyo32)

// A glyph strip `lineHeight` + 1 rows high, glyphs shaded from `top` to
// `bottom` on black. `spacing` is what the game adds to each glyph's width
// when it lays the strip out: a negative one gets as many empty columns
// after every glyph, so that glyphs still stand their own width apart.
Bytes GlyphStrip(FontStyle style, int lineHeight, const std::string& order, int spacing,
                 Rgb top = {255, 255, 255}, Rgb bottom = {200, 210, 225});

// An engine font file: white glyphs with coverage alpha for codes 32-255.
Bytes EngineFont(FontStyle style, int lineHeight);

}  // namespace datakit

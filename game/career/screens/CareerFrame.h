#pragma once
// What the athlete, doctor, trainer and manager screens share: the frame
// (options and main-menu buttons, the four section buttons, the clock, the
// queue counters, today's and the next competition's dates and name), the
// screen start, the message bubble over a queue, and the step taken when a
// career was loaded over a career screen.
#include <new>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/MenuFont.h"

class CBitmapMenu;
class CTextMenu;

enum CareerSection { SECCION_ATLETA, SECCION_MEDICO, SECCION_ENTRENADOR, SECCION_MANAGER };

struct CareerFrame {
    CBitmapMenu* options = nullptr;
    CBitmapMenu* mainMenu = nullptr;
    CBitmapMenu* section[4] = {};
    CBitmapMenu* clock[3] = {};
    CTextMenu* counter[4] = {};
    CTextMenu* today[3] = {};
    CTextMenu* next[3] = {};
    CTextMenu* nextName = nullptr;
    CMenuFont counterFont;  // "arial14.bmp"
    CMenuFont dateFont;     // "swis12.bmp"
    CMenuFont nameFont;     // "arroyo14.bmp"
    int own = SECCION_ATLETA;
};

// Glyph order of the digits' strips (the full set is kOrderAccents).
extern const char kCareerOrderDigits[];

// The screen's start: logged, manager music, a new menu level, its Loop and End.
void CareerScreen_Begin(const char* name, PFNLOOP loop, PFNEND end);
// A screen's widgets: its state (with a `texts` member) made, the archive's
// "spanish.ini" read into it, then `build` over the open archive.
template <typename Screen>
Screen* CareerScreen_Build(const char* archive, void (*build)(Screen*, CQ7Pack*)) {
    Screen* s = new (std::nothrow) Screen;
    if (!s) return nullptr;
    CQ7Pack pack(archive);
    s->texts = new (std::nothrow) CFileIni;
    if (s->texts) s->texts->LoadFromPack("spanish.ini", &pack);
    build(s, &pack);
    return s;
}
// A label bound to `text` with the tooltip `tip` of section GLOBAL (none
// when tip is null), added to the root window.
CTextMenu* CareerScreen_Label(int x, int y, int w, int h, char* text, CMenuFont* font, const CFileIni* texts,
                              const char* tip, int alignment = TEXT_VCENTRE, int flags = 1);
// A value (points, a day count) 90 wide inside its box, standing on the
// box's bottom so that it keeps clear of a heading above it.
CTextMenu* CareerScreen_Value(int x, int y, int h, char* text, CMenuFont* font, const CFileIni* texts,
                              const char* tip);
// The athlete's and trainer's leaving steps: a competition day to the
// manager, a medical leave to the doctor. True when the screen leaves.
bool CareerScreen_DayOrLeave();
// The frame's fonts and widgets from the screen's archive and texts.
void CareerFrame_Build(CareerFrame* f, CQ7Pack* archive, const CFileIni* texts, int own);
void CareerFrame_Delete(CareerFrame* f);

// The clock buttons: stop, run, fast (run and fast only with a next
// competition, else manager message 3 and stopped).
void CareerFrame_Clock(const CareerFrame& f);
// The Init of the clicked section button (never the screen's own), or null.
PFNINIT CareerFrame_Section(const CareerFrame& f);
// Options button: popup over `loop`. Main-menu button or Escape: the abort
// dialog (No: `loop`; Yes: `end`, then the main menu). F1: `help`. True
// when one of them took the Loop.
bool CareerFrame_Dialogs(const CareerFrame& f, PFNLOOP loop, PFNEND end, PFNINIT help);

// A career loaded over a career screen (g_bPartidaCargada): the flag
// cleared, the clock stopped, the day's, leave's and practice's flags
// cleared, the athlete screen next. True when it happened (leave).
bool CareerScreen_Loaded();

// Opens the bubble of a queue's newest message over the screen: the text of
// [M<id>] of the archive's "mensajes.ini" on "bocata.bmp". Logs
// "bubble: <queue> <id>".
bool CareerBubble_Open(const char* archive, const char* queue, int id, PFNLOOP loop);

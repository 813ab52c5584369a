#pragma once
// The two yes/no dialogs that take over a screen's Loop slot without ending
// the screen: abort (leave this screen?) and exit (quit the game?). Before
// opening one, the screen stores its own Loop in g_pfnLoopRestore and the End
// and next Init that Yes runs in g_pfnEndYes and g_pfnInitYes (a null Init
// quits). Enter is Yes, Escape is No.
bool Init_Abort();
bool Loop_Abort();
void End_Abort();
bool Init_Exit();
bool Loop_Exit();
void End_Exit();

// The help box every menu screen opens with F1: "ayuda.bmp" of
// "manager\base.dat" with the text of section AYUDA (LINEAS, then L1..Ln) of
// the screen archive's "spanish.ini". The box freezes the screen's widgets
// and takes over the Loop slot; Escape or a mouse press closes it. When the
// pictures' archive is missing (this box's or the message box's) the words
// stand on a dark panel in the box's place.
constexpr int kHelpTextSize = 10240;
// Opens the box over the screen whose archive is named; `helpLoop` becomes
// the Loop.
bool HelpBox_Init(const char* archive, bool (*helpLoop)());
// One tick of the box; on closing it runs `helpEnd` and gives the Loop slot
// back to `screenLoop`. Always true.
bool HelpBox_Loop(void (*helpEnd)(), bool (*screenLoop)());
void HelpBox_End();
// The help text of an ini (cut to kHelpTextSize - 1 characters; LINEAS
// below 1 gives none, above 256 counts as 256).
class CFileIni;
void HelpBox_Text(const CFileIni& ini, char* text, int size);
// The same over any section (LINEAS, then L1..Ln, each followed by a blank;
// cut to size - 1).
void HelpBox_SectionText(const CFileIni& ini, const char* section, char* text, int size);

// Where a box takes its text and picture, and where it stands. The help box
// is this with the screen archive's "spanish.ini" [AYUDA] over "ayuda.bmp";
// the career's message bubbles use another file, section and picture.
struct HelpBoxLayout {
    const char* textArchive;
    const char* textFile;
    const char* section;
    const char* pictureArchive;
    const char* picture;
    int pictureX, pictureY;
    int textX, textY, textWidth;
    int mouseX0, mouseY0, mouseX1, mouseY1;
};
HelpBoxLayout HelpBox_DefaultLayout(const char* archive);
// Opens a box over the screen; `loop` becomes the Loop. HelpBox_Loop and
// HelpBox_End close it like the help box.
bool HelpBox_Open(const HelpBoxLayout& layout, bool (*loop)());

// A short message over the screen in the message box of
// "manager\mensaje.dat" (as the options screen's): it freezes the screen's
// widgets and takes over the Loop slot; Escape or a mouse press closes it
// and gives the slot to `back`. Logged as "screen: Init_MessageBox: <text>".
bool MessageBox_Open(const char* text, bool (*back)());
bool MessageBox_Loop();
void MessageBox_End();
// The text the open box shows ("" when none is open).
const char* MessageBox_Text();

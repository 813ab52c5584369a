/*
 * Puts modal boxes over a running menu screen: two yes/no dialogs, a text box and a short message.
 * Opening one adds its widgets to the menu, narrows the mouse area and puts the box's own function
 * into g_pfnLoop; that function then updates the menu each tick and watches for the answer.
 * Closing deletes the widgets, gives the mouse the full 640 x 480 again and hands the Loop slot
 * back, except after Yes, which ends the screen. The open widgets live in file-level pointers, so
 * there is room for one box of each kind at a time.
 */
#include "game/framework/menus/Dialogs.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextBoxMenu.h"
#include "game/framework/menus/TextMenu.h"

namespace {

// The picture is a name inside abort.dat, the labels are keys looked up in its spanish.ini, and
// the positions are in the 640 x 480 layout.
struct DialogLayout {
    const char* box;
    int boxX, boxY;
    int yesX, yesY, noX, noY;
    const char* yesLabel;
    const char* noLabel;
};

const DialogLayout kAbort = {"base.bmp", 181, 178, 240, 258, 358, 258, "OPC_SI", "OPC_NO"};
const DialogLayout kExit = {"exit.bmp", 181, 178, 242, 259, 360, 259, "OPC_SIR", "OPC_NOR"};

CBitmapMenu* g_pDialogBox = nullptr;
CBitmapMenu* g_pDialogYes = nullptr;
CBitmapMenu* g_pDialogNo = nullptr;
// True only while end() runs for a Yes, which is how End_Abort tells the two answers apart.
bool g_bDialogYes = false;  // the dialog is closing on Yes

CBitmapMenu* DialogButton(const char* picture, int x, int y, CQ7Pack* archive, const CFileIni& ini,
                          const char* label) {
    return Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, x, y, BOTON_HOVER, picture, archive, 0xffffffffu, true,
                          Menu_Text(&ini, label));
}

// Overwrites the three widget pointers without deleting what they held, so an earlier dialog must
// have gone through CloseDialog first.
void OpenDialog(const DialogLayout& layout, bool (*loop)()) {
    CMWindow::ScreenStarted();
    g_pfnLoop = loop;
    CQ7Pack archive("manager\\abort.dat");
    CFileIni ini;
    ini.LoadFromPack("spanish.ini", &archive);
    g_pDialogBox = Menu_AddButton(0, layout.boxX, layout.boxY, BOTON_IDLE, layout.box, &archive, 0);
    g_pDialogYes = DialogButton("si.bmp", layout.yesX, layout.yesY, &archive, ini, layout.yesLabel);
    g_pDialogNo = DialogButton("no.bmp", layout.noX, layout.noY, &archive, ini, layout.noLabel);
    GSetMouseArea(186, 183, 444, 283);
}

void CloseDialog() {
    for (CBitmapMenu** widget : {&g_pDialogBox, &g_pDialogYes, &g_pDialogNo}) Menu_Delete(widget);
    GSetMouseArea(0, 0, 640, 480);
}

bool Clicked(const CBitmapMenu* button) { return button && button->Clicked(); }

// Yes: the dialog's End, then the stored End and Init run as the screen ends.
bool DialogLoop(void (*end)()) {
    // Returns false only for Yes, which ends the screen; No and an undecided tick return true. Yes
    // is tested first, so it wins when both answers arrive in the same tick.
    GUpdateMenu();
    // The screen's widgets lie under the box: none of their tooltips show.
    const bool overButton = (g_pDialogYes && g_pDialogYes->m_bMouseOver) || (g_pDialogNo && g_pDialogNo->m_bMouseOver);
    if (g_pAutoHelp && !overButton) g_pAutoHelp->Hide();
    if (Clicked(g_pDialogYes) || Menu_KeyPressed(KEY_ENTER)) {
        g_bDialogYes = true;
        end();
        g_bDialogYes = false;
        // The stored End and Init replace the screen's own only after the dialog's widgets are
        // gone.
        g_pfnEnd = g_pfnEndYes;
        g_pfnInit = g_pfnInitYes;
        return false;
    }
    if (Clicked(g_pDialogNo) || Menu_KeyPressed(KEY_ESCAPE)) {
        end();
        g_pfnLoop = g_pfnLoopRestore;
    }
    return true;
}

}  // namespace

bool Init_Abort() {
    Q7_Log("screen: Init_Abort\n");
    OpenDialog(kAbort, Loop_Abort);
    return true;
}

bool Loop_Abort() { return DialogLoop(End_Abort); }

// Runs for either answer; only a Yes without a next Init goes on to shut the menus down.
void End_Abort() {
    CloseDialog();
    // Yes with no next screen quits: nothing follows that would reopen the menus.
    if (g_bDialogYes && !g_pfnInitYes) FinalizeMenus();
}

bool Init_Exit() {
    Q7_Log("screen: Init_Exit\n");
    OpenDialog(kExit, Loop_Exit);
    return true;
}

bool Loop_Exit() { return DialogLoop(End_Exit); }

void End_Exit() { CloseDialog(); }

namespace {

// A dark panel where a box's picture would stand when its archive is
// missing: the screen beneath is darkened, so that the box's words read.
class CShadeMenu : public CMenuObject {
public:
    CShadeMenu(int x0, int y0, int x1, int y1) {
        m_iFlags = MENU_NO_MOUSE;
        m_iX = m_iX0 = x0;
        m_iY = m_iY0 = y0;
        m_iX1 = x1;
        m_iY1 = y1;
        const float l = static_cast<float>(x0), t = static_cast<float>(y0), r = static_cast<float>(x1),
                    b = static_cast<float>(y1);
        const Q7MarcadorCorner tl{l, t, 16}, tr{r, t, 16}, bl{l, b, 16}, br{r, b, 16};
        // The two triangles share the diagonal from top-left to bottom-right and together fill the
        // rectangle.
        m_Shade.AddTriangle(&tl, &tr, &br);
        m_Shade.AddTriangle(&tl, &br, &bl);
    }
    void Redraw() override { Draw(m_iX0, m_iY0, m_iX1, m_iY1); }
    void Update() override {}
    // The arguments are ignored: the triangles were fixed in the constructor, so changing the
    // widget's position later does not move the panel.
    void Draw(int, int, int, int) override { m_Shade.Render(); }

private:
    Marcador m_Shade;
};

// The box's picture, or the dark panel over the rectangle when the
// picture's archive is missing (logged once per opening).
CMenuObject* BoxPicture(CQ7Pack* archive, const char* archiveName, const char* picture, int x, int y, int x1,
                        int y1) {
    // An archive with no entries counts as missing. x1 and y1 matter only for the panel, as the
    // picture brings its own size.
    if (archive->GetCount() > 0) return Menu_AddButton(0, x, y, BOTON_IDLE, picture, archive, 0);
    Q7_Log("#!box: missing data file %s, its words on a dark panel\n", archiveName);
    CShadeMenu* shade = new (std::nothrow) CShadeMenu(x, y, x1, y1);
    Menu_Add(shade);
    return shade;
}

CMenuObject* g_pHelpBox = nullptr;
CTextBoxMenu* g_pHelpText = nullptr;
char g_szHelpText[kHelpTextSize];

}  // namespace

void HelpBox_Text(const CFileIni& ini, char* text, int size) { HelpBox_SectionText(ini, "AYUDA", text, size); }

void HelpBox_SectionText(const CFileIni& ini, const char* section, char* text, int size) {
    // Without room for even the terminator nothing may be written, and size - 1 below relies on
    // this.
    if (size <= 0) return;
    text[0] = '\0';
    int lines = ini.get_value_int(section, "LINEAS");
    if (lines > 256) lines = 256;
    size_t used = 0;
    for (int i = 1; i <= lines; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "L%d", i);
        const char* line = ini.get_value_char(section, key);
        // snprintf returns the length it wanted, not what it wrote. With size 10 and 6 used, the
        // line "abcd" needs 5 with its blank: only "abc" fits, used becomes 11 and the test below
        // stops the loop. Going on would make size - used wrap round to a huge unsigned number. A
        // missing line adds just its blank.
        const int n = std::snprintf(text + used, static_cast<size_t>(size) - used, "%s ", line ? line : "");
        if (n < 0) break;
        used += static_cast<size_t>(n);
        if (used >= static_cast<size_t>(size) - 1) {
            text[size - 1] = '\0';
            break;
        }
    }
}

// The text ends 8 short of the picture's inner panel (to 549) at every screen
// size: the larger fonts run a few points wider than their layout width.
HelpBoxLayout HelpBox_DefaultLayout(const char* archive) {
    // The numbers follow the field order of HelpBoxLayout: picture at (116, 115), text at (176,
    // 181) and 365 wide, so ending at 541, then the mouse area.
    return {archive, "spanish.ini", "AYUDA", "manager\\base.dat", "ayuda.bmp", 116, 115, 176, 181, 365,
            126,     125,           559,     384};
}

bool HelpBox_Init(const char* archiveName, bool (*helpLoop)()) {
    return HelpBox_Open(HelpBox_DefaultLayout(archiveName), helpLoop);
}

bool HelpBox_Open(const HelpBoxLayout& layout, bool (*loop)()) {
    g_bHelpBoxOpen = 1;
    g_pfnLoop = loop;
    CMWindow::ScreenStarted();
    {
        // The inner block closes the text archive before the picture archive is opened; only
        // g_szHelpText outlives it.
        CQ7Pack archive(layout.textArchive);
        CFileIni ini;
        ini.LoadFromPack(layout.textFile, &archive);
        HelpBox_SectionText(ini, layout.section, g_szHelpText, kHelpTextSize);
    }
    CQ7Pack pictures(layout.pictureArchive);
    // Without its picture the panel reaches as far past the mouse's area as
    // the picture's corner lies before it.
    const int marginX = layout.mouseX0 - layout.pictureX, marginY = layout.mouseY0 - layout.pictureY;
    g_pHelpBox = BoxPicture(&pictures, layout.pictureArchive, layout.picture, layout.pictureX, layout.pictureY,
                            layout.mouseX1 + marginX, layout.mouseY1 + marginY);
    g_pHelpText = new (std::nothrow) CTextBoxMenu(1, layout.textX, layout.textY, layout.textWidth, 0, g_szHelpText,
                                                  g_pAutoHelp ? &g_pAutoHelp->m_Font : nullptr);
    Menu_Add(g_pHelpText);
    GSetMouseArea(layout.mouseX0, layout.mouseY0, layout.mouseX1, layout.mouseY1);
    return true;
}

bool HelpBox_Loop(void (*helpEnd)(), bool (*screenLoop)()) {
    GUpdateMenu();
    if (Menu_KeyPressed(KEY_ESCAPE) || Menu_NewPress()) {
        // helpEnd has to reach HelpBox_End, since nothing here deletes the widgets. The slot is
        // set after it, so screenLoop stands whatever helpEnd puts there.
        helpEnd();
        g_pfnLoop = screenLoop;
    }
    return true;
}

void HelpBox_End() {
    g_bHelpBoxOpen = 0;
    Menu_Delete(&g_pHelpBox);
    Menu_Delete(&g_pHelpText);
    GSetMouseArea(0, 0, 640, 480);
}

namespace {

// Keeps its own copy of the text, cut to 159 characters, and the font beside it, because the label
// is made from pointers to both.
struct MessageBox {
    char text[160] = "";
    bool (*back)() = nullptr;
    CMenuFont font;
    CMenuObject* box = nullptr;
    CTextMenu* label = nullptr;
};

MessageBox* g_pMessageBox = nullptr;

}  // namespace

bool MessageBox_Open(const char* text, bool (*back)()) {
    Q7_Log("screen: Init_MessageBox: %s\n", text ? text : "");
    // A message already open is closed first, so its widgets are not lost when the pointer is
    // replaced; its back function is not called.
    MessageBox_End();
    MessageBox* m = g_pMessageBox = new (std::nothrow) MessageBox;
    // Without memory no box appears and the Loop slot stays as it was, so the screen simply
    // carries on.
    if (!m) return true;
    std::snprintf(m->text, sizeof m->text, "%s", text ? text : "");
    m->back = back;
    g_pfnLoop = MessageBox_Loop;
    g_bHelpBoxOpen = 1;
    CQ7Pack archive("manager\\mensaje.dat");
    m->font.Attach(&g_fntZurich10);
    m->box = BoxPicture(&archive, "manager\\mensaje.dat", "base.bmp", 91, 211, 549, 277);
    m->label = new (std::nothrow) CTextMenu(1, 91, 237, 458, 35, m->text, &m->font, TEXT_CENTRE, kMenuWhite);
    Menu_Add(m->label);
    GSetMouseArea(96, 216, 533, 250);
    return true;
}

bool MessageBox_Loop() {
    GUpdateMenu();
    MessageBox* m = g_pMessageBox;
    if (!m || Menu_KeyPressed(KEY_ESCAPE) || Menu_NewPress()) {
        // Copied out first, because MessageBox_End deletes the struct that holds it. A null back
        // leaves the Loop slot untouched.
        bool (*back)() = m ? m->back : nullptr;
        MessageBox_End();
        if (back) g_pfnLoop = back;
    }
    // The press that closed the box counts as held on the screen below.
    g_iMouseButtonsAnt = g_iMouseButtons;
    return true;
}

void MessageBox_End() {
    MessageBox* m = g_pMessageBox;
    // With no message open nothing is touched, so a call at that time cannot reset the mouse area
    // or the g_bHelpBoxOpen flag of an open help box.
    if (!m) return;
    g_pMessageBox = nullptr;
    // The widgets go before the struct, whose text and font the label was given.
    Menu_Delete(&m->box);
    Menu_Delete(&m->label);
    delete m;
    GSetMouseArea(0, 0, 640, 480);
    g_bHelpBoxOpen = 0;
}

// The pointer leads into the open box and is good only until that box closes.
const char* MessageBox_Text() { return g_pMessageBox ? g_pMessageBox->text : ""; }

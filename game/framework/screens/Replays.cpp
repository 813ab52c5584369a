/*
 * Lists the saved replays twelve to a page, and plays or deletes the selected one. ReadReplayList
 * loads the file headers into g_replays, ShowReplayList copies one page of them into the row
 * buffers, and the Loop moves the page and the selection. An entry's index in g_replays is also
 * the number in its file name, so the files must be numbered from 0 without gaps; Replays_Delete
 * closes the gap it makes. After the files change, the list has to be read and then shown again,
 * in that order.
 */
#include "game/framework/screens/Replays.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/services/venue/GameBlock.h"
#include "game/framework/screens/MissingArchive.h"
#include "platform/files.h"

namespace {

const char* const kArchive = "manager\\repetic.dat";
constexpr int kRows = 12;
constexpr int kRowText = 256;

std::vector<ReplayEntry> g_replays;
// Index of the first entry on the page, moved in steps of kRows. The selected entry is this plus
// g_iSelectedRow: page start 12 and row 3 mean entry 15.
int g_iFirstReplay = 0;
int g_iSelectedRow = 0;
// The rows' texts live outside the screen object, so ShowReplayList can fill them even when that
// object is null.
char g_aszRowName[kRows][kRowText];
char g_aszRowText[kRows][kRowText];

struct ReplaysScreen {
    CFileIni* texts = nullptr;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;  // its next icon plays the replay
    CBitmapMenu* erase = nullptr;
    CBitmapMenu* up = nullptr;
    CBitmapMenu* down = nullptr;
    CTextMenu* name[kRows] = {};
    CTextMenu* text[kRows] = {};
};

ReplaysScreen* g_pReplays = nullptr;

// One header: the text (at most 51 characters, terminated) and the event.
bool ReadHeader(int number, ReplayEntry* entry) {
    FILE* f = platform::OpenFile(Replays_Path(number).c_str(), "rb");
    if (!f) return false;
    unsigned char header[kReplayHeaderSize] = {};
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    std::snprintf(entry->name, sizeof entry->name, "rep%05d.sav", number);
    // A short file offers fewer bytes than the text field, and strnlen stops at that limit, so
    // neither a short file nor an unterminated text is read too far.
    const size_t textBytes = got < 52 ? got : 52;
    const size_t n = strnlen(reinterpret_cast<const char*>(header), textBytes < kReplayTextMax ? textBytes : kReplayTextMax);
    std::memcpy(entry->text, header, n);
    entry->text[n] = '\0';
    // Stays -1 when the file ends before byte 56, and Replays_PlayEvent refuses that value, so
    // such a replay is listed but not played.
    int32_t event = -1;
    if (got >= 56) std::memcpy(&event, header + 52, sizeof event);
    entry->event = event;
    return true;
}

void SelectRow(ReplaysScreen* s, int row, bool on) {
    if (!s || row < 0 || row >= kRows) return;
    if (s->name[row]) s->name[row]->SetHighlight(on ? 1 : 0);
    if (s->text[row]) s->text[row]->SetHighlight(on ? 1 : 0);
}

void Build(ReplaysScreen* s, CQ7Pack* archive) {
    const CFileIni* t = s->texts;
    s->background = Screen_Background("replays.bmp", archive);
    Screen_AddFooter(&s->footer, {{369, 424}, {408, 424}, {461, 424}, {544, 424}, {578, 424}}, archive, t);
    s->erase = Screen_Button(232, 424, "borra.bmp", archive, t, "OPC_BORRAR");
    s->up = Screen_Button(149, 424, "arriba.bmp", archive, t, "OPC_ARRIBA");
    s->down = Screen_Button(191, 424, "abajo.bmp", archive, t, "OPC_ABAJO");
    // The rows borrow the help line's font, which is why End_Repeticiones has no font to free;
    // without a help line they get a null font.
    CMenuFont* font = g_pAutoHelp ? &g_pAutoHelp->m_Font : nullptr;
    for (int i = 0; i < kRows; ++i) {
        s->name[i] = new (std::nothrow)
            CTextMenu(1, 64, 168 + 21 * i, 250, 19, g_aszRowName[i], font, TEXT_VCENTRE_LEFT, kMenuWhite);
        if (s->name[i]) s->name[i]->set_autohelp(Menu_Text(t, "OPC_TEXTN"));
        Menu_Add(s->name[i]);
        s->text[i] = new (std::nothrow)
            CTextMenu(1, 364, 168 + 21 * i, 250, 19, g_aszRowText[i], font, TEXT_VCENTRE_LEFT, kMenuWhite);
        if (s->text[i]) s->text[i]->set_autohelp(Menu_Text(t, "OPC_TEXTR"));
        Menu_Add(s->text[i]);
    }
}

bool Play(ReplaysScreen*) {
    const int e = g_iFirstReplay + g_iSelectedRow;
    if (e < 0 || e >= Replays_Count()) return true;
    // Replays_PlayEvent changes `sex` for some events only, so it starts from the current setting.
    int event = 0, sex = g_iSexo;
    if (!Replays_PlayEvent(g_replays[static_cast<size_t>(e)].event, &event, &sex)) {
        Q7_Log("#!replay %s: event %d cannot be played\n", g_replays[static_cast<size_t>(e)].name,
               g_replays[static_cast<size_t>(e)].event);
        // The screen is not left: the box closes back to this screen's Loop, and no global has
        // been changed yet.
        return MessageBox_Open("This replay cannot be played: its file is damaged.", Loop_Repeticiones);
    }
    // The index can serve as the replay's number because the list and the file names count alike.
    g_iRepeticion = e;
    g_bRepeticion = 1;
    g_iPrueba = event;
    g_iSexo = sex;
    g_bSplit = 0;
    g_bRed = 0;
    g_iTipoCompeticion = 1;
    Arcade_Genera_Partida();
    // Has to follow Arcade_Genera_Partida, which prepares the match: both entries of e then get
    // their first athlete copied into each further place.
    for (int c = 0; c < 2; ++c)
        for (int k = 1; k < kAtletasPorPais; ++k) MiVPartida.e[c].p[k] = MiVPartida.e[c].p[0];
    PonPrueba(Init_Repeticiones);
    return false;
}

void Erase() {
    const int e = g_iFirstReplay + g_iSelectedRow;
    if (e >= Replays_Count()) return;
    Replays_Delete(e);
    // Needed because Replays_Delete changes only the files and leaves g_replays as it was. The
    // view goes back to the first page with its first row selected.
    ReadReplayList();
    ShowReplayList();
}

}  // namespace

std::string Replays_Path(int number) {
    char path[32];
    std::snprintf(path, sizeof path, "rep\\rep%05d.sav", number);
    return path;
}

int Replays_Count() { return static_cast<int>(g_replays.size()); }

// Null for an index outside the list, which ShowReplayList uses to blank the unused rows. The
// pointer is good only until the next ReadReplayList, which refills the vector.
const ReplayEntry* Replays_Entry(int index) {
    return index >= 0 && index < Replays_Count() ? &g_replays[static_cast<size_t>(index)] : nullptr;
}

void ReadReplayList() {
    g_replays.clear();
    ReplayEntry entry;
    // Stops at the first number that cannot be opened, so files beyond a gap are not listed.
    for (int n = 0; n < kMaxReplays && ReadHeader(n, &entry); ++n) g_replays.push_back(entry);
    g_iFirstReplay = 0;
}

void ShowReplayList() {
    for (int i = 0; i < kRows; ++i) {
        const ReplayEntry* entry = Replays_Entry(g_iFirstReplay + i);
        // The text comes from a file, so it is passed as an argument and not as the format, where
        // a percent sign would be interpreted.
        std::snprintf(g_aszRowName[i], kRowText, "%s", entry ? entry->name : " ");
        std::snprintf(g_aszRowText[i], kRowText, "%s", entry ? entry->text : " ");
        SelectRow(g_pReplays, i, false);
    }
    g_iSelectedRow = 0;
    if (!g_replays.empty()) SelectRow(g_pReplays, 0, true);
}

bool Replays_Delete(int index) {
    if (index < 0 || index >= Replays_Count()) return false;
    if (!platform::RemoveFile(Replays_Path(index).c_str())) {
        Q7_Log("#!replay %05d: cannot be removed\n", index);
        return false;
    }
    // Moves each later file down by one: with five replays, deleting 2 renames 3 to 2 and then 4
    // to 3. The order matters, since each target name has just been freed.
    for (int n = index + 1; n < Replays_Count(); ++n) {
        if (!platform::RenameFile(Replays_Path(n).c_str(), Replays_Path(n - 1).c_str())) {
            Q7_Log("#!replay %05d: cannot be renumbered\n", n);
            // Going on would rename the next file to the number this one still holds.
            break;
        }
    }
    return true;
}

// Stored 32 means event 15 with sex 1, and stored 15 the same event with sex 0. The other values
// from 0 to 30 are the event itself and leave *sex alone; 31 and anything else outside the range
// are refused with both outputs untouched.
bool Replays_PlayEvent(int stored, int* event, int* sex) {
    if (stored == 32) {
        *event = 15;
        *sex = 1;
        return true;
    }
    if (stored < 0 || stored > 30) return false;
    *event = stored;
    if (stored == 15) *sex = 0;
    return true;
}

bool Init_Repeticiones() {
    if (Screen_MissingArchive(kArchive, Init_MainMenu)) return true;
    Screen_Begin("Init_Repeticiones", "musica\\menus.ogg", Loop_Repeticiones, End_Repeticiones);
    g_pReplays = new (std::nothrow) ReplaysScreen;
    if (ReplaysScreen* s = g_pReplays) {
        CQ7Pack archive(kArchive);
        s->texts = new (std::nothrow) CFileIni;
        if (s->texts) s->texts->LoadFromPack("spanish.ini", &archive);
        Build(s, &archive);
    }
    ReadReplayList();
    // Comes after Build, because the highlight of the first row needs its labels to exist.
    ShowReplayList();
    GCloseMenu();
    return true;
}

bool Loop_Repeticiones() {
    GUpdateMenu();
    ReplaysScreen* s = g_pReplays;
    if (!s) return true;
    if (Menu_Clicked(s->footer.help)) return Init_RepeticionesHelp();
    if (Menu_Clicked(s->footer.options)) {
        // The options popup hands the Loop slot back to this when it closes, so it has to be set
        // before the popup opens.
        g_pfnLoopOpciones = Loop_Repeticiones;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(s->footer.exit) || Menu_Clicked(s->footer.back)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    if (Menu_Clicked(s->footer.next) && !g_replays.empty()) return Play(s);
    if (Menu_Clicked(s->up) && g_iFirstReplay - kRows >= 0) {
        g_iFirstReplay -= kRows;
        ShowReplayList();
    }
    // With 30 replays the pages start at 0, 12 and 24; another step would be 36, past the end, so
    // the click does nothing.
    if (Menu_Clicked(s->down) && g_iFirstReplay + kRows < Replays_Count()) {
        g_iFirstReplay += kRows;
        ShowReplayList();
    }
    if (Menu_Clicked(s->erase) && !g_replays.empty()) Erase();
    for (int i = 0; i < kRows; ++i) {
        const bool clicked = (s->name[i] && s->name[i]->Clicked()) || (s->text[i] && s->text[i]->Clicked());
        // Blank rows below the last entry can be clicked too, but must not become the selection.
        if (!clicked || g_iFirstReplay + i >= Replays_Count()) continue;
        SelectRow(s, g_iSelectedRow, false);
        g_iSelectedRow = i;
        SelectRow(s, i, true);
    }
    if (Screen_HelpKey()) return Init_RepeticionesHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        g_pfnInit = Init_MainMenu;
        return false;
    }
    return true;
}

void End_Repeticiones() {
    ReplaysScreen* s = g_pReplays;
    // Cleared before the rows are deleted, so SelectRow finds no screen from here on.
    g_pReplays = nullptr;
    GDeleteMenu();
    if (!s) return;
    delete s->texts;
    Screen_DeleteFooter(&s->footer);
    for (CBitmapMenu** b : {&s->background, &s->erase, &s->up, &s->down}) Menu_Delete(b);
    for (int i = 0; i < kRows; ++i) {
        Menu_Delete(&s->name[i]);
        Menu_Delete(&s->text[i]);
    }
    delete s;
}

bool Init_RepeticionesHelp() { return Screen_OpenHelp("Init_RepeticionesHelp", kArchive, Loop_RepeticionesHelp); }
// Closing the help returns to the running list through its Loop, not its Init, so page and
// selection are kept.
bool Loop_RepeticionesHelp() { return HelpBox_Loop(End_RepeticionesHelp, Loop_Repeticiones); }
void End_RepeticionesHelp() { HelpBox_End(); }

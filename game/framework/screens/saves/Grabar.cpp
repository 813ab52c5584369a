/*
 * Shows the eight save slots as a dialog over the options popup and loads or saves the selected
 * one. Init_Grabar builds the windows and takes the Loop slot; Loop_Grabar handles selection, name
 * entry and the action; End_Grabar frees the dialog and returns the Loop slot to
 * Loop_MConfiguracion. The name fields work on g_aszNombresSlots, the array GrabaSlot writes from,
 * so an abandoned entry has to restore the old name there. A successful load is reported through
 * g_bPartidaCargada.
 */
#include "game/framework/screens/saves/Grabar.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/screens/MissingArchive.h"

// Nonzero loads, 0 saves. Init_Grabar picks pictures and tips by it and Loop_Grabar the action, so
// it must be set before opening and stay unchanged while the dialog is up.
int g_bModoCargar = 0;

namespace {

struct Dialog {
    CMenuFont font;
    CBitmapMenu* title = nullptr;
    CBitmapMenu* action = nullptr;
    CBitmapMenu* exit = nullptr;
    CBitmapMenu* picture[kNumSlots] = {};
    CTextMenu* name[kNumSlots] = {};
    // -1 until a slot is clicked; the action button and Enter do nothing before that.
    int selected = -1;
    // 1 while a name is being typed, which also locks the selection.
    int entry = 0;
    char oldName[kSlotNameSize] = {};  // the name an entry started from
};

Dialog* g_pDialog = nullptr;

const char kNotSaved[] = "Not saved: the folder is read-only or the disk is full.";
const char kNotLoaded[] = "Not loaded: this slot is damaged or from another game.";

// Rows are 24 pixels apart, with slots from 4 on one pixel higher: for base 152, slot 3 is at 224
// and slot 4 at 247, not 248.
int SlotY(int slot, int base) { return base + 24 * slot - (slot >= 4 ? 1 : 0); }

void Select(Dialog* d, int slot) {
    for (int i = 0; i < kNumSlots; ++i) Screen_SetHighlight(d->picture[i], i == slot);
    d->selected = slot;
}

// Needs a selected slot; both callers check this. The old name is copied before editing starts,
// since typing changes the shared array.
void BeginEntry(Dialog* d) {
    CTextMenu* field = d->name[d->selected];
    if (!field) return;
    std::memcpy(d->oldName, g_aszNombresSlots[d->selected], kSlotNameSize);
    field->BeginEdit();
    d->entry = 1;
}

// Escape during an entry: the slot keeps its name.
void CancelEntry(Dialog* d) {
    if (!d->entry || d->selected < 0) return;
    if (CTextMenu* field = d->name[d->selected]) field->EndEdit();
    std::memcpy(g_aszNombresSlots[d->selected], d->oldName, kSlotNameSize);
    d->entry = 0;
}

bool SlotClicked(const Dialog* d, int i) {
    return Menu_Clicked(d->picture[i]) || (d->name[i] && d->name[i]->Clicked());
}

}  // namespace

bool Init_Grabar() {
    if (Overlay_MissingArchive("manager\\grabar.dat", Loop_MConfiguracion)) return true;
    Q7_Log("screen: Init_Grabar\n");
    CMWindow::ScreenStarted();
    GInitMenu();
    // Cleared on opening, so a 1 seen later can only come from a load made since then.
    g_bPartidaCargada = 0;
    g_pfnLoop = Loop_Grabar;
    delete g_pDialog;
    g_pDialog = new (std::nothrow) Dialog;
    if (Dialog* d = g_pDialog) {
        const bool load = g_bModoCargar != 0;
        CQ7Pack archive("manager\\grabar.dat");
        d->font.Load("swis9.bmp", &archive, kOrderAccents, 0);
        d->title = Menu_AddButton(0, 172, 88, BOTON_IDLE, load ? "cargarg.bmp" : "grabarg.bmp", &archive, 0);
        d->action = Screen_Button(231, 345, load ? "cargar.bmp" : "grabar.bmp", &archive, nullptr, nullptr);
        d->exit = Screen_Button(319, 345, "salir.bmp", &archive, nullptr, nullptr);
        for (int i = 0; i < kNumSlots; ++i) {
            char picture[16];
            std::snprintf(picture, sizeof picture, "slot%d.bmp", i + 1);
            d->picture[i] = Screen_Highlight(208, SlotY(i, 152), picture, &archive);
            // Guarantees a terminator before the field takes the buffer as text.
            g_aszNombresSlots[i][kSlotNameSize - 1] = '\0';
            d->name[i] = new (std::nothrow) CTextMenu(1, 277, SlotY(i, 158), 136, 14, g_aszNombresSlots[i], &d->font,
                                                      TEXT_VCENTRE_LEFT, kMenuWhite);
            Menu_Add(d->name[i]);
        }
        CFileIni texts;
        texts.LoadFromPack("spanish.ini", &archive);
        if (d->action) d->action->set_autohelp(Menu_Text(&texts, load ? "OPC_CARGAR" : "OPC_GRABAR"));
        if (d->exit) d->exit->set_autohelp(Menu_Text(&texts, "OPC_SALIR"));
    }
    GCloseMenu();
    return true;
}

bool Loop_Grabar() {
    GUpdateMenu();
    Dialog* d = g_pDialog;
    if (!d) {
        g_pfnLoop = Loop_MConfiguracion;
        return true;
    }
    if (d->entry && g_bCursor) {
        // The field ended the entry on Enter: the slot is saved under its new name.
        const int slot = d->selected;
        // Cleared before End_Grabar, which would otherwise treat the entry as abandoned and put
        // the old name back before the save.
        d->entry = 0;
        // The dialog is freed here, hence the copy of the slot number. Closing first also lets a
        // failure message open over the popup instead of over this dialog.
        End_Grabar();
        if (slot >= 0 && !GrabaSlot(slot)) MessageBox_Open(kNotSaved, Loop_MConfiguracion);
        return true;
    }
    // No reselection during an entry: selected tells CancelEntry and the save which name is being
    // edited.
    if (!d->entry) {
        for (int i = 0; i < kNumSlots; ++i)
            if (SlotClicked(d, i)) Select(d, i);
    }
    if (Menu_Clicked(d->action) && d->selected >= 0 && !d->entry) {
        if (g_bModoCargar) {
            // On success the screen beneath finds g_bPartidaCargada set and goes on.
            if (CargaSlot(d->selected) == 1) {
                g_bPartidaCargada = 1;
                End_Grabar();
                return true;
            }
            d->entry = 0;
            // CargaSlot also returns 0 for a slot never written or unreadable. Only the damaged
            // mark it puts in the name brings up the message; otherwise the dialog just stays
            // open.
            if (std::strcmp(g_aszNombresSlots[d->selected], kSlotDamagedName) == 0)
                return MessageBox_Open(kNotLoaded, Loop_Grabar);
        } else {
            BeginEntry(d);
        }
    }
    if (Menu_Clicked(d->exit)) {
        End_Grabar();
        return true;
    }
    // The Enter that finishes an entry cannot start a new one here, because that case has already
    // returned above.
    if (Menu_KeyPressed(KEY_ENTER) && d->selected >= 0 && !g_bModoCargar && !d->entry) BeginEntry(d);
    if (Menu_KeyPressed(KEY_ESCAPE)) {
        CancelEntry(d);
        End_Grabar();
    }
    return true;
}

void End_Grabar() {
    GDeleteMenu();
    Dialog* d = g_pDialog;
    g_pDialog = nullptr;
    if (d) {
        // Covers closing by the exit button in mid-entry; after Escape or a finished entry the
        // flag is already 0.
        if (d->entry) CancelEntry(d);
        for (CBitmapMenu** b : {&d->title, &d->action, &d->exit}) Menu_Delete(b);
        for (int i = 0; i < kNumSlots; ++i) {
            Menu_Delete(&d->picture[i]);
            Menu_Delete(&d->name[i]);
        }
        delete d;
    }
    g_pfnLoop = Loop_MConfiguracion;
}

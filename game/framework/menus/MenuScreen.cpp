/*
 * Creates widgets and links them into the root window, takes them out again, and answers clicks
 * and key presses for the screens. The window only keeps pointers, so a widget made here stays the
 * screen's to delete.
 */
#include "game/framework/menus/MenuScreen.h"

#include <new>

#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/SliderMenu.h"

CBitmapMenu* Menu_AddButton(int flags, int x, int y, int slot, const char* picture, CQ7Pack* archive, uint32_t key,
                            bool shareHover, const char* tooltip) {
    CBitmapMenu* button = new (std::nothrow) CBitmapMenu(flags, x, y, slot, picture, archive, key);
    if (!button) return nullptr;
    if (shareHover) button->SharePicture(BOTON_PRESSED, BOTON_HOVER);
    if (tooltip) button->set_autohelp(tooltip);
    // Links nothing while no root window exists; the button is returned all the same.
    CMWindow::Add(button);
    return button;
}

CSliderMenu* Menu_AddSlider(int flags, int x, int y, const char* picture, CQ7Pack* archive, const char* tooltip) {
    CSliderMenu* slider = new (std::nothrow) CSliderMenu(flags, x, y, picture, archive);
    if (!slider) return nullptr;
    slider->set_autohelp(tooltip);
    CMWindow::Add(slider);
    return slider;
}

bool Menu_Clicked(const CBitmapMenu* button) { return button && button->Clicked(); }

// The left arrow is tested first and wins if both report a click.
int Menu_ArrowClick(const CBitmapMenu* left, const CBitmapMenu* right) {
    return Menu_Clicked(left) ? -1 : Menu_Clicked(right) ? 1 : 0;
}

// Stops at the ends instead of wrapping: 9 + 5 within 0..10 gives 10.
int Menu_Step(int value, int delta, int minimum, int maximum) {
    value += delta;
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

void Menu_Add(CMenuObject* widget) {
    if (widget) CMWindow::Add(widget);
}

void Menu_RemoveAndDelete(CMenuObject* widget) {
    if (!widget) return;
    // Unlinked before the delete, or the window would go on updating and drawing a dead pointer.
    CMWindow::Remove(widget);
    delete widget;
}

const char* Menu_Text(const CFileIni* ini, const char* key) {
    const char* text = ini ? ini->get_value_char("GLOBAL", key) : nullptr;
    return text ? text : "";
}

bool Menu_KeyPressed(int code) { return g_abTeclas[code] && !g_abTeclasAnt[code]; }

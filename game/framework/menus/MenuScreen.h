#pragma once
// Small helpers the menu screens share: building buttons into the root
// window, reading their texts, taking them out again, and key presses.
#include <cstdint>

class CBitmapMenu;
class CFileIni;
class CSliderMenu;
class CMenuObject;
class CQ7Pack;

// A button added to the root window (null when it cannot be allocated).
// With `shareHover` its pressed state shows the hover picture.
CBitmapMenu* Menu_AddButton(int flags, int x, int y, int slot, const char* picture, CQ7Pack* archive,
                            uint32_t key, bool shareHover = false, const char* tooltip = nullptr);
// A slider added to the root window.
CSliderMenu* Menu_AddSlider(int flags, int x, int y, const char* picture, CQ7Pack* archive, const char* tooltip);
// A click on the button (null: none).
bool Menu_Clicked(const CBitmapMenu* button);
// The arrow of a row that was clicked: -1 left, 1 right, 0 neither.
int Menu_ArrowClick(const CBitmapMenu* left, const CBitmapMenu* right);
// value + delta kept within minimum..maximum.
int Menu_Step(int value, int delta, int minimum, int maximum);
// Adds any widget (a null one is skipped).
void Menu_Add(CMenuObject* widget);
// Takes the widget out of the root window, deletes it and clears the pointer.
template <typename T>
void Menu_Delete(T** widget);
void Menu_RemoveAndDelete(CMenuObject* widget);
// Text of section GLOBAL of a language ini, "" when missing.
const char* Menu_Text(const CFileIni* ini, const char* key);
// Down this tick and up the tick before.
bool Menu_KeyPressed(int code);

// Key codes the menus read.
enum { KEY_ESCAPE = 1, KEY_O = 24, KEY_ENTER = 28, KEY_F1 = 59 };

template <typename T>
void Menu_Delete(T** widget) {
    Menu_RemoveAndDelete(*widget);
    *widget = nullptr;
}

/*
 * Translates between SDL keys and virtual-key numbers in both directions, and finds the character
 * a virtual key types on the current layout. Contiguous runs are computed by RangeKey and the
 * remaining keys sit in the kKeys table; both directions try RangeKey before the table.
 * VirtualKeyCharacter goes back through the scancode so that SDL can apply the layout.
 */
#include "platform/sdl_keys.h"

#include "platform/virtual_keys.h"

namespace platform {
namespace detail {
namespace {

struct KeyPair {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys mapped by position; letters, digits and ranges are handled in code.
const KeyPair kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, vk::kBack},     {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_CLEAR, vk::kClear},        {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},    {SDL_SCANCODE_LSHIFT, vk::kShift},
    {SDL_SCANCODE_RSHIFT, vk::kShift},       {SDL_SCANCODE_LCTRL, vk::kControl},
    {SDL_SCANCODE_RCTRL, vk::kControl},      {SDL_SCANCODE_LALT, vk::kMenu},
    {SDL_SCANCODE_RALT, vk::kMenu},          {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital},   {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},        {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},      {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},          {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},              {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},          {SDL_SCANCODE_SELECT, vk::kSelect},
    {SDL_SCANCODE_EXECUTE, vk::kExecute},    {SDL_SCANCODE_PRINTSCREEN, vk::kSnapshot},
    {SDL_SCANCODE_INSERT, vk::kInsert},      {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_HELP, vk::kHelp},          {SDL_SCANCODE_LGUI, vk::kLWin},
    {SDL_SCANCODE_RGUI, vk::kRWin},          {SDL_SCANCODE_APPLICATION, vk::kApps},
    {SDL_SCANCODE_SLEEP, vk::kSleep},        {SDL_SCANCODE_KP_0, vk::kNumpad0},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply}, {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},  {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},   {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScroll},  {SDL_SCANCODE_AC_BACK, 166},
    {SDL_SCANCODE_AC_FORWARD, 167},          {SDL_SCANCODE_AC_REFRESH, 168},
    {SDL_SCANCODE_AC_STOP, 169},             {SDL_SCANCODE_AC_SEARCH, 170},
    {SDL_SCANCODE_AC_BOOKMARKS, 171},        {SDL_SCANCODE_AC_HOME, 172},
    {SDL_SCANCODE_MUTE, 173},                {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 175},            {SDL_SCANCODE_AUDIONEXT, 176},
    {SDL_SCANCODE_AUDIOPREV, 177},           {SDL_SCANCODE_AUDIOSTOP, 178},
    {SDL_SCANCODE_AUDIOPLAY, 179},           {SDL_SCANCODE_SEMICOLON, vk::kOem1},
    {SDL_SCANCODE_EQUALS, vk::kOemPlus},     {SDL_SCANCODE_COMMA, vk::kOemComma},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},     {SDL_SCANCODE_PERIOD, vk::kOemPeriod},
    {SDL_SCANCODE_SLASH, vk::kOem2},         {SDL_SCANCODE_GRAVE, vk::kOem3},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},   {SDL_SCANCODE_BACKSLASH, vk::kOem5},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},  {SDL_SCANCODE_APOSTROPHE, vk::kOem7},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::kOem102},
};

// Works by offset from the start of each run, so SDL_SCANCODE_C gives 'A' + 2 = 'C'. The result 0
// means the scancode is in none of the runs.
int RangeKey(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    // SDL numbers the 0 key after 9, so it cannot join the run above; keypad 0 is in kKeys for the
    // same reason.
    if (s == SDL_SCANCODE_0) return '0';
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return vk::kNumpad0 + 1 + (s - SDL_SCANCODE_KP_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return vk::kF1 + (s - SDL_SCANCODE_F1);
    // F13 to F24 are a separate run in SDL but follow F12 directly here: F13 gives kF1 + 12.
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24) return vk::kF1 + 12 + (s - SDL_SCANCODE_F13);
    return 0;
}

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    // Letters follow the layout, not the position: on a French keyboard the key at SDL_SCANCODE_Q
    // reports 'a' and becomes 'A'. This test must precede RangeKey, which would answer 'Q'.
    if (key >= 'a' && key <= 'z') return 'A' + (key - 'a');
    if (int vk = RangeKey(scancode)) return vk;
    for (const KeyPair& pair : kKeys)
        if (pair.scancode == scancode) return pair.virtualKey;
    return 0;
}

// Inverts RangeKey by trying each scancode in rising order. Letters come back by position here,
// without regard to the layout.
SDL_Scancode ScancodeFromVirtualKey(int virtualKey) {
    for (int s = SDL_SCANCODE_UNKNOWN; s < SDL_NUM_SCANCODES; ++s)
        if (RangeKey(static_cast<SDL_Scancode>(s)) == virtualKey) return static_cast<SDL_Scancode>(s);
    // Where several keys share a virtual key, the first pair in the table wins: kReturn gives the
    // main Return key, not the keypad's, and kShift the left Shift. Reordering kKeys can change
    // this answer.
    for (const KeyPair& pair : kKeys)
        if (pair.virtualKey == virtualKey) return pair.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace detail

int VirtualKeyCharacter(int virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    // Beyond letters and digits, only space and the span kOem1 to kOem102 go on to the lookup;
    // other keys yield 0.
    if (virtualKey != vk::kSpace && (virtualKey < vk::kOem1 || virtualKey > vk::kOem102)) return 0;
    const SDL_Scancode scancode = detail::ScancodeFromVirtualKey(virtualKey);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
    // Only printable ASCII is passed on; a layout that puts é (233) on the key gives 0.
    if (key < 32 || key > 126) return 0;
    return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
}

}  // namespace platform

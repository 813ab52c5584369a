#pragma once
// Windows virtual-key numbers, the key codes of the key messages, and what
// the keyboard layout prints for a key.

namespace platform {
namespace vk {
constexpr int kBack = 8, kTab = 9, kClear = 12, kReturn = 13;
constexpr int kShift = 16, kControl = 17, kMenu = 18, kPause = 19, kCapital = 20;
constexpr int kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kSelect = 41, kPrint = 42, kExecute = 43, kSnapshot = 44;
constexpr int kInsert = 45, kDelete = 46, kHelp = 47;
constexpr int kLWin = 91, kRWin = 92, kApps = 93, kSleep = 95;
constexpr int kNumpad0 = 96, kMultiply = 106, kAdd = 107, kSeparator = 108;
constexpr int kSubtract = 109, kDecimal = 110, kDivide = 111;
constexpr int kF1 = 112, kF10 = 121, kF24 = 135;
constexpr int kNumLock = 144, kScroll = 145;
constexpr int kLShift = 160, kRShift = 161, kLControl = 162, kRControl = 163;
constexpr int kLMenu = 164, kRMenu = 165;
constexpr int kOem1 = 186, kOemPlus = 187, kOemComma = 188, kOemMinus = 189;
constexpr int kOemPeriod = 190, kOem2 = 191, kOem3 = 192, kOem4 = 219, kOem5 = 220;
constexpr int kOem6 = 221, kOem7 = 222, kOem102 = 226;
}  // namespace vk

// The character the current keyboard layout gives the key without
// modifiers (letters upper case, as Windows reports them); 0 when the key
// prints nothing (arrows, function keys, the number pad's digits).
int VirtualKeyCharacter(int virtualKey);

}  // namespace platform

#pragma once
// The save slots: two sets of eight files in "sav", career slots
// "sav\manag%03d.sav" and competition slots "sav\arcad%03d.sav". A slot file
// is a 32-byte name (zero-padded), an int32 used flag (0 never written) and
// the body: the arcade state for a competition slot. g_iTipoSlots (bit of
// value 1: career) chooses the set; g_aszNombresSlots holds its names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kNumSlots = 8;
constexpr int kSlotNameSize = 32;
constexpr int kSlotHeaderSize = kSlotNameSize + 4;
constexpr const char* kSlotEmptyName = "Vuoto";
// The name shown for a slot file that is damaged or of another game.
constexpr const char* kSlotDamagedName = "Damaged slot";

// The body of a career slot, which only the career knows: `make` returns
// the running career's bytes, `take` loads a body of `size` bytes (false:
// not sound, the career untouched). Defined by the career.
struct CareerSlotBody {
    std::vector<uint8_t> (*make)();
    bool (*take)(const uint8_t* bytes, size_t size);
};
extern const CareerSlotBody g_CareerSlotBody;

// True when g_iTipoSlots names the career set.
bool Slots_Career();
// Path of slot 0-7 of a set ("" outside 0-7).
std::string Slots_Path(bool career, int slot);

// Creates "sav" and every missing slot file of both sets as a new slot
// (the name "Vuoto", used 0: 36 bytes). A "backup" folder in the current
// folder rebuilds the game block (Arcade_Genera_Partida) before and after,
// and is removed when it is empty.
void CreaSlots();
// CreaSlots, then the names of the eight slots of the current set; a slot
// that cannot be read reads "Vuoto", one whose header or length is no slot
// of the set reads kSlotDamagedName.
void LeeNombresSlots();
// Writes slot 0-7 of the current set with its name and the running game
// (the career body, or the arcade state), replacing the whole file at once
// (a missing slot file is created). False when nothing was written (a bad
// slot, a failed write); the slot's name is then the one its file holds.
bool GrabaSlot(int slot);
// Loads slot 0-7 of the current set into the running game: 1 when a whole,
// sound game was read and taken, else 0 with the game untouched. The name
// is read whenever the file can be; a damaged slot's reads kSlotDamagedName.
int CargaSlot(int slot);
// Rewrites the 32-byte names of the current set's eight slot files from
// g_aszNombresSlots, each file replaced whole, the rest kept. False when a
// slot file could not be read or replaced (that file is left as it was).
bool GrabaNombresSlots();

// The bytes of a slot file holding the name and the body (tests, tools).
std::string Slots_FileBytes(const char* name, int used, const void* body, size_t bodySize);

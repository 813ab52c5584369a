/*
 * Keeps two sets of save files, career and arcade, and the names of the set in use. A file is a
 * fixed-size name, a 32-bit used flag and then the game state. g_iTipoSlots selects the set and
 * must be right before names are read or a slot is saved or loaded. LeeNombresSlots creates absent
 * files and fills g_aszNombresSlots; GrabaSlot writes a name and state from memory, and CargaSlot
 * checks a file before handing its body to the game.
 */
#include "game/framework/screens/saves/SaveSlots.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/app/Q7Log.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/AthleteRecord.h"
#include "game/framework/data/Records.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/files.h"

int g_iTipoSlots = 0;
// Shared with the save dialog, whose fields edit it directly; GrabaSlot and GrabaNombresSlots
// write whatever it holds.
char g_aszNombresSlots[kNumSlots][kSlotNameSize];

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kNumSlots; }

// The name field of a slot file's bytes, terminated within its 32 bytes.
void NameFrom(const std::string& bytes, char* name) {
    // A file shorter than the name field gives a shorter name; the rest stays zero.
    const size_t n = bytes.size() < kSlotNameSize ? bytes.size() : kSlotNameSize;
    std::memset(name, 0, kSlotNameSize);
    std::memcpy(name, bytes.data(), n);
    name[kSlotNameSize - 1] = '\0';
}

void SetName(int slot, const char* name) {
    std::memset(g_aszNombresSlots[slot], 0, kSlotNameSize);
    // One byte less than the field is copied, so the zero fill always leaves a terminator.
    std::strncpy(g_aszNombresSlots[slot], name, kSlotNameSize - 1);
}

int32_t Int32At(const std::string& bytes, size_t at);
bool SoundHead(const std::string& bytes, size_t at);

// A slot file's header and length fit a game of its set (or a slot never
// written); the body's values are checked when it is loaded.
bool LooksSound(bool career, const std::string& bytes) {
    if (bytes.size() < kSlotHeaderSize) return false;
    const int32_t used = Int32At(bytes, kSlotNameSize);
    // An unused slot passes without a look at its body; CargaSlot turns it away later by the same
    // flag.
    if (used == 0) return true;
    if (used != 1) return false;
    if (career) return bytes.size() > kSlotHeaderSize;  // the career checks its body when it loads
    // The length is tested first, so SoundHead never reads past the end. Extra bytes after the
    // state are accepted.
    return bytes.size() >= kSlotHeaderSize + static_cast<size_t>(kArcadeStateSize) && SoundHead(bytes, kSlotHeaderSize);
}

// The name the slot's file holds, "Vuoto" when it cannot be read, the
// damaged mark when it is no slot of this set.
void ReadName(bool career, int slot) {
    std::string bytes;
    if (!platform::ReadWholeFile(Slots_Path(career, slot).c_str(), &bytes))
        SetName(slot, kSlotEmptyName);
    else if (!LooksSound(career, bytes))
        SetName(slot, kSlotDamagedName);
    else
        NameFrom(bytes, g_aszNombresSlots[slot]);
}

// Copies instead of casting, as the offset need not be aligned. There is no bounds check: callers
// make sure that four bytes are there.
int32_t Int32At(const std::string& bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Handicap, sex and player country of an arcade state's head.
bool SoundHead(const std::string& bytes, size_t at) {
    const int32_t handicap = Int32At(bytes, at), sex = Int32At(bytes, at + 4), country = Int32At(bytes, at + 8);
    // The country must fit both the fixed ten and the countries present: with g_nPaises at 8, a
    // saved country 8 is refused.
    return handicap >= 0 && handicap <= 2 && sex >= 0 && sex <= 1 && country >= 0 && country < 10 &&
           country < g_nPaises;
}

}  // namespace

// Only the lowest bit counts: 2, as the team menu sets it, means arcade; 1 or 3 means career.
bool Slots_Career() { return (g_iTipoSlots & 1) != 0; }

// Arcade slot 3 gives sav\arcad003.sav. A slot out of range gives an empty path.
std::string Slots_Path(bool career, int slot) {
    if (!ValidSlot(slot)) return "";
    char path[32];
    std::snprintf(path, sizeof path, career ? "sav\\manag%03d.sav" : "sav\\arcad%03d.sav", slot);
    return path;
}

// Builds a whole slot file in memory. The buffer starts zeroed and at most kSlotNameSize - 1 name
// bytes are copied, so the stored name is terminated; a null name leaves the field zero.
std::string Slots_FileBytes(const char* name, int used, const void* body, size_t bodySize) {
    std::string bytes(kSlotHeaderSize + bodySize, '\0');
    if (name) std::memcpy(&bytes[0], name, strnlen(name, kSlotNameSize - 1));
    const int32_t flag = used;
    std::memcpy(&bytes[kSlotNameSize], &flag, sizeof flag);
    if (bodySize) std::memcpy(&bytes[kSlotHeaderSize], body, bodySize);
    return bytes;
}

void CreaSlots() {
    platform::MakeDirectory("sav");
    // A "backup" folder beside the game asks for a fresh game block, before
    // the slots and again once the (empty) folder is removed.
    if (platform::IsEnterableDirectory("backup")) Arcade_Genera_Partida();
    // Header only, with the used flag at 0, so a new slot shows as empty and cannot be loaded.
    const std::string fresh = Slots_FileBytes(kSlotEmptyName, 0, nullptr, 0);
    for (bool career : {true, false}) {
        for (int slot = 0; slot < kNumSlots; ++slot) {
            const std::string path = Slots_Path(career, slot);
            // Existing files are left alone, whatever they contain, so running this at each name
            // reading loses no saves.
            if (platform::FileExists(path.c_str())) continue;
            if (!platform::ReplaceFile(path.c_str(), fresh.data(), fresh.size()))
                Q7_Log("#!slot %s: cannot be created\n", path.c_str());
        }
    }
    if (platform::IsEnterableDirectory("backup")) {
        platform::RemoveEmptyDirectory("backup");
        Arcade_Genera_Partida();
    }
}

void LeeNombresSlots() {
    // Creating comes first, so that a first run finds files to read.
    CreaSlots();
    const bool career = Slots_Career();
    for (int slot = 0; slot < kNumSlots; ++slot) ReadName(career, slot);
}

// Saves the current game under the name now in g_aszNombresSlots, so the name must be final before
// the call. Returns false for a bad slot or a failed write.
bool GrabaSlot(int slot) {
    if (!ValidSlot(slot)) return false;
    const bool career = Slots_Career();
    std::string bytes;
    if (career) {
        const std::vector<uint8_t> body = g_CareerSlotBody.make();
        bytes = Slots_FileBytes(g_aszNombresSlots[slot], 1, body.data(), body.size());
    } else {
        uint8_t body[kArcadeStateSize];
        ArcadeState_ToBytes(body);
        bytes = Slots_FileBytes(g_aszNombresSlots[slot], 1, body, sizeof body);
    }
    const bool written = platform::ReplaceFile(Slots_Path(career, slot).c_str(), bytes.data(), bytes.size());
    if (!written) {
        Q7_Log("#!slot %d: cannot be written\n", slot);
        // After a failed write the typed name would be misleading, so the name is read back from
        // the file.
        ReadName(career, slot);
    }
    return written;
}

// Returns 1 only when the game took over the saved state. A damaged file or refused body also
// changes the slot's shown name to the damaged mark, which the dialog uses to tell this from an
// unused or unreadable slot.
int CargaSlot(int slot) {
    if (!ValidSlot(slot)) return 0;
    const bool career = Slots_Career();
    std::string bytes;
    if (!platform::ReadWholeFile(Slots_Path(career, slot).c_str(), &bytes)) return 0;
    if (!LooksSound(career, bytes)) {
        SetName(slot, kSlotDamagedName);
        Q7_Log("#!slot %d: damaged or of another game, not loaded\n", slot);
        return 0;
    }
    NameFrom(bytes, g_aszNombresSlots[slot]);
    if (Int32At(bytes, kSlotNameSize) != 1) return 0;
    const auto* body = reinterpret_cast<const uint8_t*>(bytes.data()) + kSlotHeaderSize;
    // The career gets everything after the header, as its length varies; the arcade gets exactly
    // its fixed size, which LooksSound has already made sure of.
    const bool taken = career ? g_CareerSlotBody.take(body, bytes.size() - kSlotHeaderSize)
                              : ArcadeState_FromBytes(body, static_cast<size_t>(kArcadeStateSize));
    if (!taken) {
        SetName(slot, kSlotDamagedName);
        return 0;
    }
    if (career) return 1;
    // Reached for arcade loads only; a career load returns before it.
    Records_Load();
    return 1;
}

// Rewrites only the name bytes of each file in the current set, keeping flag and body. One failure
// does not stop the rest; the result is true only if all were written.
bool GrabaNombresSlots() {
    const bool career = Slots_Career();
    bool all = true;
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const std::string path = Slots_Path(career, slot);
        std::string bytes;
        if (!platform::ReadWholeFile(path.c_str(), &bytes) || bytes.size() < kSlotNameSize) {
            all = false;
            continue;
        }
        // Zeroed first so that no tail of a longer old name stays behind: AB over ABCDEF must not
        // leave CDEF in the field.
        std::memset(&bytes[0], 0, kSlotNameSize);
        std::memcpy(&bytes[0], g_aszNombresSlots[slot], strnlen(g_aszNombresSlots[slot], kSlotNameSize - 1));
        if (!platform::ReplaceFile(path.c_str(), bytes.data(), bytes.size())) {
            Q7_Log("#!slot %s: name not written\n", path.c_str());
            all = false;
        }
    }
    return all;
}

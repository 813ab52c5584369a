// The lobby's messages: building them and taking them in from peers.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/career/multiplayer/Lobby.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "platform/test_mode.h"

// Builds the lobby's outgoing messages and applies those of peers, on tables that hold a country,
// a ready flag and a player id for each slot. rec_info_multi first lines the tables up with the
// session's player list, then checks sender, size and role before a message changes anything. Slot
// 0 is treated as the host: the state and the start are taken from it alone, while state requests
// are taken on the host. An accepted start seeds the generator, builds the match block and makes
// rec_info_multi drop whatever comes later.
int8_t g_acPaisSlot[kSlotsRed];
char g_aszInicialesSlot[kSlotsRed][4];
char g_szSexoRed[32];
int g_iContadorRed = 0;
int g_bEmpezarRed = 0;
int g_bAyudaRed = 0;
int g_bOpcionesRed = 0;
int g_iParticipantesRed = 8;
void (*g_pfnLobbyMarks)() = nullptr;
void (*g_pfnLobbyCloseBoxes)() = nullptr;

namespace {

bool g_abListo[kSlotsRed];
// Player id last seen in each slot, 0 for a free one; the difference from the session's list is
// how Lobby_FollowLeaves tells a leave from a newcomer.
int32_t g_aiIdSlot[kSlotsRed];
// Set by a peer's request and cleared by Lobby_TakeStateRequest, so several requests between two
// reads give a single answer.
bool g_bPideEstado = false;
std::chrono::steady_clock::time_point g_tInicio;  // the start taken on this machine
bool g_bInicioTomado = false;

// Message fields are plain bytes with no promised alignment, so they go through memcpy; the byte
// order is the machine's own.
int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void WriteI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
void Header(uint8_t* m, int type) {
    std::memset(m, 0, 8);
    const int16_t t = static_cast<int16_t>(type);
    std::memcpy(m, &t, 2);
}

// A name field of the message into `dest`: terminated, cut to 29.
void TakeName(char* dest, size_t destSize, const uint8_t* field, size_t fieldSize) {
    char name[kNombreRedMax + 1];
    // A peer's field may lack a terminator, so the search stops at the field's end.
    const size_t n = strnlen(reinterpret_cast<const char*>(field), fieldSize);
    const size_t kept = n > kNombreRedMax ? kNombreRedMax : n;
    std::memcpy(name, field, kept);
    name[kept] = '\0';
    std::snprintf(dest, destSize, "%s", name);
}

void Ready(int slot) {
    if (!g_abListo[slot]) Q7_Log("MultiMenu: slot %d ready\n", slot);
    g_abListo[slot] = true;
}

// Clamped to kSlotsRed because callers use the result as a bound for the slot tables; 0 without a
// session.
int NumPlayers() { return g_pRed ? (g_pRed->m_iNumPlayers > kSlotsRed ? kSlotsRed : g_pRed->m_iNumPlayers) : 0; }

// The offsets mirror Lobby_BuildEstado: sex at 8, 30 event flags from 12, countries from 132 and
// 30-byte names from 164. The caller has already checked g_pRed and the exact size, which keeps
// these reads inside the message. Values out of range leave the present ones alone.
void ApplyEstado(const uint8_t* m) {
    const int32_t sex = ReadI32(m + 8);
    if (sex == 0 || sex == 1) g_iSexo = sex;
    const int local = g_pRed->m_iLocalSlot;
    for (int r = 0; r < kFilasPruebas; ++r) g_aPruebasElegidas[r] = ReadI32(m + 12 + 4 * r) != 0 ? 1 : 0;
    for (int s = 0; s < kSlotsRed; ++s) {
        const int32_t country = ReadI32(m + 132 + 4 * s);
        if (country >= 0 && country <= 9) g_acPaisSlot[s] = static_cast<int8_t>(country);
        // This machine is the source of its own player's name, so the host's copy does not
        // overwrite it.
        if (s != local && s < NumPlayers())
            TakeName(g_pRed->m_aPlayers[s].szName, sizeof g_pRed->m_aPlayers[s].szName, m + 164 + 30 * s, 30);
    }
}

}  // namespace

void Lobby_Reset() {
    for (int8_t& c : g_acPaisSlot) c = 8;
    for (bool& r : g_abListo) r = false;
    for (int s = 0; s < kSlotsRed; ++s) g_aiIdSlot[s] = g_pRed && s < NumPlayers() ? g_pRed->m_aPlayers[s].id : 0;
    g_bPideEstado = false;
}

// The player list closes up when someone leaves, but countries and ready flags are kept here by
// slot and must move with it. With ids 5, 6, 7 becoming 5, 7, slot 1 now holds 7, the id
// remembered for slot 2, so slot 2's country and flag move up to slot 1.
void Lobby_FollowLeaves() {
    if (!g_pRed || !g_pRed->m_bInSession) return;
    const int n = NumPlayers();
    for (int s = 0; s < kSlotsRed; ++s) {
        const int32_t id = s < n ? g_pRed->m_aPlayers[s].id : 0;
        if (g_aiIdSlot[s] == id) continue;
        // The row holds someone else: if it is the next row's player, the
        // player of this row left and everyone below moved up one.
        if (g_aiIdSlot[s] != 0 && s + 1 < kSlotsRed && g_aiIdSlot[s + 1] == id && id != 0) {
            Q7_Log("MultiMenu: slot %d left, players %d\n", s, n);
            for (int k = s; k + 1 < kSlotsRed; ++k) {
                g_acPaisSlot[k] = g_acPaisSlot[k + 1];
                g_abListo[k] = g_abListo[k + 1];
                g_aiIdSlot[k] = g_aiIdSlot[k + 1];
            }
            g_acPaisSlot[kSlotsRed - 1] = 8;
            g_abListo[kSlotsRed - 1] = false;
            g_aiIdSlot[kSlotsRed - 1] = 0;
            // Compares the same slot again; after the shift it matches, and the loop goes on with
            // the rows below.
            --s;
            continue;
        }
        if (g_aiIdSlot[s] != 0 && id == 0) {  // the last row left
            Q7_Log("MultiMenu: slot %d left, players %d\n", s, n);
            g_acPaisSlot[s] = 8;
            g_abListo[s] = false;
        } else if (id != 0) {
            // The earlier occupant's ready flag must not count for the new player; the country
            // stays until a message sets it.
            g_abListo[s] = false;  // a newcomer
        }
        g_aiIdSlot[s] = id;
    }
}

// Starts at slot 1 because the host gets no ready flag of its own: rec_info_multi drops messages
// from the local slot. A host alone is not ready, as n must be above 1.
bool Lobby_AllReady() {
    const int n = NumPlayers();
    for (int s = 1; s < n; ++s)
        if (!g_abListo[s]) return false;
    return n > 1;
}

bool Lobby_TakeStateRequest() {
    const bool asked = g_bPideEstado;
    g_bPideEstado = false;
    return asked;
}

// The clearing also supplies the zero byte after each name, since only the characters are copied.
// Slots without a player carry "< >".
void Lobby_BuildEstado(uint8_t (&m)[kLobbyEstadoSize]) {
    std::memset(m, 0, sizeof m);
    Header(m, LOBBY_ESTADO);
    WriteI32(m + 8, g_iSexo);
    for (int r = 0; r < kFilasPruebas; ++r) WriteI32(m + 12 + 4 * r, g_aPruebasElegidas[r] ? 1 : 0);
    for (int s = 0; s < kSlotsRed; ++s) {
        WriteI32(m + 132 + 4 * s, g_acPaisSlot[s]);
        const char* name = g_pRed && s < NumPlayers() ? g_pRed->m_aPlayers[s].szName : "< >";
        const size_t n = strnlen(name, kNombreRedMax);
        std::memcpy(m + 164 + 30 * s, name, n);
    }
}

void Lobby_BuildNombre(uint8_t (&m)[kLobbyNombreSize]) {
    std::memset(m, 0, sizeof m);
    Header(m, LOBBY_NOMBRE);
    const int local = g_pRed ? g_pRed->m_iLocalSlot : -1;
    // The receiver compares this slot with the one it works out for the sender and drops the name
    // if they differ; -1 matches no sender.
    WriteI32(m + 8, local);
    if (local >= 0 && local < NumPlayers()) {
        const char* name = g_pRed->m_aPlayers[local].szName;
        std::memcpy(m + 12, name, strnlen(name, kNombreRedMax));
    }
}

void rec_info_multi(void* message, uint32_t size, uint32_t from, uint32_t) {
    if (!message || size < 8 || !g_pRed) return;
    const uint8_t* m = static_cast<const uint8_t*>(message);
    int16_t type;
    std::memcpy(&type, m, 2);
    // Must come before the sender's slot is used, or a country or ready flag could land on a row
    // that has since moved.
    Lobby_FollowLeaves();
    const int sender = g_pRed->SenderSlot(m, size, from);
    const int local = g_pRed->m_iLocalSlot;
    const bool host = g_pRed->m_bHost != 0;
    if (sender < 0 || sender >= NumPlayers() || sender == local) return;
    if (g_bEmpezarRed) return;  // the series has started: the lobby is over
    switch (type) {
    case LOBBY_ESTADO:
        // The exact size is what makes the fixed offsets in ApplyEstado valid.
        if (size != kLobbyEstadoSize || host || sender != 0) return;
        ApplyEstado(m);
        break;
    case LOBBY_PAIS: {
        if (size != kLobbyPaisSize) return;
        const int32_t country = ReadI32(m + 8);
        if (country < 0 || country > 9) return;
        if (g_acPaisSlot[sender] != country) Q7_Log("MultiMenu: slot %d country %d\n", sender, country);
        g_acPaisSlot[sender] = static_cast<int8_t>(country);
        break;
    }
    case LOBBY_PIDE_ESTADO:
        if (size != kLobbyPideSize || !host) return;
        // Asking for the state also counts as being ready, just as a valid name does on the host.
        Ready(sender);
        g_bPideEstado = true;
        break;
    case LOBBY_EMPIEZA: {
        if (size != kLobbyEmpiezaSize || host || sender != 0) return;
        uint32_t seed;
        std::memcpy(&seed, m + 4, 4);
        Lobby_TakeStart(seed);
        return;
    }
    case LOBBY_NOMBRE: {
        // Slot 0 is refused here because the host's name arrives with its state message.
        if (size != kLobbyNombreSize || sender == 0 || ReadI32(m + 8) != sender) return;
        NetPlayerEntry& row = g_pRed->m_aPlayers[sender];
        TakeName(row.szName, sizeof row.szName, m + 12, 32);
        if (host) Ready(sender);
        break;
    }
    default:
        return;
    }
    refresca_multi();
}

void refresca_multi() {
    for (int s = 0; s < kSlotsRed; ++s) {
        const int c = g_acPaisSlot[s];
        CopyText(g_aszInicialesSlot[s], c >= 0 && c < kMaxPaises ? g_aszInicialesPais[c] : "");
    }
    CopyText(g_szSexoRed, g_iSexo == 1 ? "Donne" : "Uomini");
    if (g_pfnLobbyMarks) g_pfnLobbyMarks();
}

// Runs after Arcade_Genera_Partida, because it overwrites names, countries and skins in the
// generated records. The ini sections and nPais count from 1, so country 8 reads section "9". A
// missing skin leaves the generated one.
void pon_equipamiento_red() {
    CQ7Pack data("data.dat");
    CFileIni skins;
    skins.LoadFromPack(g_iSexo == 1 ? "mskins.ini" : "hskins.ini", &data);
    const int n = NumPlayers();
    g_iParticipantes = n;
    for (int s = 0; s < n; ++s) {
        const int c = g_acPaisSlot[s] >= 0 && g_acPaisSlot[s] <= 9 ? g_acPaisSlot[s] : 0;
        CountryRecord& record = MiVPartida.e[s];
        CopyText(record.szPais, g_aszNombrePais[c]);
        CopyText(record.szIniciales, g_aszInicialesPais[c]);
        char section[12];
        std::snprintf(section, sizeof section, "%d", c + 1);
        const char* skin = skins.get_value_char(section, "PIEL1");
        for (AthleteRecord& a : record.p) {
            a.nPais = static_cast<uint8_t>(c + 1);
            if (skin) CopyText(a.szPiel, skin);
            CopyText(a.szNombre, g_pRed->m_aPlayers[s].szName);
            CopyText(a.szIniciales, g_aszInicialesPais[c]);
        }
    }
    // At least four take part: with two players, records 2 and 3 stay as generated, while six
    // players remain six.
    if (g_iParticipantes < 4) g_iParticipantes = 4;
}

// The order matters: the seed comes first so that generation draws the same numbers on each
// computer, and the players' own data goes on top afterwards.
void Lobby_TakeStart(uint32_t seed) {
    g_bEmpezarRed = 1;
    if (g_pRed && g_pRed->m_bHost) g_pRed->SetJoinable(false);  // until the session closes
    // Equal blocks on every computer, in test mode too (its seed is locked).
    platform::LockRandSeed(false);
    platform::SeedRand(seed);
    platform::LockRandSeed(platform::IsTestMode());
    // Slot 0's country is used on each machine, not the local player's, so that generation starts
    // from the same input.
    if (g_acPaisSlot[0] >= 0 && g_acPaisSlot[0] <= 9) g_iPaisJugador = g_acPaisSlot[0];
    Arcade_Genera_Partida();
    pon_equipamiento_red();
    g_tInicio = std::chrono::steady_clock::now();
    g_bInicioTomado = true;
    char countries[3 * kSlotsRed + 1] = "";
    for (int s = 0, n = 0; s < NumPlayers(); ++s)
        n += std::snprintf(countries + n, sizeof countries - n, " %d", g_acPaisSlot[s]);
    Q7_Log("MultiMenu: start, seed %u, players %d, sex %d, countries%s, block %08x\n", seed, NumPlayers(), g_iSexo,
           countries, Multi_BlockSum());
    pon_rec_info_menus();
    if (g_pfnLobbyCloseBoxes) g_pfnLobbyCloseBoxes();
}

// The sum depends on byte order and wraps at 32 bits: bytes 1, 2 give 33 and 2, 1 give 63. Equal
// blocks log equal sums, so the logs of two computers can be compared.
uint32_t Multi_BlockSum() {
    uint32_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&MiVPartida);
    for (size_t i = 0; i < sizeof MiVPartida; ++i) sum = sum * 31 + bytes[i];
    return sum;
}

int64_t Lobby_MsSinceStart() {
    if (!g_bInicioTomado) return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_tInicio).count();
}

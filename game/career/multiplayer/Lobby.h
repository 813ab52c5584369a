#pragma once
// The network lobby's state and messages (little-endian; an 8-byte header:
// int16 type, int16 origin slot, bytes 4-7 reserved, the start's seed).
// Every received value is checked against its sender: the slot comes from
// the session, not from the message.
#include <cstddef>
#include <cstdint>

constexpr int kSlotsRed = 8;
enum LobbyMessage { LOBBY_ESTADO = 1, LOBBY_PAIS = 2, LOBBY_PIDE_ESTADO = 3, LOBBY_EMPIEZA = 4, LOBBY_NOMBRE = 5 };
constexpr uint32_t kLobbyEstadoSize = 404, kLobbyPaisSize = 12, kLobbyPideSize = 8, kLobbyEmpiezaSize = 8,
                   kLobbyNombreSize = 44;
constexpr int kNombreRedMax = 29;  // what message 1 carries of a name

extern int8_t g_acPaisSlot[kSlotsRed];
extern char g_aszInicialesSlot[kSlotsRed][4];
extern char g_szSexoRed[32];
extern int g_iContadorRed;
extern int g_bEmpezarRed;
extern int g_bAyudaRed;
extern int g_bOpcionesRed;
extern int g_iParticipantesRed;

// The session's receive handler while the lobby is up (types 1-5).
void rec_info_multi(void* message, uint32_t size, uint32_t from, uint32_t to);
void refresca_multi();
// The lobby screen's marks, called by refresca_multi while it is up.
extern void (*g_pfnLobbyMarks)();
// Closes the lobby's help box or the options popup when the start arrives.
extern void (*g_pfnLobbyCloseBoxes)();
// Players into the block: country records 0 .. n-1 by slot, at least 4.
void pon_equipamiento_red();

// Messages as the local machine sends them now.
void Lobby_BuildEstado(uint8_t (&out)[kLobbyEstadoSize]);
void Lobby_BuildNombre(uint8_t (&out)[kLobbyNombreSize]);
// The lobby's bookkeeping of a fresh entry (countries 8, nobody ready) and
// the start taken on this machine: the seed, a block equal on every
// machine, the players in it and the match handler.
void Lobby_Reset();
void Lobby_TakeStart(uint32_t seed);
// A checksum of the game block (equal blocks, equal sums).
uint32_t Multi_BlockSum();
// Real milliseconds since this machine took the start (0 before any).
int64_t Lobby_MsSinceStart();
// Host: every player's state request or name has arrived.
bool Lobby_AllReady();
// Host: a state request is waiting for this tick's answer (at most one).
bool Lobby_TakeStateRequest();
// A player who left shifts the countries of the later slots up.
void Lobby_FollowLeaves();

// The menus' and results' receive handler and the installers of the running
// event's handler.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "game/framework/VelmGlobals.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/GameBlock.h"

namespace {

// A mark as the table keeps it: finite, no mark below 0 (so -1.0 keeps
// meaning "not received").
bool TakeMarks(const float in[3], float out[3]) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(in[k])) return false;
    for (int k = 0; k < 3; ++k) out[k] = in[k] < 0.0f ? 0.0f : in[k];
    return true;
}

// Message 32: only a human's own marks, from that human's machine; a repeat
// replaces the row without counting again.
void StoreMarks(const void* message, uint32_t from) {
    MsgMarcas m;
    memcpy(&m, message, sizeof m);
    const int sender = MatchMessage_Sender(message, from);
    if (sender < 0 || m.slot != sender || m.slot >= g_iNumHum || m.slot >= 8) return;
    float marks[3];
    if (!TakeMarks(m.marcas, marks)) return;
    if (g_afMarcas[m.slot][0] == -1.0f) ++g_iMarcasRecibidas;
    memcpy(g_afMarcas[m.slot], marks, sizeof marks);
}

// Message 33: the game block, terminated, and the computer rivals' marks
// for their rows below 8; the humans' rows stay.
void TakeGameBlock(const void* message) {
    std::unique_ptr<MsgInfoMenus> m(new (std::nothrow) MsgInfoMenus);
    if (!m) return;
    memcpy(m.get(), message, sizeof *m);
    GameBlock_TerminateTexts(&m->partida);
    MiVPartida = m->partida;
    const int last = g_iNumJugadores > 8 ? 8 : g_iNumJugadores;
    for (int i = g_iNumHum < 0 ? 0 : g_iNumHum; i < last; ++i) TakeMarks(m->MarcasCpu(i), g_afMarcas[i]);
}

void SetHumans() {
    const int players = g_pRed ? g_pRed->m_iNumPlayers : 1;
    const int local = g_pRed ? g_pRed->m_iLocalSlot : 0;
    g_iNumHum = players < 1 ? 1 : players > 8 ? 8 : players;
    for (int i = 0; i < 8; ++i) g_aiHumano[i] = i < g_iNumHum ? 1 : 0;
    if (local < 0 || local > 7) {
        g_iJugadorActual = 0;
        juego_abortado = 1;
        return;
    }
    g_iJugadorActual = local;
}

}  // namespace

void Match_ResetMarks() {
    for (auto& row : g_afMarcas)
        for (float& mark : row) mark = -1.0f;
    g_iMarcasRecibidas = 0;
}

void Match_ResetHumanMarks() {
    for (int r = 0; r < g_iNumHum && r < 8; ++r)
        for (float& mark : g_afMarcas[r]) mark = -1.0f;
    g_iMarcasRecibidas = 0;
}

void rec_info_menus(void* message, uint32_t size, uint32_t from, uint32_t) {
    switch (MatchMessage_Accept(message, size, from)) {
    case MSG_SALIDA: g_bEsperaSalida = 0; break;
    case MSG_ABORTA: juego_abortado = 1; break;
    case MSG_CONTINUA: g_bContinuar = 1; break;
    case MSG_MARCAS: StoreMarks(message, from); break;
    case MSG_INFO_MENUS: TakeGameBlock(message); break;
    default: break;
    }
}

void pon_rec_info_menus() {
    if (g_pRed) g_pRed->m_pfnReceive = rec_info_menus;
    SetHumans();
}

void pon_funcion_receptora(const char*, int event) {
    NetReceiveFn handler = EventTable_Receiver(event);
    if (handler && g_pRed) g_pRed->m_pfnReceive = handler;
    g_bEsperaSalida = 0;
    g_bSplit = 0;
    g_bUseCpu = 0;
    g_bTutorialEvento = 0;
    SetHumans();
}

void pon_jugadores_red() { SetHumans(); }

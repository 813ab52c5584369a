/*
 * Checks match messages against one table that gives each type its exact size and tells whether it
 * belongs to the host. The size, host-only and acceptance queries look a type up there, so a type
 * without a row has size 0 and is dropped on receipt. Acceptance copies the header out, then
 * compares size and, for host types, the sender. The sender query turns a network id into a slot
 * through the player table of g_pRed.
 */
#include "game/framework/net/MatchMessages.h"

#include <cstring>

#include "game/framework/VelmGlobals.h"
#include "game/framework/net/NetSession.h"

namespace {

struct TypeRow {
    int type;
    uint32_t size;
    bool hostOnly;
};

const TypeRow kTypes[] = {
    {MSG_ESTADO, sizeof(EstadoJugador), false},
    {MSG_SALIDA, sizeof(MatchHeader), true},
    {MSG_PREPARA_CARRERA, sizeof(MsgPreparaCarrera), true},
    {MSG_HUD, sizeof(MatchHeader), true},
    {MSG_SENAL, sizeof(MsgSenal), false},
    {MSG_LLEGADA, sizeof(MatchHeader), false},
    {MSG_DATOS8, sizeof(MsgDatos8), false},
    {MSG_DATOS, sizeof(MsgDatos), false},
    {MSG_RESULTADOS_CARRERA, sizeof(MsgResultadosCarrera), true},
    {MSG_ABORTA_CARRERA, sizeof(MatchHeader), false},
    {MSG_TIEMPO, sizeof(MsgTiempo), false},
    {MSG_FIN_CARRERA, sizeof(MatchHeader), false},
    {MSG_ESTADO_TODOS, sizeof(MsgEstadoTodos), true},
    {MSG_VALLA, sizeof(MsgValla), false},
    {MSG_LLEGADA2, sizeof(MatchHeader), false},
    {MSG_DATOS_FONDO, sizeof(MsgDatosFondo), false},
    {MSG_ESTADO_EQUIPO, sizeof(MsgEstadoEquipo), false},
    {MSG_ESTADO_EQUIPOS, sizeof(MsgEstadoEquipos), true},
    {MSG_TESTIGO, sizeof(MsgTestigo), false},
    {MSG_ABORTA, sizeof(MatchHeader), false},
    {MSG_CONTINUA, sizeof(MatchHeader), true},
    {MSG_MARCAS, sizeof(MsgMarcas), false},
    {MSG_INFO_MENUS, sizeof(MsgInfoMenus), true},
};

const TypeRow* Row(int type) {
    for (const TypeRow& row : kTypes)
        if (row.type == type) return &row;
    return nullptr;
}

MatchHeader HeaderOf(const void* message) {
    MatchHeader h;
    memcpy(&h, message, sizeof h);
    return h;
}

}  // namespace

uint32_t MatchMessage_Size(int type) {
    const TypeRow* row = Row(type);
    return row ? row->size : 0;
}

bool MatchMessage_HostOnly(int type) {
    const TypeRow* row = Row(type);
    return row && row->hostOnly;
}

int MatchMessage_Sender(const void* message, uint32_t from) {
    if (!g_pRed || !message) return -1;
    const CNetSession& s = *g_pRed;
    // What reaches a client from row 0 was sent or relayed by the host, so the origin names the
    // first sender: with four players origin 3 gives slot 3, origin 4 gives -1.
    if (!s.m_bHost && s.m_iNumPlayers > 0 && from == static_cast<uint32_t>(s.m_aPlayers[0].id)) {
        const int origin = HeaderOf(message).origin;
        return origin >= 0 && origin < s.m_iNumPlayers ? origin : -1;
    }
    return s.FindPlayer(from);
}

int MatchMessage_Accept(const void* message, uint32_t size, uint32_t from) {
    if (!g_pRed || !message || size < sizeof(MatchHeader)) return 0;
    const MatchHeader h = HeaderOf(message);
    const TypeRow* row = Row(h.type);
    // Handlers copy the whole struct without testing its length again, so they rely on this exact
    // match.
    if (!row || row->size != size) return 0;
    if (row->hostOnly) {
        const CNetSession& s = *g_pRed;
        // A relayed client message carries that client's slot, at least 1, so asking for origin 0
        // keeps it from passing as the host's.
        if (s.m_bHost || s.m_iNumPlayers < 1 || from != static_cast<uint32_t>(s.m_aPlayers[0].id) || h.origin != 0)
            return 0;
    }
    return h.type;
}

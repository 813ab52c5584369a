// Senders of the network match messages: each builds its message and sends
// it through g_pRed (nothing without a session object).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"

namespace {

// Zeroes the message first, so fields a sender leaves alone go out as 0. The header is copied over
// the start because T may be MatchHeader itself, which has no member h. The origin written here is
// provisional: the session's send methods stamp it again.
template <typename T>
void Begin(T* message, int type) {
    memset(message, 0, sizeof *message);
    MatchHeader h = {static_cast<int16_t>(type), 0, 0};
    memcpy(message, &h, sizeof h);
}

template <typename T>
void ToAll(T* message, bool guaranteed) {
    if (g_pRed) g_pRed->SendToAll(0, guaranteed ? NET_SEND_GUARANTEED : 0, message, sizeof *message);
}

// Goes to row 0 of the player table, which on the host is its own player.
template <typename T>
void ToHost(T* message) {
    if (g_pRed) g_pRed->SendToServer(NET_SEND_GUARANTEED, message, sizeof *message);
}

// The model's state; an empty slot sends zeros with its number.
void FillState(EstadoJugador* e, int slot, const CComplex2* model) {
    e->h.type = MSG_ESTADO;
    e->slot = slot;
    if (!model) return;
    e->anim = model->m_iAnim;
    e->frame = static_cast<float>(model->GetFrame());
    // Only x and z travel; the middle coordinate of the position is not sent.
    e->x = model->m_fPos[0];
    e->z = model->m_fPos[2];
    e->heading = model->m_fRot[1];
    e->speed = model->m_fSpeed;
}

void FillRunner(EstadoRelevo* e, int team, const CComplex2* model) {
    e->h.type = MSG_ESTADO_EQUIPO;
    e->team = team;
    if (!model) return;
    e->anim = model->m_iAnim;
    e->frame = static_cast<float>(model->GetFrame());
    e->x = model->m_fPos[0];
    e->z = model->m_fPos[2];
    e->heading = model->m_fRot[1];
    e->speed = model->m_fSpeed;
    e->visible = model->m_bVisible;
}

// Fills the four runners but not the block's own header: in message 17 that is the message header
// Begin wrote, in message 18 it stays zero.
void FillTeam(MsgEstadoEquipo* block, int team) {
    for (int r = 0; r < 4; ++r) FillRunner(&block->corredores[r], team, g_apModeloRelevo[team][r]);
}

// Bounds the count to the eight entries the arrays hold: 12 gives 8, -1 gives 0.
int Competitors() { return g_iNumJugadores < 0 ? 0 : g_iNumJugadores > 8 ? 8 : g_iNumJugadores; }

// Slots the host simulates: the computer competitors and its own.
bool HostDrives(int slot) { return slot == 0 || !g_aiHumano[slot]; }

// Callers send nothing when this is false, since the slot indexes arrays of eight.
bool LocalSlot(int* slot) {
    *slot = g_iJugadorActual;
    return *slot >= 0 && *slot < 8;
}

// Copies at most size - 1 characters of a text that may lack its end.
void CopyText(char* out, size_t size, const char* text, size_t textSize) {
    // The n + 1 leaves room for the ending zero, so a 30-byte field takes at most 29 characters.
    size_t n = 0;
    while (n + 1 < size && n < textSize && text[n]) ++n;
    memcpy(out, text, n);
    out[n] = 0;
}

}  // namespace

void env_mensaje(int type) {
    MatchHeader m;
    // The four bytes after the origin stay 0, which makes the receiving session count a barrier
    // type as a plain arrival and not as a tagged one.
    Begin(&m, type);
    ToAll(&m, true);
}

// The code is not checked here; Match_QueueSignal drops those outside 0-99.
void env_senal(int code, int target) {
    MsgSenal m;
    Begin(&m, MSG_SENAL);
    m.codigo = code;
    if (target == 99)
        ToAll(&m, true);
    else
        ToHost(&m);
}

void env_estado_jugador() {
    int slot;
    if (!LocalSlot(&slot)) return;
    EstadoJugador m;
    Begin(&m, MSG_ESTADO);
    FillState(&m, slot, g_apModeloAtleta[slot]);
    ToAll(&m, false);
}

void env_estado_todos() {
    MsgEstadoTodos m;
    Begin(&m, MSG_ESTADO_TODOS);
    // Slots driven by other humans keep an all-zero entry, type 0 included, while a filled entry
    // carries type 1 in its own header.
    for (int i = 0; i < Competitors(); ++i)
        if (HostDrives(i)) FillState(&m.estados[i], i, g_apModeloAtleta[i]);
    ToAll(&m, false);
}

void env_estado_equipo() {
    int team;
    if (!LocalSlot(&team)) return;
    MsgEstadoEquipo m;
    Begin(&m, MSG_ESTADO_EQUIPO);
    FillTeam(&m, team);
    ToAll(&m, false);
}

void env_estado_equipos() {
    MsgEstadoEquipos m;
    Begin(&m, MSG_ESTADO_EQUIPOS);
    for (int t = 0; t < Competitors(); ++t)
        if (HostDrives(t)) FillTeam(&m.equipos[t], t);
    ToAll(&m, false);
}

void env_resultados_carrera() {
    MsgResultadosCarrera m;
    Begin(&m, MSG_RESULTADOS_CARRERA);
    for (int i = 0; i < 8; ++i) {
        const CountryRecord& c = MiVPartida.e[i];
        const float r = c.fResultado;  // tenths of a millisecond while the race runs
        // A result that is not finite, not positive or too large becomes 0 before the cast,
        // because converting a NaN to an integer is undefined.
        const long long t = std::isfinite(r) && r > 0.0f && r < 2.0e9f ? static_cast<long long>(r) : 0;
        // Splits tenths of a millisecond: 612345 (61.2345 s) gives 1 minute, 1 second, 23
        // hundredths and 45 in milesimas.
        m.minutos[i] = static_cast<int32_t>(t / 600000);
        m.segundos[i] = static_cast<int32_t>(t % 600000 / 10000);
        m.centesimas[i] = static_cast<int32_t>(t % 10000 / 100);
        m.milesimas[i] = static_cast<int32_t>(t % 100);
        m.puesto[i] = c.nPuesto;
        m.reaccion[i] = c.fReaccion;
        CopyText(m.iniciales[i], sizeof m.iniciales[i], c.p[0].szIniciales, sizeof c.p[0].szIniciales);
        CopyText(m.nombre[i], sizeof m.nombre[i], c.p[0].szNombre, sizeof c.p[0].szNombre);
    }
    ToAll(&m, true);
}

void env_resultados_saltos() {
    int slot;
    if (!LocalSlot(&slot)) return;
    MsgMarcas m;
    Begin(&m, MSG_MARCAS);
    // The receiver drops the message unless this slot is the sender's own. It also rejects marks
    // that are not finite and raises negative ones to 0.
    m.slot = slot;
    memcpy(m.marcas, MiVPartida.e[slot].fIntento, sizeof m.marcas);
    ToAll(&m, true);
}

void env_info_menus() {
    // The message is over 28 KB, so it is built on the heap; when the allocation fails nothing is
    // sent.
    std::unique_ptr<MsgInfoMenus> m(new (std::nothrow) MsgInfoMenus);
    if (!m) return;
    Begin(m.get(), MSG_INFO_MENUS);
    m->partida = MiVPartida;
    // Rivals' rows start after the humans: with 3 humans and 5 competitors rows 3 and 4 are
    // filled, row 3 at area[21], and the other rows stay 0.
    for (int i = g_iNumHum < 0 ? 0 : g_iNumHum; i < Competitors(); ++i)
        memcpy(m->MarcasCpu(i), MiVPartida.e[i].fIntento, 3 * sizeof(float));
    ToAll(m.get(), true);
}

void env_tiempo_server(int slot, int minutes, int seconds, int hundredths, int thousandths) {
    MsgTiempo m;
    Begin(&m, MSG_TIEMPO);
    m.slot = slot;
    m.minutos = minutes;
    m.segundos = seconds;
    m.centesimas = hundredths;
    m.milesimas = thousandths;
    ToHost(&m);
}

// The first argument picks the receiver, the second is the slot written in the message. A receiver
// outside the player table gets nothing.
void env_tiempo_jugador(int slot, int index) {
    MsgTiempo m;
    Begin(&m, MSG_TIEMPO);
    m.slot = index;
    if (g_pRed) g_pRed->SendToSlot(slot, NET_SEND_GUARANTEED, &m, sizeof m);
}

void env_valla(int lane, int hurdle) {
    MsgValla m;
    Begin(&m, MSG_VALLA);
    m.calle = lane;
    m.valla = hurdle;
    ToAll(&m, true);
}

void env_datos_fondo(int a, int b, int c) {
    MsgDatosFondo m;
    Begin(&m, MSG_DATOS_FONDO);
    m.a = a;
    m.b = b;
    m.c = c;
    ToAll(&m, true);
}

void env_testigo(int team, int runner) {
    MsgTestigo m;
    // The three trailing ceros keep the zeros from Begin.
    Begin(&m, MSG_TESTIGO);
    m.equipo = team;
    m.corredor = runner;
    ToAll(&m, true);
}

void env_datos(int a, int b) {
    MsgDatos m;
    Begin(&m, MSG_DATOS);
    m.a = a;
    m.b = b;
    ToAll(&m, true);
}

void env_datos8(const int32_t values[8]) {
    MsgDatos8 m;
    Begin(&m, MSG_DATOS8);
    // A null array sends eight zeros.
    if (values) memcpy(m.valores, values, sizeof m.valores);
    ToAll(&m, true);
}

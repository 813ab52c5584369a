// Career bodies (the body of a career save slot): a body is taken only when
// it is whole and sound, leaving dates, queues and names in range; a refused
// body leaves the career and the game block as they were.
#include <cstring>
#include <vector>

#include "game/career/Calendar.h"
#include "game/career/CareerBody.h"
#include "game/framework/VelmGlobals.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

namespace {

Bytes Body() {
    CareerState& g = g_Manager;
    g.Hoy = g.Ref = Fecha{1, 1, 4};
    g.Prox = Fecha{28, 2, 4};
    g.iEstado = g.iCara = 1;
    g.iFormaFin = 11;
    for (int32_t& j : g.aiCompMes) j = -1;
    std::strcpy(g.szEntrenador, "COACH");
    g_iSexo = 1;
    g_iPaisJugador = 3;
    Bytes bytes(kCareerBodySize);
    Career_ToBody(reinterpret_cast<CareerBody*>(bytes.data()));
    return bytes;
}

Bytes Snapshot() {
    Bytes s(sizeof g_Manager + sizeof MiVPartida + 8);
    std::memcpy(s.data(), &g_Manager, sizeof g_Manager);
    std::memcpy(s.data() + sizeof g_Manager, &MiVPartida, sizeof MiVPartida);
    std::memcpy(s.data() + sizeof g_Manager + sizeof MiVPartida, &g_iSexo, 4);
    std::memcpy(s.data() + sizeof g_Manager + sizeof MiVPartida + 4, &g_iPaisJugador, 4);
    return s;
}

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    const Bytes body = Body();
    seeds->push_back({"career", body});
    seeds->push_back({"older", Bytes(body.begin(), body.begin() + static_cast<long>(kCareerBodySinLesion))});
}

void Run(const uint8_t* data, size_t size) {
    g_nPaises = 10;
    const Bytes before = Snapshot();
    if (!CargaManager(data, size)) {
        if (Snapshot() != before) __builtin_trap();
        return;
    }
    const CareerState& g = g_Manager;
    if (!Calendar_FechaValida(g.Hoy) || g.nMsgManager > 99 || g.nMsgMedico < 0) __builtin_trap();
    if (strnlen(g.szEntrenador, sizeof g.szEntrenador) >= sizeof g.szEntrenador) __builtin_trap();
    if (strnlen(g.szProxNombre, sizeof g.szProxNombre) >= sizeof g.szProxNombre) __builtin_trap();
    for (int m = 0; m < kMesesAnyo; ++m)
        if (g.aiNumComp[m] < 0 || g.aiNumComp[m] > kCompMes) __builtin_trap();
}

}  // namespace q7fuzz

/*
 * Sets up a new career in two steps. NuevoManager resets g_Manager and loads its tuning; once sex
 * and country are settled, Career_Begin builds the game block and calendar from them. Career_Begin
 * relies on the date, class and coach name already being in g_Manager, whether NuevoManager or a
 * load put them there.
 */
#include "game/career/CareerStart.h"

#include <cstring>
#include <string>

#include "game/career/Calendar.h"
#include "game/career/CareerSettings.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/random.h"
#include "platform/system_info.h"

void NuevoManager() {
    CareerState& g = g_Manager;
    LeeNombresSlots();
    std::memset(g.aiEstadoArt, 0, sizeof g.aiEstadoArt);
    std::memset(g.aiEstadoArtAnt, 0, sizeof g.aiEstadoArtAnt);
    std::memset(g.afPlan, 0, sizeof g.afPlan);
    std::memset(g.afCuidado, 0, sizeof g.afCuidado);
    std::memset(g.reservado1, 0, sizeof g.reservado1);
    std::memset(g.reservado2, 0, sizeof g.reservado2);
    g.Hoy = g.Ref = Fecha{1, 1, 4};
    g.Prox = Fecha{0, 0, 0};
    g.iEspecialidad = ESP_VELOCIDAD;
    for (int32_t* queue : {g.aiMsgAtleta, g.aiMsgMedico, g.aiMsgEntrenador, g.aiMsgManager})
        for (int i = 0; i < kColaMensajes; ++i) queue[i] = -1;
    g.nMsgAtleta = g.nMsgMedico = g.nMsgEntrenador = g.nMsgManager = 0;

    const std::string user = platform::UserName();
    Career_SetText(g.szEntrenador, user.empty() ? "ATLETA" : user.c_str());

    // Must come before the next lines: szMes copies a month name, and nDiasHastaChequeo is
    // computed from fChequeo, both read here.
    CareerSettings_Read(true);

    Career_SetText(g.szMes, g.aszMeses[0]);
    Career_SetText(g.szProxNombre, "");
    g.nDiasDesdeChequeo = 0;
    g.nDiasHastaChequeo = CareerSettings_CheckupDays();
    std::memset(g.aiInscrito, 0, sizeof g.aiInscrito);
    g.iFormaIni = 0;
    g.iFormaFin = 11;
    g.iMesSel = 0;
    g.iClase = 0;
    g.nPruebasAbiertas = 0;
    g.bLesionado = 0;
    g.iEstado = 1;
    g.iCara = platform::Rand() % 2 + 1;

    g.iAvance = g.iAcumTiempo = g.bCompeticionHoy = g.nDiasRestantes = 0;
    g.bEnForma = g.bBajaMedica = g.bAgotado = g.bDeEntrenamiento = 0;
}

void Career_Begin(bool gameJustLoaded) {
    // Arcade_Genera_Partida overwrites MiVPartida, so a loaded block is set aside and put back
    // afterwards. The points are cleared before the restore, so a loaded block keeps its own.
    PartidaData* kept = gameJustLoaded ? new PartidaData(MiVPartida) : nullptr;
    Arcade_Genera_Partida();
    PonCompeticiones();
    for (CountryRecord& c : MiVPartida.e) c.nPuntos = 0;
    if (kept) {
        MiVPartida = *kept;
        delete kept;
    }
    // Written after the restore, otherwise the kept block would bring back its old name.
    Career_SetText(MiVPartida.e[0].p[0].szNombre, g_Manager.szEntrenador);
    if (g_iTrucoCarrera) {
        for (CountryRecord& c : MiVPartida.e) c.nPuntos = 90000;
        CareerState& g = g_Manager;
        g.fFuerza = g.fVelocidad = g.fAceleracion = g.fSalto = g.fResistencia = g.fReflejos = 100.0f;
    }
}

/*
 * Picks and loads the venue for the current event and points g_pJugadores at the athletes who
 * compete in it. Estadio_Choose and Estadio_Set settle the competitor count and the extras, load
 * through Estadio_Load, then assign the competitors. The loaded dome, maps and scoreboard archive
 * are owned by the global pointers here and are released by Estadio_Free, which each load calls
 * first. Competitors point into MiVPartida, so they follow whatever that block holds.
 */
#include "game/framework/services/venue/Venue.h"

#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7LevelMap.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/SetupIni.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "platform/random.h"

// Addresses inside a global, so they hold before a game is built. They name athlete 0 of each
// country until Event_AssignCompetitors picks others.
AthleteRecord* g_pJugadores[8] = {&MiVPartida.e[0].p[0], &MiVPartida.e[1].p[0], &MiVPartida.e[2].p[0],
                                  &MiVPartida.e[3].p[0], &MiVPartida.e[4].p[0], &MiVPartida.e[5].p[0],
                                  &MiVPartida.e[6].p[0], &MiVPartida.e[7].p[0]};
int g_iNumJugadores = 1;
int g_iJugadorActual = 0;
int g_iJugador2 = 1;
int g_estadio = 0;
CComplex2* g_pCupula = nullptr;
CLevelMap* g_pMapaInterior = nullptr;
CLevelMap* g_pMapaSombras = nullptr;
CQ7Pack* g_pMarcadorDat = nullptr;
int g_bAyudantes = 0;
int g_iModoEstadio = 0;
// A second name for the same int: writing one changes the other.
int& g_iTrucoCerdos = g_iModoEstadio;

namespace {

const char* const kArchives[kNumEstadios] = {
    "eentrena.dat", "estadio.dat",  "estadio2.dat", "estadio3.dat", "estadio4.dat",
    "estadio5.dat", "estadio6.dat", "estadio7.dat", "estadio8.dat", "estadio9.dat",
    "piscina.dat",  "ehaltero.dat", "earco.dat",    "eplato.dat",   "epreci.dat"};

// 0 swimming, 2 weightlifting, 3 shooting, 1 everything else.
int EventKind(int event) {
    if (IsSwimmingEvent(event)) return 0;
    if (IsWeightliftingEvent(event)) return 2;
    if (IsShootingEvent(event)) return 3;
    return 1;
}

int StadiumBySelector(int selector) {
    switch (selector) {
    // Rand() % 9 is 0 to 8, which gives venues 1 to 9; the practice ground (0) and the halls from
    // 10 up can't be drawn.
    case 0: return 1 + platform::Rand() % 9;
    case 1: return 1;
    case 2: return 8;
    case 3: return 9;
    default: return 3;
    }
}

int ClampCompetitors(int n) { return n < 1 ? 1 : n > 8 ? 8 : n; }

template <typename T>
void DeleteAndClear(T** p) {
    // Clearing the pointer lets Estadio_Free run again without deleting the object twice.
    delete *p;
    *p = nullptr;
}

}  // namespace

const char* Estadio_Archive(int venue) {
    return venue >= 0 && venue < kNumEstadios ? kArchives[venue] : nullptr;
}

int Estadio_Practice(int event) {
    switch (EventKind(event)) {
    case 0: return 10;
    case 2: return 11;
    case 3: return event == 28 ? 12 : event == 29 ? 13 : 14;
    default: return 0;
    }
}

void Estadio_Choose() {
    g_bPausa = 0;
    g_iJugadorActual = 0;
    g_iJugador2 = 1;
    // Kinds of play other than 0 and 1 keep this venue, and the competitor count and extras
    // already set.
    int venue = g_estadio;
    if (g_iTipoCompeticion == 0) {
        g_iNumJugadores = 1;
        g_bAyudantes = 0;
        g_iFigurantesPrueba = 0;
        venue = Estadio_Practice(g_iPrueba);
    } else if (g_iTipoCompeticion == 1) {
        g_iNumJugadores = ClampCompetitors(g_iParticipantes);
        g_bAyudantes = g_iFigurantes;
        g_iFigurantesPrueba = g_iFigurantes;
        // Swimming, weightlifting and shooting have one fixed venue, so the stadium selector
        // counts just for the other events.
        venue = EventKind(g_iPrueba) == 1 ? StadiumBySelector(g_iModoEstadio) : Estadio_Practice(g_iPrueba);
    }
    // The loader may fall back to another venue, so the number it returns is kept, not the one
    // asked for.
    g_estadio = Estadio_Load(venue);
    Event_AssignCompetitors();
}

void Estadio_Set(int venue) {
    g_iNumJugadores = ClampCompetitors(g_iParticipantes);
    g_bAyudantes = 1;
    g_bPausa = 0;
    g_estadio = Estadio_Load(venue);
    Event_AssignCompetitors();
}

int Estadio_Load(int venue) {
    if (!Estadio_Archive(venue)) {
        Q7_Log("#!Estadio %d fuera de la tabla: se carga el de entrenamiento\n", venue);
        // Gives a number from 0 to 14 for whatever event is set, so the table lookup below stays
        // in range.
        venue = Estadio_Practice(g_iPrueba);
    }
    Estadio_Free();
    CQ7Pack* archive = new (std::nothrow) CQ7Pack(kArchives[venue]);
    g_pMarcadorDat = new (std::nothrow) CQ7Pack("marcador.dat");
    g_pCupula = new (std::nothrow) CComplex2("cupula.o3d", archive, 9);
    if (g_pCupula) {
        // Taken off the general 3D list, so that list no longer draws the dome.
        g_RenderList3D.Remove(g_pCupula);
        g_pCupula->m_bAnimated = 0;
    }
    g_pMapaInterior = new (std::nothrow) CLevelMap("interior.map", archive);
    // Without stadium shadows the pointer stays null, as Estadio_Free left it.
    if (g_iSEstadio) g_pMapaSombras = new (std::nothrow) CLevelMap("sombras.map", archive);
    TvCameras_Load(archive);
    delete archive;
    return venue;
}

void Estadio_Free() {
    DeleteAndClear(&g_pCupula);
    DeleteAndClear(&g_pMapaSombras);
    DeleteAndClear(&g_pMapaInterior);
    DeleteAndClear(&g_pMarcadorDat);
}

void Estadio_Close() {
    Estadio_Free();
    Read_Configuracion();
    // Follows the read above, so it takes the configured value and not one changed for the event.
    g_iFigurantesPrueba = g_iFigurantes;
}

void Event_AssignCompetitors() {
    g_fCrono = 0.0f;
    g_iCronoMin = g_iCronoSeg = g_iCronoCent = 0;
    const bool turns = IsFieldEvent(g_iPrueba) || IsWeightliftingEvent(g_iPrueba) || IsShootingEvent(g_iPrueba);
    // Split-screen events taken in turns use slot 0 alone: it gets athlete 0 of the country whose
    // turn it is, and the other slots keep their pointers.
    if (g_bSplit && turns) {
        g_pJugadores[0] = &MiVPartida.e[g_iTurnoSplit == 0 ? 0 : 1].p[0];
        return;
    }
    // One athlete index serves all eight countries, so each sends its athlete for the same
    // speciality.
    const int k = EventSpecialistSlot(g_iPrueba);
    for (int i = 0; i < 8; ++i) g_pJugadores[i] = &MiVPartida.e[i].p[k];
}

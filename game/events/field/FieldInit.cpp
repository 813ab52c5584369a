// The field events' Init and Loop steps around the attempts: athlete,
// refusal, network start, leaving.
#include "game/events/field/FieldInit.h"

#include <cstdio>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/hud/LoadBar.h"
#include "platform/input_keys.h"
#include "platform/random.h"

namespace {

const char* LodModel() { return g_iLod == 0 ? "alta.o3d" : (g_iLod == 1 ? "media.o3d" : "baja.o3d"); }

// True only in the frame where the key goes down: while it stays held, g_abTeclasAnt already has
// it set, so one press cannot leave twice.
bool EscapePressed() { return g_abTeclas[1] && !g_abTeclasAnt[1]; }

}  // namespace

CComplex2* FieldEvent_LoadAthlete() {
    char archive[32], skin[32];
    if (!FieldEvent_AthleteFiles(g_pJugadores[0], archive, skin)) {
        FieldEvent_Refuse("MODELS\\SKINS.DAT");
        return nullptr;
    }
    CQ7Pack models(archive);
    CQ7Pack skins("MODELS\\SKINS.DAT");
    CComplex2* athlete = new CComplex2(LodModel(), &models);
    // The object count is tested first, so an empty model is reported by its file name and not as
    // a lacking part.
    const char* missing = nullptr;
    if (athlete->GetNumObjects() == 0)
        missing = LodModel();
    else if (FieldEvent_FindPart(athlete, "CABEZA") < 0)
        missing = "CABEZA";
    else if (FieldEvent_FindPart(athlete, "MANOD") < 0)
        missing = "MANOD";
    if (missing) {
        FieldEvent_Refuse(missing);
        delete athlete;
        return nullptr;
    }
    athlete->ReplaceTexture(skin, &skins, 0, "skin1.bmp");
    char bib[16];
    // The remainder picks one of 32 bibs and the number is not padded: 7 gives "d7.bmp", 31 gives
    // "d31.bmp".
    std::snprintf(bib, sizeof bib, "d%d.bmp", platform::Rand() % 32);
    athlete->ReplaceTexture(bib, g_pDataDat, 0, "dorsal.bmp");
    // The part indices are stored only after both parts were found, so a refused model leaves the
    // earlier indices untouched.
    g_iHuesoCabeza = FieldEvent_FindPart(athlete, "CABEZA");
    g_iHuesoMano = FieldEvent_FindPart(athlete, "MANOD");
    return athlete;
}

bool FieldEvent_RefuseInit(const char* member, PFNEND end) {
    if (member) FieldEvent_Refuse(member);
    // Testing and setting the flag before sending keeps a match that is already aborted from being
    // announced again.
    if (g_bRed && !juego_abortado) {
        juego_abortado = 1;
        env_mensaje(MSG_ABORTA);
    }
    LoadBar_Remove();
    // The event's End runs while the 3D lists still stand; End3DEngine empties them only
    // afterwards.
    if (end) end();
    End3DEngine();
    return Init_PruebaNoDisponible();
}

bool FieldEvent_NetStart() {
    pon_rec_info_menus();
    Match_ResetMarks();
    if (g_pRed && g_pRed->m_bHost) env_info_menus();
    // This player is counted and announced before the wait; waiting first would leave the other
    // players without its arrival message.
    ++g_iLlegadas;
    env_mensaje(MSG_LLEGADA);
    if (!espera_llegadas() || juego_abortado) return false;
    // g_iJugadorActual indexes the eight entries of MiVPartida.e just below, so it is checked
    // before slot 0 is pointed there.
    if (g_iJugadorActual < 0 || g_iJugadorActual > 7 || g_iNumHum < 1 || g_iNumHum > 8) return false;
    CountryRecord& local = MiVPartida.e[g_iJugadorActual];
    local.nPuesto = 0;
    g_pJugadores[0] = &local.p[0];
    FieldEvent_ReadCountryTuning(g_pJugadores[0]);
    return true;
}

bool FieldEvent_Leave(bool escapeAllowed, bool resultStands) {
    const bool escape = escapeAllowed && EscapePressed();
    if (!escape && !juego_abortado) return false;
    // This must be decided before the lines below set juego_abortado themselves; moved after them,
    // an Escape pressed once the result stands would also count as having left.
    if (!resultStands || juego_abortado) g_bSalirPrueba = 1;
    if (g_bSplit) juego_abortado = 1;
    if (g_bRed) {
        if (!juego_abortado) {
            juego_abortado = 1;
            env_mensaje(MSG_ABORTA);
        }
        // The arrival is announced even when the match was aborted elsewhere, since the barrier
        // below is entered in both cases.
        ++g_iLlegadas;
        env_mensaje(MSG_LLEGADA);
        espera_llegadas();
    }
    RetornaPrueba();
    return true;
}

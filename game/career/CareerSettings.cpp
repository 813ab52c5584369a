/*
 * Loads the career's tuning into g_Manager through two tables that tie an ini section and key to a
 * CareerState field. One table holds values that travel in the saved body and is read for a new
 * career; the other is read on every call, since a body does not carry those values. The stored
 * day length and check-up period stay as read, and the two small functions at the end turn them
 * into usable numbers whenever they are asked for.
 */
#include "game/career/CareerSettings.h"

#include <cmath>
#include <string>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/career/CareerState.h"
#include "game/framework/data/FileIni.h"

namespace {

// The pointer to member names a field without an instance, so one loop can fill the fields with
// "g.*k.field" whatever their order in the struct.
struct FloatKey {
    const char* section;
    const char* key;
    float CareerState::*field;
};

// Each field here is also in CareerBody. A row added for a field outside the body would get its
// value in a new career but not after a load. Key names repeat between sections (FUERZA occurs in
// four), so the section is part of the identity.
const FloatKey kSavedKeys[] = {
    {"CARACTERISTICAS", "FUERZA", &CareerState::fFuerza},
    {"CARACTERISTICAS", "VELOCIDAD", &CareerState::fVelocidad},
    {"CARACTERISTICAS", "ACELERACION", &CareerState::fAceleracion},
    {"CARACTERISTICAS", "SALTO", &CareerState::fSalto},
    {"CARACTERISTICAS", "RESISTENCIA", &CareerState::fResistencia},
    {"CARACTERISTICAS", "REFLEJOS", &CareerState::fReflejos},
    {"CARACTERISTICAS", "FATIGA", &CareerState::fFatiga},
    {"EFECTIVIDADES", "FUERZA", &CareerState::fEfFuerza},
    {"EFECTIVIDADES", "VELOCIDAD", &CareerState::fEfVelocidad},
    {"EFECTIVIDADES", "ACELERACION", &CareerState::fEfAceleracion},
    {"EFECTIVIDADES", "SALTO", &CareerState::fEfSalto},
    {"EFECTIVIDADES", "RESISTENCIA", &CareerState::fEfResistencia},
    {"TOPE_PUNTOS", "CREADOR", &CareerState::fTopeCreador},
    {"TOPE_PUNTOS", "PLANIFICACION", &CareerState::fTopePlan},
    {"TOPE_PUNTOS", "CUIDADOS", &CareerState::fTopeCuidados},
    {"PUNTOS", "CREADOR", &CareerState::fPuntosCreador},
    {"PUNTOS", "PLANIFICACION", &CareerState::fPuntosPlan},
    {"PUNTOS", "CUIDADOS", &CareerState::fPuntosCuidados},
    {"TIEMPO", "TIEMPO", &CareerState::fTiempo},
    {"FACTORES_PLANIFICACION_AL_DIA", "FUERZA", &CareerState::fFactFuerza},
    {"FACTORES_PLANIFICACION_AL_DIA", "VELOCIDAD", &CareerState::fFactVelocidad},
    {"FACTORES_PLANIFICACION_AL_DIA", "ACELERACION", &CareerState::fFactAceleracion},
    {"FACTORES_PLANIFICACION_AL_DIA", "SALTO", &CareerState::fFactSalto},
    {"FACTORES_PLANIFICACION_AL_DIA", "RESISTENCIA", &CareerState::fFactResistencia},
    {"FACTORES_PLANIFICACION_AL_DIA", "REFLEJOS", &CareerState::fFactReflejos},
    {"FACTORES_PLANIFICACION_AL_DIA", "FATIGA", &CareerState::fFactFatiga},
    {"FRECUENCIA_CHEQUEOS", "CHEQUEO", &CareerState::fChequeo},
    {"ARTICULACIONES", "CUELLO", &CareerState::fCuello},
    {"ARTICULACIONES", "HOMBRO", &CareerState::fHombro},
    {"ARTICULACIONES", "CODO", &CareerState::fCodo},
    {"ARTICULACIONES", "CADERA", &CareerState::fCadera},
    {"ARTICULACIONES", "RODILLA", &CareerState::fRodilla},
    {"ARTICULACIONES", "TOBILLO", &CareerState::fTobillo},
    {"ARTICULACIONES", "PIE", &CareerState::fPie},
    {"RELACION_DESGASTE", "FUERZA", &CareerState::fDesgFuerza},
    {"RELACION_DESGASTE", "VELOCIDAD", &CareerState::fDesgVelocidad},
    {"RELACION_DESGASTE", "ACELERACION", &CareerState::fDesgAceleracion},
    {"RELACION_DESGASTE", "SALTO", &CareerState::fDesgSalto},
    {"RELACION_DESGASTE", "RESISTENCIA", &CareerState::fDesgResistencia},
    {"BONUS_EXTRAS", "VELOCIDAD", &CareerState::fBonusVelocidad},
    {"BONUS_EXTRAS", "FONDO", &CareerState::fBonusFondo},
    {"BONUS_EXTRAS", "LANZAMIENTO", &CareerState::fBonusLanzamiento},
    {"BONUS_EXTRAS", "SALTO", &CareerState::fBonusSalto},
};

// These are absent from the body, so both NuevoManager and CargaManager have to trigger their
// reading.
const FloatKey kRuntimeKeys[] = {
    {"BONUS_EXTRAS", "ABRIRPRUEBA", &CareerState::fBonusAbrirPrueba},
    {"BONUS_EXTRAS", "MEDALLAORO", &CareerState::fBonusOro},
    {"BONUS_EXTRAS", "MEDALLAOTRAS", &CareerState::fBonusOtras},
    {"MANUL", "FATIGA_COMP", &CareerState::fFatigaComp},
    {"MANUL", "FATIGA_ENTRENA", &CareerState::fFatigaEntrena},
};

// The finite test matters for infinity, which would pass "t >= 1". A missing key reads -1 and
// fails.
bool ValidDayLength(float t) { return std::isfinite(t) && t >= 1.0f; }

}  // namespace

// Writes straight into g_Manager, so a load calls it after its own commit, and a new career calls
// it before using any month name or check-up period.
void CareerSettings_Read(bool saved) {
    CareerState& g = g_Manager;
    CQ7Pack archive(kCareerArchive);
    CFileIni ini;
    ini.LoadFromPack("manager.ini", &archive);
    if (saved) {
        for (const FloatKey& k : kSavedKeys) g.*k.field = ini.get_value_float(k.section, k.key);
        // Only a log line: fTiempo keeps the bad value, and CareerSettings_DayLength replaces it
        // at each use.
        if (!ValidDayLength(g.fTiempo)) Q7_Log("#!manager.ini: TIEMPO %g, a career day lasts 1000 ms\n", g.fTiempo);
    }
    for (const FloatKey& k : kRuntimeKeys) g.*k.field = ini.get_value_float(k.section, k.key);
    // Index 0 is men and 1 is women, as Career_PuntosClaseA and Career_PuntosClaseB expect. Both
    // are read because the sex of a new career can still be chosen after this call.
    g.aiPuntosClaseA[0] = ini.get_value_int("PUNTOS_CLASE", "AHOMBRES");
    g.aiPuntosClaseB[0] = ini.get_value_int("PUNTOS_CLASE", "BHOMBRES");
    g.aiPuntosClaseA[1] = ini.get_value_int("PUNTOS_CLASE", "AMUJERES");
    g.aiPuntosClaseB[1] = ini.get_value_int("PUNTOS_CLASE", "BMUJERES");

    CFileIni meses;
    meses.LoadFromPack("meses.ini", &archive);
    // The keys count from 1: index 0 reads M1 and index 11 reads M12. Names are cut to 31
    // characters.
    for (int m = 0; m < kMesesAnyo; ++m)
        Career_SetText(g.aszMeses[m], meses.get_value_char("MESES", ("M" + std::to_string(m + 1)).c_str()));
}

float CareerSettings_DayLength() { return ValidDayLength(g_Manager.fTiempo) ? g_Manager.fTiempo : 1000.0f; }

int CareerSettings_CheckupDays() {
    const float c = g_Manager.fChequeo;
    if (!std::isfinite(c) || c < 1.0f) return -1;
    // The upper limit comes before the cast because converting a float beyond int's range is
    // undefined. 7.9 gives 7, and 2000000 gives 1000000.
    return c > 1.0e6f ? 1000000 : static_cast<int>(c);
}

/*
 * Turns the live career into a packed byte image and back. Saving runs GrabaManager, which fills a
 * byte vector through Career_ToBody; loading runs CargaManager, which rebuilds the body, state and
 * game block in heap copies, checks them and only then writes the globals. Two X-macro lists name
 * the fields, and both directions expand the same lists, so a field added to CareerBody and
 * CareerState must join one of them or it is neither saved nor restored.
 */
#include "game/career/CareerBody.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/app/Q7Log.h"
#include "game/career/Calendar.h"
#include "game/career/CareerSettings.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/Records.h"
#include "game/framework/screens/saves/SaveSlots.h"
#include "game/framework/services/venue/GameBlock.h"

namespace {

// The scalar fields of the body, named alike in CareerState.
#define CAREER_BODY_SCALARS(X)                                                                                         \
    X(Hoy) X(Prox) X(iProxClase) X(iProxMinimo) X(Ref) X(nMsgAtleta) X(nMsgMedico) X(nMsgEntrenador) X(nMsgManager)    \
    X(iEspecialidad) X(fFuerza) X(fVelocidad) X(fAceleracion) X(fSalto) X(fResistencia) X(fReflejos) X(fFatiga)        \
    X(fEfFuerza) X(fEfVelocidad) X(fEfAceleracion) X(fEfSalto) X(fEfResistencia) X(fTopeCreador) X(fTopePlan)          \
    X(fTopeCuidados) X(fPuntosCreador) X(fPuntosPlan) X(fPuntosCuidados) X(fTiempo) X(fFactFuerza) X(fFactVelocidad)   \
    X(fFactAceleracion) X(fFactSalto) X(fFactResistencia) X(fFactReflejos) X(fFactFatiga) X(fChequeo) X(fCuello)      \
    X(fHombro) X(fCodo) X(fCadera) X(fRodilla) X(fTobillo) X(fPie) X(fDesgFuerza) X(fDesgVelocidad)                    \
    X(fDesgAceleracion) X(fDesgSalto) X(fDesgResistencia) X(fBonusVelocidad) X(fBonusFondo) X(fBonusLanzamiento)        \
    X(fBonusSalto) X(nDiasDesdeChequeo) X(nDiasHastaChequeo) X(iMesSel) X(iFormaIni) X(iFormaFin) X(iClase)            \
    X(nPruebasAbiertas) X(bLesionado) X(iEstado) X(iCara)

// The array fields (strings with their whole arrays).
#define CAREER_BODY_ARRAYS(X)                                                                                          \
    X(afCuidado) X(afPlan) X(aiMsgAtleta) X(aiMsgMedico) X(aiMsgEntrenador) X(aiMsgManager) X(szEntrenador)            \
    X(szProxNombre) X(reservado1) X(reservado2) X(aiEstadoArt) X(aiEstadoArtAnt) X(reservado3) X(aiNumClase)          \
    X(aiCompMes) X(aiInscrito)

// These form a plain byte address from the offset. szProxNombre has 65 bytes, so the fields after
// it sit at odd offsets, and a typed pointer to one of those arrays would be misaligned; memcpy
// from bytes has no such need.
#define BODY_AT(body, field) (reinterpret_cast<uint8_t*>(body) + offsetof(CareerBody, field))
#define BODY_AT_CONST(body, field) (reinterpret_cast<const uint8_t*>(body) + offsetof(CareerBody, field))

// Overwrites just the listed fields of s, so the runtime members keep what the caller put there.
// It checks nothing: values may be out of range and strings unterminated until CargaManager has
// dealt with them.
void FromBody(const CareerBody& body, CareerState* s) {
// The static_assert also covers the opposite copy: TO_ARRAY uses the size of the CareerState array
// without a check of its own, so a size mismatch has to stop the build here.
#define FROM_SCALAR(f) s->f = body.f;
#define FROM_ARRAY(f)                                                                                                  \
    static_assert(sizeof s->f == sizeof(CareerBody::f), #f);                                                           \
    std::memcpy(s->f, BODY_AT_CONST(&body, f), sizeof s->f);
    CAREER_BODY_SCALARS(FROM_SCALAR)
    CAREER_BODY_ARRAYS(FROM_ARRAY)
#undef FROM_SCALAR
#undef FROM_ARRAY
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

template <size_t N>
bool AllInRange(const int32_t (&a)[N], int lo, int hi) {
    for (int32_t v : a)
        if (!InRange(v, lo, hi)) return false;
    return true;
}

// The condition is written as a negated "inside" test because comparisons with NaN are false: a
// NaN fails "v >= lo" and is rejected, while "v < lo || v > hi" would let it through.
template <size_t N>
bool AllInRange(const float (&a)[N], float lo, float hi) {
    for (float v : a)
        if (!(v >= lo && v <= hi)) return false;
    return true;
}

bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Looks at the floats of the game block alone: the bests and the values of each athlete of each
// country. One NaN or infinity rejects the whole body.
bool BlockSound(const PartidaData& block) {
    for (float v : block.fMejor)
        if (!std::isfinite(v)) return false;
    for (const CountryRecord& c : block.e)
        for (const AthleteRecord& a : c.p)
            for (float v : a.afValores)
                if (!std::isfinite(v)) return false;
    return true;
}

// The first field a loaded career would hold out of range, or null.
const char* Unsound(const CareerState& s) {
    // Hoy is checked first among the dates because CargaManager later indexes aszMeses with
    // Hoy.mes - 1; month 0 or 13 would read outside the twelve names.
    if (!Calendar_FechaValida(s.Hoy)) return "Hoy";
    if (!Calendar_FechaValida(s.Ref)) return "Ref";
    // (0, 0, 0) is accepted for Prox since it stands for no next competition, while Hoy and Ref
    // must be real dates.
    if (!Calendar_FechaVacia(s.Prox) && !Calendar_FechaValida(s.Prox)) return "Prox";
    if (!InRange(s.iProxClase, 0, 2)) return "iProxClase";
    for (int n : {s.nMsgAtleta, s.nMsgMedico, s.nMsgEntrenador, s.nMsgManager})
        if (!InRange(n, 0, kMaxMensajes)) return "queue count";
    if (!InRange(s.iEspecialidad, ESP_VELOCIDAD, ESP_SALTO)) return "iEspecialidad";
    if (!InRange(s.iClase, 0, 2)) return "iClase";
    if (!InRange(s.iMesSel, 0, kMesesAnyo - 1)) return "iMesSel";
    if (!AllInRange(s.aiEstadoArt, 0, 4) || !AllInRange(s.aiEstadoArtAnt, 0, 4)) return "joint states";
    if (!AllInRange(s.aiInscrito, 0, 1)) return "aiInscrito";
    // A month lists 0 to 4 class competitions, and each entry is -1 or a slot from 0 to 11, the
    // limits of aCompeticiones' second index.
    if (!AllInRange(s.aiNumClase, 0, kClaseMes) || !AllInRange(s.aiCompMes, -1, kCompMes - 1)) return "class lists";
    // The end is tested against the start, so the window cannot be inverted: 0 and 11 of a new
    // career pass, 50 and 40 fail although both lie within 0-376.
    if (!InRange(s.iFormaIni, 0, 376) || !InRange(s.iFormaFin, s.iFormaIni, 376)) return "form window";
    if (!InRange(s.nPruebasAbiertas, 0, 10)) return "nPruebasAbiertas";
    if (!InRange(s.bLesionado, 0, 1)) return "bLesionado";
    if (!InRange(s.iEstado, 1, 3)) return "iEstado";
    if (!InRange(s.iCara, 1, 2)) return "iCara";
    if (s.nDiasDesdeChequeo < 0) return "nDiasDesdeChequeo";
    if (!AllInRange(s.afCuidado, 0.0f, 20.0f)) return "afCuidado";
    if (!AllInRange(s.afPlan, 0.0f, 20.0f)) return "afPlan";
    if (!Finite({s.fFuerza, s.fVelocidad, s.fAceleracion, s.fSalto, s.fResistencia, s.fReflejos, s.fFatiga,
                 s.fEfFuerza, s.fEfVelocidad, s.fEfAceleracion, s.fEfSalto, s.fEfResistencia, s.fTopeCreador,
                 s.fTopePlan, s.fTopeCuidados, s.fPuntosCreador, s.fPuntosPlan, s.fPuntosCuidados, s.fTiempo,
                 s.fFactFuerza, s.fFactVelocidad, s.fFactAceleracion, s.fFactSalto, s.fFactResistencia,
                 s.fFactReflejos, s.fFactFatiga, s.fChequeo, s.fCuello, s.fHombro, s.fCodo, s.fCadera, s.fRodilla,
                 s.fTobillo, s.fPie, s.fDesgFuerza, s.fDesgVelocidad, s.fDesgAceleracion, s.fDesgSalto,
                 s.fDesgResistencia, s.fBonusVelocidad, s.fBonusFondo, s.fBonusLanzamiento, s.fBonusSalto}))
        return "a value that is not a number";
    return nullptr;
}

// CargaManager starts from a copy of the running career, so these would otherwise leak from it
// into the loaded one. With iAvance 0 the loaded career starts stopped.
void ResetRuntime(CareerState* s) {
    s->iAvance = s->iAcumTiempo = s->bCompeticionHoy = s->nDiasRestantes = 0;
    s->bEnForma = s->bBajaMedica = s->bAgotado = s->bDeEntrenamiento = 0;
}

}  // namespace

// Reads the globals and changes none of them. The body must be a full CareerBody; each field is
// covered by one of the two lists or by the three copies at the top.
void Career_ToBody(CareerBody* body) {
    const CareerState& s = g_Manager;
    body->iSexo = g_iSexo;
    body->iPaisJugador = g_iPaisJugador;
    std::memcpy(BODY_AT(body, MiVPartida), &MiVPartida, sizeof MiVPartida);
#define TO_SCALAR(f) body->f = s.f;
#define TO_ARRAY(f) std::memcpy(BODY_AT(body, f), s.f, sizeof s.f);
    CAREER_BODY_SCALARS(TO_SCALAR)
    CAREER_BODY_ARRAYS(TO_ARRAY)
#undef TO_SCALAR
#undef TO_ARRAY
}

// The vector's bytes can be viewed as a CareerBody because the struct is packed to 1 byte and so
// needs no alignment.
std::vector<uint8_t> GrabaManager() {
    Records_Save();
    std::vector<uint8_t> bytes(kCareerBodySize);
    Career_ToBody(reinterpret_cast<CareerBody*>(bytes.data()));
    return bytes;
}

bool CargaManager(const uint8_t* bytes, size_t size) {
    if (!bytes || !(size >= kCareerBodySize || size == kCareerBodySinLesion || size == kCareerBodySinEstado ||
                    size == kCareerBodySinCara)) {
        Q7_Log("#!career: a body of %zu bytes is not loaded\n", size);
        return false;
    }
    auto body = std::make_unique<CareerBody>();
    std::memset(body.get(), 0, sizeof *body);
    std::memcpy(body.get(), bytes, size < kCareerBodySize ? size : kCareerBodySize);
    // The tests cascade, since the older lengths grow from 31549 through 31553 to 31557: the
    // shortest body gets all three defaults, the middle one iEstado and iCara, the longest iCara
    // alone.
    if (size <= kCareerBodySinLesion) body->bLesionado = 1;
    if (size <= kCareerBodySinEstado) body->iEstado = 1;
    if (size <= kCareerBodySinCara) body->iCara = g_Manager.iCara;

    const int32_t sexo = body->iSexo, pais = body->iPaisJugador;
    // Copying g_Manager first keeps the members a body does not carry, such as the calendar rows
    // and month names, until the calls after the commit refresh them.
    auto state = std::make_unique<CareerState>(g_Manager);
    FromBody(*body, state.get());
    auto block = std::make_unique<PartidaData>();
    std::memcpy(block.get(), BODY_AT(body.get(), MiVPartida), sizeof *block);
    const char* bad = nullptr;
    // The chain stops at the first failure, whose name goes to the log. The country must also
    // exist in the loaded table: 9 passes only when g_nPaises is at least 10.
    if (!InRange(sexo, 0, 1)) bad = "sex";
    else if (!InRange(pais, 0, 9) || pais >= g_nPaises) bad = "country";
    else if (!BlockSound(*block)) bad = "game block";
    else bad = Unsound(*state);
    if (bad) {
        Q7_Log("#!career: damaged body (%s), not loaded\n", bad);
        return false;
    }
    // A saved text may fill its array to the last byte, so the terminators are set before the
    // state goes live and is read as C strings.
    state->szEntrenador[sizeof state->szEntrenador - 1] = '\0';
    state->szProxNombre[sizeof state->szProxNombre - 1] = '\0';
    GameBlock_TerminateTexts(block.get());
    ResetRuntime(state.get());

    // Up to here only local copies have changed, which is what lets a false return leave the
    // running career intact. Nothing after this point can refuse the load.
    g_iSexo = sexo;
    g_iPaisJugador = pais;
    MiVPartida = *block;
    g_Manager = *state;
    // Passing false leaves the characteristics, points and other tuning just loaded from the body
    // alone; true would replace them with the starting values of manager.ini.
    CareerSettings_Read(false);
    if (g_Manager.fTiempo != CareerSettings_DayLength())
        Q7_Log("#!career: TIEMPO %g, a career day lasts 1000 ms\n", g_Manager.fTiempo);
    Records_Load();
    // This needs the sex, class and date committed above, as it builds the calendar from them.
    // szMes in turn needs the month names CareerSettings_Read has filled.
    PonCompeticiones();
    Career_SetText(g_Manager.szMes, g_Manager.aszMeses[g_Manager.Hoy.mes - 1]);
    return true;
}

// What a career slot carries, for the save slots.
extern const CareerSlotBody g_CareerSlotBody = {GrabaManager, CargaManager};

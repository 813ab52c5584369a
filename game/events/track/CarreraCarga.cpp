// What every race's Init loads and checks, and what its End frees: the
// event archive, the tuning with the computer runners' draw, the animation
// library, the lane paths, the runners with their archives, skins and flags,
// the sounds and gauges.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraCarga.h"
#include "game/events/track/CarreraRed.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/PlayersDb.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/EventSounds.h"
#include "game/framework/services/Path.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

namespace {

// Builds and frees what a race runs on, with g_Carrera as the shared state. Carrera_Reset has to
// come first, since the loaders take file names, limits and counts from the definition it stores.
// The event archive is opened next, because the tuning, the animations and the lanes are read from
// it, and the runners follow the animation library, whose pointer they are given. Loaders store
// what they allocate before they check it, so after a failure Carrera_Rechaza can call
// Carrera_Libera on a half-built race.
constexpr unsigned kBlackKey = 0xFF000000u;

// Log tag by event number: 0 to 2, 3 to 12, 13 to 16, 17 and 18, then 19 and up. Without a
// definition the event counts as 0, so a message logged early still gets a tag.
const char* InitName() {
    const int e = g_Carrera.pDef ? g_Carrera.pDef->iPrueba : 0;
    return e >= 19 ? "Initnatacion" : e == 17 || e == 18 ? "Initrelevos" : e >= 13 ? "Initfondo" : e >= 3 ? "Initvallas" : "Initvelocidad";
}

// A tuning value that must be finite and above 0.
bool Positivo(const CFileIni& ini, const char* key, float* out) {
    // The output is written just on success; a refused key leaves the caller's old value in place.
    const float v = ini.get_value_float("BASE", key);
    if (!std::isfinite(v) || v <= 0.0f) {
        Q7_Log("#! %s: valor %s no valido en basicos.ini\n", InitName(), key);
        return false;
    }
    *out = v;
    return true;
}

// A per-country value below 0 or not finite counts as 0.
void NoNegativo(float* v, const char* key) {
    // The finite test is needed besides the comparison because positive infinity would pass "at
    // least 0".
    if (std::isfinite(*v) && *v >= 0.0f) return;
    Q7_Log("#! %s: %s del pais no valido, se usa 0\n", InitName(), key);
    *v = 0.0f;
}

// A text of a record cut to 31 characters.
void Corta(const char* from, char (&to)[32]) {
    // 31 characters and the terminator fill the 32 bytes exactly; a null text becomes an empty
    // one.
    std::snprintf(to, sizeof to, "%.31s", from ? from : "");
}

// A null model counts as having no BASE, so a failed allocation is refused the same way as a bad
// model.
bool TieneBase(const CComplex2* model) {
    for (int k = 0; model && k < model->GetNumObjects(); ++k)
        if (model->GetObject(k)->name == "BASE") return true;
    return false;
}

}  // namespace

// The random number is drawn before the spread is checked, so the count of draws doesn't depend on
// the athletes' data. The upper limit keeps the cast inside an int. A spread of 5.7 truncates to 5
// and gives r % 5, 0 to 4.
int Carrera_Dispersion(float spread) {
    const int r = platform::Rand();
    if (!std::isfinite(spread) || spread < 1.0f || spread > 1.0e9f) return 0;
    return r % static_cast<int>(spread);
}

float Carrera_NoNegativo(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

namespace {
bool g_bResultadoRechazo = true;
}  // namespace

// What was built is freed before the 3D engine ends, and the refusal screen is installed after
// both. Its result is kept aside because this function's own return value is fixed at false.
bool Carrera_Rechaza(const char* why) {
    Q7_Log("#! %s: %s\n", InitName(), why);
    CarreraRed_Rechazo();
    Carrera_Libera();
    End3DEngine();
    g_bResultadoRechazo = Init_PruebaNoDisponible();
    return false;
}

bool Carrera_ResultadoRechazo() { return g_bResultadoRechazo; }

// Needs the definition from Carrera_Reset. The archive stays in pPack even when the check fails,
// for Carrera_Libera to delete.
bool Carrera_AbreArchivo() {
    EstadoCarrera& c = g_Carrera;
    c.pPack = new (std::nothrow) CQ7Pack(c.pDef->szArchivo);
    return c.pPack && c.pPack->GetSize("basicos.ini") > 0;
}

// Steps depend on each other: raw values are read and checked first, the career factor scales them
// next, and the draw comes last because it multiplies by the scaled bases. On false some globals
// have already changed, so the race must be refused.
bool Carrera_LeeAjustes(bool carrera) {
    EstadoCarrera& c = g_Carrera;
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", c.pPack);
    const int useCpu = ini.get_value_int("BASE", "USE_CPU");
    c.iUseCpu = useCpu == -1 ? 0 : useCpu != 0;  // missing: the player runs
    // The tutorial overrides the file: the runner is driven by the computer there.
    if (g_bTutorial) c.iUseCpu = 1;
    g_bUseCpu = c.iUseCpu;
    ini.get_value_int("BASE", "USE_TECLADO");
    g_bControl = g_iControl != 0;
    // The country tuning is looked up by the initials of slot 0's athlete; an empty slot passes
    // null.
    const AthleteRecord* first = g_pJugadores[0];
    ReadCountryTuning(first ? first->szIniciales : nullptr, c.pDef->szAjuste);
    NoNegativo(&g_fIncTeclaOk, "INC_TECLA_OK");
    NoNegativo(&g_fIncPulsaVerde, "INC_PULSA_VERDE");
    NoNegativo(&g_fDecPulsaRojo, "DEC_PULSA_ROJO");
    NoNegativo(&g_fDecTemporal, "DEC_TEMPORAL");
    float top = 0.0f;
    if (!Positivo(ini, g_iSexo ? c.pDef->szVelocidadM : c.pDef->szVelocidadH, &top)) return false;
    // The player's limit and the computer runners' base start equal and are scaled alike below.
    g_fMaxVelocidad = c.fVelCpuBase = top;
    ini.get_value_int("BASE", "JUGADORES");
    ini.get_value_int("BASE", "REPLAY");
    c.bRepeRecord = false;
    if (!Positivo(ini, "IMPULSO", &c.fImpulso) || !Positivo(ini, "VEL_VELOCIMETRO", &c.fVelVelocimetro)) return false;
    if (carrera && g_iModoJuego == 1) {
        // The acceleration is a percentage: 80 gives k = 0.8, so a base speed of 100 becomes 80. A
        // negative or non-finite value gives k = 0, which zeroes every value scaled here. The
        // speedometer rate is left unscaled.
        const float k = Carrera_NoNegativo(g_fCarreraAceleracion) * 0.01f;
        g_fMaxVelocidad *= k;
        c.fVelCpuBase *= k;
        c.fImpulso *= k;
        g_fIncTeclaOk *= k;
        g_fIncPulsaVerde *= k;
        g_fDecPulsaRojo *= k;
        g_fDecTemporal *= k;
    }
    Carrera_Sorteo();
    return true;
}

// Each present athlete uses three random draws in a fixed order: speed, running, concentration. An
// empty slot draws nothing and keeps its old values.
void Carrera_Sorteo() {
    EstadoCarrera& c = g_Carrera;
    for (int i = 0; i < g_iNumJugadores && i < kMaxCorredores; ++i) {
        const AthleteRecord* a = g_pJugadores[i];
        if (!a) continue;
        const float* v = a->afValores;
        const float vel = static_cast<float>(Carrera_Dispersion(v[E_VELOCIDAD])) + v[B_VELOCIDAD];
        // Athlete values are percentages of the base. With a base value of 90 and a draw of 4, the
        // runner gets 94 percent of fVelCpuBase.
        c.afVelMax[i] = Carrera_NoNegativo(vel * c.fVelCpuBase * 0.01f);
        const float imp = static_cast<float>(Carrera_Dispersion(v[E_CORRER])) + v[B_CORRER];
        c.afImpulsoBase[i] = Carrera_NoNegativo(imp * c.fImpulso * 0.01f);
        const float con = static_cast<float>(Carrera_Dispersion(v[E_CONCENTRACION])) + v[B_REFLEJOS];
        // Higher concentration means a shorter reaction: 85 gives (100 - 85) * 10 = 150
        // milliseconds, shown as 0.150 in the results. Above 100 the negative product becomes 0.
        c.afReaccion[i] = Carrera_NoNegativo((100.0f - con) * 10.0f);
        MiVPartida.e[i].fReaccion = c.afReaccion[i];
    }
}

// Over the network the others must keep hearing from this machine while it
// loads: a silent peer is dropped.
void Carrera_Escucha() {
    if (g_bRed) DoEvents();
}

// The race code selects animations by number, so each file must land at its own position in the
// list. A different index from add_anim counts as a failure, as does an animation with fewer
// frames than the table asks for.
bool Carrera_CargaAnimaciones() {
    EstadoCarrera& c = g_Carrera;
    c.pAnimLib = new (std::nothrow) CAnimLib;
    if (!c.pAnimLib) return false;
    for (int k = 0; k < c.pDef->iNumAnims; ++k) {
        const char* file = c.pDef->aszAnims[k];
        const int n = c.pAnimLib->add_anim(file, c.pPack, 1);
        const Q7KeyStore* keys = n == k ? c.pAnimLib->GetAnim(n) : nullptr;
        if (!keys || keys->frameCount < static_cast<float>(c.pDef->aiMinCuadros[k])) {
            Q7_Log("#! %s: animacion %s no cargada o de menos de %d cuadros\n", InitName(), file,
                   c.pDef->aiMinCuadros[k]);
            return false;
        }
    }
    return true;
}

// The caller must keep index inside apCalle, as it isn't checked here. The file name comes from
// the race's pattern: lane 4 with "cam100-%d.o3d" loads "cam100-4.o3d".
bool Carrera_CargaCalle(int index, int lane) {
    Carrera_Escucha();
    EstadoCarrera& c = g_Carrera;
    char name[32];
    std::snprintf(name, sizeof name, c.pDef->szCamino, lane);
    CPath* path = new (std::nothrow) CPath;
    c.apCalle[index] = path;
    if (!path) return false;
    path->Load(name, c.pPack);
    bool ok = path->GetCount() >= c.pDef->iPuntosMin;
    // Closed laps skip the end test. On straight races the last point is read after the count has
    // passed, so the index can't be negative with a minimum of 2.
    if (ok && !c.pDef->bVueltaCerrada) {
        float x, y, z;
        path->GetPoint(path->GetCount() - 1, &x, &y, &z);
        ok = x > kMetaX + 600.0f;  // the runners must pass the line along it
    }
    if (!ok) Q7_Log("#! %s: camino %s ausente o corto\n", InitName(), name);
    return ok;
}

// Needs the slot's archive already open and the animation library loaded. The slot range is tested
// before either array is read, so a bad index gives null.
CComplex2* Carrera_ModeloCorredor(int i, CQ7Pack* skins) {
    EstadoCarrera& c = g_Carrera;
    const AthleteRecord* a = i >= 0 && i < kMaxCorredores ? g_pJugadores[i] : nullptr;
    CQ7Pack* pack = i >= 0 && i < kMaxCorredores ? c.apPackAtleta[i] : nullptr;
    if (!a || !pack) return nullptr;
    char skin[32];
    Corta(a->szPiel, skin);
    // LOD 0 takes the high model, 1 the medium one, and any other value the low one.
    const char* body = g_iLod == 0 ? "alta.o3d" : g_iLod == 1 ? "media.o3d" : "baja.o3d";
    // The render list owns the model, also when it is refused here.
    CComplex2* r = new (std::nothrow) CComplex2(body, pack, 0);
    if (!TieneBase(r)) {
        Q7_Log("#! %s: modelo %s de %s sin BASE\n", InitName(), body, a->szModelo);
        return nullptr;
    }
    r->m_bShadow = g_iSombras ? 1 : 0;
    r->ReplaceTexture(skin, skins, 0, "skin1.bmp");
    char bib[16];
    // The bib texture follows the slot, not the lane: slot 3 wears "d3.bmp".
    std::snprintf(bib, sizeof bib, "d%d.bmp", i);
    r->ReplaceTexture(bib, g_pDataDat, 0, "dorsal.bmp");
    r->SetAnimLib(c.pAnimLib);
    return r;
}

// The slot must be within range here, unlike in Carrera_ModeloCorredor. The archive is opened and
// stored first, because that method refuses a slot without one.
bool Carrera_CargaCorredor(int i, CQ7Pack* skins) {
    Carrera_Escucha();
    EstadoCarrera& c = g_Carrera;
    const AthleteRecord* a = g_pJugadores[i];
    if (!a) return false;
    char archive[32];
    Corta(a->szModelo, archive);
    c.apPackAtleta[i] = new (std::nothrow) CQ7Pack(archive);
    CComplex2* r = Carrera_ModeloCorredor(i, skins);
    c.apCorredor[i] = r;
    // A second pointer to the same model, not a second owner; Carrera_Libera clears it once the
    // render list has deleted the model.
    g_apModeloAtleta[i] = r;
    if (!r) return false;
    char flag[16];
    std::snprintf(flag, sizeof flag, "f%d.bmp", a->nPais);
    c.apBandera[i] = g_RenderList2D.LoadImage(flag, g_pMarcadorDat, kBlackKey);
    return true;
}

// Null when the allocation fails, so callers have to test it.
CComplex2* Carrera_Modelo(const char* name, CQ7Pack* pack) {
    CComplex2* m = new (std::nothrow) CComplex2(name, pack, 10);
    if (m) m->m_bShadow = g_iSombras ? 1 : 0;
    return m;
}

void Carrera_CargaSonidos() {
    EstadoCarrera& c = g_Carrera;
    c.iSndBip = g_Sounds.Load("bip.wav", g_pVariosDat);
    c.iSndPistola = g_Sounds.Load("pistola.wav", g_pVariosDat);
}

void Carrera_CreaRadares() {
    EstadoCarrera& c = g_Carrera;
    // Gauges start hidden. A failed allocation leaves null, which the code that shows or moves
    // them tests for.
    for (CRadar*& r : c.apRadar) {
        r = new (std::nothrow) CRadar;
        if (r) r->Show(false);
    }
}

// Pointers are set to null after deletion, so a second call has nothing to delete twice. The
// tutorial flag is cleared at the end, so code that depends on it must run before this.
void Carrera_Libera() {
    EstadoCarrera& c = g_Carrera;
    g_Sounds.ReleaseSound(c.iSndBip);
    g_Sounds.ReleaseSound(c.iSndPistola);
    c.iSndBip = c.iSndPistola = 0;
    for (CRadar*& r : c.apRadar) {
        delete r;
        r = nullptr;
    }
    WinLoseAnim_Free();
    Estadio_Close();
    // The models point into the library: they go first (after the venue,
    // which frees its own maps).
    g_RenderList3D.RemoveAndDeleteAllObjects();
    for (CComplex2*& m : g_apModeloAtleta) m = nullptr;
    delete c.pAnimLib;
    c.pAnimLib = nullptr;
    // This layer is a global object, so it is emptied and taken off the 2D list instead of being
    // deleted with it.
    g_MarcadorHud.Clear();
    g_RenderList2D.Remove(&g_MarcadorHud);
    CarreraHud_QuitaRecords();
    g_RenderList2D.DeleteAllTexts();
    g_RenderList2D.DeleteAllBMPs();
    // Images go after the bitmaps that show them.
    g_RenderList2D.FreeImages();
    for (int i = 0; i < kMaxCorredores; ++i) {
        delete c.apPackAtleta[i];
        delete c.apCalle[i];
        c.apPackAtleta[i] = nullptr;
        c.apCalle[i] = nullptr;
    }
    delete c.pPack;
    c.pPack = nullptr;
    EventSounds_FreeSpeed();
    g_bTutorial = 0;
    g_bPausa = 0;
}

// The assignment overwrites the old pointers without freeing them, so an earlier race must have
// gone through Carrera_Libera. The definition is set after the clearing, which would otherwise
// erase it.
void Carrera_Reset(const CarreraDef* def) {
    g_Carrera = EstadoCarrera{};
    g_Carrera.pDef = def;
    g_Vallas = EstadoVallas{};
    g_bFinCarreraRed = 0;
    g_bFalta = 0;
    g_iCntArrive = 0;
    g_bPausa = 0;
}

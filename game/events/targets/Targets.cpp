// The target events' shared aim, scoring, results and replay files.
#include "game/events/targets/Targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/venue/CpuResults.h"
#include "game/framework/screens/Tutorial.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/events/targets/TargetHud.h"
#include "game/events/common/TurnPieces.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"
#include <new>

namespace {

constexpr int kHoldMs = 500;
const int kCpuStopX[3] = {560, 540, 580};
const int kCpuStopY[3] = {380, 420, 400};

CAttemptsWindow g_Ventana;
bool g_bVentanaAbierta = false;

int Slot() { return g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0; }

int Shot() { return std::clamp(g_Diana.disparo, 0, 2); }

void Place(CBitmap2D* sprite, int x, int y) {
    if (sprite) sprite->SetPos(x, y, Q7_ANCHOR_CENTER);
}

// Horizontal phase: the cursor sweeps out and back; true once it is fixed.
bool SweepX(bool fire) {
    EstadoDiana& d = g_Diana;
    if (d.direccion == 0) {
        if (d.x < kAimX1 - d.paso) {
            d.x += d.paso;
        } else {
            d.x = kAimX1;
            d.direccion = 1;
        }
    } else if (d.x > kAimX0 + d.paso) {
        d.x -= d.paso;
    } else {
        d.x = kAimX0;
    }
    Place(d.pCursorH, d.x, 465);
    if (g_bUseCpu) return d.x >= kCpuStopX[Shot()] || (d.direccion == 1 && d.x == kAimX0);
    return fire || (d.direccion == 1 && d.x == kAimX0);
}

// Vertical phase; true once the aim is complete.
bool SweepY(bool fire) {
    EstadoDiana& d = g_Diana;
    if (d.direccion == 0) {
        d.y = d.y < kAimY1 - d.paso ? d.y + d.paso : kAimY1;
        if (d.y >= kAimY1) d.direccion = 1;
    } else {
        d.y = d.y > kAimY0 + d.paso ? d.y - d.paso : kAimY0;
    }
    d.tiempoMs += g_iDeltaMs;
    Place(d.pCursorV, 629, d.y);
    const bool back = d.direccion == 1 && d.y < kAimY0 + 1;
    if (g_bUseCpu) return d.y >= kCpuStopY[Shot()] || back;
    return (fire && d.tiempoMs >= kHoldMs) || back;
}

}  // namespace

bool tiroarco_Disparo() {
    const bool pressed = g_iControl == 0 ? g_pInput && (g_pInput->m_iAcciones & ACCION_CTRL) != 0
                                          : Key_Held(g_aiTeclasOne[3]);
    if (!g_bControl) return pressed;
    if (g_iTurnoSplit) return Key_Held(g_aiTeclasTwo[4]);
    return Key_Held(g_aiTeclasOne[4]) || (g_pInput && g_pInput->m_bJoystick && g_pInput->m_bJoyAbajo);
}

bool tiroarco_Oscilacion() {
    EstadoDiana& d = g_Diana;
    const bool fire = !g_bUseCpu && tiroarco_Disparo();
    if (!d.vertical) {
        if (SweepX(fire)) {
            d.vertical = 1;
            d.direccion = 0;
            d.tiempoMs = 0;
        }
        return true;
    }
    if (!SweepY(fire)) return true;
    d.vertical = 0;
    d.direccion = 0;
    return false;
}

int tiroarco_Puntos(int x, int y) {
    const double dx = x - kDianaX, dy = y - kDianaY;
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    for (int r = 0; r < 10; ++r)
        if (d <= 5 * (r + 1)) return 10 - r;
    return 0;
}

int tiroarco_Lider() { return FieldEvent_IsLeader(); }

bool Diana_LoadIni(CQ7Pack* archive, const char* init, bool tutorialCpu) {
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", archive);
    float needle = 0.0f, power = 0.0f;
    if (!Swt_ReadKey(ini, init, "BASE", "VEL_VELOCIMETRO", 1e-6f, 1e6f, &needle) ||
        !Swt_ReadKey(ini, init, "BASE", g_iSexo == 0 ? "MAX_FUERZA_TIOS" : "MAX_FUERZA_TIAS", 1e-6f, 1000.0f, &power))
        return false;
    for (const char* key : {"ANG_INIT", "ANG_VELOCIDAD", "CPU_ANGULO", "CPU_MAXDIS"}) ini.get_value_float("BASE", key);
    const float career = FieldEvent_CareerFactor(g_fCarreraSalto);
    g_fVelVelocimetro = needle;
    g_fMaxFuerza = g_fMaxFuerzaCpu = power * (g_iModoJuego == 1 ? career : 1.0f);
    const AthleteRecord* a = g_pJugadores[0];
    Swt_ReadCountryTuning(init, a ? a->szIniciales : "", "LONGITUD", career);
    // The keys scheme as the option gives it; player two's turn then reads
    // the keys (on the mouse scheme player one's, held on the gauge).
    g_bControl = g_iControl != 0 ? 1 : 0;
    if (!g_bSplit) g_iTurnoSplit = 0;
    if (g_bSplit && g_iTurnoSplit == 1) g_iControl = 1;
    if (tutorialCpu && g_bTutorial) g_bUseCpu = 1;
    return true;
}

float Diana_PotenciaCpu() {
    const AthleteRecord* a = g_pJugadores[0];
    if (!a) return 0.0f;
    const float r = CpuResults_DrawBelow(a->afValores[E_FUERZA]);
    const float p = (a->afValores[B_FUERZA] + a->afValores[B_SALTO] + r) * g_fMaxFuerzaCpu * 0.01f;
    return std::isfinite(p) ? p : 0.0f;
}

int Diana_Paso(float power, float maxPower) {
    if (!(maxPower > 0.0f) || !std::isfinite(maxPower) || !std::isfinite(power)) return 9;
    const float k = std::clamp(power / maxPower, 0.0f, 1.0f);
    return 9 - static_cast<int>(k * 6.0f);
}

void Diana_Cursores(bool visible) {
    for (CBitmap2D* c : {g_Diana.pCursorH, g_Diana.pCursorV})
        if (c) c->m_bVisible = visible ? 1 : 0;
}

void Diana_ApuntaOtraVez() {
    EstadoDiana& d = g_Diana;
    d.x = kAimX0;
    d.y = kAimY0;
    d.vertical = 0;
    d.direccion = 0;
    d.tiempoMs = 0;
    Place(d.pCursorH, d.x, 465);
    Place(d.pCursorV, 629, d.y);
    Diana_Cursores(true);
}

void Diana_Apunta() {
    g_Diana.paso = Diana_Paso(g_fFuerza, g_fMaxFuerza);
    Diana_ApuntaOtraVez();
}

void Diana_Teclas() { FieldEvent_PowerKeys(); }

void Diana_Tension() {
    FieldEvent_UpdatePower();
    if (!std::isfinite(g_fFuerza) || g_fFuerza < 0.0f) g_fFuerza = 0.0f;
    if (g_fFuerza > g_fMaxFuerza) g_fFuerza = g_fMaxFuerza > 0.0f ? g_fMaxFuerza : 0.0f;
    FieldEvent_DrawBar();
}

void Diana_AbreResultados(const char* section) {
    g_Ventana.Open(section);
    g_Ventana.m_bIntegerMarks = true;
    g_Ventana.m_bMissedAsText = false;
    g_Ventana.Show(false);
    g_bVentanaAbierta = true;
}

void Diana_Resultados(int attempt) {
    if (!g_bVentanaAbierta) return;
    g_Ventana.Show(true);
    g_Ventana.Update(attempt - 1);
}

void Diana_BorraResultados() {
    if (g_bVentanaAbierta) g_Ventana.Show(false);
}

void Diana_CierraResultados() {
    if (g_bVentanaAbierta) g_Ventana.Close();
    g_bVentanaAbierta = false;
}

CAttemptsWindow& Diana_Ventana() { return g_Ventana; }

void Diana_MuestraPaneles(bool visible) {
    FieldEvent_ShowPanels(visible);
    g_Ventana.m_bVisible = visible && g_Ventana.IsShown() ? 1 : 0;
}

void Diana_Panel() { FieldEvent_BuildHudPanel(); }

bool Diana_LeeReplay(int number, void* frames, int capacity, int frameSize) {
    const int count = Swt_ReadReplay(number, frames, capacity, frameSize);
    if (count < 1) return false;
    g_iCntFrame = static_cast<int16_t>(count);
    g_iCuadroRepe = 0;
    g_estadio = g_ReplayHeader.iEstadio;
    return true;
}

bool Diana_GrabaReplay(const void* frames, int capacity, int frameSize) {
    char mark[24];
    std::snprintf(mark, sizeof mark, "%d Punti", static_cast<int>(Diana_Marca(g_iIntento)));
    return Swt_WriteReplay(frames, g_iCntFrame, capacity, frameSize, g_szTitulo, Slot(), mark);
}

float Diana_Marca(int attempt) { return FieldEvent_Mark(Slot(), attempt); }

void Diana_PonMarca(int attempt, float mark) {
    if (attempt >= 1 && attempt <= 3) MiVPartida.e[Slot()].fIntento[attempt - 1] = mark;
}

void Diana_Fila(int attempt) {
    if (attempt < 1 || attempt > 3) return;
    const float m = std::clamp(Diana_Marca(attempt), -1.0e9f, 1.0e9f);
    FieldEvent_Print(FieldEvent_MarkLine(attempt), sizeof g_szIntento1, "%d Punti", static_cast<int>(m));
}

bool Diana_NadieMejor(int attempt) {
    const float mine = Diana_Marca(attempt);
    const int n = std::clamp(g_iNumJugadores, 1, 8);
    for (int c = 0; c < n; ++c) {
        if (c == Slot()) continue;
        for (int a = 1; a <= 3; ++a)
            if (FieldEvent_Mark(c, a) > mine) return false;
    }
    return true;
}

bool Diana_Salir(bool resultStands) {
    if (!Key_Pressed(1) && !juego_abortado) return false;
    return halterofilia_Salir(resultStands);
}

void Diana_SumaAnterior() {
    if (g_iIntento >= 2 && g_iIntento <= 3) Diana_PonMarca(g_iIntento, Diana_Marca(g_iIntento) + Diana_Marca(g_iIntento - 1));
    Diana_Fila(g_iIntento);
}

bool Diana_CierreIntento(CAnimLib* lib, CComplex2* athlete) {
    const bool alone = !g_bSplit && !g_bRed;
    bool anim = false;
    if (g_iIntento == 3 && g_iTipoCompeticion != 0 && !g_bUseCpu && alone) {
        const int l = tiroarco_Lider();
        if (l != -1) {
            WinLoseAnim_Start(lib, athlete, 2, l, 170.0f, 30.0f, 0, 2);
            anim = true;
            if (g_pRadar) g_pRadar->Show(false);
        }
    }
    g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe + 1);
    if (alone && !anim && !g_bTutorial) Diana_Resultados(g_iIntento);
    return anim;
}

int Diana_EsperaIntento(bool waiting, bool over, bool (*grabaReplay)()) {
    if (!over && !(waiting && FieldEvent_GoOnPressed())) return DIANA_ESPERA;
    if (g_iTipoCompeticion != 0 && !g_bUseCpu && !g_bSplit && !g_bRed && Diana_NadieMejor(g_iIntento))
        grabaReplay();
    ++g_iIntento;
    if (g_iIntento >= 4) {
        RetornaPrueba();
        return DIANA_FIN;
    }
    g_iCuadroRepe = 0;
    return DIANA_SIGUIENTE;
}

bool Diana_Visor(const void* frames, int frameSize, void (*apply)(const void* frame)) {
    const int n = g_iCntFrame > 0 ? g_iCntFrame : 1;
    const int i = std::clamp<int>(g_iCuadroRepe, 0, n - 1);
    Swt_LogReplayFrame(i, n);
    apply(static_cast<const uint8_t*>(frames) + static_cast<size_t>(i) * static_cast<size_t>(frameSize));
    if (FieldEvent_ViewerControls() != VIEWER_SALIR) return true;
    RetornaPrueba();
    return false;
}

bool Diana_Pausa(bool allowed) {
    if (allowed && Key_Pressed(11)) g_bPausa = g_bPausa ? 0 : 1;
    return g_bPausa != 0;
}

void Diana_SiguienteCuadro(int capacity) {
    if (g_iCuadroRepe < capacity - 1) ++g_iCuadroRepe;
}

bool Diana_Empieza(bool (*read)(int number)) {
    g_pCampo = nullptr;
    Start3DEngine();
    if (g_bRepeticion && !read(g_iRepeticion)) return false;
    LoadBar_Create();
    if (g_bRepeticion)
        Estadio_Set(g_estadio);
    else
        Estadio_Choose();
    LoadBar_Progress(0.4f);
    return true;
}

bool Diana_Archivos(CQ7Pack** archive, const char* name, bool (*loadIni)(CQ7Pack*), const char* section) {
    *archive = new (std::nothrow) CQ7Pack(name);
    g_pPackCeldas = new (std::nothrow) CQ7Pack("marcador.dat");
    if (!loadIni(*archive)) return false;
    Diana_Panel();
    g_RenderList2D.Append(&g_MarcadorHud);
    Diana_AbreResultados(section);
    return true;
}

void Diana_PrimerIntento() {
    g_iCuadroRepe = 0;
    g_iIntento = g_bTutorial ? 3 : 1;
    for (int n = 1; n <= 3; ++n) FieldEvent_Print(FieldEvent_MarkLine(n), sizeof g_szIntento1, "0 Punti");
}

void Diana_Sonidos(const char* init, const char* const names[3], int sounds[3]) {
    Turno_CargaSonidos(init, names, sounds, 3);
}

void Diana_Listo(int crowd) {
    LoadBar_Progress(1.0f);
    LoadBar_Remove();
    if (g_bRepeticion) {
        FieldEvent_EnterViewer();
        TargetHud_TextosBorrados();
    }
    if (g_iTipoCompeticion != 0) g_Sounds.PlaySound(crowd, 1);
    if (!g_bRepeticion)
        for (int n = 1; n <= 3; ++n) Diana_PonMarca(n, 0.0f);
}

void Diana_Fin(bool ready, int sounds[3], CQ7Pack** archive) {
    if (g_bRed && ready) env_resultados_saltos();
    Diana_CierraResultados();
    TargetHud_Free();
    FieldEvent_FreeHud();
    Turno_LiberaSonidos(sounds, 3);
    delete *archive;
    *archive = nullptr;
    WinLoseAnim_Free();
    Estadio_Close();
    g_bTutorial = 0;
    g_bPausa = 0;
    Swt_RestoreCountryTuning();
}

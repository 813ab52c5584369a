// Weightlifting's set-up, frame, attempts, replay bar and teardown.
#include "game/events/weightlifting/Weightlifting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Text2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/common/TurnPieces.h"
#include "game/events/weightlifting/WeightsView.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/replays/Moviola.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/AttemptBoard.h"
#include "game/framework/services/hud/AttemptsWindow.h"
#include "game/framework/services/hud/BarGauge.h"
#include "game/framework/services/hud/ChoicePrompt.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/models/ModelHolder.h"
#include "game/framework/services/venue/Venue.h"

namespace {

constexpr const char* kInit = "Inithalterofilia";
constexpr const char* kSection = "HALTEROFILIA";
constexpr int kEvent = 27;
constexpr float kX = 3382.0f, kY = 118.0f, kZ = 152.0f, kHeading = -1.570797f;
constexpr unsigned kBlackKey = 0x00000000u;

const char* const kSounds[5] = {"choque.wav", "publico2.wav", "esfuer1.wav", "esfuer2.wav", "esfuer3.wav"};

struct Piezas {
    CModelHolder atleta, barra;
    CAnimLib* anims = nullptr;
    CBarGauge gauge;
    PiezasTurno t;
    CBitmap2D* pAviso = nullptr;   // "halteric.bmp"
    CText2D* pTextoAviso = nullptr;
    CChoicePrompt prompt;          // the band and controls under the prompt
    int aiSonidos[5] = {};
    int camara = 2000;
    bool listo = false;            // the Init finished
} g_P;

char g_szRecordTexto[32];
char g_szFila[16];

bool Refuse(const char* member) { return Swt_RefuseInit(kInit, member, Endhalterofilia); }

void Show(CBitmap2D* sprite, bool visible) {
    if (sprite) sprite->m_bVisible = visible ? 1 : 0;
}

CComplex2* Lifter() { return g_P.atleta.Model(); }

float CareerFactor() { return g_fCarreraAceleracion * 0.01f; }

// Board, its cells and the gauge together.
void ShowBoard(bool visible) {
    Turno_MuestraTablero(g_P.t, visible);
    g_P.gauge.Show(visible);
}

int Bits() { return Turno_Bits(g_P.t); }

bool ResultStands() {
    const EstadoHalterofilia& h = g_Halte;
    if (g_bRepeticion || g_bTutorial || h.intento != 2) return false;
    if (h.estado == HALTE_ALZADA) return h.paso == PASO_EXITO;
    return h.estado == HALTE_VENTANA || h.estado == HALTE_MOVIOLA || h.estado == HALTE_FIN ||
           h.estado == HALTE_ANIM_FINAL;
}

// The weight this attempt offers, kept in the sex's range.
int ProposedWeight(int attempt) {
    const int a = std::clamp(attempt, 0, 2);
    g_aiBarWeights[a] = std::clamp(g_aiBarWeights[a], halterofilia_PesoMinimo(a), halterofilia_PesoMaximo());
    return g_aiBarWeights[a];
}

// Player two's own keys with the keys scheme; on the mouse scheme player
// one's keys are free for his turn (the mouse is player one's).
const int* ChoiceKeys() { return g_iTurnoSplit && g_iControl != 0 ? g_aiTeclasTwo : g_aiTeclasOne; }
bool ChoiceByMouse() { return !g_iTurnoSplit && g_iControl == 0; }

// The weight choice's input: v and the confirmation.
void ChoiceInput(int* v, bool* confirm) {
    const int* keys = ChoiceKeys();
    if (ChoiceByMouse()) {
        *v = g_pInput ? g_pInput->m_iMouseDX : 0;
        *confirm = g_pInput && (g_pInput->m_iAcciones & ACCION_CTRL) != 0;
        return;
    }
    *confirm = Key_Held(keys[3]);
    *v = Key_Held(keys[1]) ? -70 : (Key_Held(keys[0]) ? 70 : 0);
}

void ChooseWeight() {
    EstadoHalterofilia& h = g_Halte;
    if (!h.eligiendo) return;
    int v = 0;
    bool confirm = false;
    ChoiceInput(&v, &confirm);
    int weight = ProposedWeight(h.intento);
    weight = halterofilia_CambiaPeso(weight, v, halterofilia_PesoMinimo(h.intento), halterofilia_PesoMaximo());
    g_aiBarWeights[h.intento] = weight;
    std::snprintf(g_szFila, sizeof g_szFila, "%dKg", weight);
    g_P.t.tablero.SetName(h.intento, g_szFila);
    if (!confirm) return;
    h.eligiendo = 0;
    std::snprintf(h.szAviso, sizeof h.szAviso, " ");
    h.paso = PASO_APROXIMACION;
    MiVPartida.e[halterofilia_Slot()].fIntento[h.intento] = static_cast<float>(weight);
    if (h.intento < 2) g_aiBarWeights[h.intento + 1] = weight;
}

void Foul() {
    EstadoHalterofilia& h = g_Halte;
    MiVPartida.e[halterofilia_Slot()].fIntento[h.intento] = 0.0f;
    g_iCronoCent = 0;
    g_P.t.tablero.SetAttemptInvalid(h.intento);
    g_P.t.tablero.SetName(h.intento, Swt_Text("Halterofilia", "FALTA"));
    halterofilia_FinIntento();
}

void RecordReplay() {
    EstadoHalterofilia& h = g_Halte;
    std::snprintf(g_szRecordTexto, sizeof g_szRecordTexto, "NUOVO RECORD MONDIALE");
    g_RenderList2D.DeleteText(&h.pTextoRecord);
    h.pTextoRecord = g_RenderList2D.AddText(308, 30, g_szRecordTexto, 1, 0);
    char mark[16];
    std::snprintf(mark, sizeof mark, "%dKg", g_aiBarWeights[h.intento]);
    Swt_WriteReplay(h.afReplay, h.nReplay, kHalteReplayFrames, static_cast<int>(sizeof(float)),
                    Swt_Text(kSection, "TITULO"), 0, mark);
    h.iReplay = 0;
    h.reproduciendo = 0;
    g_P.t.moviola.Show(true);
    h.estado = HALTE_MOVIOLA;
    ShowBoard(false);
}

void Success() {
    EstadoHalterofilia& h = g_Halte;
    if (h.frame < static_cast<float>(h.ultimoFrame)) {
        const bool before = h.frame < kAlzadaChoque;
        h.frame += 1.0f;
        if (before && h.frame >= kAlzadaChoque) HalteView_Sound(HALTE_SND_CHOQUE);
        return;
    }
    g_P.t.tablero.SetAttemptValid(h.intento);
    if (h.records && halterofilia_NuevoRecord()) {
        RecordReplay();
        return;
    }
    halterofilia_FinIntento();
}

void LoadPictures(CQ7Pack* archive) {
    Turno_CargaIntentos(g_P.t);
    CQ7Image* prompt = g_RenderList2D.LoadImage("halteric.bmp", archive, kBlackKey);
    g_P.pAviso = prompt ? g_RenderList2D.AddBMP(prompt, 600, 420, Q7_ANCHOR_CENTER) : nullptr;
    Show(g_P.pAviso, false);
}

// Lifter and bar, the radar, the lift move; false with the member refused.
bool LoadModels(CQ7Pack* archive, const char** member) {
    const int level = g_iLod == 0 ? 0 : (g_iLod == 1 ? 1 : 2);
    g_P.atleta.LoadBody(g_pJugadores[0], level);
    CComplex2* lifter = Lifter();
    g_P.barra.Create("pesasani.o3d", archive);
    CComplex2* bar = g_P.barra.Model();
    if (!lifter || lifter->GetNumObjects() == 0) {
        *member = "athlete body";
        return false;
    }
    if (!bar || bar->GetNumObjects() == 0 || bar->m_iNumFrames < kAlzadaFrames) {
        *member = "pesasani.o3d";
        return false;
    }
    for (CComplex2* m : {lifter, bar}) {
        m->SetPosition(kX, kY, kZ);
        m->SetRotation(0.0f, kHeading, 0.0f);
        m->m_bVisible = 1;
        m->m_bShadow = g_iSombras ? 1 : 0;
        m->m_fShadowHeight = 122.0f;
        m->m_fShadowSlope = 0.0f;
    }
    if (CRadar* radar = g_P.t.radar.m_Players[0].radar) radar->SetPosition(3362.0f, kY, 22.0f);
    g_P.t.radar.m_fSpeed = 0.3f;
    g_P.anims = new (std::nothrow) CAnimLib;
    if (!g_P.anims || g_P.anims->add_anim("Haltero1.o3d", archive, 0) != 0 ||
        Swt_AnimFrames(g_P.anims, 0) < kAlzadaFrames) {
        *member = "Haltero1.o3d";
        return false;
    }
    LoadBar_Progress(0.8f);
    lifter->SetAnimLib(g_P.anims);
    lifter->SetNumAnim(0, 0);
    lifter->m_fSpeed = bar->m_fSpeed = 0.0f;
    g_Halte.ultimoFrame = Swt_AnimFrames(g_P.anims, 0) - 1;
    return true;
}

void BoardTexts() {
    g_P.t.ventana.Open(kSection);
    g_P.t.ventana.Show(false);
    g_P.t.ventana.m_bIntegerMarks = true;
    g_P.t.tablero.SetTitle(Swt_Text(kSection, "TITULO"));
    const AthleteRecord* a = g_pJugadores[0];
    char line[80];
    std::snprintf(line, sizeof line, "%.3s   %.63s", a ? a->szIniciales : "", a ? a->szNombre : "");
    g_P.t.tablero.SetAthleteName(line);
    std::snprintf(line, sizeof line, "%d", static_cast<int>(g_Halte.recordMundial));
    g_P.t.tablero.SetWorldRecord(line);
    std::snprintf(line, sizeof line, "%d", static_cast<int>(g_iSexo == 0 ? g_afHORec[kEvent] : g_afMORec[kEvent]));
    g_P.t.tablero.SetOlympicRecord(line);
}

void SetUpCamera() {
    g_Camara.SetPosition(2915.35f, 266.906f, 38.6261f);
    g_Camara.SetAngles(-0.18f, 4.7f, 0.0f);
    g_P.camara = 2000;
}

bool LoopState() {
    EstadoHalterofilia& h = g_Halte;
    switch (h.estado) {
    case HALTE_PAUSA:
        Turno_Pausado(&h.estado, &h.estadoGuardado, &h.pausaTutorialMs, HALTE_ALZADA, HALTE_PAUSA);
        break;
    case HALTE_DEMO:
        halterofilia_Demo();
        if (g_bPausa) {
            h.estadoGuardado = HALTE_DEMO;
            h.estado = HALTE_PAUSA;
        }
        break;
    case HALTE_ALZADA:
        halterofilia_Pausa(&h.estado, &h.estadoGuardado, HALTE_PAUSA);
        halterofilia_Alzada();
        if (h.records && h.paso != PASO_PESO) halterofilia_GrabaFrame();
        break;
    case HALTE_VENTANA:
        if (!halterofilia_Ventana()) {
            if (h.intento >= 2) {
                h.estado = HALTE_FIN;
            } else {
                h.estado = HALTE_ALZADA;
                halterofilia_Inicializa();
                ++h.intento;
                halterofilia_MuestraIntento(h.intento);
            }
        }
        break;
    case HALTE_MOVIOLA:
        g_P.t.moviola.Update();
        halterofilia_Moviola(g_P.t.moviola.m_iAccion);
        halterofilia_ReplayFrame();
        break;
    case HALTE_FIN:
        if (!Turno_AnimFinal(g_P.t, halterofilia_AnimFinal(), g_P.anims, Lifter(), 300.0f, 1)) return false;
        if (CComplex2* bar = g_P.barra.Model()) {
            bar->m_bVisible = 0;
            bar->m_bShadow = 0;
        }
        h.estado = HALTE_ANIM_FINAL;
        break;
    case HALTE_FIN_TUTORIAL:
        if (halterofilia_ClickIzquierdo() || (Bits() & RADAR_SECOND)) {
            RetornaPrueba();
            return false;
        }
        break;
    case HALTE_ANIM_FINAL:
        return Turno_AnimFinalCamara(Lifter());
    default:
        break;
    }
    return true;
}

}  // namespace

// --- view ----------------------------------------------------------------------

void HalteView_Sound(int which) {
    if (which >= 0 && which < 5) g_Sounds.PlaySound(g_P.aiSonidos[which], 0);
}

void HalteView_ShowPrompt(bool visible) { Show(g_P.pAviso, visible); }

void HalteView_DrawFrame(float frame) {
    for (CComplex2* m : {g_P.atleta.Model(), g_P.barra.Model()})
        if (m) m->SetFrame(frame);
}

void HalteView_UpdateCaptions() { actualiza_cuadro_texto(); }

// --- the event ---------------------------------------------------------------------

bool halterofilia_LoadIni(CQ7Pack* archive) {
    CFileIni ini;
    ini.LoadFromPack("basicos.ini", archive);
    float hold = 0.0f, limit = 0.0f;
    if (!Swt_ReadKey(ini, kInit, "PRUEBA", "TIEMPO_ALZADA", 1.0f, 100000.0f, &hold) ||
        !Swt_ReadKey(ini, kInit, "PRUEBA", "TIEMPO_PRUEBA", 1.0f, 3600.0f, &limit))
        return false;
    g_Halte.tiempoAlzada = static_cast<int>(hold);
    g_Halte.limiteSeg = static_cast<int>(limit);
    ini.get_value_int("PRUEBA", "TECLAS_IDLE");
    ini.get_value_int("PRUEBA", "MOUSE_IDLE");
    const float top = ini.get_value_float("BASE", g_iSexo == 0 ? "MAX_VELOCIDAD_TIOS" : "MAX_VELOCIDAD_TIAS");
    if (std::isfinite(top) && top > 0.0f) g_fMaxVelocidad = top * (g_iModoJuego == 1 ? CareerFactor() : 1.0f);
    if (!g_bSplit) g_iTurnoSplit = 0;
    const AthleteRecord* a = g_pJugadores[0];
    Swt_ReadCountryTuning(kInit, a ? a->szIniciales : "", "Halterofilia", CareerFactor());
    return true;
}

void halterofilia_Reset() {
    EstadoHalterofilia& h = g_Halte;
    h.estado = h.estadoGuardado = HALTE_ALZADA;
    g_P.camara = 46;
    h.competidor = 0;
    h.ultimoFrame = 0;
    h.records = g_iTipoCompeticion != 0 && !g_bSplit && !g_bRed ? 1 : 0;
    h.iReplay = 0;
    h.intento = 0;
    halterofilia_Inicializa();
}

void halterofilia_Inicializa() {
    EstadoHalterofilia& h = g_Halte;
    h.paso = PASO_PESO;
    if (!g_bRepeticion && !g_bTutorial) {
        std::snprintf(h.szAviso, sizeof h.szAviso, "SELEZIONARE PESO");
        g_P.prompt.Open(h.szAviso, 200, 40, ChoiceKeys(), ChoiceByMouse());
        if (!g_P.pTextoAviso) g_P.pTextoAviso = g_RenderList2D.AddText(200, 40, h.szAviso, 1, 0);
    }
    h.idleMs = 0;
    g_P.t.timerIntento = 0;
    h.nReplay = h.iReplay = 0;
    h.reproduciendo = 0;
    h.fase = 0;
    h.ticksCima = 0;
    h.esfuerzo = 0;
    g_fCrono = 0.0f;
    g_iCronoSeg = g_iCronoCent = 0;
    h.pausaTutorialMs = 0;
    h.pTextoRecord = nullptr;
    h.frame = 0.0f;
    h.potencia = 0.0f;
    h.eligiendo = 1;
    h.esperaDemo = 20;
    h.temblor = 0;
    h.competidores = g_iNumJugadores;
}

void halterofilia_Alzada() {
    EstadoHalterofilia& h = g_Halte;
    halterofilia_TimerIntento();
    if (g_bTutorial) g_P.gauge.Show(true);
    HalteView_ShowPrompt(false);
    h.temblor = 0;
    switch (h.paso) {
    case PASO_PESO:
        ChooseWeight();
        break;
    case PASO_APROXIMACION:
        h.frame += 1.0f;
        if (h.frame >= g_aiMarcasAlzada[0]) h.paso = PASO_ALZADA;
        break;
    case PASO_ALZADA: {
        const int mode = g_P.t.radar.m_iMode;
        halterofilia_PasoAlzada(Bits(), g_P.t.radar.GetGain(), mode == 1 || mode == 2 ? g_fDecTemporal : 0.0f);
        break;
    }
    case PASO_FALTA:
        Foul();
        break;
    case PASO_EXITO:
        Success();
        break;
    default:
        break;
    }
    halterofilia_Dibuja();
}

bool halterofilia_NuevoRecord() {
    EstadoHalterofilia& h = g_Halte;
    const float* marks = MiVPartida.e[halterofilia_Slot()].fIntento;
    float best = 0.0f;
    for (int n = 0; n <= h.intento && n < 3; ++n)
        if (std::isfinite(marks[n])) best = std::max(best, marks[n]);
    const float mark = marks[std::clamp(h.intento, 0, 2)];
    if (!(mark > h.recordMundial)) return false;
    h.recordMundial = mark;
    (g_iSexo == 0 ? g_afHWRec : g_afMWRec)[kEvent] = mark;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(mark));
    g_P.t.tablero.SetWorldRecord(text);
    const int count = std::clamp(g_iNumJugadores, 1, 8);
    for (int c = 1; c < count; ++c)
        for (float m : MiVPartida.e[c].fIntento)
            if (m > best) return false;
    return true;
}

void halterofilia_FinIntento() {
    EstadoHalterofilia& h = g_Halte;
    if (!g_bRed && !g_bSplit && !g_bTutorial) {
        g_P.t.ventana.Show(true);
        h.estado = HALTE_VENTANA;
        return;
    }
    g_P.t.ventana.Show(false);
    if (h.intento >= 2) {
        h.estado = HALTE_FIN;
        return;
    }
    h.estado = HALTE_ALZADA;
    halterofilia_Inicializa();
    ++h.intento;
    halterofilia_MuestraIntento(h.intento);
}

bool halterofilia_Ventana() {
    if (Turno_Ventana(g_P.t, g_Halte.intento)) return true;
    g_Halte.estado = HALTE_ALZADA;
    return false;
}

void halterofilia_MuestraIntento(int n) { Turno_MuestraIntento(g_P.t, n); }

void halterofilia_TimerIntento() { Turno_TimerIntento(g_P.t); }

void halterofilia_GrabaFrame() {
    EstadoHalterofilia& h = g_Halte;
    if (h.nReplay >= kHalteReplayFrames) return;
    h.afReplay[h.nReplay++] = static_cast<float>(h.dibujado);
}

void halterofilia_Moviola(int button) {
    EstadoHalterofilia& h = g_Halte;
    if (!Turno_Moviola(button, &h.iReplay, &h.reproduciendo, h.nReplay)) return;
    g_P.t.moviola.Show(false);
    if (g_bRepeticion) {
        g_bSalirPrueba = 1;
        h.estado = HALTE_FIN;
        return;
    }
    g_RenderList2D.DeleteText(&h.pTextoRecord);
    halterofilia_FinIntento();
    ShowBoard(true);
}

void halterofilia_ReplayFrame() {
    const EstadoHalterofilia& h = g_Halte;
    if (h.nReplay < 1) return;
    const int i = std::clamp(h.iReplay, 0, h.nReplay - 1);
    Swt_LogReplayFrame(i, h.nReplay);
    if (std::isfinite(h.afReplay[i])) HalteView_DrawFrame(h.afReplay[i]);
}

bool Inithalterofilia() {
    EstadoHalterofilia& h = g_Halte;
    g_P.listo = false;
    g_P.pTextoAviso = nullptr;
    Start3DEngine();
    h.potencia = 0.0f;
    h.eligiendo = 1;
    LoadBar_Create();
    int frames = 0;
    if (g_bRepeticion) {
        frames = Swt_ReadReplay(g_iRepeticion, h.afReplay, kHalteReplayFrames, static_cast<int>(sizeof(float)));
        if (frames < 1) return Refuse("replay");
    }
    CQ7Pack archive("haltero.dat");
    Estadio_Choose();
    if (!g_pJugadores[0]) return Refuse("competitor 0");
    h.recordMundial = g_iSexo == 0 ? g_afHWRec[kEvent] : g_afMWRec[kEvent];
    if (!halterofilia_LoadIni(&archive)) return Refuse(nullptr);
    halterofilia_Reset();
    LoadBar_Progress(0.2f);
    g_P.gauge.Create(590, 220, &archive);
    g_P.t.moviola.Load(&archive);
    Turno_CargaSonidos(kInit, kSounds, g_P.aiSonidos, 5);
    g_P.t.tablero.ShowRecords(true);
    g_P.t.tablero.Create();
    if (g_bTutorial) {
        g_P.t.tablero.SetVisible(false);
        g_P.t.tablero.ShowAttempts(false);
        prepara_cuadro_texto(kSection);
        h.estado = HALTE_DEMO;
    } else {
        ShowBoard(true);
    }
    if (g_bRepeticion) {
        g_estadio = g_ReplayHeader.iEstadio;
        h.nReplay = frames;
        h.iReplay = 0;
        g_P.t.moviola.Show(true);
        h.estado = HALTE_MOVIOLA;
        ShowBoard(false);
    }
    g_pfnLoop = Loophalterofilia;
    g_pfnEnd = Endhalterofilia;
    LoadBar_Progress(0.6f);
    if (g_bRed && !halterofilia_PreparaRed()) return Refuse("red");
    Turno_CreaControl(g_P.t);
    const char* member = nullptr;
    if (!LoadModels(&archive, &member)) return Refuse(member);
    BoardTexts();
    LoadBar_Progress(1.0f);
    LoadPictures(&archive);
    if (!g_bTutorial && !g_bRepeticion) {
        MiVPartida.e[halterofilia_Slot()].fIntento[0] = static_cast<float>(ProposedWeight(0));
        halterofilia_MuestraIntento(0);
    }
    LoadBar_Remove();
    SetUpCamera();
    if (g_iTipoCompeticion != 0) g_Sounds.PlaySound(g_P.aiSonidos[HALTE_SND_PUBLICO], 1);
    if (g_bTutorial) g_P.gauge.Show(true);
    halterofilia_Dibuja();
    g_P.listo = true;
    Q7_Log("screen: %s\n", kInit);
    ResyncTick();
    return true;
}

bool Loophalterofilia() {
    EstadoHalterofilia& h = g_Halte;
    g_P.t.tablero.Update();
    g_P.atleta.Update();
    g_P.t.radar.Update();
    g_P.gauge.SetValue(h.paso == PASO_APROXIMACION ? 0.0f : h.potencia);
    g_P.gauge.Update();
    CameraDirector_Update(&g_Camara, g_P.camara, Lifter());
    char clock[16];
    FormatTimeParts(clock, 0, g_iCronoSeg, g_iCronoCent);
    g_P.t.tablero.SetClock(clock);
    if (!LoopState()) return false;
    return !halterofilia_Salir(ResultStands());
}

void Endhalterofilia() {
    if (g_bRed && g_P.listo) env_resultados_saltos();
    g_P.listo = false;
    g_P.prompt.Close();
    g_P.gauge.Destroy();
    Turno_LiberaSonidos(g_P.aiSonidos, 5);
    Turno_Libera(g_P.t);
    g_P.atleta.Clear();
    g_P.barra.Clear();
    WinLoseAnim_Free();
    delete g_P.anims;
    g_P.anims = nullptr;
    Estadio_Close();
    g_bTutorial = 0;
    g_bPausa = 0;
    Swt_RestoreCountryTuning();
    g_P.pAviso = nullptr;
    g_P.pTextoAviso = nullptr;
    g_Halte.pTextoRecord = nullptr;
}

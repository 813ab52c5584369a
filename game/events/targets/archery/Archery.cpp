// Archery's set-up, attempts, arrows, replay frames and teardown.
#include "game/events/targets/archery/Archery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/TargetHud.h"
#include "game/events/targets/Targets.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "game/framework/services/venue/Venue.h"

namespace {

constexpr const char* kInit = "Inittiroarco";
constexpr const char* kSection = "TIROARCO";
constexpr int kArcherFrames = 240;
constexpr float kArcherX = -2029.985f, kArcherZ = 504.201f, kHeading = -0.6f;
constexpr float kArrowX = -2016.985f, kArrowY = 154.0f, kArrowZ = 496.201f;
constexpr float kTarget = 4952.0f;
constexpr int kHitClearMs = 3500;
constexpr int kTutorialPauseMs = 3000;
enum { SND_ARCO, SND_PUBLICO, SND_FLECHA };

struct Piezas {
    CQ7Pack* archivo = nullptr;
    CComplex2* arquero = nullptr;
    CComplex2* arco = nullptr;
    CComplex2* flechas[3] = {};
    CAnimLib* anims = nullptr;
    int sonidos[3] = {};
    int flechaVuelo = 0;  // the arrow of the flight
    bool listo = false;
} g_A;

bool Refuse(const char* member) { return Swt_RefuseInit(kInit, member, Endtiroarco); }

float Scale() { return g_A.arquero ? g_A.arquero->m_fRootScale : 1.0f; }

void Speeds(float s) {
    for (CComplex2* m : {g_A.arquero, g_A.arco})
        if (m) m->m_fSpeed = s;
}

void Frames0() {
    for (CComplex2* m : {g_A.arquero, g_A.arco})
        if (m) m->SetFrame(0.0f);
}

int ArcherFrame() { return g_A.arquero ? g_A.arquero->GetFrame() : 0; }

CComplex2* Followed() {
    if (g_Arco.vuelo) return g_A.flechas[std::clamp(g_A.flechaVuelo, 0, 2)];
    return g_A.arquero;
}

void Director() { CameraDirector_Update(&g_Camara, g_Arco.camara, Followed()); }

bool HumanPlays() { return !g_bUseCpu; }

bool Alone() { return !g_bSplit && !g_bRed; }

bool LoadModels(const char** member) {
    CQ7Pack* a = g_A.archivo;
    g_A.arquero = Swt_LoadModel(g_iSexo == 0 ? "alto.o3d" : "alta.o3d", a, 1);
    if (!g_A.arquero) {
        *member = g_iSexo == 0 ? "alto.o3d" : "alta.o3d";
        return false;
    }
    g_A.anims = new (std::nothrow) CAnimLib;
    if (!g_A.anims || g_A.anims->add_anim("tiro.o3d", a, 0) != 0 || g_A.anims->add_anim("tiro.o3d", a, 0) != 1 ||
        Swt_AnimFrames(g_A.anims, 1) < kArcherFrames) {
        *member = "tiro.o3d";
        return false;
    }
    g_A.anims->ClearStartOffset(0);
    g_A.anims->ClearStartOffset(1);
    g_A.arco = Swt_LoadModel("flechani.o3d", a, 1);
    if (!g_A.arco) {
        *member = "flechani.o3d";
        return false;
    }
    for (CComplex2*& f : g_A.flechas) {
        f = Swt_LoadModel("flecha.o3d", a, 1);
        if (!f) {
            *member = "flecha.o3d";
            return false;
        }
        f->m_bVisible = 0;
    }
    g_A.arquero->SetAnimLib(g_A.anims);
    g_A.arquero->m_bShadow = g_iSombras ? 1 : 0;
    g_A.arco->SetRotation(0.0f, kHeading, 0.0f);
    return true;
}

// The arrow flies and sticks: the hit scores the aim.
void Flight() {
    EstadoTiroArco& s = g_Arco;
    if (!s.vuelo) return;
    if (!s.impacto) {
        CComplex2* arrow = g_A.flechas[std::clamp(g_A.flechaVuelo, 0, 2)];
        if (!arrow || !tiroarco_VueloPaso(arrow->m_fPos, s.desvioV, s.desvioH)) return;
        g_Sounds.PlaySound(g_A.sonidos[SND_FLECHA], 0);
        s.impacto = 1;
        s.impactoMs = 0;
        TargetHud_Impacto(g_A.flechaVuelo, g_Diana.x, g_Diana.y);
        const int points = tiroarco_Puntos(g_Diana.x, g_Diana.y);
        Diana_PonMarca(g_iIntento, Diana_Marca(g_iIntento) + static_cast<float>(points));
        Diana_Fila(g_iIntento);
        return;
    }
    s.impactoMs += g_iDeltaMs;
    if (s.impactoMs >= kHitClearMs) s.vuelo = s.impacto = 0;
}

// The third arrow is over: marks, closing animation, results.
void AttemptOver() {
    EstadoTiroArco& s = g_Arco;
    Speeds(0.0f);
    s.flecha = 0;
    s.estado = ARCO_FIN;
    Diana_SumaAnterior();
    if (Diana_CierreIntento(g_A.anims, g_A.arquero)) s.estado = ARCO_ANIM_FINAL;
    Frames0();
}

void NextArrow() {
    EstadoTiroArco& s = g_Arco;
    s.estado = ARCO_TENSION0;
    Speeds(1.0f);
    Frames0();
    g_fFuerza = 0.0f;
    if (g_pRadar) g_pRadar->Show(g_bTutorial || (!g_bControl && HumanPlays()));
    if (g_A.arco) g_A.arco->m_bVisible = 1;
    Diana_Cursores(false);
}

void Release() {
    EstadoTiroArco& s = g_Arco;
    s.estado = ARCO_SUELTA;
    s.vuelo = 0;
    g_A.flechaVuelo = std::clamp(s.flecha, 0, 2);
    if (CComplex2* arrow = g_A.flechas[g_A.flechaVuelo]) {
        arrow->SetPosition(kArrowX, kArrowY, kArrowZ);
        arrow->m_bVisible = 1;
    }
    if (g_A.arco) g_A.arco->m_bVisible = 0;
    if (g_pRadar) g_pRadar->Show(false);
    Speeds(1.0f);
    tiroarco_Desvios(g_Diana.x, g_Diana.y, &s.desvioV, &s.desvioH);
}

void Shooting() {
    EstadoTiroArco& s = g_Arco;
    const int frame = ArcherFrame();
    if (frame == 165) s.camara = 52;
    if (frame == 200) {
        s.vuelo = 1;
        s.impacto = 0;
        g_Sounds.PlaySound(g_A.sonidos[SND_ARCO], 0);
    }
    const int over = (g_A.arquero ? g_A.arquero->m_iNumFrames : 0) - 2;
    if (frame < over) return;
    ++s.flecha;
    if (s.flecha >= 3)
        AttemptOver();
    else
        NextArrow();
    s.camara = 50;
}

void LiveState() {
    EstadoTiroArco& s = g_Arco;
    switch (s.estado) {
    case ARCO_INICIO:
        g_iCuadroRepe = 0;
        if (g_iIntento == 1) {
            Speeds(1.0f);
        } else {
            tiroarco_Inicializa();
        }
        if (!g_bTutorial) FieldEvent_ShowBanner(std::clamp(g_iIntento, 1, 3), true);
        s.estado = ARCO_CARGA;
        g_fAgujaRadar = 0.0f;
        break;
    case ARCO_CARGA:
        if (ArcherFrame() > 59) s.estado = ARCO_TENSION0;
        break;
    case ARCO_TENSION0:
        tiroarco_Tension();
        s.estado = ARCO_TENSION;
        for (int n = 1; n <= 3; ++n) FieldEvent_ShowBanner(n, false);
        break;
    case ARCO_TENSION:
        tiroarco_Tension();
        if (ArcherFrame() > 155) {
            s.estado = ARCO_APUNTA;
            Speeds(0.0f);
            Diana_Apunta();
        }
        break;
    case ARCO_APUNTA:
        if (!tiroarco_Oscilacion()) Release();
        break;
    case ARCO_SUELTA:
        Shooting();
        break;
    case ARCO_ANIM_FINAL:
        s.animFinal = WinLoseAnim_Camera(g_A.arquero);
        break;
    default:
        break;
    }
    Flight();
    if (s.estado == ARCO_TENSION) FieldEvent_TurnNeedle();
}

// The attempt-over wait; false when the event ended.
bool AttemptWait() {
    EstadoTiroArco& s = g_Arco;
    const bool waiting = s.estado == ARCO_FIN || (s.estado == ARCO_ANIM_FINAL && s.animFinal != 0);
    const bool over = s.estado == ARCO_ANIM_FINAL && s.animFinal == 0;
    const int r = Diana_EsperaIntento(waiting, over, tiroarco_GrabaReplay);
    if (r == DIANA_ESPERA) return true;
    s.camara = 50;
    if (r == DIANA_FIN) return false;
    s.estado = ARCO_INICIO;
    return true;
}

void ApplyFrame(const void* frame) { tiroarco_AplicaCuadro(*static_cast<const FrameArco*>(frame)); }

bool Pause() {
    EstadoTiroArco& s = g_Arco;
    if (!Diana_Pausa(!g_bTutorial && s.estado != ARCO_ANIM_FINAL)) return false;
    if (s.camara == 64 || s.camara == 4) Director();
    if (g_bTutorial) {
        CameraDirector_Update(&g_Camara, s.camara, Followed());
        s.pausaMs += g_iDeltaMs;
        if (s.pausaMs >= kTutorialPauseMs) {
            s.pausaMs = 0;
            g_bPausa = 0;
        }
    }
    return true;
}

}  // namespace

void tiroarco_Desvios(int x, int y, float* vertical, float* horizontal) {
    *vertical = static_cast<float>(y - 350) * 113.0f / 99.0f - 62.5f;
    *horizontal = static_cast<float>(x - 515) * 113.0f / 99.0f - 56.5f;
}

bool tiroarco_VueloPaso(float pos[3], float vertical, float horizontal) {
    if (pos[0] > 4752.0f)
        pos[0] = kTarget;
    else
        pos[0] += 200.0f;
    if (pos[1] < 130.0f - vertical)
        pos[1] = 128.0f - vertical;
    else
        pos[1] -= 2.0f;
    if (pos[2] > 499.5f - horizontal)
        pos[2] = 504.5f - horizontal;
    else
        pos[2] += 5.0f;
    return pos[0] >= kTarget;
}

bool tiroarco_LoadIni(CQ7Pack* archive) { return Diana_LoadIni(archive, kInit, true); }

void tiroarco_Textos() {
    TargetHud_Titulo(g_bTutorial ? g_szTituloTutorial : Swt_Text(kSection, "TITULO"));
    TargetHud_Textos(!g_bTutorial);
}

void tiroarco_Inicializa() {
    EstadoTiroArco& s = g_Arco;
    g_iParpadeo = 0;
    g_bParpadeo = 0;
    s.estado = ARCO_INICIO;
    s.flecha = 0;
    g_iCursorX = 320;
    g_iCursorY = 444;
    Diana_Cursores(false);
    if (g_iIntento >= 2 && Alone()) Diana_BorraResultados();
    g_fCpuFuerza = Diana_PotenciaCpu();
    s.camara = 50;
    tiroarco_Textos();
    if (g_A.arquero) g_A.arquero->SetNumAnim(1, 3);
    for (CComplex2* m : {g_A.arquero, g_A.arco}) {
        if (!m) continue;
        m->SetPosition(kArcherX * Scale(), 0.0f, kArcherZ);
        m->m_bVisible = 1;
        m->SetFrame(0.0f);
        m->m_fSpeed = 0.0f;
    }
    if (g_A.arquero) g_A.arquero->SetRotation(0.0f, kHeading, 0.0f);
    TargetHud_LineaIntento(kSection, g_iIntento);
    g_fFuerza = 0.0f;
    FieldEvent_DrawBar();
    if (g_bEnJuego && HumanPlays()) {
        FieldEvent_ShowMeters(true);
        if (g_pRadar) g_pRadar->Show(!g_bControl || g_bTutorial);
    }
    Speeds(1.0f);
    TargetHud_OcultaImpactos();
    for (CComplex2* f : g_A.flechas)
        if (f) f->m_bVisible = 0;
    ResyncTick();
}

void tiroarco_Tension() { Diana_Tension(); }
void tiroarco_Teclas() { Diana_Teclas(); }
void tiroarco_Resultados() { Diana_Resultados(g_iIntento); }
void tiroarco_Panel() { Diana_Panel(); }
bool tiroarco_LeeReplay(int number) {
    return Diana_LeeReplay(number, g_Arco.aFrames, kArcoReplayFrames, static_cast<int>(sizeof(FrameArco)));
}
bool tiroarco_GrabaReplay() {
    return Diana_GrabaReplay(g_Arco.aFrames, kArcoReplayFrames, static_cast<int>(sizeof(FrameArco)));
}

void tiroarco_GrabaCuadro(FrameArco* f) {
    const CComplex2* a = g_A.arquero;
    f->iAnim = static_cast<int16_t>(a ? a->m_iAnim : 0);
    f->iFrame = static_cast<int16_t>(a ? a->GetFrame() : 0);
    for (int i = 0; i < 3; ++i) f->afPos[i] = a ? a->m_fPos[i] : 0.0f;
    f->iEstado = g_Arco.estado;
    f->iCamara = g_Arco.camara;
    f->iFlecha = g_Arco.flecha;
    for (int k = 0; k < 3; ++k) {
        const CComplex2* arrow = g_A.flechas[k];
        for (int i = 0; i < 3; ++i) f->aafFlecha[k][i] = arrow ? arrow->m_fPos[i] : 0.0f;
        f->aiFlechaVisible[k] = arrow && arrow->m_bVisible ? 1 : 0;
    }
    const CComplex2* bow = g_A.arco;
    for (int i = 0; i < 3; ++i) f->afArco[i] = bow ? bow->m_fPos[i] : 0.0f;
    f->iArcoAnim = static_cast<int16_t>(bow ? bow->m_iAnim : 0);
    f->iArcoFrame = static_cast<int16_t>(bow ? bow->GetFrame() : 0);
    f->iArcoVisible = bow && bow->m_bVisible ? 1 : 0;
}

void tiroarco_AplicaCuadro(const FrameArco& f) {
    auto place = [](CComplex2* m, const float* p) {
        if (m && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) m->SetPosition(p[0], p[1], p[2]);
    };
    if (CComplex2* a = g_A.arquero) {
        a->SetNumAnim(std::clamp<int>(f.iAnim, 0, 1), 3);
        a->SetFrame(static_cast<float>(f.iFrame));
        place(a, f.afPos);
    }
    g_Arco.estado = f.iEstado;
    g_Arco.camara = f.iCamara;
    g_Arco.flecha = std::clamp<int>(f.iFlecha, 0, 2);
    for (int k = 0; k < 3; ++k) {
        if (CComplex2* arrow = g_A.flechas[k]) {
            place(arrow, f.aafFlecha[k]);
            arrow->m_bVisible = f.aiFlechaVisible[k] ? 1 : 0;
        }
    }
    if (CComplex2* bow = g_A.arco) {
        place(bow, f.afArco);
        bow->SetFrame(static_cast<float>(f.iArcoFrame));
        bow->m_bVisible = f.iArcoVisible ? 1 : 0;
    }
}

bool Inittiroarco() {
    g_A = Piezas();
    if (!Diana_Empieza(tiroarco_LeeReplay)) return Refuse("replay");
    g_pfnLoop = Looptiroarco;
    g_pfnEnd = Endtiroarco;
    LoadBar_Progress(0.55f);
    if (g_bTutorial) prepara_cuadro_texto(kSection);
    if (!g_pJugadores[0]) return Refuse("competitor 0");
    if (g_bRed && !halterofilia_PreparaRed()) return Refuse("red");
    LoadBar_Progress(0.65f);
    if (!Diana_Archivos(&g_A.archivo, "arco.dat", tiroarco_LoadIni, kSection)) return Refuse(nullptr);
    const char* member = nullptr;
    if (!LoadModels(&member)) return Refuse(member);
    g_Arco.estado = ARCO_INICIO;
    Diana_PrimerIntento();
    g_pRadar = new (std::nothrow) CRadar();
    if (g_pRadar) g_pRadar->Show(g_bTutorial || (!g_bControl && !g_bUseCpu));
    TargetHud_Load(g_A.archivo, !g_bTutorial);
    if (g_bUseCpu) {
        if (g_pBmpBarraFuerza) g_pBmpBarraFuerza->m_bVisible = 0;
        if (!g_bTutorial) {
            if (g_pBmpGauge1) g_pBmpGauge1->m_bVisible = 0;
            if (g_pRadar) g_pRadar->Show(false);
        }
    }
    LoadBar_Progress(0.8f);
    static const char* const kSounds[3] = {"arco.wav", "publico1.wav", "flecha.wav"};
    Diana_Sonidos(kInit, kSounds, g_A.sonidos);
    g_fFuerza = 0.0f;
    g_bEnJuego = g_bRepeticion ? 0 : 1;
    tiroarco_Inicializa();
    Director();
    if (g_bRepeticion) g_Arco.camara = 1;
    Diana_Listo(g_A.sonidos[SND_PUBLICO]);
    g_A.listo = true;
    Q7_Log("screen: %s\n", kInit);
    return true;
}

bool Looptiroarco() {
    EstadoTiroArco& s = g_Arco;
    if (g_bEnJuego && g_A.arquero) g_A.arquero->SetPosition(kArcherX * Scale(), 0.0f, kArcherZ);
    if (Diana_Salir(g_bEnJuego && g_iIntento == 3 && (s.estado == ARCO_FIN || s.estado == ARCO_ANIM_FINAL)))
        return false;
    Hud_NotifyText(nullptr, nullptr);
    Diana_MuestraPaneles(g_bEnJuego && !g_bTutorial && s.estado != ARCO_ANIM_FINAL);
    if (Pause()) return true;
    Director();
    if (!g_bEnJuego) {
        if (!Diana_Visor(s.aFrames, static_cast<int>(sizeof(FrameArco)), ApplyFrame)) return false;
        Director();
        return true;
    }
    LiveState();
    if (!AttemptWait()) return false;
    tiroarco_GrabaCuadro(&s.aFrames[std::clamp<int>(g_iCuadroRepe, 0, kArcoReplayFrames - 1)]);
    Diana_SiguienteCuadro(kArcoReplayFrames);
    if (g_pRadar && g_A.arquero)
        g_pRadar->SetPosition(g_A.arquero->m_fPos[0], g_A.arquero->m_fPos[1] + 8.0f, g_A.arquero->m_fPos[2]);
    if (s.estado == ARCO_TENSION) FieldEvent_PowerDecay();
    if (g_bTutorial) actualiza_cuadro_texto();
    return true;
}

void Endtiroarco() {
    Diana_Fin(g_A.listo, g_A.sonidos, &g_A.archivo);
    delete g_A.anims;
    g_A = Piezas();
}

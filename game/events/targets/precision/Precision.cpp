// Precision shooting's set-up, shots, replay frames and teardown.
#include "game/events/targets/precision/Precision.h"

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
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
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

// Runs a three-shot attempt as a state machine driven by the frame number of the shooter's
// animation. Each live tick the loop handles leaving and pause, updates the camera, advances the
// state, asks whether the attempt or the event is over, and then records a replay frame. When the
// event is only being replayed, the same loop hands the recorded frames to the viewer instead.
// Loaded pieces sit in g_S, while state, camera, smoke and frames sit in g_Precision and the aim
// and shot number in g_Diana. The initialisation clears g_S first, so the teardown can run after a
// partial load.
constexpr const char* kInit = "Inittiroprecision";
constexpr const char* kSection = "TIROPRECISION";
constexpr int kShooterFrames = 158;
// Frame numbers of the shooting animation. A first shot runs from 136 to the scoring frame 156;
// later ones start from 135, where the shooter is put back after each score.
constexpr int kReload = 32, kTension = 40, kAim = 136, kScore = 156, kReAim = 135;
constexpr float kShooterX = -1969.534f, kShooterY = 84.0f, kShooterZ = -999.625f, kHeading = 1.5707964f;
constexpr int kSmokeFlags = 256;
enum { SND_TIRO, SND_PUBLICO, SND_RECARGA };

// What the event has loaded. listo turns true only at the end of a successful initialisation, and
// the teardown passes it on to Diana_Fin.
struct Piezas {
    CQ7Pack* archivo = nullptr;
    CComplex2* tirador = nullptr;
    CComplex2* diana = nullptr;
    CAnimLib* anims = nullptr;
    int sonidos[3] = {};
    bool listo = false;
} g_S;

// Takes the refusals of Inittiroprecision, with the name of the piece that failed, and hands over
// the teardown so that what was already loaded can be released.
bool Refuse(const char* member) { return Swt_RefuseInit(kInit, member, Endtiroprecision); }

int Frame() { return g_S.tirador ? g_S.tirador->GetFrame() : 0; }

void Speed(float s) {
    if (g_S.tirador) g_S.tirador->m_fSpeed = s;
}

bool Alone() { return !g_bSplit && !g_bRed; }

void Director() { CameraDirector_Update(&g_Camara, g_Precision.camara, g_S.tirador); }

bool LoadModels(const char** member) {
    CQ7Pack* a = g_S.archivo;
    const char* body = g_iSexo == 0 ? "alto.o3d" : "alta.o3d";
    g_S.tirador = Swt_LoadModel(body, a, 1);
    if (!g_S.tirador) {
        *member = body;
        return false;
    }
    g_S.anims = new (std::nothrow) CAnimLib;
    // The same animation is added twice and must get the indices 0 and 1, since the shooter plays
    // number 1 and replay frames may select either. Its length is checked because a shot is scored
    // only when frame 156 is reached.
    if (!g_S.anims || g_S.anims->add_anim("tiro.o3d", a, 0) != 0 || g_S.anims->add_anim("tiro.o3d", a, 0) != 1 ||
        Swt_AnimFrames(g_S.anims, 1) < kShooterFrames) {
        *member = "tiro.o3d";
        return false;
    }
    g_S.diana = Swt_LoadModel("diana.o3d", a, 1);
    if (!g_S.diana) {
        *member = "diana.o3d";
        return false;
    }
    g_S.tirador->SetAnimLib(g_S.anims);
    g_S.tirador->m_bShadow = g_iSombras ? 1 : 0;
    return true;
}

// The images are numbered from 02, so entry 0 is "arena02.bmp". Without the sprite the event still
// runs, as its users test pHumo for null.
void LoadSmoke() {
    Bitmap3DFrame frames[kHumoFrames + 1];
    char names[kHumoFrames][16];
    for (int i = 0; i < kHumoFrames; ++i) {
        std::snprintf(names[i], sizeof names[i], "arena%02d.bmp", i + 2);
        frames[i] = {names[i], g_S.archivo, kSmokeFlags};
    }
    frames[kHumoFrames] = {nullptr, nullptr, 0};
    g_Precision.pHumo = new (std::nothrow) CBitmap3D(80.0f, 80.0f, frames, Q7_ANCHOR_CENTER, true);
    if (!g_Precision.pHumo) return;
    g_Precision.pHumo->SetSpeed(0.4f);
    g_Precision.pHumo->SetVisible(0);
}

// Called while aiming, shooting and lowering, because the smoke of one shot may still be showing
// when the next state begins.
void Smoke() {
    CBitmap3D* smoke = g_Precision.pHumo;
    if (smoke && smoke->GetFrame() > 17.0f) smoke->SetVisible(0);
}

void Shoot() {
    EstadoPrecision& s = g_Precision;
    s.estado = PREC_DISPARO;
    g_Sounds.PlaySound(g_S.sonidos[SND_TIRO], 0);
    if (CBitmap3D* smoke = s.pHumo; smoke && g_S.tirador) {
        smoke->SetPos(g_S.tirador->m_fPos[0] + 90.0f, 200.0f, g_S.tirador->m_fPos[2]);
        smoke->SetFrame(0.0f);
        smoke->SetVisible(1);
    }
    Speed(1.0f);
    // The vertical result comes first here, while the replay frame stores the horizontal one
    // first.
    tiroprecision_Desvios(g_Diana.x, g_Diana.y, &s.desvioV, &s.desvioH);
}

// Adds the ring's points to the attempt's mark, so shots of 9, 8 and 10 raise it by 27. The shot
// number goes up only after the impact is drawn; at 3 the shooter is let run on to lower the gun,
// otherwise he is held for another aim.
void Score() {
    EstadoPrecision& s = g_Precision;
    TargetHud_Impacto(g_Diana.disparo, g_Diana.x, g_Diana.y);
    const int points = tiroarco_Puntos(g_Diana.x, g_Diana.y);
    Diana_PonMarca(g_iIntento, Diana_Marca(g_iIntento) + static_cast<float>(points));
    Diana_Fila(g_iIntento);
    if (++g_Diana.disparo >= 3) {
        s.estado = PREC_FIN;
        s.finIntento = 0;
        Speed(1.0f);
        Diana_SumaAnterior();
        return;
    }
    Speed(0.0f);
    // Going back to frame 135 with speed 0 keeps the gun raised, so the next shot skips the
    // loading and tension states.
    if (g_S.tirador) g_S.tirador->SetFrame(static_cast<float>(kReAim));
    s.estado = PREC_APUNTA;
    Diana_ApuntaOtraVez();
}

// The shooter lowers after the third shot; then the attempt's end.
void Lowering() {
    EstadoPrecision& s = g_Precision;
    // finIntento makes the closing steps run once, as the state can stay at PREC_FIN for many
    // ticks while the attempt waits to end.
    if (s.finIntento || !g_S.tirador || Frame() < g_S.tirador->m_iNumFrames - 1) return;
    s.camara = 54;
    g_Diana.disparo = 0;
    g_S.tirador->SetFrame(0.0f);
    Speed(0.0f);
    s.finIntento = 1;
    if (Diana_CierreIntento(g_S.anims, g_S.tirador)) s.estado = PREC_ANIM_FINAL;
}

void LiveState() {
    EstadoPrecision& s = g_Precision;
    switch (s.estado) {
    case PREC_INICIO:
        g_iCuadroRepe = 0;
        // The first attempt was already prepared by Inittiroprecision, so it only needs the
        // animation running; later attempts are reset here.
        if (g_iIntento == 1)
            Speed(1.0f);
        else
            tiroprecision_Inicializa();
        FieldEvent_ShowBanner(std::clamp(g_iIntento, 1, 3), true);
        s.estado = PREC_CARGA;
        g_fAgujaRadar = 0.0f;
        break;
    case PREC_CARGA:
        // The sound waits for exactly frame 32, so that frame must not be skipped, while the move
        // to tension accepts any frame from 40 on.
        if (Frame() == kReload) g_Sounds.PlaySound(g_S.sonidos[SND_RECARGA], 0);
        if (Frame() >= kTension) s.estado = PREC_TENSION0;
        break;
    case PREC_TENSION0:
        tiroprecision_Tension();
        // PREC_TENSION0 lasts a single tick: it takes the first tension step and removes the three
        // banners.
        s.estado = PREC_TENSION;
        for (int n = 1; n <= 3; ++n) FieldEvent_ShowBanner(n, false);
        break;
    case PREC_TENSION:
        tiroprecision_Tension();
        // Exactly: an attempt begun while the shooter still lowered raises
        // him round to this frame again.
        if (Frame() == kAim) {
            s.estado = PREC_APUNTA;
            s.camara = 53;
            Speed(0.0f);
            if (g_pRadar) g_pRadar->Show(false);
            Diana_Apunta();
        }
        break;
    case PREC_APUNTA:
        Smoke();
        // A false result from the oscillation step is what fires the shot.
        if (!tiroarco_Oscilacion()) Shoot();
        break;
    case PREC_DISPARO:
        Smoke();
        if (Frame() >= kScore) Score();
        break;
    case PREC_FIN:
        Smoke();
        Lowering();
        break;
    case PREC_ANIM_FINAL:
        // The result is kept for AttemptWait, which treats 0 as the end of the final animation.
        s.animFinal = WinLoseAnim_Camera(g_S.tirador);
        break;
    default:
        break;
    }
    // Tested after the switch, so the needle already turns in the tick that enters PREC_TENSION
    // and stops in the one that reaches the aim.
    if (s.estado == PREC_TENSION) FieldEvent_TurnNeedle();
}

bool AttemptWait() {
    EstadoPrecision& s = g_Precision;
    // From the third shot on, also while the shooter still lowers.
    const bool waiting = s.estado == PREC_FIN || (s.estado == PREC_ANIM_FINAL && s.animFinal != 0);
    const bool over = s.estado == PREC_ANIM_FINAL && s.animFinal == 0;
    const int r = Diana_EsperaIntento(waiting, over, tiroprecision_GrabaReplay);
    if (r == DIANA_FIN) return false;
    // Only the state is set here; the next tick's PREC_INICIO does the reset.
    if (r == DIANA_SIGUIENTE) s.estado = PREC_INICIO;
    return true;
}

// Casts the viewer's untyped record, so the record size given to Diana_Visor must be that of
// FramePrecision.
void ApplyFrame(const void* frame) { tiroprecision_AplicaCuadro(*static_cast<const FramePrecision*>(frame)); }

}  // namespace

// Offsets are measured from the start point (515, 350). An x of 565 gives 50 * 256 / 99 = 129, and
// 514 gives -2, as integer division drops the fraction toward zero.
void tiroprecision_Desvios(int x, int y, int* vertical, int* horizontal) {
    *vertical = (y - 350) * 256 / 99;
    *horizontal = (x - 515) * 256 / 99;
}

bool tiroprecision_LoadIni(CQ7Pack* archive) { return Diana_LoadIni(archive, kInit, false); }

void tiroprecision_Textos() {
    TargetHud_Titulo(Swt_Text(kSection, "TITULO"));
    TargetHud_Textos(true);
}

// Resets everything that belongs to one attempt and leaves the shooter's animation running.
// g_iIntento and g_bEnJuego must be set before, as they decide which results are cleared and
// whether the gauges appear.
void tiroprecision_Inicializa() {
    EstadoPrecision& s = g_Precision;
    g_iParpadeo = 0;
    g_bParpadeo = 0;
    s.estado = PREC_INICIO;
    s.finIntento = 0;
    g_Diana.disparo = 0;
    g_iCursorX = 320;
    g_iCursorY = 444;
    Diana_Cursores(false);
    if (g_iIntento >= 2 && Alone()) Diana_BorraResultados();
    g_fCpuFuerza = Diana_PotenciaCpu();
    s.camara = 55;
    tiroprecision_Textos();
    if (CComplex2* m = g_S.tirador) {
        m->SetNumAnim(1, 3);
        m->SetPosition(kShooterX * m->m_fRootScale, kShooterY, kShooterZ);
        m->SetRotation(0.0f, kHeading, 0.0f);
        m->m_bVisible = 1;
        m->m_fSpeed = 0.0f;
    }
    TargetHud_LineaIntento(kSection, g_iIntento);
    g_fFuerza = 0.0f;
    FieldEvent_DrawBar();
    if (g_bEnJuego && !g_bUseCpu) {
        FieldEvent_ShowMeters(true);
        if (g_pRadar) g_pRadar->Show(!g_bControl);
    }
    Speed(1.0f);
    TargetHud_OcultaImpactos();
    ResyncTick();
}

void tiroprecision_Tension() { Diana_Tension(); }
void tiroprecision_Teclas() { Diana_Teclas(); }
void tiroprecision_Resultados() { Diana_Resultados(g_iIntento); }
void tiroprecision_Panel() { Diana_Panel(); }
bool tiroprecision_LeeReplay(int number) {
    return Diana_LeeReplay(number, g_Precision.aFrames, kPrecisionReplayFrames,
                           static_cast<int>(sizeof(FramePrecision)));
}
// Reading and writing share the buffer, frame count and record size, so a change to FramePrecision
// changes the replay format on both sides.
bool tiroprecision_GrabaReplay() {
    return Diana_GrabaReplay(g_Precision.aFrames, kPrecisionReplayFrames, static_cast<int>(sizeof(FramePrecision)));
}

// Missing pieces are recorded as zeros. The offsets are written only during PREC_DISPARO, so in
// other states the slot keeps whatever offsets it held.
void tiroprecision_GrabaCuadro(FramePrecision* f) {
    const CComplex2* m = g_S.tirador;
    f->iAnim = static_cast<int16_t>(m ? m->m_iAnim : 0);
    f->iFrame = static_cast<int16_t>(m ? m->GetFrame() : 0);
    for (int i = 0; i < 3; ++i) f->afPos[i] = m ? m->m_fPos[i] : 0.0f;
    f->iEstado = g_Precision.estado;
    f->iCamara = g_Precision.camara;
    const CBitmap3D* smoke = g_Precision.pHumo;
    f->iHumoVisible = static_cast<int16_t>(smoke && smoke->IsVisible() ? 1 : 0);
    f->iHumoFrame = static_cast<int16_t>(smoke ? static_cast<int>(smoke->GetFrame()) : 0);
    for (int i = 0; i < 3; ++i) f->afHumo[i] = smoke ? smoke->m_fPos[i] : 0.0f;
    f->iDisparo = g_Diana.disparo;
    if (g_Precision.estado == PREC_DISPARO) {
        const int shot = std::clamp(g_Diana.disparo, 0, 2);
        f->aaiDesvio[shot][0] = g_Precision.desvioH;
        f->aaiDesvio[shot][1] = g_Precision.desvioV;
    }
}

void tiroprecision_AplicaCuadro(const FramePrecision& f) {
    if (CComplex2* m = g_S.tirador) {
        // The library holds two animations, so a recorded index is limited to 0 or 1 before it is
        // used.
        m->SetNumAnim(std::clamp<int>(f.iAnim, 0, 1), 3);
        m->SetFrame(static_cast<float>(f.iFrame));
        if (std::isfinite(f.afPos[0]) && std::isfinite(f.afPos[1]) && std::isfinite(f.afPos[2]))
            m->SetPosition(f.afPos[0], f.afPos[1], f.afPos[2]);
    }
    g_Precision.estado = f.iEstado;
    g_Precision.camara = f.iCamara;
    if (CBitmap3D* smoke = g_Precision.pHumo) {
        smoke->SetVisible(f.iHumoVisible ? 1 : 0);
        smoke->SetFrame(static_cast<float>(std::clamp<int>(f.iHumoFrame, 0, kHumoFrames - 1)));
        if (std::isfinite(f.afHumo[0]) && std::isfinite(f.afHumo[1]) && std::isfinite(f.afHumo[2]))
            smoke->SetPos(f.afHumo[0], f.afHumo[1], f.afHumo[2]);
    }
    // The recorded number can be 3 while the shooter lowers after the last shot; it is applied as
    // 2.
    g_Diana.disparo = std::clamp<int>(f.iDisparo, 0, 2);
}

bool Inittiroprecision() {
    // Cleared before the first step that can refuse, so the teardown never meets pointers from an
    // earlier run.
    g_S = Piezas();
    g_Precision.pHumo = nullptr;
    if (!Diana_Empieza(tiroprecision_LeeReplay)) return Refuse("replay");
    g_pfnLoop = Looptiroprecision;
    g_pfnEnd = Endtiroprecision;
    if (!g_pJugadores[0]) return Refuse("competitor 0");
    if (!Diana_Archivos(&g_S.archivo, "precisi.dat", tiroprecision_LoadIni, kSection)) return Refuse(nullptr);
    LoadBar_Progress(0.55f);
    if (g_bRed && !halterofilia_PreparaRed()) return Refuse("red");
    const char* member = nullptr;
    if (!LoadModels(&member)) return Refuse(member);
    g_Precision.estado = PREC_INICIO;
    Diana_PrimerIntento();
    g_pRadar = new (std::nothrow) CRadar();
    if (g_pRadar) g_pRadar->Show(!g_bControl);
    TargetHud_Load(g_S.archivo, true);
    if (!g_RenderList2D.LoadImage("bala.bmp", g_S.archivo, 0)) Q7_Log("#! %s: bala.bmp\n", kInit);
    LoadBar_Progress(0.8f);
    // The order must match the SND_ values, which index the resulting handles.
    static const char* const kSounds[3] = {"tiro.wav", "publico1.wav", "recarga.wav"};
    Diana_Sonidos(kInit, kSounds, g_S.sonidos);
    LoadSmoke();
    g_fFuerza = 0.0f;
    // Must come before tiroprecision_Inicializa, which shows the meters only in live play.
    g_bEnJuego = g_bRepeticion ? 0 : 1;
    tiroprecision_Inicializa();
    Director();
    if (g_bRepeticion) {
        if (g_Diana.pDiana) g_Diana.pDiana->m_bVisible = 0;
        g_Precision.camara = 1;
    }
    Diana_Listo(g_S.sonidos[SND_PUBLICO]);
    g_S.listo = true;
    Q7_Log("screen: %s\n", kInit);
    return true;
}

bool Looptiroprecision() {
    EstadoPrecision& s = g_Precision;
    // True only on the third attempt, once the shooter has fully lowered or the final animation is
    // playing.
    const bool stands = g_bEnJuego && g_iIntento == 3 &&
                        ((s.estado == PREC_FIN && s.finIntento) || s.estado == PREC_ANIM_FINAL);
    if (Diana_Salir(stands)) return false;
    Hud_NotifyText(nullptr, nullptr);
    Diana_MuestraPaneles(g_bEnJuego && s.estado != PREC_ANIM_FINAL);
    // A paused tick returns before the state advances or a frame is recorded, so pauses take no
    // room in the replay.
    if (Diana_Pausa(s.estado != PREC_ANIM_FINAL)) return true;
    Director();
    if (!g_bEnJuego) return Diana_Visor(s.aFrames, static_cast<int>(sizeof(FramePrecision)), ApplyFrame);
    LiveState();
    if (!AttemptWait()) return false;
    // Recorded after the state step, so the frame holds this tick's result. The index is clamped,
    // so a long attempt overwrites the last slot instead of running past the buffer.
    tiroprecision_GrabaCuadro(&s.aFrames[std::clamp<int>(g_iCuadroRepe, 0, kPrecisionReplayFrames - 1)]);
    Diana_SiguienteCuadro(kPrecisionReplayFrames);
    if (g_pRadar && g_S.tirador)
        g_pRadar->SetPosition(g_S.tirador->m_fPos[0], g_S.tirador->m_fPos[1] + 8.0f, g_S.tirador->m_fPos[2]);
    if (s.estado == PREC_TENSION) FieldEvent_PowerDecay();
    return true;
}

void Endtiroprecision() {
    // Diana_Fin needs the sound handles and the archive, so it runs before g_S is cleared.
    // Deleting anims is harmless when it was never created.
    Diana_Fin(g_S.listo, g_S.sonidos, &g_S.archivo);
    delete g_S.anims;
    g_S = Piezas();
    g_Precision.pHumo = nullptr;
}

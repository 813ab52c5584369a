// Clay-pigeon shooting's set-up, rounds, shots, replay and teardown.
#include "game/events/targets/clay/Clay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/events/targets/clay/ClayObjects.h"
#include "game/events/common/TurnPieces.h"
#include "game/events/weightlifting/Weightlifting.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/ceremonies/Ceremonies.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/net/Match.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/venue/Venue.h"
#include "platform/random.h"

namespace {

constexpr const char* kInit = "Inittiroplato";
constexpr const char* kSection = "TIROPLATO";
// Shortest Disparo.o3d that LoadShooter accepts; an animation with fewer frames makes the event
// refuse to start.
constexpr int kShooterFrames = 191;
constexpr float kShooterX = -4480.0f, kShooterY = 84.0f, kShooterZ = -996.0f, kHeading = 0.715585f;
constexpr float kStep = 0.08726646f;   // 5 degrees a tick
// 45 degrees in radians, taken off the yaw that TurnTo gives before the shooter is turned towards
// it.
constexpr float kQuarter = 0.7853982f;
constexpr int kSightFlags = 256;
enum { SND_PLATO, SND_PUBLICO };
const char* const kSounds[2] = {"plato1.wav", "publico1.wav"};

// Everything the event holds while it runs, shared by the set-up, the round, the replay and the
// teardown. `anims` is owned here and deleted in Endtiroplato. `listo` is true only between a
// completed Inittiroplato and the next Endtiroplato.
struct Piezas {
    PiezasTurno t;
    CParPlatos par;
    CSecuencia secuencia;
    CModelHolder tirador;
    CAnimLib* anims = nullptr;
    CBitmap3D* pMira = nullptr;     // crosshair "tiro1.bmp"
    CBitmap3D* pMiraOk = nullptr;   // in-range sight "tiro2.bmp"
    int sonidos[2] = {};
    bool listo = false;
} g_C;

char g_aszFilas[3][16];

// Hands Endtiroplato to the refusal as the clean-up, so Endtiroplato has to cope with a set-up
// that stopped at any of the refusal points, including those before tiroplato_Reset.
bool Refuse(const char* member) { return Swt_RefuseInit(kInit, member, Endtiroplato); }

// Can be null when no model is loaded, which is why the callers test it before touching the
// shooter.
CComplex2* Shooter() { return g_C.tirador.Model(); }

void SightsHidden() {
    for (CBitmap3D* s : {g_C.pMira, g_C.pMiraOk})
        if (s) s->SetVisible(0);
}

// The second, empty entry ends the frame list. The allocation can give null, so each use of a
// sight tests the pointer first.
CBitmap3D* Sight(const char* picture, CQ7Pack* archive) {
    Bitmap3DFrame frame[2] = {{picture, archive, kSightFlags}, {nullptr, nullptr, 0}};
    return new (std::nothrow) CBitmap3D(64.0f, 64.0f, frame, 64, true);
}

// Steps 1-3 of an aim tick: the recoil's end, the pair's tick, the shooter
// turning to the target. The target, -1 without one.
int AimStart() {
    CSecuencia& seq = g_C.secuencia;
    // Once the shot animation has run out, the shooter goes on to kACER. tiroplato_Disparo builds
    // aim only when the current sequence has finished, so both sequences delay the next shot.
    if (seq.Actual() == kPSID && seq.Terminada()) seq.Selecciona(kACER);
    if (g_C.pMiraOk) g_C.pMiraOk->SetVisible(0);
    // The pair advances here and nowhere else in the round, so an aim function must run exactly
    // once a tick, even when there is nothing to shoot at. The target is asked for afterwards, so
    // it reflects the pair's new state.
    g_C.par.Actualiza();
    const int target = g_C.par.Objetivo();
    if (target < 0) return -1;
    CComplex2* shooter = Shooter();
    CComplex2* clay = g_C.par.platos[target].model.Model();
    if (shooter && clay) {
        // The old yaw is kept because TurnTo turns the shooter at once; the lines below replace
        // that jump with a limited step.
        const float r = shooter->m_fRot[1];
        shooter->TurnTo(clay->m_fPos[0], clay->m_fPos[1], clay->m_fPos[2], 1.0f);
        const float d = shooter->m_fRot[1] - kQuarter;
        // Moves at most kStep towards the wanted yaw and lands on it exactly when it is closer
        // than that. From 0.70 towards 1.00 the result is about 0.787; from 0.70 towards 0.75 it
        // is 0.75.
        shooter->m_fRot[1] = std::fabs(r - d) > kStep ? r + (d > r ? kStep : -kStep) : d;
    }
    return target;
}

// Places one sight at the point the clay predicts for the current aim value and hides the other,
// so the two are not seen together.
void ShowSights(int target) {
    float x, y, z;
    g_C.par.platos[target].Prediccion(g_Plato.punteria, &x, &y, &z);
    // These bounds must match the hit test in tiroplato_Disparo, or the in-range sight would show
    // at moments when a shot misses. Both ends are exclusive.
    const bool inRange = g_Plato.punteria > 3.0f && g_Plato.punteria < 6.0f;
    CBitmap3D* shown = inRange ? g_C.pMiraOk : g_C.pMira;
    CBitmap3D* other = inRange ? g_C.pMira : g_C.pMiraOk;
    if (other) other->SetVisible(0);
    if (shown) {
        shown->SetPos(x, y, z);
        shown->SetVisible(1);
    }
}

// Shared by the player's shot and the tutorial's, so the demo counts hits in the same field.
void Break(int target) {
    g_C.par.platos[target].Rompe(g_C.sonidos[SND_PLATO]);
    ++g_Plato.aciertos;
}

// Closes a round: clears the pair, stores the mark, saves the replay if the athlete leads, and
// fills the board row. It runs on the tick after RoundStep has set step 2.
void RoundOver() {
    EstadoPlato& s = g_Plato;
    CParPlatos& par = g_C.par;
    par.restantes = par.porRonda;
    par.siguienteLado = 1;
    par.retener = 0;
    for (CPlato& p : par.platos) p.Oculta();
    s.paso = 0;
    // Keeps the index inside the three marks and the three text rows.
    const int r = std::clamp(s.ronda, 0, 2);
    float mark = static_cast<float>(s.aciertos);
    float* marks = MiVPartida.e[halterofilia_Slot()].fIntento;
    // Marks are running totals. Rounds of 9, 11 and 7 hits are stored as 9, 20 and 27, so the last
    // mark is the event's result.
    if (r > 0) mark += marks[r - 1];
    marks[r] = mark;
    // The mark has to be stored before this test, because tiroplato_Lider reads it back from the
    // match table.
    if (tiroplato_Lider() && s.records) {
        char text[24];
        std::snprintf(text, sizeof text, "%d Punti", static_cast<int>(mark));
        Swt_WriteReplay(s.aFrames, s.nReplay, kPlatoReplayFrames, static_cast<int>(sizeof(FramePlato)),
                        Swt_Text(kSection, "TITULO"), 0, text);
        s.iReplay = 0;
    }
    g_C.t.tablero.SetAttemptValid(r);
    std::snprintf(g_aszFilas[r], sizeof g_aszFilas[r], "%d Punti", static_cast<int>(mark));
    g_C.t.tablero.SetName(r, g_aszFilas[r]);
    // Must stay last: in network or split play it goes straight to NextRound, and tiroplato_Ronda
    // then clears the hits and the recorded frames used above.
    tiroplato_FinIntento();
}

// Starts the following round without a window in between. The caller has already checked that
// `ronda` is below 2.
void NextRound() {
    g_Plato.estado = PLATO_RONDA;
    tiroplato_Ronda();
    ++g_Plato.ronda;
    tiroplato_MuestraIntento(g_Plato.ronda);
}

// Fills the same frame buffer that a live round records into, so a replay and a recording cannot
// be held at once.
void LoadIntoReplay() {
    EstadoPlato& s = g_Plato;
    s.nReplay = Swt_ReadReplay(g_iRepeticion, s.aFrames, kPlatoReplayFrames, static_cast<int>(sizeof(FramePlato)));
}

// On failure `member` receives the name of the file at fault for the refusal message, and whatever
// was already created stays in g_C for Endtiroplato to release.
bool LoadShooter(CQ7Pack* archive, const char** member) {
    const char* body = g_iSexo == 0 ? "Alto.o3d" : "Alta.o3d";
    g_C.tirador.Create(body, archive);
    CComplex2* shooter = Shooter();
    if (!shooter || shooter->GetNumObjects() == 0) {
        *member = body;
        return false;
    }
    shooter->SetPosition(kShooterX, kShooterY, kShooterZ);
    shooter->SetRotation(0.0f, kHeading, 0.0f);
    shooter->m_bShadow = g_iSombras ? 1 : 0;
    g_C.anims = new (std::nothrow) CAnimLib;
    if (!g_C.anims || g_C.anims->add_anim("Disparo.o3d", archive, 0) != 0 ||
        Swt_AnimFrames(g_C.anims, 0) < kShooterFrames) {
        *member = "Disparo.o3d";
        return false;
    }
    shooter->SetAnimLib(g_C.anims);
    shooter->SetNumAnim(0, 0);
    // Speed zero keeps the model from advancing by itself; the frame is driven through `secuencia`
    // or, in the replay, set directly.
    shooter->m_fSpeed = 0.0f;
    shooter->SetFrame(0.0f);
    g_C.secuencia.Inicia(shooter);
    return true;
}

void BoardTexts() {
    g_C.t.ventana.Open(kSection);
    g_C.t.ventana.Show(false);
    g_C.t.ventana.m_bIntegerMarks = true;
    g_C.t.tablero.SetTitle(Swt_Text(kSection, "TITULO"));
    const AthleteRecord* a = g_pJugadores[0];
    char line[80];
    // The precisions bound the line: 3 + 3 + 63 characters and the terminator make 70 of the 80
    // bytes. Missing athlete data gives empty fields.
    std::snprintf(line, sizeof line, "%.3s   %.63s", a ? a->szIniciales : "", a ? a->szNombre : "");
    g_C.t.tablero.SetAthleteName(line);
    for (int r = 0; r < 3; ++r) g_C.t.tablero.SetName(r, "0 Punti");
}

// Runs one tick of the current state; false ends the event. The order of states is round, window,
// then the next round or the final animation, while the tutorial goes from the demo to its own end
// state.
bool LoopState() {
    EstadoPlato& s = g_Plato;
    switch (s.estado) {
    case PLATO_RONDA:
        tiroplato_Pausa();
        if (s.records) tiroplato_GrabaFrame();
        tiroplato_Jugada();
        break;
    case PLATO_VENTANA:
        if (!tiroplato_Ventana()) {
            if (s.ronda >= 2)
                s.estado = PLATO_FIN;
            else
                NextRound();
        }
        break;
    case PLATO_MOVIOLA:
        g_C.t.moviola.Update();
        // The button is handled before the frame is drawn, so a change of position shows in the
        // same tick.
        tiroplato_Moviola(g_C.t.moviola.m_iAccion);
        tiroplato_ReplayFrame();
        break;
    case PLATO_FIN:
        if (!Turno_AnimFinal(g_C.t, tiroplato_AnimFinal(), g_C.anims, Shooter(), 250.0f, 2)) return false;
        s.estado = PLATO_ANIM_FINAL;
        break;
    case PLATO_PAUSA:
        Turno_Pausado(&s.estado, &s.estadoGuardado, &s.pausaTutorialMs, PLATO_RONDA, PLATO_PAUSA);
        break;
    case PLATO_DEMO:
        tiroplato_DemoRonda();
        if (g_bPausa) {
            // The demo is saved as the state to come back to, so that leaving the pause resumes
            // the demo and not a player's round.
            s.estadoGuardado = PLATO_DEMO;
            s.estado = PLATO_PAUSA;
        }
        break;
    case PLATO_FIN_TUTORIAL:
        if (halterofilia_ClickIzquierdo()) {
            RetornaPrueba();
            return false;
        }
        break;
    case PLATO_ANIM_FINAL:
        return Turno_AnimFinalCamara(Shooter());
    default:
        break;
    }
    return true;
}

// True once the third round has been played in a real event, from its window through to the final
// animation. Replays and the tutorial have no result to keep. The answer is passed on when the
// player leaves.
bool ResultStands() {
    const EstadoPlato& s = g_Plato;
    if (g_bRepeticion || g_bTutorial || s.ronda != 2) return false;
    return s.estado == PLATO_VENTANA || s.estado == PLATO_MOVIOLA || s.estado == PLATO_FIN ||
           s.estado == PLATO_ANIM_FINAL;
}

}  // namespace

CParPlatos& tiroplato_Platos() { return g_C.par; }
CSecuencia& tiroplato_Secuencia() { return g_C.secuencia; }

void tiroplato_LoadIni(CQ7Pack* archive) {
    CFileIni ini;
    ini.LoadFromPack("Basicos.ini", archive);
    for (const char* key : {"MAX_VELOCIDAD_TIOS", "MAX_VELOCIDAD_TIAS", "IMPULSO", "VEL_VELOCIMETRO"})
        ini.get_value_float("BASE", key);
    if (!g_bSplit) g_iTurnoSplit = 0;
    const AthleteRecord* a = g_pJugadores[0];
    // Changes tuning values for the athlete's country; Endtiroplato puts them back.
    Swt_ReadCountryTuning(kInit, a ? a->szIniciales : "", "TiroPlato", g_fCarreraAceleracion * 0.01f);
}

void tiroplato_Reset() {
    EstadoPlato& s = g_Plato;
    s.estado = s.estadoGuardado = PLATO_RONDA;
    s.competidor = 0;
    s.ronda = 0;
    // Recording is on only in a competition that is neither split-screen nor over the network.
    s.records = g_iTipoCompeticion != 0 && !g_bSplit && !g_bRed ? 1 : 0;
    // Only forgets the pointer. The library of an earlier run must already have been deleted by
    // Endtiroplato.
    g_C.anims = nullptr;
    g_C.pMira = g_C.pMiraOk = nullptr;
}

// Prepares a round without touching `estado` or `ronda`, so Inittiroplato can choose the demo
// state first and NextRound can raise the round number afterwards. The shooter's sequence must
// have been started by LoadShooter.
void tiroplato_Ronda() {
    EstadoPlato& s = g_Plato;
    CParPlatos& par = g_C.par;
    par.restantes = par.porRonda = 15;
    par.siguienteLado = 1;
    par.retener = 0;
    for (CPlato& p : par.platos) {
        p.Oculta();
        p.inactive = 1;
        p.life = 0;
    }
    s.paso = 0;
    g_C.t.timerIntento = 0;
    // Drops the recorded frames, including a replay that has just been read, which is why
    // Inittiroplato keeps the count aside.
    s.nReplay = s.iReplay = 0;
    s.reproduciendo = 0;
    s.pausaTutorialMs = 0;
    s.punteria = 0.0f;
    // No previous target: the player's aim treats the first clay as new, while the demo treats it
    // as already followed and aims without a delay.
    s.objetivoPrevio = -1;
    s.aciertos = 0;
    s.cuentaDemo = 0;
    s.apuntaDemo = 0;
    g_C.secuencia.Selecciona(kNUPA);
    if (CComplex2* shooter = Shooter()) {
        shooter->SetFrame(0.0f);
        shooter->m_fRot[1] = kHeading;
    }
}

// One tick of the player's aim. Holding the button builds `punteria`; letting go fires, and the
// value reached decides between hit and miss.
void tiroplato_Disparo(int bits) {
    EstadoPlato& s = g_Plato;
    CSecuencia& seq = g_C.secuencia;
    const int target = AimStart();
    if (target < 0) {
        SightsHidden();
        s.punteria = 0.0f;
        return;
    }
    // Aim built on one clay does not carry over to another. At zero, an unpressed button fires
    // nothing.
    if (target != s.objetivoPrevio) s.punteria = 0.0f;
    CPlato& clay = g_C.par.platos[target];
    if (seq.Terminada() && (bits & RADAR_SECOND)) {
        // Half a point a tick: the seventh tick gives 3.5, the first value that hits, and the
        // eleventh gives 5.5, the last. The twelfth reaches 6.0, which is already a miss.
        s.punteria += 0.5f;
    } else if (s.punteria > 3.0f && s.punteria < 6.0f) {
        Break(target);
        seq.Selecciona(kPSID);
    } else if (s.punteria > 0.0f) {
        if (seq.Terminada()) seq.Selecciona(kPSID);
        // A shot released too early or too late ends this clay's flight flag without counting a
        // hit.
        clay.flying = 0;
    }
    // Holding on stops at 8, beyond the hit range, so waiting longer cannot bring the aim back
    // into it.
    s.punteria = std::min(s.punteria, 8.0f);
    ShowSights(target);
    s.objetivoPrevio = target;
}

// The tutorial's counterpart of tiroplato_Disparo: it uses the same aim start and sights, but
// builds the aim by itself and fires inside the hit range.
void tiroplato_Demo() {
    EstadoPlato& s = g_Plato;
    CSecuencia& seq = g_C.secuencia;
    const int target = AimStart();
    if (target < 0) {
        SightsHidden();
        return;
    }
    if (s.cuentaDemo <= 0) s.apuntaDemo = 1;
    // On the same clay the delay counts down, and aiming begins on the tick that finds it at zero.
    if (target == s.objetivoPrevio || s.objetivoPrevio < 0) {
        if (s.cuentaDemo > 0) --s.cuentaDemo;
    } else {
        s.punteria = 0.0f;
        s.apuntaDemo = 0;
        // A reaction delay of 1 to 5 ticks on each change of target.
        s.cuentaDemo = 1 + platform::Rand() % 5;
    }
    if (s.apuntaDemo) {
        s.punteria += 0.2f;
        // Adding 0.2 a tick, this takes about 25 ticks from zero. The shot comes just above 5,
        // inside the range of 3 to 6 where the sight shows a hit.
        if (s.punteria > 5.0f) {
            Break(target);
            s.apuntaDemo = 0;
            if (seq.Terminada()) seq.Selecciona(kPSID);
        }
    }
    ShowSights(target);
    s.objetivoPrevio = target;
}

namespace {

// Steps 0 and 1 of a round (the gun rising, the clays flying, shot at by
// `shoot`); true once the round is over (step 2).
bool RoundStep(void (*shoot)()) {
    EstadoPlato& s = g_Plato;
    if (s.paso == 0) {
        // Nothing is launched or aimed at until the opening sequence picked by tiroplato_Ronda has
        // finished.
        if (g_C.secuencia.Terminada()) s.paso = 1;
    } else if (s.paso == 1) {
        // An empty count is not enough: both clays must also be inactive, so the last ones can
        // still be shot at.
        if (g_C.par.restantes <= 0 && g_C.par.platos[0].inactive && g_C.par.platos[1].inactive)
            s.paso = 2;
        else
            shoot();
    }
    return s.paso == 2;
}

// Gives RoundStep a function without arguments, as it expects, by reading the player's buttons at
// the moment of the shot.
void PlayerShot() { tiroplato_Disparo(Turno_Bits(g_C.t)); }

}  // namespace

// One tick of a live round. The controls and the animation advance first, so the aim works with
// this tick's buttons and a current end-of-sequence test.
void tiroplato_Jugada() {
    EstadoPlato& s = g_Plato;
    g_C.t.radar.Update();
    g_C.secuencia.Avanza();
    tiroplato_TimerIntento();
    char hits[16];
    std::snprintf(hits, sizeof hits, "%d", s.aciertos);
    // The board's clock field shows the hits of this round, not a time.
    g_C.t.tablero.SetClock(hits);
    if (s.paso == 2)
        RoundOver();
    else
        RoundStep(PlayerShot);
}

void tiroplato_DemoRonda() {
    g_C.secuencia.Avanza();
    if (g_Plato.paso == 2)
        g_Plato.estado = PLATO_FIN_TUTORIAL;
    else
        RoundStep(tiroplato_Demo);
    actualiza_cuadro_texto();
}

// Compares the athlete's best total so far with the marks of the others. A tie still leads: with a
// best of 20, a rival's 20 gives true and a rival's 21 gives false.
bool tiroplato_Lider() {
    const int r = std::clamp(g_Plato.ronda, 0, 2);
    float best = 0.0f;
    const int self = halterofilia_Slot();
    for (int n = 0; n <= r; ++n)
        if (std::isfinite(MiVPartida.e[self].fIntento[n])) best = std::max(best, MiVPartida.e[self].fIntento[n]);
    const int count = std::clamp(g_iNumJugadores, 1, 8);
    for (int c = 0; c < count; ++c)
        for (float m : MiVPartida.e[c].fIntento)
            if (c != self && m > best) return false;
    return true;
}

void tiroplato_GrabaFrame() {
    EstadoPlato& s = g_Plato;
    // When the buffer is full the rest of the round goes unrecorded; the frames already taken are
    // kept.
    if (s.nReplay >= kPlatoReplayFrames) return;
    FramePlato& f = s.aFrames[s.nReplay++];
    const CComplex2* shooter = Shooter();
    f.fRotacion = shooter ? shooter->m_fRot[1] : 0.0f;
    f.fFrame = shooter ? static_cast<float>(shooter->GetFrame()) : 0.0f;
    for (int k = 0; k < 2; ++k) {
        const CPlato& p = g_C.par.platos[k];
        FramePlato::Plato& out = f.aPlatos[k];
        out = FramePlato::Plato{};
        out.afPos[0] = p.x;
        out.afPos[1] = p.y;
        out.afPos[2] = p.z;
        // The break frame while the clay is breaking, otherwise -1, which the viewer reads as a
        // whole clay.
        out.iRotura = p.broken && !p.inactive && p.pRotura ? static_cast<int32_t>(p.pRotura->GetFrame()) : -1;
        out.bInactivo = p.inactive;
    }
}

void tiroplato_ReplayFrame() {
    const EstadoPlato& s = g_Plato;
    if (s.nReplay < 1) return;
    // The position is clamped to the recorded frames, so a step past either end shows the first or
    // last one.
    const int i = std::clamp(s.iReplay, 0, s.nReplay - 1);
    Swt_LogReplayFrame(i, s.nReplay);
    const FramePlato& f = s.aFrames[i];
    if (CComplex2* shooter = Shooter()) {
        if (std::isfinite(f.fFrame)) shooter->SetFrame(f.fFrame);
        if (std::isfinite(f.fRotacion)) shooter->m_fRot[1] = f.fRotacion;
    }
    for (int k = 0; k < 2; ++k) {
        CPlato& p = g_C.par.platos[k];
        const FramePlato::Plato& in = f.aPlatos[k];
        // The three coordinates are taken together or not at all; otherwise the clay stays where
        // the previous frame put it.
        if (std::isfinite(in.afPos[0]) && std::isfinite(in.afPos[1]) && std::isfinite(in.afPos[2])) {
            p.x = in.afPos[0];
            p.y = in.afPos[1];
            p.z = in.afPos[2];
            p.model.SetPosition(p.x, p.y, p.z);
        }
        // Limits the recorded value to -1 through 12, so 40 becomes 12.
        const int breakFrame = std::clamp<int>(in.iRotura, -1, 12);
        if (p.pRotura) {
            p.pRotura->SetVisible(breakFrame >= 0 ? 1 : 0);
            if (breakFrame >= 0) {
                p.pRotura->SetPos(p.x, p.y, p.z);
                p.pRotura->SetFrame(static_cast<float>(breakFrame));
            }
        }
        // The clay's model and its break picture exclude each other: frame 5 shows the picture and
        // hides the model, while -1 shows the model unless the clay is inactive.
        if (CComplex2* m = p.model.Model()) m->m_bVisible = breakFrame < 0 && !in.bInactivo ? 1 : 0;
    }
}

// Decides what follows a round. Single play opens the attempt window and LoopState moves on when
// it closes; network, split and tutorial play skip the window. The replay viewer also returns
// through here.
void tiroplato_FinIntento() {
    EstadoPlato& s = g_Plato;
    if (!g_bRed && !g_bSplit && !g_bTutorial) {
        g_C.t.ventana.Show(true);
        s.estado = PLATO_VENTANA;
        return;
    }
    g_C.t.ventana.Show(false);
    if (s.ronda >= 2)
        s.estado = PLATO_FIN;
    else
        NextRound();
}

bool tiroplato_Salir() { return halterofilia_Salir(ResultStands()); }

bool tiroplato_Pausa() {
    EstadoPlato& s = g_Plato;
    // Noted before the call, which receives the state's address and may change it.
    const bool wasPaused = s.estado == PLATO_PAUSA;
    if (!halterofilia_Pausa(&s.estado, &s.estadoGuardado, PLATO_PAUSA)) return false;
    // Clears the global pause flag when the pause is being left, not when it begins.
    if (wasPaused) g_bPausa = 0;
    return true;
}

bool tiroplato_PreparaRed() { return halterofilia_PreparaRed(); }
int tiroplato_AnimFinal() { return halterofilia_AnimFinal(); }
void tiroplato_MuestraIntento(int n) { Turno_MuestraIntento(g_C.t, n); }
void tiroplato_TimerIntento() { Turno_TimerIntento(g_C.t); }

bool tiroplato_Ventana() {
    // The round's tick, which otherwise updates the controls, does not run while the window is
    // open.
    g_C.t.radar.Update();
    return Turno_Ventana(g_C.t, g_Plato.ronda);
}

void tiroplato_Moviola(int button) {
    EstadoPlato& s = g_Plato;
    // Carries on only when the viewer is to be closed.
    if (!Turno_Moviola(button, &s.iReplay, &s.reproduciendo, s.nReplay)) return;
    g_C.t.moviola.Show(false);
    // A replay opened on its own leaves the event; one watched between rounds goes back to the
    // attempt window and the board.
    if (g_bRepeticion) {
        g_bSalirPrueba = 1;
        s.estado = PLATO_FIN;
        return;
    }
    tiroplato_FinIntento();
    Turno_MuestraTablero(g_C.t, true);
}

// Builds the event in an order that matters: replay, clays, reset, controls, shooter, then the
// round. Each failure leaves through Refuse, and the loop and end functions are installed only
// after the last one.
bool Inittiroplato() {
    EstadoPlato& s = g_Plato;
    g_C.listo = false;
    Start3DEngine();
    if (g_bRepeticion) {
        LoadIntoReplay();
        if (s.nReplay < 1) return Refuse("replay");
    }
    // Kept here because tiroplato_Ronda sets the count to zero; it is put back below once the
    // round is prepared.
    const int frames = s.nReplay;
    Estadio_Choose();
    if (!g_pJugadores[0]) return Refuse("competitor 0");
    CQ7Pack archive("Plato.dat");
    for (CPlato& p : g_C.par.platos)
        if (!p.Carga(&archive)) return Refuse("elPlato.o3d");
    tiroplato_Reset();
    Turno_CreaControl(g_C.t);
    // A seat may have no radar, hence the test.
    for (auto& p : g_C.t.radar.m_Players)
        if (p.radar) p.radar->Show(false);
    Turno_CargaSonidos(kInit, kSounds, g_C.sonidos, 2);
    tiroplato_LoadIni(&archive);
    g_C.pMira = Sight("tiro1.bmp", &archive);
    g_C.pMiraOk = Sight("tiro2.bmp", &archive);
    if (g_C.pMiraOk) g_C.pMiraOk->SetVisible(0);
    const char* member = nullptr;
    if (!LoadShooter(&archive, &member)) return Refuse(member);
    g_C.t.moviola.Load(&archive);
    if (g_bTutorial) {
        prepara_cuadro_texto(kSection);
        s.estado = PLATO_DEMO;
    }
    Turno_CargaIntentos(g_C.t);
    tiroplato_Ronda();
    if (g_bRepeticion) {
        s.nReplay = frames;
        s.iReplay = 0;
        // The replay is shown in the stadium named in its header, replacing the earlier choice.
        g_estadio = g_ReplayHeader.iEstadio;
        g_C.t.moviola.Show(true);
        s.estado = PLATO_MOVIOLA;
    }
    g_C.t.tablero.ShowRecords(false);
    g_C.t.tablero.Create();
    if (g_bRepeticion || g_bTutorial) {
        Turno_MuestraTablero(g_C.t, false);
    } else {
        Turno_MuestraTablero(g_C.t, true);
        tiroplato_MuestraIntento(0);
    }
    BoardTexts();
    if (g_bRed && !tiroplato_PreparaRed()) return Refuse("red");
    g_Camara.SetPosition(-4635.07f, 247.727f, -993.356f);
    g_Camara.SetAngles(0.171015f, -7.85672f, 0.0f);
    g_pfnLoop = Looptiroplato;
    g_pfnEnd = Endtiroplato;
    if (g_iTipoCompeticion != 0) g_Sounds.PlaySound(g_C.sonidos[SND_PUBLICO], 1);
    // Set after the last refusal, so Endtiroplato does not send network results for an event that
    // failed to start.
    g_C.listo = true;
    Q7_Log("screen: %s\n", kInit);
    ResyncTick();
    return true;
}

// The board and the camera are updated in every state, including the pause. Leaving is checked
// only when the state wants to go on.
bool Looptiroplato() {
    g_C.t.tablero.Update();
    CameraDirector_Update(&g_Camara, 2000, Shooter());
    if (!LoopState()) return false;
    return !tiroplato_Salir();
}

// Also serves as the clean-up of a failed start, so each step must work on parts that were never
// created.
void Endtiroplato() {
    // Tested before `listo` is cleared; a second call therefore does not send the network results
    // again.
    if (g_bRed && g_C.listo) env_resultados_saltos();
    g_C.listo = false;
    // The shooter's model goes before the animation library it was given, which is deleted further
    // down.
    g_C.tirador.Clear();
    WinLoseAnim_Free();
    Turno_Libera(g_C.t);
    for (CPlato& p : g_C.par.platos) {
        p.model.Clear();
        p.pRotura = nullptr;
    }
    g_C.pMira = g_C.pMiraOk = nullptr;
    delete g_C.anims;
    // Cleared so that another call deletes nothing.
    g_C.anims = nullptr;
    Turno_LiberaSonidos(g_C.sonidos, 2);
    Estadio_Close();
    g_bTutorial = 0;
    g_bPausa = 0;
    Swt_RestoreCountryTuning();
}

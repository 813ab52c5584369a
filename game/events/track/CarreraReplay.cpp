/*
 * Records the runners' poses tick by tick into one static buffer, saves and loads that buffer as a
 * replay, and runs the on-screen viewer. The frame index iCuadroRepe in g_Carrera is shared:
 * recording uses it as the write position, and the viewer moves it as the read position for
 * Carrera_PoneCuadro. Frames lie packed at the running race's own size, so the race definition
 * must be the same when frames are written and read. Loading a file or starting the record replay
 * rewinds the index to 0.
 */
#include "game/events/track/CarreraReplay.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/replays/Replay.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/gauges/Radar.h"

namespace {

alignas(16) uint8_t g_abCuadros[kMaxCuadrosRepe * kMaxTamCuadro];

constexpr unsigned kNoKey = 0xFF000000u;     // top byte 0 would key black away
constexpr unsigned kBlackKey = 0x00000000u;  // black shows what lies behind
constexpr int kCicloCamara[4] = {46, 1, 2, 47};

// The per-runner arrays have kMaxCorredores slots, so a larger player count is cut to that.
int Corredores() { return g_iNumJugadores < kMaxCorredores ? g_iNumJugadores : kMaxCorredores; }

// Without a race definition a frame counts as a plain sprint frame of 128 bytes.
int TamCuadro() { return g_Carrera.pDef ? g_Carrera.pDef->iTamCuadro : static_cast<int>(sizeof(CuadroCarrera)); }

void Visible(CBitmap2D* b, bool on) {
    if (b) b->m_bVisible = on ? 1 : 0;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

uint8_t* Carrera_Cuadro(int n) {
    n = Clamp(n, 0, kMaxCuadrosRepe - 1);
    // The step is the race's frame size, not kMaxTamCuadro: frame 10 of a sprint starts at byte
    // 1280, of a hurdle race at byte 4480.
    return g_abCuadros + static_cast<size_t>(n) * static_cast<size_t>(TamCuadro());
}

void Carrera_GrabaCuadro() {
    EstadoCarrera& c = g_Carrera;
    Carrera_CapturaCuadro(Carrera_Cuadro(c.iCuadroRepe));
    // Once the buffer is full the index stays on the last frame, which each further tick
    // overwrites.
    if (c.iCuadroRepe < kMaxCuadrosRepe - 1) c.iCuadroRepe += 1;
}

void Carrera_CapturaCuadro(uint8_t* frame) {
    EstadoCarrera& c = g_Carrera;
    CuadroCarrera q;
    // The old bytes are read first so that a slot without a runner keeps what the frame already
    // held.
    std::memcpy(&q, frame, sizeof q);
    for (int i = 0; i < Corredores(); ++i) {
        const CComplex2* r = c.apCorredor[i];
        if (!r) continue;
        q.aiAnim[i] = static_cast<int16_t>(r->m_iAnim);
        q.aiCuadro[i] = static_cast<int16_t>(r->GetFrame());
        q.afX[i] = r->m_fPos[0];
        q.afZ[i] = r->m_fPos[2];
        q.afRumbo[i] = r->m_fRot[1];
    }
    std::memcpy(frame, &q, sizeof q);
    // Runs after the copy back, so the race's own part is added to a frame whose runner part is
    // complete.
    if (c.reglas.pfnGrabaExtra) c.reglas.pfnGrabaExtra(frame);
}

uint32_t Carrera_SumaCuadro(const uint8_t* frame) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < TamCuadro(); ++i) h = (h ^ frame[i]) * 16777619u;
    return h;
}

void Carrera_PoneCuadro() {
    EstadoCarrera& c = g_Carrera;
    const uint8_t* frame = Carrera_Cuadro(c.iCuadroRepe);
    CuadroCarrera q;
    std::memcpy(&q, frame, sizeof q);
    // With no library the count is 0, so no recorded animation passes the range test and the
    // runners keep their current ones.
    const int anims = c.pAnimLib ? c.pAnimLib->GetNumAnims() : 0;
    for (int i = 0; i < Corredores(); ++i) {
        CComplex2* r = c.apCorredor[i];
        if (!r) continue;
        if (q.aiAnim[i] >= 0 && q.aiAnim[i] < anims) r->SetNumAnim(q.aiAnim[i], 3);
        // Dropping the blend and the speed makes the model show exactly the recorded frame and not
        // move on by itself between ticks.
        r->m_iBlendLeft = 0;
        r->SetFrame(static_cast<float>(q.aiCuadro[i]));
        r->m_fSpeed = 0.0f;
        if (std::isfinite(q.afX[i])) r->m_fPos[0] = q.afX[i];
        if (std::isfinite(q.afZ[i])) r->m_fPos[2] = q.afZ[i];
        if (std::isfinite(q.afRumbo[i])) r->m_fRot[1] = q.afRumbo[i];
    }
    if (c.reglas.pfnPoneExtra) c.reglas.pfnPoneExtra(frame);
}

bool CarreraReplay_Escribe() {
    const int p1 = g_iJugadorActual >= 0 && g_iJugadorActual < kMaxCorredores ? g_iJugadorActual : 0;
    const EstadoCarrera& c = g_Carrera;
    char tiempo[32];
    FormatTimeParts(tiempo, c.aiLlegadaMin[p1], c.aiLlegadaSeg[p1], c.aiLlegadaCent[p1]);
    char texto[160];
    // The precisions bound the text: 63 + 1 + 31 + 1 and at most 31 for the time give 127
    // characters, which fits in the 160.
    std::snprintf(texto, sizeof texto, "%.63s/%.31s/%s", g_szTitulo, MiVPartida.e[p1].szPais, tiempo);
    Replay_SetHeader(g_iCntFrame, g_estadio, g_iPrueba, texto);
    return Replay_Save(g_abCuadros, TamCuadro());
}

bool CarreraReplay_Lee(int n, CuadrosValidos valid, int frameSize) {
    // The globals below are set only after a successful load, so a refused file leaves the current
    // frame count, index and venue alone.
    if (!CarreraReplay_Carga(n, g_abCuadros, kMaxCuadrosRepe, frameSize > 0 ? frameSize : TamCuadro(), g_iPrueba, valid))
        return false;
    g_iCntFrame = static_cast<int16_t>(g_ReplayHeader.iFrames);
    g_Carrera.iCuadroRepe = 0;
    g_estadio = g_ReplayHeader.iEstadio;
    return true;
}

void Carrera_CreaVisor() {
    EstadoCarrera& c = g_Carrera;
    VisorCarrera& v = c.visor;
    v = VisorCarrera{};
    CQ7Pack* pack = c.pPack;
    v.pBarra = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("moviola.bmp", pack, kNoKey), 140, 408, 0);
    v.pPausa = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("Pause.bmp", pack, kBlackKey), 257, 434, 0);
    v.pCursor = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("cursor.bmp", pack, kBlackKey), 320, 440, 0);
    v.pR = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("r.bmp", pack, kBlackKey), 0, 0, 0);
    Visible(v.pPausa, false);
    v.iCursorX = 320;
    v.iCursorY = 444;
    v.iCicloCamara = 1;
    // Starts at the 500 ms that the camera button waits for, so its first press works at once.
    v.fTiempoCamara = 500.0f;
    c.iModoCamara1 = kCicloCamara[v.iCicloCamara];
    for (CRadar* r : c.apRadar)
        if (r) r->Show(false);
}

bool Carrera_Visor() {
    EstadoCarrera& c = g_Carrera;
    VisorCarrera& v = c.visor;
    // With no frames the last index is 0, not -1, which keeps the clamp at the end valid.
    const int last = g_iCntFrame > 0 ? g_iCntFrame - 1 : 0;
    if (g_pInput) {
        v.iCursorX = Clamp(v.iCursorX + g_pInput->m_iMouseDX, 141, 499);
        v.iCursorY = Clamp(v.iCursorY + g_pInput->m_iMouseDY, 408, 479);
    }
    if (v.pCursor) v.pCursor->SetPos(v.iCursorX, v.iCursorY, 0);
    v.fTiempoCamara += static_cast<float>(g_iTickMs);
    const bool held = g_pInput && (g_pInput->m_iMouseButtons & 1);
    bool stepped = false;
    if (!held) {
        // Letting go of the button rearms the actions that work once per press.
        v.iEsperaSuelta = 0;
    } else if (!v.iEsperaSuelta) {
        // Buttons are 46 pixels wide: x 202 to 247 gives 1, and 320 gives 3. Division truncates
        // towards zero, so 141 to 155 also count as button 0, while 478 and above give 7, which
        // does nothing.
        const int button = (v.iCursorX - 156) / 46;
        switch (button) {
        // Buttons 0 and 4 do not set iEsperaSuelta, so holding them winds one frame per tick; 1
        // and 3 move a single frame per press.
        case 0:
            c.iCuadroRepe -= 1;
            stepped = true;
            break;
        case 1:
            c.iCuadroRepe -= 1;
            stepped = true;
            v.iEsperaSuelta = 1;
            break;
        case 2:
            v.bPausado = !v.bPausado;
            Visible(v.pPausa, v.bPausado);
            v.iEsperaSuelta = 1;
            break;
        case 3:
            c.iCuadroRepe += 1;
            stepped = true;
            v.iEsperaSuelta = 1;
            break;
        case 4:
            c.iCuadroRepe += 1;
            stepped = true;
            break;
        case 5:
            // Limited by time instead of release: a held button changes the camera every 500 ms.
            if (v.fTiempoCamara >= 500.0f) {
                v.iCicloCamara = (v.iCicloCamara + 1) % 4;
                c.iModoCamara1 = kCicloCamara[v.iCicloCamara];
                v.fTiempoCamara = 0.0f;
            }
            break;
        case 6:
            // A replay shown straight after the race goes back to the live race and hides the
            // viewer's pictures before Carrera_Termina; one read from a file just leaves.
            if (!c.bDesdeFichero) {
                c.bEnJuego = true;
                for (CBitmap2D* b : {v.pBarra, v.pPausa, v.pCursor, v.pR}) Visible(b, false);
            }
            if (c.bDesdeFichero)
                Carrera_Sale(false);
            else
                Carrera_Termina();
            return false;
        default:
            break;
        }
    }
    // A manual step replaces the automatic one in the same tick. At the last frame playback stays
    // there, but the picture keeps blinking every 12 ticks.
    if (!v.bPausado && !stepped) {
        if (c.iCuadroRepe < last) c.iCuadroRepe += 1;
        if (++v.iParpadeo >= 12) {
            v.iParpadeo = 0;
            if (v.pR) v.pR->m_bVisible = v.pR->m_bVisible ? 0 : 1;
        }
    }
    // The steps above are unchecked: winding back from frame 0 gives -1, which becomes 0 here
    // before the index is used to pose anyone.
    c.iCuadroRepe = static_cast<int16_t>(Clamp(c.iCuadroRepe, 0, last));
    return true;
}

void Carrera_RepeRecord() {
    EstadoCarrera& c = g_Carrera;
    c.bEnJuego = false;
    c.iCuadroRepe = 0;
    g_iCntArrive = 0;
    // The HUD is cleared first because the notice set below is itself kept in c.hud.
    CarreraHud_Borra();
    Carrera_CreaVisor();
    std::snprintf(c.hud.szAviso, sizeof c.hud.szAviso, "NUOVO RECORD MONDIALE");
    c.hud.pAviso = g_RenderList2D.AddText(292, 30, c.hud.szAviso, 1, 8);
}

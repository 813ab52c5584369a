// The race HUD (panel, title, presentation, the players' lines, records,
// start messages, cards, gauge frames and speed bars), the keys of every
// race Loop and its cameras.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Marcador.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/draw2d/Q7Text2D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/CarreraReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/screens/Tutorial.h"
#include "game/framework/services/RaceClock.h"
#include "game/framework/services/cameras/CameraDirector.h"
#include "game/framework/services/cameras/Camara.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/AttemptBoard.h"

namespace {

// Draws the race's 2D overlay and turns keys into pause, exit and camera changes. CarreraHud_Crea
// makes the texts and bitmaps once and keeps their pointers in g_Carrera.hud; later calls rewrite
// the text buffers, swap images or toggle visibility. CarreraHud_Borra deletes the objects and
// nulls the pointers, which the other methods take as "not there". Two global layers carry the
// bands, and the one behind the title and records is redrawn whenever those texts come or go.
constexpr unsigned kBlackKey = 0xFF000000u;
// Keyboard scan codes. F1 to F10 are consecutive, 59 to 68, which the camera keys rely on when
// they add an offset to kKeyF1.
constexpr int kKeyEscape = 1, kKeyCero = 11, kKeyF1 = 59, kKeyF10 = 68;

// Accepts null because several bitmaps exist just in split screen or while a player runs, and
// callers toggle them without asking.
void Visible(CBitmap2D* b, bool on) {
    if (b) b->m_bVisible = on ? 1 : 0;
}

// A horizontal band of two triangles, shade a at the left and b at the right.
void Banda(float x0, float x1, float y0, float y1, float a, float b) {
    // Shades go from 0 to 1 and become 0 to 255, truncated: 0.3 gives 76. The two triangles share
    // the diagonal from top left to bottom right.
    const int sa = static_cast<int>(a * 255.0f), sb = static_cast<int>(b * 255.0f);
    const Q7MarcadorCorner tl{x0, y0, sa}, bl{x0, y1, sa}, tr{x1, y0, sb}, br{x1, y1, sb};
    g_MarcadorHud.AddTriangle(&tl, &tr, &br);
    g_MarcadorHud.AddTriangle(&tl, &br, &bl);
}

// Dark bands behind the title and the record times, so that they read on
// any floor or stand.
Marcador g_MarcadorRecords;

void BandaOscura(float x0, float x1, float y) {
    Hud_AddRectangle(&g_MarcadorRecords, x0, y, x1, y + 24, 40, 40, 40);
}

// Both layers are emptied first so bands don't pile up. The records layer is also taken off the
// list before it is appended, which keeps it there once when the HUD is rebuilt.
void Panel() {
    g_MarcadorHud.Clear();
    Banda(0, 432, 16, 40, 0.0f, 1.0f);
    Banda(0, 432, 413, 437, 0.3f, 1.0f);
    Banda(0, 432, 445, 469, 0.0f, 1.0f);
    Banda(511, 640, 16, 40, 1.0f, 0.3f);
    Banda(511, 640, 66, 90, 1.0f, 0.3f);
    g_RenderList2D.Append(&g_MarcadorHud);
    g_RenderList2D.Remove(&g_MarcadorRecords);
    g_MarcadorRecords.Clear();
    g_RenderList2D.Append(&g_MarcadorRecords);
}

CQ7Image* Bandera(int slot) {
    return slot >= 0 && slot < kMaxCorredores ? g_Carrera.apBandera[slot] : nullptr;
}

// "%s   %s" (initials, name) of a slot; the hurdles space them wider.
void NombreDe(int slot, char* out, size_t size, bool ancho) {
    // An empty or invalid slot gives blanks alone. The precisions limit the initials to 3
    // characters and the name to 63, whatever the record holds.
    const AthleteRecord* a = slot >= 0 && slot < kMaxCorredores ? g_pJugadores[slot] : nullptr;
    std::snprintf(out, size, ancho ? "%.3s                  %.63s" : "%.3s   %.63s", a ? a->szIniciales : "",
                  a ? a->szNombre : "");
}

// Checks the slot against the array size and the number of runners, so a camera told to follow an
// absent runner gets null.
CComplex2* Seguido(int slot) {
    return slot >= 0 && slot < kMaxCorredores && slot < g_iNumJugadores ? g_Carrera.apCorredor[slot] : nullptr;
}

}  // namespace

// Needs the flags loaded by Carrera_CargaCorredor and the race definition. Objects that aren't
// wanted yet are created hidden, so later calls just toggle them.
void CarreraHud_Crea(const char* titulo) {
    EstadoCarrera& c = g_Carrera;
    HudCarrera& h = c.hud;
    Panel();
    std::snprintf(g_szTitulo, sizeof g_szTitulo, "%s", titulo ? titulo : "");
    h.pTitulo = g_RenderList2D.AddText(16, 15, g_szTitulo, 0, 0);
    // The array position is the number CarreraHud_Mensaje takes: 0 to 2 are the start messages and
    // 3 is the false start.
    for (int k = 0; k < 4; ++k) {
        static const char* const kNames[4] = {"1.bmp", "2.bmp", "3.bmp", "falta.bmp"};
        h.apMensajes[k] = g_RenderList2D.LoadImage(kNames[k], g_pLanguageDat, kBlackKey);
    }
    h.pFinal = g_RenderList2D.LoadImage("finalcar.bmp", g_pMarcadorDat, kBlackKey);
    h.pMensaje = g_RenderList2D.AddBMP(h.apMensajes[0], 320, 100, 0x40);
    Visible(h.pMensaje, false);
    h.pPresPanel = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("presind.bmp", g_pMarcadorDat, kBlackKey), 101, 386, 0);
    // The first runner presented comes from the order table: with 8 runners it is slot 6. A count
    // outside 1 to 8 falls back to row 1, which is slot 0.
    const int first = aaiOrdenPresentacion[g_iNumJugadores > 0 && g_iNumJugadores <= 8 ? g_iNumJugadores : 1][0];
    NombreDe(first, h.szPresNombre, sizeof h.szPresNombre, c.pDef->iPrueba >= 3);
    std::snprintf(h.szPresLinea, sizeof h.szPresLinea, " ");
    std::snprintf(h.szNombre1, sizeof h.szNombre1, " ");
    std::snprintf(h.szNombre2, sizeof h.szNombre2, " ");
    std::snprintf(h.szTiempo1, sizeof h.szTiempo1, " ");
    std::snprintf(h.szTiempo2, sizeof h.szTiempo2, " ");
    h.pNombre1 = g_RenderList2D.AddText(80, 412, h.szNombre1, 2, 0);
    h.pTiempo1 = g_RenderList2D.AddText(16, 444, h.szTiempo1, 0, 0);
    h.pNombre2 = g_RenderList2D.AddText(400, 412, h.szNombre2, 2, 0);
    h.pTiempo2 = g_RenderList2D.AddText(336, 444, h.szTiempo2, 0, 0);
    // Both flags begin with the first presented runner's image as a placeholder;
    // CarreraHud_Jugadores puts in the players' own.
    h.pBandera1 = g_RenderList2D.AddBMP(Bandera(first), 16, 406, 0);
    h.pBandera2 = g_RenderList2D.AddBMP(Bandera(first), 336, 406, 0);
    Visible(h.pBandera1, false);
    Visible(h.pBandera2, false);
    h.pPresLinea = g_RenderList2D.AddText(425, 422, h.szPresLinea, 2, 0);
    h.pPresNombre = g_RenderList2D.AddText(185, 397, h.szPresNombre, 0, 0);
    h.pPresBandera = g_RenderList2D.AddBMP(Bandera(first), 122, 406, 0);
    // In the tutorial the record pointers stay null, and CarreraHud_Records then leaves out their
    // bands.
    if (!g_bTutorial) {
        const int e = c.pDef->iPrueba;
        FormatTime(h.szRecordMundial, g_iSexo ? g_afMWRec[e] : g_afHWRec[e]);
        FormatTime(h.szRecordOlimpico, g_iSexo ? g_afMORec[e] : g_afHORec[e]);
        h.pWR = g_RenderList2D.AddText(590, 15, "WR", 0, 0);
        h.pRecordMundial = g_RenderList2D.AddText(510, 40, h.szRecordMundial, 1, 0);
        h.pOR = g_RenderList2D.AddText(590, 65, "OR", 0, 0);
        h.pRecordOlimpico = g_RenderList2D.AddText(510, 90, h.szRecordOlimpico, 1, 0);
    }
    // Has to follow the title and record texts, since it decides by their pointers which bands to
    // draw.
    CarreraHud_Records();
    if (g_bSplit) {
        h.pSeparador = g_RenderList2D.AddBMP(g_RenderList2D.LoadImage("separad.bmp", g_pMarcadorDat, kBlackKey), 317, 0, 0);
        Visible(h.pSeparador, false);
    }
    // Gauge frames are made just for a live race with a player running, and a second pair just in
    // split screen.
    if (!g_bRepeticion && !c.iUseCpu) {
        CQ7Image* frame = g_RenderList2D.LoadImage("angulo1.bmp", c.pPack, kBlackKey);
        CQ7Image* bar = g_RenderList2D.LoadImage("barrita.bmp", c.pPack, kBlackKey);
        if (g_bSplit) {
            h.pMarco2 = g_RenderList2D.AddBMP(frame, 5, 220, 0);
            h.pMarco1 = g_RenderList2D.AddBMP(frame, 590, 220, 0);
            h.pBarra1 = g_RenderList2D.AddBMP(bar, 17, 258, 0);
            h.pBarra2 = g_RenderList2D.AddBMP(bar, 602, 258, 0);
        } else {
            h.pMarco1 = g_RenderList2D.AddBMP(frame, 590, 220, 0);
            h.pBarra1 = g_RenderList2D.AddBMP(bar, 602, 258, 0);
        }
        CarreraHud_Marcos(false);
    }
}

// 0 to 3 select an image; any other number, such as -1, hides the message. In the tutorial the
// image is changed but stays hidden.
void CarreraHud_Mensaje(int n) {
    HudCarrera& h = g_Carrera.hud;
    if (!h.pMensaje) return;
    if (n < 0 || n > 3) {
        Visible(h.pMensaje, false);
        return;
    }
    g_RenderList2D.ChangeBMP(h.pMensaje, h.apMensajes[n]);
    Visible(h.pMensaje, !g_bTutorial);
}

// Showing the lines also resets both times to "00.00", so it belongs before the clock starts.
// Hiding them writes a blank into the buffers and keeps the text objects. The second player's line
// is filled just in split screen.
void CarreraHud_Jugadores(bool visibles) {
    HudCarrera& h = g_Carrera.hud;
    const char* cero = "00.00";
    if (visibles) {
        NombreDe(g_iJugadorActual, h.szNombre1, sizeof h.szNombre1, false);
        std::snprintf(h.szTiempo1, sizeof h.szTiempo1, "%s", cero);
        if (h.pBandera1) g_RenderList2D.ChangeBMP(h.pBandera1, Bandera(g_iJugadorActual));
        if (g_bSplit) {
            NombreDe(g_iJugador2, h.szNombre2, sizeof h.szNombre2, false);
            std::snprintf(h.szTiempo2, sizeof h.szTiempo2, "%s", cero);
            if (h.pBandera2) g_RenderList2D.ChangeBMP(h.pBandera2, Bandera(g_iJugador2));
        }
    } else {
        std::snprintf(h.szNombre1, sizeof h.szNombre1, " ");
        std::snprintf(h.szNombre2, sizeof h.szNombre2, " ");
        std::snprintf(h.szTiempo1, sizeof h.szTiempo1, " ");
        std::snprintf(h.szTiempo2, sizeof h.szTiempo2, " ");
    }
    Visible(h.pBandera1, visibles);
    Visible(h.pBandera2, visibles && g_bSplit);
    Visible(h.pSeparador, visibles && g_bSplit);
}

// The first card creates the bitmap; a later one swaps its image, so a red card takes the place of
// a yellow one.
void CarreraHud_Tarjeta(bool roja) {
    HudCarrera& h = g_Carrera.hud;
    CQ7Image* card = g_RenderList2D.LoadImage(roja ? "roja.bmp" : "amarilla.bmp", g_Carrera.pPack, kBlackKey);
    if (h.pTarjeta)
        g_RenderList2D.ChangeBMP(h.pTarjeta, card);
    else
        h.pTarjeta = g_RenderList2D.AddBMP(card, 590, 440, 0);
    Visible(h.pTarjeta, true);
}

void CarreraHud_Marcos(bool visibles) {
    HudCarrera& h = g_Carrera.hud;
    Visible(h.pMarco1, visibles);
    Visible(h.pBarra1, visibles);
    Visible(h.pMarco2, visibles && g_bSplit);
    Visible(h.pBarra2, visibles && g_bSplit);
}

// Rewriting the two buffers replaces the previous runner's name and blanks the line under it.
void CarreraHud_Presentado(int slot) {
    HudCarrera& h = g_Carrera.hud;
    Visible(h.pPresPanel, true);
    if (h.pPresBandera) {
        g_RenderList2D.ChangeBMP(h.pPresBandera, Bandera(slot));
        Visible(h.pPresBandera, true);
    }
    NombreDe(slot, h.szPresNombre, sizeof h.szPresNombre, g_Carrera.pDef->iPrueba >= 3);
    std::snprintf(h.szPresLinea, sizeof h.szPresLinea, " ");
}

// The lists delete the objects, so every saved pointer to them must be cleared at once or a later
// toggle would touch freed memory. The replay viewer's bitmaps live in the same list and are
// cleared too. Loaded images stay, so the HUD can be filled again without reading them.
void CarreraHud_Borra() {
    g_RenderList2D.DeleteAllTexts();
    g_RenderList2D.DeleteAllBMPs();
    HudCarrera& h = g_Carrera.hud;
    h.pTitulo = h.pNombre1 = h.pTiempo1 = h.pNombre2 = h.pTiempo2 = nullptr;
    h.pPresNombre = h.pPresLinea = h.pWR = h.pRecordMundial = h.pOR = h.pRecordOlimpico = h.pAviso = nullptr;
    h.pPresPanel = h.pPresBandera = h.pBandera1 = h.pBandera2 = h.pMensaje = h.pTarjeta = nullptr;
    h.pMarco1 = h.pMarco2 = h.pBarra1 = h.pBarra2 = h.pSeparador = nullptr;
    VisorCarrera& v = g_Carrera.visor;
    v.pBarra = v.pPausa = v.pCursor = v.pR = nullptr;
    // Runs after the pointers are null, which leaves the layer empty.
    CarreraHud_Records();
}

// Redraws the whole layer from the current pointers, so it can be called after any change.
void CarreraHud_Records() {
    const HudCarrera& h = g_Carrera.hud;
    g_MarcadorRecords.Clear();
    if (h.pTitulo && g_szTitulo[0]) {
        const float width = static_cast<float>(Q7Text_GetWidth(g_szTitulo, &g_Fonts[0]));
        // The band reaches 16 units past the text, which itself starts at 16: a width of 100 ends
        // at 132. Titles wider than 400 stop at 432, the panel's edge.
        BandaOscura(0.0f, std::min(432.0f, 16.0f + width + 16.0f), 16.0f);
    }
    if (h.pRecordMundial) Hud_AddRecordBands(&g_MarcadorRecords);
}

// The layer is global, so Carrera_Libera has to unhook it from the 2D list here.
void CarreraHud_QuitaRecords() {
    g_MarcadorRecords.Clear();
    g_RenderList2D.Remove(&g_MarcadorRecords);
}

void CarreraHud_Radares(bool p1, bool p2) {
    if (g_Carrera.apRadar[0]) g_Carrera.apRadar[0]->Show(p1);
    if (g_Carrera.apRadar[1]) g_Carrera.apRadar[1]->Show(p2);
}

// While runners are being presented in a live race this leaves the cameras alone. The second
// camera is updated just in split screen.
void Carrera_Camaras() {
    EstadoCarrera& c = g_Carrera;
    if (c.iFase == FASE_PRESENTACION && c.bEnJuego) return;
    CameraDirector_Update(&g_Camara, c.iModoCamara1, Seguido(c.iSeguido1));
    if (g_bSplit) CameraDirector_Update(&g_Camara2, c.iModoCamara2, Seguido(c.iSeguido2));
}

void Carrera_TeclasCamara() {
    EstadoCarrera& c = g_Carrera;
    // F1 to F4 set the first camera and F5 to F8 the second. The sets differ in the second entry:
    // F2 gives mode 1, F6 gives mode 39.
    static const int kModos1[4] = {46, 1, 2, 47}, kModos2[4] = {46, 39, 2, 47};
    for (int k = 0; k < 4; ++k) {
        if (Key_Pressed(kKeyF1 + k)) {
            c.iModoCamara1 = kModos1[k];
            c.bCamaraElegida1 = true;
        }
        if (Key_Pressed(kKeyF1 + 4 + k)) {
            c.iModoCamara2 = kModos2[k];
            c.bCamaraElegida2 = true;
        }
    }
    if (c.pDef->iPrueba < 3 && Key_Pressed(kKeyF10)) c.iModoCamara1 = 64;
}

// False means the race has been left and the caller must stop using it; true with *pausa set means
// this step is to be skipped. Escape is handled first, so it works during a pause too.
bool Carrera_Teclas(bool* pausa) {
    EstadoCarrera& c = g_Carrera;
    *pausa = false;
    if (Key_Pressed(kKeyEscape)) {
        // Once every runner has arrived the race ends as it normally does.
        const bool llegados = c.iFase == FASE_LLEGADOS || c.iFase == FASE_FINAL || c.bFotoMostrada;
        // Leaving after the arrivals, or when no live race is running, counts as a normal end and
        // can save a win. A race played from a file doesn't take that path.
        if ((llegados || !c.bEnJuego) && !c.bDesdeFichero)
            Carrera_Termina();
        else
            Carrera_Sale(true);
        return false;
    }
    Carrera_TeclasCamara();
    // The 0 key can't toggle the pause in the tutorial, which times its own, or over the photo
    // finish, where the same key leaves the race.
    if (Key_Pressed(kKeyCero) && !g_bTutorial && !c.bFotoMostrada && !c.bAnimFinal) g_bPausa = g_bPausa ? 0 : 1;
    if (!g_bPausa) return true;
    if (c.bFotoMostrada) {
        // True just on the step the button goes down, so one still held from the race doesn't
        // dismiss the photo.
        const bool accion = g_pInput && (g_pInput->m_iAcciones & ACCION_SHIFT) && !(g_pInput->m_iAccionesAnt & ACCION_SHIFT);
        if (Key_Pressed(kKeyCero) || Key_Pressed(g_aiTeclasOne[2]) || Key_Pressed(g_aiTeclasOne[4]) || accion) {
            Carrera_Sale(false);
            return false;
        }
    } else if (g_bTutorial) {
        // A tutorial pause ends by itself after 3000 milliseconds: at 16 per step that is the
        // 188th step.
        g_fCaptionPause += static_cast<float>(g_iTickMs);
        if (g_fCaptionPause >= 3000.0f) {
            g_fCaptionPause = 0.0f;
            g_bPausa = 0;
        }
    }
    *pausa = g_bPausa != 0;
    return true;
}

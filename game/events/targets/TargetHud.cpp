// The target events' heads-up pictures and texts.
#include "game/events/targets/TargetHud.h"

#include <cstdio>

#include "engine/app/Q7Log.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/common/EventCommon.h"
#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/TextField.h"

namespace {

constexpr unsigned kBlackKey = 0x00000000u;
constexpr unsigned kNoKey = 0xFF000000u;
constexpr unsigned kBarFlags = 0xFFFFFFFFu;

bool g_bTextos = false;
bool g_bTextosCompletos = false;

CBitmap2D* Add(const char* name, CQ7Pack* archive, unsigned key, int x, int y, int anchor, bool visible) {
    CQ7Image* image = archive ? g_RenderList2D.LoadImage(name, archive, key) : nullptr;
    if (!image) {
        Q7_Log("#! target HUD: %s\n", name);
        return nullptr;
    }
    CBitmap2D* sprite = g_RenderList2D.AddBMP(image, x, y, anchor);
    if (sprite) sprite->m_bVisible = visible ? 1 : 0;
    return sprite;
}

}  // namespace

void TargetHud_Load(CQ7Pack* archive, bool flagAndCells) {
    const AthleteRecord* athlete = g_pJugadores[0];
    char name[16];
    std::snprintf(name, sizeof name, "f%d.bmp", athlete ? athlete->nPais : 0);
    g_pBmpBandera = Add(name, g_pMarcadorDat, kNoKey, 16, 406, 0, flagAndCells);
    g_pBmpGauge1 = Add("angulo1.bmp", archive, kBlackKey, 590, 160, 0, true);
    g_pBmpBarraFuerza = Add("barrita.bmp", archive, kBarFlags, 602, 198, 0, true);
    CBitmap2D** banners[3] = {&g_pBmpIntento1, &g_pBmpIntento2, &g_pBmpIntento3};
    CBitmap2D** cells[3] = {&g_pBmpCelda1, &g_pBmpCelda2, &g_pBmpCelda3};
    for (int n = 0; n < 3; ++n) {
        std::snprintf(name, sizeof name, "%dintento.bmp", n + 1);
        *banners[n] = Add(name, g_pLanguageDat, kBlackKey, 320, 100, Q7_ANCHOR_CENTER, false);
        *cells[n] = Add("vacio.bmp", g_pPackCeldas, kNoKey, 2, 52 + 22 * n, 4, flagAndCells);
    }
    g_pBmpMoviola = Add("moviola.bmp", archive, kBlackKey, 140, 408, 0, false);
    g_pBmpPause = Add("Pause.bmp", archive, kBlackKey, 257, 434, 0, false);
    g_pBmpCursor = Add("cursor.bmp", archive, kBlackKey, 320, 440, 0, false);
    g_pBmpR = Add("r.bmp", archive, kBlackKey, 0, 0, 0, false);
    g_Diana.pDiana = Add("diana.bmp", archive, kNoKey, 511, 350, 0, true);
    g_Diana.pCursorH = Add("flecha1b.bmp", archive, kBlackKey, 517, 465, Q7_ANCHOR_CENTER, false);
    g_Diana.pCursorV = Add("flecha2b.bmp", archive, kBlackKey, 629, 355, Q7_ANCHOR_CENTER, false);
    for (CBitmap2D*& marker : g_Diana.apImpacto)
        marker = Add("x2.bmp", archive, kBlackKey, 557, 466, Q7_ANCHOR_CENTER, false);
    g_iCursorX = 320;
    g_iCursorY = 444;
}

void TargetHud_Impacto(int n, int x, int y) {
    if (n < 0 || n > 2) return;
    if (CBitmap2D* marker = g_Diana.apImpacto[n]) {
        marker->SetPos(x, y, Q7_ANCHOR_CENTER);
        marker->m_bVisible = 1;
    }
}

void TargetHud_OcultaImpactos() {
    for (CBitmap2D* marker : g_Diana.apImpacto)
        if (marker) marker->m_bVisible = 0;
}

void TargetHud_Titulo(const char* title) { CopyText(g_szTitulo, title); }

void TargetHud_Textos(bool full) {
    if (!g_bTextos) {
        g_RenderList2D.AddText(16, 15, g_szTitulo, 0, 0);
        g_bTextos = true;
    }
    if (!full || g_bTextosCompletos) return;
    const AthleteRecord* a = g_pJugadores[0];
    FieldEvent_Print(g_szNombre1, sizeof g_szNombre1, "%s   %s", a ? a->szIniciales : "", a ? a->szNombre : "");
    g_RenderList2D.AddText(80, 412, g_szNombre1, 2, 0);
    g_RenderList2D.AddText(16, 444, g_szLineaIntento, 0, 0);
    g_RenderList2D.AddText(25, 50, g_szIntento1, 0, 0);
    g_RenderList2D.AddText(25, 70, g_szIntento2, 0, 0);
    g_RenderList2D.AddText(25, 90, g_szIntento3, 0, 0);
    g_bTextosCompletos = true;
}

void TargetHud_TextosBorrados() { g_bTextos = g_bTextosCompletos = false; }

void TargetHud_LineaIntento(const char* section, int attempt) {
    FieldEvent_Print(g_szLineaIntento, sizeof g_szLineaIntento, "%s  %d", Swt_Text(section, "INTENTO"), attempt);
}

void TargetHud_Free() {
    g_Diana.pDiana = g_Diana.pCursorH = g_Diana.pCursorV = nullptr;
    for (CBitmap2D*& marker : g_Diana.apImpacto) marker = nullptr;
    TargetHud_TextosBorrados();
}

// The field events' attempt cycle: start, marks, the record check and the
// win/lose decision.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/events/field/FieldReplay.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/gauges/Radar.h"
#include "game/framework/services/hud/LoadBar.h"
#include "platform/random.h"

namespace {

// Prepares each field attempt, stores its mark and judges it against the record and the rivals.
// Marks live in MiVPartida, by competitor slot and attempt 1 to 3; FieldEvent_SetMark writes the
// current player's slot, and the best, leader and record checks read them back through
// FieldEvent_Mark. An attempt's mark must therefore be set before FieldEvent_RecordCheck runs. The
// rest looks up model parts and animation lengths and checks an athlete's file names.
int Competitors() { return g_iNumJugadores < 1 ? 1 : (g_iNumJugadores > 8 ? 8 : g_iNumJugadores); }

// An index outside 0 to 7 falls back to slot 0, so marks are still stored somewhere valid.
int PlayerSlot() { return g_iJugadorActual >= 0 && g_iJugadorActual < 8 ? g_iJugadorActual : 0; }

bool Played() { return !g_bUseCpu && !g_bSplit && !g_bRed; }

}  // namespace

void FieldEvent_AttemptFlags() {
    if (g_iIntento >= 2 && !g_bRed && !g_bSplit) FieldEvent_ClearResults();
    g_bResultadosVistos = 0;
    g_bAnguloJoystick = 0;
    g_bRepeRecord = 0;
    g_iParpadeo = 0;
    g_bParpadeo = 0;
    g_iCursorX = 320;
    g_iCursorY = 444;
    FieldEvent_CpuTargets(g_pAtleta ? g_pAtleta->m_fSpeed : 1.0f);
}

void FieldEvent_AttemptMeters() {
    const float scale = g_pCampo ? g_pCampo->angleScale : 57.2956f;
    // The angle must be set before its text is made, and the power below before the bar is drawn,
    // since both show the current value.
    g_fAngulo = g_fAngInit;
    FieldEvent_AngleText(scale);
    FieldEvent_Print(g_szLineaIntento, sizeof g_szLineaIntento, "%s  %d",
                  FieldEvent_Text(g_pCampo ? g_pCampo->attemptSection : "", "INTENTO"), g_iIntento);
    g_fFuerza = 0.0f;
    FieldEvent_DrawBar();
    if (g_bEnJuego && !g_bUseCpu) {
        FieldEvent_ShowMeters(true);
        if (g_pRadar && !g_bControl) g_pRadar->Show(true);
        FieldEvent_AddAngleText();
    }
    g_bTeclaAlterna = 0;
    g_bGrabando = 1;
}

void FieldEvent_ResetCamera() {
    g_fMezclaCamara = 0.0f;
    g_fCamOffY = 0.0f;
    g_fCamZoom = 0.0f;
}

bool FieldEvent_GoOnPressed() {
    if (g_pInput && g_pInput->m_iMouseButtons != 0) return true;
    if (Key_Pressed(g_aiTeclasOne[2]) || Key_Pressed(g_aiTeclasTwo[4]) || Key_Pressed(g_aiTeclasOne[4])) return true;
    return g_pInput && g_pInput->m_bJoystick && g_pInput->m_bJoyAbajo;
}

float FieldEvent_Mark(int slot, int attempt) {
    if (slot < 0 || slot >= 10 || attempt < 1 || attempt > 3) return 0.0f;
    const float m = MiVPartida.e[slot].fIntento[attempt - 1];
    // Attempts count from 1 but the array from 0. The check on reading also covers marks that did
    // not come through FieldEvent_SetMark.
    return std::isfinite(m) ? m : 0.0f;
}

void FieldEvent_SetMark(int attempt, float mark) {
    if (attempt < 1 || attempt > 3) return;
    MiVPartida.e[PlayerSlot()].fIntento[attempt - 1] = std::isfinite(mark) ? mark : 0.0f;
}

float FieldEvent_Best(int slot, int upTo) {
    float best = 0.0f;
    for (int n = 1; n <= upTo && n <= 3; ++n) {
        const float m = FieldEvent_Mark(slot, n);
        if (m > best) best = m;
    }
    return best;
}

void FieldEvent_ShowMark() {
    // Any number other than 1 or 2 uses the third line. After a foul the line is shown as it
    // stands, without a new mark.
    const int n = g_iIntento == 1 || g_iIntento == 2 ? g_iIntento : 3;
    if (!g_bFalta) FieldEvent_FormatMark(FieldEvent_MarkLine(n), sizeof g_szIntento1, FieldEvent_Mark(PlayerSlot(), n), "m");
    Hud_NotifyText(g_szTitulo, FieldEvent_MarkLine(n));
}

// Slot 0 is judged, whoever is playing. Bests of 40, 42 and 38 give -1; 40, 42 and 41 give 1 or 2;
// 40 and 40, or a single competitor, give 0. A random number is drawn only when slot 0 is last.
int FieldEvent_IsLeader() {
    const int n = Competitors();
    float best[8];
    for (int i = 0; i < n; ++i) best[i] = FieldEvent_Best(i, 3);
    bool ahead = false, behind = false;
    for (int j = 1; j < n; ++j) {
        if (best[j] > best[0]) ahead = true;
        if (best[j] < best[0]) behind = true;
    }
    if (!ahead) return 0;
    if (!behind) return platform::Rand() % 10 < 5 ? 1 : 2;
    return -1;
}

bool FieldEvent_RecordCheck(const void* frames) {
    if (g_iTipoCompeticion == 0 || !Played()) return false;
    const int slot = PlayerSlot();
    const float m = FieldEvent_Mark(slot, g_iIntento);
    // Equalling the record is not enough. A new record raises the bar at once, so a later attempt
    // must beat the new value.
    if (m > g_fRecordPrueba) {
        g_fRecordPrueba = m;
        if (g_pCampo) (g_iSexo == 0 ? g_afHWRec : g_afMWRec)[g_pCampo->event] = m;
        FieldEvent_FormatMark(g_szRecordWR, sizeof g_szRecordWR, m, "");
        FieldEvent_WriteReplay(frames);
        g_bRepeRecord = 1;
        return true;
    }
    for (int i = 0; i < Competitors(); ++i)
        if (i != slot && FieldEvent_Best(i, 3) > m) return false;
    FieldEvent_WriteReplay(frames);
    return false;
}

int FieldEvent_FindPart(const CComplex2* model, const char* name) {
    if (!model || !name) return -1;
    for (int i = 0; i < model->GetNumObjects(); ++i)
        if (strcasecmp(model->GetObject(i)->name.c_str(), name) == 0) return i;
    return -1;
}

int FieldEvent_AnimFrames(const CAnimLib* lib, int anim) {
    const Q7KeyStore* keys = lib ? lib->GetAnim(anim) : nullptr;
    return keys ? static_cast<int>(keys->frameCount) : 0;
}

bool FieldEvent_AthleteFiles(const AthleteRecord* athlete, char (&archive)[32], char (&skin)[32]) {
    if (!athlete) return false;
    const char* fields[2] = {athlete->szModelo, athlete->szPiel};
    char* outs[2] = {archive, skin};
    for (int i = 0; i < 2; ++i) {
        const size_t n = strnlen(fields[i], 32);
        // A length of 32 means the field has no terminator; refusing it leaves room for the one
        // written below.
        if (n == 0 || n > 31) return false;
        std::memcpy(outs[i], fields[i], n);
        outs[i][n] = '\0';
        const char* s = outs[i];
        // Refuses absolute paths, drive letters and parent folders. The output arrays may already
        // be filled when the function returns false.
        if (s[0] == '/' || s[0] == '\\' || std::strchr(s, ':') || std::strstr(s, "..")) return false;
    }
    CQ7Pack skins("MODELS\\SKINS.DAT");
    // The skin must also exist, with some content, in the skins archive.
    return skins.GetSize(skin) > 0;
}

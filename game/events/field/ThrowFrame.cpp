/*
 * Carries out the steps the throw events share, working on the field globals. Throw_AngleLetGo
 * reports the release; after the landing Throw_OfficialWalksOut places the official, and
 * Throw_Official moves him on each call until he measures. Measuring builds up g_fTiempoFase,
 * which opens Throw_Board, and Throw_AttemptOver closes the attempt. The walk-out has to come
 * first, because it clears the step count that limits the walk.
 */
#include "game/events/field/ThrowFrame.h"

#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/sound/VLMSound.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldFlow.h"
#include "game/events/field/FieldGlobals.h"
#include "game/events/field/FieldHud.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/services/gauges/Radar.h"
#include "platform/random.h"

namespace {

constexpr float kBoardMs = 2500.0f;
constexpr float kOfficialStep = 6.0f;
constexpr int kWalkTicks = 600;  // a walk that never arrives stops by then

int g_iPasosJuez = 0;

}  // namespace

float Throw_HeadHeading(float* dirX, float* dirZ) {
    float a, b;
    const float h = g_pAtleta->GetSubObjHeading(g_iHuesoCabeza, static_cast<float>(g_pAtleta->GetFrame()), &a, &b);
    if (dirX) *dirX = a;
    if (dirZ) *dirZ = b;
    return h;
}

// With g_bControl set, FieldEvent_AngleKeys handles the angle; otherwise each held tick adds
// g_fAngVelocidad up to the cap. From 0.35 in steps of 0.06 the cap is reached on the 14th tick. A
// let-go control counts only if the angle is above g_fAngInit, so an untouched control keeps
// waiting.
bool Throw_AngleLetGo() {
    constexpr float kCap = 1.1781125f, kDegrees = 57.2956f;
    g_bTeclaAngulo = FieldEvent_AngleHeld() ? 1 : 0;
    if (g_bControl) {
        FieldEvent_AngleKeys(kCap, kDegrees);
        if (FieldEvent_AngleControlHeld()) return false;
    } else if (g_bTeclaAngulo) {
        g_fAngulo += g_fAngVelocidad;
        if (g_fAngulo > kCap) g_fAngulo = kCap;
        FieldEvent_AngleText(kDegrees);
        return false;
    }
    return g_fAngulo > g_fAngInit;
}

bool Throw_Stadium() { return g_estadio > 0; }

void Throw_Play(int handle, int loop) { g_Sounds.PlaySound(handle, loop); }

void Throw_FoulCall() {
    // The draw gives slots 3 to 6, which end just before SND_LARGO at 7.
    if (Throw_Stadium()) Throw_Play(g_iSndThrows[SND_FALTA1 + platform::Rand() % 4]);
}

void Throw_AttemptCalls() {
    FieldEvent_ShowBanner(g_iIntento, true);
    if (Throw_Stadium()) Throw_Play(g_iSndThrows[SND_INTENTO1 + (g_iIntento - 1) % 3]);
    g_fAgujaRadar = 0.0f;
    if (g_pRadar) g_pRadar->SetAngle(0.0f);
}

void Throw_HideSplashes() {
    for (CBitmap3D* s : {g_pArena1, g_pArena2})
        if (s && s->GetFrame() > 17.0f) s->SetVisible(0);
}

void Throw_Official(float reach) {
    if (!g_pJuez || !g_pJuez->m_bVisible) {
        g_fTiempoFase += static_cast<float>(g_iTickMs);
        return;
    }
    const float d = FieldEvent_Distance(g_pJuez->m_fPos[0], 0.0f, g_pJuez->m_fPos[2], g_fMarcaX, 0.0f, g_fMarcaZ);
    // The count rises only while he is out of reach, since && skips the increment otherwise. On
    // tick 601 he is put on the mark itself, so the next call finds him within reach and measuring
    // starts even if the walk got stuck.
    if (d > reach && ++g_iPasosJuez > kWalkTicks) {
        g_pJuez->SetPosition(g_fMarcaX, 0.0f, g_fMarcaZ);
    } else if (d > reach) {
        g_pJuez->TurnTo(g_fMarcaX, 0.0f, g_fMarcaZ, 1.0f);
        g_pJuez->Advance(kOfficialStep);
    } else {
        g_pJuez->SetNumAnim(3, 5);
        g_fTiempoFase += static_cast<float>(g_iTickMs);
    }
    if (g_bDerivaCamara) {
        if (g_pJuez->m_iAnim == 3) {
            g_fCamParamA -= 6.0f;
        } else {
            g_fCamParamA += 2.0f;
            g_fCamParamB += 2.0f;
        }
    }
    if (g_pJuez->m_iAnim == 3 && g_pJuez->GetFrame() == 29) {
        g_pJuez->m_fSpeed = 0.0f;
        FieldEvent_ShowMark();
    }
}

void Throw_OfficialWalksOut(int camera) {
    g_iPasosJuez = 0;
    if (!g_pJuez) return;
    g_pJuez->m_bVisible = 1;
    g_pJuez->SetPosition(g_fMarcaX - 300.0f, 0.0f, g_fMarcaZ - 200.0f);
    g_pJuez->SetNumAnim(2, 5);
    g_pJuez->m_fSpeed = 1.0f;
    g_pJuez->TurnTo(g_fMarcaX, 0.0f, g_fMarcaZ, 1.0f);
    g_iModoCamara1 = camera;
    g_fCamParamA = g_fCamParamB = 0.0f;
}

void Throw_OfficialLooks(CComplex2* const* models, int count) {
    if (!g_pJuez || !g_pJuez->m_bVisible) return;
    for (int i = 0; i < count; ++i)
        if (models[i] && models[i]->m_bVisible) g_pJuez->TurnTo(models[i]->m_fPos[0], models[i]->m_fPos[1], models[i]->m_fPos[2], 1.0f);
}

bool Throw_Board() {
    if (g_fTiempoFase < kBoardMs || g_bResultadosVistos) return false;
    // Set before the results step so that the step runs once; later calls return false even if the
    // animation has begun.
    g_bResultadosVistos = 1;
    return FieldEvent_ResultsStep() != -1;
}

bool Throw_AttemptOver(bool winLose, const void* frames) {
    // A win/lose animation that has finished (camera value 0) goes on by itself; in the other
    // cases the player must press to go on.
    const bool over = winLose && g_iCamaraAnimFinal == 0;
    if (!over && !FieldEvent_GoOnPressed()) return false;
    g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe - 1);
    FieldEvent_ShowMark();
    FieldEvent_RecordCheck(frames);
    if (g_bRepeRecord) {
        g_iCntFrame = static_cast<int16_t>(g_iCuadroRepe - 1);
        FieldEvent_EnterViewer();
        if (g_pJuez) g_pJuez->m_bVisible = 0;
        FieldEvent_ShowRecordText();
    }
    return true;
}

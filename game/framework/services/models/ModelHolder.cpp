/*
 * Wraps one model pointer so that callers can place and animate a figure without testing whether
 * there is one. Create, CreateFromPack and LoadBody replace the pointer without deleting the model
 * it held, which stays in the render list. The setters and getters then work on the model loaded
 * last.
 */
#include "game/framework/services/models/ModelHolder.h"

#include <new>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/data/AthleteRecord.h"
#include "game/framework/data/TextField.h"

namespace {

// Lets a caller pass null for a coordinate it does not need.
void Put(float* out, float v) {
    if (out) *out = v;
}

}  // namespace

void CModelHolder::Create(const char* name, CQ7Pack* archive) {
    // The nothrow form gives null when memory runs out, which leaves the holder empty.
    m_pModel = new (std::nothrow) CComplex2(name, archive, 10);
}

void CModelHolder::CreateFromPack(const char* name, const char* archiveFile) {
    CQ7Pack archive(archiveFile);
    Create(name, &archive);
}

void CModelHolder::LoadBody(const AthleteRecord* athlete, int level) {
    // Cleared before the checks, so a null athlete or a bad level leaves the holder empty rather
    // than with the previous figure.
    m_pModel = nullptr;
    if (!athlete || level < 0 || level > 2) return;
    static const char* const kLevels[3] = {"alta.o3d", "media.o3d", "baja.o3d"};
    char archiveName[sizeof athlete->szModelo + 1];
    CopyText(archiveName, athlete->szModelo);
    {
        // The enclosing block ends this archive's life before the skins archive is opened.
        CQ7Pack archive(archiveName);
        m_pModel = new (std::nothrow) CComplex2(kLevels[level], &archive, 14);
    }
    if (!m_pModel) return;
    char skin[sizeof athlete->szPiel + 1];
    CopyText(skin, athlete->szPiel);
    CQ7Pack skins("MODELS\\SKINS.DAT");
    // Materials with another name keep the pictures the body came with.
    m_pModel->ReplaceTexture(skin, &skins, 0, "skin1.bmp");
}

void CModelHolder::ReplaceTexture(const char* picture, CQ7Pack* archive, int unused, const char* material) {
    if (m_pModel) m_pModel->ReplaceTexture(picture, archive, unused, material);
}

void CModelHolder::SetAnimLib(CAnimLib* library) {
    if (m_pModel) m_pModel->SetAnimLib(library);
}

void CModelHolder::SetNumAnim(int n) {
    if (m_pModel) m_pModel->SetNumAnim(n, 3);
}

void CModelHolder::GetPosition(float* x, float* y, float* z) const {
    Put(x, m_pModel ? m_pModel->m_fPos[0] : 0.0f);
    Put(y, m_pModel ? m_pModel->m_fPos[1] : 0.0f);
    Put(z, m_pModel ? m_pModel->m_fPos[2] : 0.0f);
}

void CModelHolder::SetPosition(float x, float y, float z) {
    if (m_pModel) m_pModel->SetPosition(x, y, z);
}

void CModelHolder::GetRotation(float* x, float* y, float* z) const {
    Put(x, m_pModel ? m_pModel->m_fRot[0] : 0.0f);
    Put(y, m_pModel ? m_pModel->m_fRot[1] : 0.0f);
    Put(z, m_pModel ? m_pModel->m_fRot[2] : 0.0f);
}

void CModelHolder::SetRotation(float x, float y, float z) {
    if (m_pModel) m_pModel->SetRotation(x, y, z);
}

void CModelHolder::SetScale(float x, float y, float z) {
    if (!m_pModel) return;
    m_pModel->m_fScale[0] = x;
    m_pModel->m_fScale[1] = y;
    m_pModel->m_fScale[2] = z;
}

void CModelHolder::SetAnimSpeed(float speed) {
    if (m_pModel) m_pModel->m_fSpeed = speed;
}

int CModelHolder::GetSubobjIndex(const char* name) const { return m_pModel ? m_pModel->get_subobj_index(name) : 0; }

#pragma once
// CModelHolder: the events' handle on one animated model, which belongs to
// the 3D render list (the holder never deletes it). On an empty holder the
// forwarding operations do nothing and the getters give 0.

class CAnimLib;
class CComplex2;
class CQ7Pack;
struct AthleteRecord;

class CModelHolder {
public:
    // A new model from the archive (it joins the 3D list).
    void Create(const char* name, CQ7Pack* archive);
    // The same from the archive file of that name, opened for the call.
    void CreateFromPack(const char* name, const char* archiveFile);
    // Forgets the model; it stays in the render list.
    void Clear() { m_pModel = nullptr; }
    void Update() {}
    // The athlete's body from their model archive at level 0 "alta.o3d",
    // 1 "media.o3d", 2 "baja.o3d" (any other level: empty), dressed in their
    // skin from "MODELS\SKINS.DAT" in place of "skin1.bmp".
    void LoadBody(const AthleteRecord* athlete, int level);

    // Every material, or those named `material` (any case), get the picture.
    void ReplaceTexture(const char* picture, CQ7Pack* archive, int unused, const char* material);
    void SetAnimLib(CAnimLib* library);
    void SetNumAnim(int n);  // blended over 3 frames
    void GetPosition(float* x, float* y, float* z) const;
    void SetPosition(float x, float y, float z);
    void GetRotation(float* x, float* y, float* z) const;
    void SetRotation(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetAnimSpeed(float speed);
    int GetSubobjIndex(const char* name) const;  // 0 without such a part

    CComplex2* Model() const { return m_pModel; }

private:
    CComplex2* m_pModel = nullptr;
};

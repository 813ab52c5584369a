#pragma once
// An animated model (render object of kind 4): named sub-objects posed
// rigidly by per-object matrices, skinned into world space, drawn with one
// indexed draw per material. Movement comes from an attached CAnimLib; the
// model can blend from its pose into a new animation over some ticks.
// The constructor appends the model to g_RenderList3D; deleting it unlinks it
// and detaches it from any model carrying it.
#include <cstdint>
#include <string>

#include "engine/scene/Q7ComplexObj.h"
#include "engine/scene/Q7KeyStore.h"
#include "engine/scene/Q7RenderObject.h"
#include "engine/gl/Q7VertexBuffer.h"

class CAnimLib;
class CQ7Image;
class CQ7Pack;

// Flattens world points onto the plane y = height, shifted along +x and +z
// by slope per unit of height: (x, y, z) -> (x - slope y, height, z - slope y).
void Q7Complex2_ShadowMatrix(float slope, float height, CQ7Matrix* out);

struct Q7LinkGroup {
    int32_t* members = nullptr;  // global vertex indices
    int32_t count = 0;
    int32_t representative = 0;  // position in members of the representative
};

class CComplex2 : public CRenderObject {
public:
    static const int kMaxAttached = 32;

    // Loads the model `name` from `pack` (a bad file leaves a model with no
    // objects) and appends it to g_RenderList3D. The third argument is unused.
    CComplex2(const char* name, CQ7Pack* pack, int unused = 0);
    CComplex2();
    ~CComplex2() override;

    void Render() override;
    void Update() override;
    int GetType() const override { return 4; }

    // Reads the model; false (and no objects) for a missing or damaged file.
    bool LoadModelFromResource(CQ7Pack* pack, const char* name);
    // The same over bytes already in memory; textures come from `pack`.
    bool LoadModelFromMemory(const uint8_t* data, size_t size, CQ7Pack* pack);

    // Animation.
    void SetAnimLib(CAnimLib* lib);
    void SetNumAnim(int n, int blendTicks);
    int GetFrame() const;
    void SetFrame(float f);
    void ClearBaseTranslation();
    void StepFrame();

    // Placement and movement.
    void SetPosition(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void TurnTo(float x, float y, float z, float e);
    void Advance(float d);

    // Sub-objects and attachments.
    int get_subobj_index(const char* name, int unused = 0) const;
    void GetSubObjMatrixPos(int i, float* x, float* y, float* z) const;
    void GetSubObjPos(int i, int frame, float* x, float* y, float* z, float* px, float* py,
                      float* pz) const;
    float GetSubObjHeading(int i, float frame, float* a, float* b) const;
    int Attach(CComplex2* model, const char* name);
    void Detach(CComplex2* model);

    // Appearance.
    void ReplaceTexture(const char* texture, CQ7Pack* pack, int unused, const char* material);

    // Skins the vertices when the pose changed since the last skin (the pose
    // cache); true when it did. Render calls it once per drawn frame.
    bool Skin();
    // Selects the four-wide skinning path (default: the CPU's SSE support).
    void SetUseSSE(bool on) { m_bUseSSE = on; }

    // Read access for callers and tests.
    int GetNumObjects() const { return m_iNumObjects; }
    const CComplexObj* GetObject(int i) const {
        return (i >= 0 && i < m_iNumObjects) ? &m_pObjects[i] : nullptr;
    }
    int GetBaseObject() const { return m_iBaseObject; }
    int GetNumMaterials() const { return m_iNumMaterials; }
    CQ7Image* GetMaterial(int i) const;
    const CQ7IndexBuffer* GetIndexBuffer(int i) const;
    const Q7Vertex* GetVertices() const { return m_pVertices; }
    int GetNumVertices() const { return m_iNumVertices; }
    const int32_t* GetLinkMap() const { return m_pLinkMap; }
    int GetNumLinkGroups() const { return m_iNumLinkGroups; }
    const Q7LinkGroup* GetLinkGroup(int i) const {
        return (i >= 0 && i < m_iNumLinkGroups) ? &m_pLinkGroups[i] : nullptr;
    }
    const int32_t* GetParents() const { return m_pParents; }
    const CQ7Matrix& GetModelMatrix() const { return m_mModel; }
    bool GetBox(float mn[3], float mx[3]) const;
    int GetNumAttached() const { return m_iNumAttached; }
    CComplex2* GetAttached(int i) const { return m_apAttached[i]; }
    int GetAttachedObject(int i) const { return m_aiAttachedObj[i]; }
    int GetObjectMap(int i) const { return m_pObjectMap ? m_pObjectMap[i] : i; }
    const std::string& GetFileName() const { return m_sFile; }
    bool IsUploaded() const { return m_bUploaded != 0; }
    const CQ7VertexBuffer& GetVertexBuffer() const { return m_VB; }

    // Public fields the callers set directly.
    float m_fFrame = 0.0f;
    uint8_t m_bVisible = 1;
    uint8_t m_bLit = 1;
    int32_t m_iAnim = -1;
    int32_t m_iNumFrames = 0;
    float m_fSpeed = 1.0f;
    uint8_t m_bRootY = 0;
    float m_fRootScale = 1.0f;
    float m_fDistance = 0.0f;
    uint8_t m_bAnimated = 1;
    int32_t m_iBlendLeft = 0;
    float m_fScale[3] = {1.0f, 1.0f, 1.0f};
    float m_fPos[3] = {0.0f, 0.0f, 0.0f};
    float m_fRot[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_bPoseOverride = 0;
    uint8_t m_bDriveAttached = 1;
    uint8_t m_bShadow = 0;
    float m_fShadowHeight = 5.0f;
    float m_fShadowSlope = 0.25f;

private:
    void Reset();
    void FreeModel();
    bool BuildFromFile(const struct Q7O3DFile& file);
    bool BuildIndexLists(const struct Q7O3DFile& file, CQ7Pack* pack);
    void BuildLinks(const struct Q7O3DFile& file);
    void LoadMaterials(const struct Q7O3DFile& file, CQ7Pack* pack);
    void ReleaseMaterials();

    const CAnimKey* Key(const Q7KeyStore& store, int object, int frame, int frames) const;
    void PoseObject(int i, int frame, int srcFrame, float a, float b);
    void BuildModelMatrix();
    void DriveAttachments();
    bool PoseCacheHit() const;
    void StorePoseCache();
    void ApplyLinks();
    void DrawMaterials(bool withMaterials);
    void DrawShadow();

    std::string m_sFile;
    std::string m_sFolder;
    int32_t m_iNumFaces = 0;
    CComplexObj* m_pObjects = nullptr;
    int32_t m_iNumObjects = 0;
    int32_t m_iBaseObject = 0;
    CQ7Image* m_pMaterials = nullptr;
    int32_t m_iNumMaterials = 0;
    CQ7IndexBuffer* m_pIndexBuffers = nullptr;
    Q7Vertex* m_pVertices = nullptr;
    int32_t m_iNumVertices = 0;
    int32_t* m_pLinkMap = nullptr;
    CQ7VertexBuffer m_VB;
    uint8_t m_bUploaded = 0;
    int32_t* m_pParents = nullptr;
    Q7LinkGroup* m_pLinkGroups = nullptr;
    int32_t m_iNumLinkGroups = 0;
    Q7KeyStore m_CurKeys;
    Q7KeyStore m_OwnKeys;
    CAnimLib* m_pAnimLib = nullptr;
    int32_t* m_pObjectMap = nullptr;
    int32_t m_iLastRootFrame = -1;
    int32_t m_iSkinnedFrame = -1;
    float m_fBlendStep = 0.0f;
    Q7KeyStore m_BlendSrc;
    int32_t m_iBlendSrcFrames = 0;
    float m_fBlendSrcFrame = 0.0f;
    int32_t m_iNumAttached = 0;
    int32_t m_aiAttachedObj[kMaxAttached] = {};
    CComplex2* m_apAttached[kMaxAttached] = {};
    CQ7Matrix m_mModel;
    uint8_t m_bBoxValid = 0;
    float m_fBoxMin[3] = {0, 0, 0};
    float m_fBoxMax[3] = {0, 0, 0};
    // Pose cache: what the vertices were last skinned for.
    bool m_bCacheValid = false;
    int32_t m_iCacheFrame = 0;
    int32_t m_iCacheAnim = 0;
    int32_t m_iCacheBlend = 0;
    float m_fCachePos[3] = {0, 0, 0};
    float m_fCacheRot[3] = {0, 0, 0};
    bool m_bUseSSE = false;
};

// The model reader: an O3D file into the model's objects, keys, combined
// vertices, link map, materials and per-material index buffers.
#include <cstring>
#include <vector>

#include "engine/files/Q7ByteReader.h"
#include "engine/scene/Q7Complex2.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Pack.h"
#include "engine/math/Q7Scratch.h"

namespace {
// A total of exactly 65536 is accepted, because the highest index is then 65535.
const int kMaxVertices = 65536;  // 16-bit indices
}

// When GetData gives null the size passed on is 0, and LoadModelFromMemory decides whether the
// load failed. Name and folder are recorded even when the result is false.
bool CComplex2::LoadModelFromResource(CQ7Pack* pack, const char* name) {
    if (!pack || !name) return false;
    m_sFile = name;
    m_sFolder = pack->GetFolder();
    CMFile file(name, pack);
    bool ok = LoadModelFromMemory(file.GetData(), file.GetData() ? file.GetSize() : 0, pack);
    m_sFile = name;
    m_sFolder = pack->GetFolder();
    return ok;
}

bool CComplex2::LoadModelFromMemory(const uint8_t* data, size_t size, CQ7Pack* pack) {
    // The old model goes before the new bytes are parsed, so a damaged file leaves no model rather
    // than the previous one.
    FreeModel();
    Q7O3DFile file;
    if (Q7O3D_Parse(data, size, O3D_ALL, &file) != O3D_OK || !Q7O3D_CheckFaces(file))
        return false;
    if (!BuildFromFile(file)) {
        FreeModel();
        return false;
    }
    m_VB.Create(Q7VB_OBJECT, 1, Q7VF_POS_NORMAL_TEX);
    // The order of these steps matters. BuildLinks and BuildIndexLists need the firstVertex values
    // set by BuildFromFile, and BuildIndexLists also sizes its lists by m_iNumMaterials, which
    // LoadMaterials sets.
    LoadMaterials(file, pack);
    BuildLinks(file);
    BuildIndexLists(file, pack);
    m_pObjectMap = new int32_t[m_iNumObjects > 0 ? m_iNumObjects : 1];
    // The map starts as the identity, the same answer GetObjectMap gives when there is no map.
    for (int i = 0; i < m_iNumObjects; ++i) m_pObjectMap[i] = i;
    return true;
}

bool CComplex2::BuildFromFile(const Q7O3DFile& file) {
    // The sum is 64 bits wide so that many large counts cannot wrap and slip under the limit.
    int64_t total = 0;
    for (const Q7O3DObject& o : file.objects) total += o.vertexCount;
    if (total > kMaxVertices) return false;

    m_iNumFrames = file.frameCount;
    m_OwnKeys.frameCount = static_cast<float>(file.frameCount);
    m_OwnKeys.count = static_cast<int32_t>(file.objects.size());
    m_iNumObjects = static_cast<int32_t>(file.objects.size());
    m_pObjects = new CComplexObj[m_iNumObjects > 0 ? m_iNumObjects : 1];
    m_iBaseObject = 0;
    m_iNumFaces = 0;
    int32_t first = 0;
    for (int i = 0; i < m_iNumObjects; ++i) {
        const Q7O3DObject& src = file.objects[static_cast<size_t>(i)];
        CComplexObj& obj = m_pObjects[i];
        obj.name = src.name;
        obj.objectFlags = src.flags;
        // The match is exact, including case. The last object with this name wins, and without one
        // the base stays object 0.
        if (src.name == "BASE") m_iBaseObject = i;
        obj.SetVertices(src.vertices, src.vertexCount, src.flags);
        // Objects of 10, 20 and 5 vertices start at 0, 10 and 30, which leaves first at 35, the
        // size of the combined array.
        obj.firstVertex = first;
        first += src.vertexCount;
        obj.SetFaces(src.faces, src.faceCount);
        m_iNumFaces += src.faceCount;
        if (file.frameCount > 0) {
            // One key per frame, read from consecutive records of kO3DKeySize bytes. The slot
            // index i must stay below kO3DMaxObjects.
            CAnimKey* keys = new CAnimKey[static_cast<size_t>(file.frameCount)];
            for (int k = 0; k < file.frameCount; ++k) keys[k].Set(src.keys + k * kO3DKeySize);
            m_OwnKeys.keys[i] = keys;
        }
    }
    // This copies the pointers, not the keys. Both stores now share the same arrays, so these may
    // be freed through only one of them.
    m_CurKeys = m_OwnKeys;
    m_fFrame = 0.0f;

    m_iNumVertices = first;
    m_pVertices = new Q7Vertex[m_iNumVertices > 0 ? m_iNumVertices : 1];
    for (int i = 0; i < m_iNumObjects; ++i) {
        const CComplexObj& obj = m_pObjects[i];
        // An object without vertices has a null array, because SetVertices returns early for a
        // count of 0.
        if (obj.vertices)
            std::memcpy(m_pVertices + obj.firstVertex, obj.vertices,
                        sizeof(Q7Vertex) * static_cast<size_t>(obj.vertexCount));
    }
    if (!file.parents.empty()) {
        m_pParents = new int32_t[file.parents.size()];
        std::memcpy(m_pParents, file.parents.data(), file.parents.size() * sizeof(int32_t));
    }
    return true;
}

// Makes linked vertices follow one representative per group. In m_pLinkMap, -1 marks a vertex that
// follows no other; any other value is the global index of the vertex it follows.
void CComplex2::BuildLinks(const Q7O3DFile& file) {
    m_pLinkMap = new int32_t[m_iNumVertices > 0 ? m_iNumVertices : 1];
    for (int v = 0; v < m_iNumVertices; ++v) m_pLinkMap[v] = -1;
    m_iNumLinkGroups = static_cast<int32_t>(file.links.size());
    if (m_iNumLinkGroups == 0) return;
    m_pLinkGroups = new Q7LinkGroup[file.links.size()];
    for (int g = 0; g < m_iNumLinkGroups; ++g) {
        const auto& members = file.links[static_cast<size_t>(g)];
        Q7LinkGroup& group = m_pLinkGroups[g];
        group.count = static_cast<int32_t>(members.size());
        if (group.count == 0) continue;
        group.members = new int32_t[members.size()];
        int best = 999999;
        for (int m = 0; m < group.count; ++m) {
            const Q7O3DLinkMember& mem = members[static_cast<size_t>(m)];
            group.members[m] = m_pObjects[mem.object].firstVertex + mem.vertex;
            // The lowest key becomes the representative: object 1 vertex 400 gives 10400 and beats
            // object 2 vertex 15 with 20015.
            int key = mem.object * 10000 + mem.vertex;
            if (key < best) {
                best = key;
                group.representative = m;
            }
        }
        const int rep = group.members[group.representative];
        for (int m = 0; m < group.count; ++m) {
            int v = group.members[m];
            // A vertex in several groups keeps the target from the first group that claims it. A
            // representative of one group may still follow a vertex of another, which creates
            // chains.
            if (m != group.representative && m_pLinkMap[v] == -1) m_pLinkMap[v] = rep;
        }
    }
    // Shortens chains by pointing each vertex at its target's target. With 5 -> 3 and 3 -> 1, the
    // first pass turns the former into 5 -> 1.
    for (int pass = 0; pass < 10; ++pass) {
        for (int v = 0; v < m_iNumVertices; ++v) {
            int to = m_pLinkMap[v];
            if (to != -1 && m_pLinkMap[to] != -1) m_pLinkMap[v] = m_pLinkMap[to];
        }
    }
}

bool CComplex2::BuildIndexLists(const Q7O3DFile& file, CQ7Pack*) {
    m_pIndexBuffers = new CQ7IndexBuffer[m_iNumMaterials > 0 ? m_iNumMaterials : 1];
    if (m_iNumMaterials == 0) return true;
    // Count first, so every list gets exactly its room in the arena.
    std::vector<int32_t> counts(static_cast<size_t>(m_iNumMaterials), 0);
    // Bytes 24 to 27 of a face hold its material number, used here directly as an index, so it
    // must already be known to be below m_iNumMaterials.
    for (const Q7O3DObject& o : file.objects)
        for (int32_t f = 0; f < o.faceCount; ++f)
            counts[Q7Bytes_U32(o.faces + f * kO3DFaceSize + 24)] += 3;
    // The lists live in scratch memory under this scope, so no pointer to them may be kept after
    // the function returns.
    CQ7ScratchScope scope(g_Scratch);
    std::vector<uint16_t*> lists(counts.size(), nullptr);
    std::vector<int32_t> used(counts.size(), 0);
    for (size_t m = 0; m < counts.size(); ++m)
        if (counts[m] > 0) lists[m] = static_cast<uint16_t*>(g_Scratch.Alloc(counts[m] * sizeof(uint16_t)));
    for (int i = 0; i < m_iNumObjects; ++i) {
        const Q7O3DObject& o = file.objects[static_cast<size_t>(i)];
        const int32_t first = m_pObjects[i].firstVertex;
        for (int32_t f = 0; f < o.faceCount; ++f) {
            const uint8_t* p = o.faces + f * kO3DFaceSize;
            uint32_t mat = Q7Bytes_U32(p + 24);
            if (!lists[mat]) return false;
            // Face corners count from the object's own first vertex: corner 7 of an object
            // starting at 30 becomes 37. The limit in BuildFromFile keeps the sum within 16 bits.
            for (int c = 0; c < 3; ++c)
                lists[mat][used[mat]++] = static_cast<uint16_t>(first + static_cast<int32_t>(Q7Bytes_U32(p + 4 * c)));
        }
    }
    for (int m = 0; m < m_iNumMaterials; ++m) {
        if (counts[static_cast<size_t>(m)] == 0) continue;
        CQ7IndexBuffer& ib = m_pIndexBuffers[m];
        ib.Create(Q7IB_OBJECT, 0, 2);
        // The size is in bytes, two per index: two faces give 6 indices and 12 bytes.
        ib.SetData(counts[static_cast<size_t>(m)] * 2, lists[static_cast<size_t>(m)]);
        ib.count = counts[static_cast<size_t>(m)];
    }
    return true;
}
